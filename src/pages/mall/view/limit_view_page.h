#pragma once
// The editors of the promotion elements: one promotion of the kind, chosen from the firm's
// promotions or made on the spot, and the goods columns and rows the shop shows; a preview of
// placeholder goods. Close with true once the element was saved.
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_limit_entity.h"
#include "nav/form_routes.h"
#include "model/mall/mall_promote_element.h"
#include "widgets/state_page/info_page_state.h"
#include "widgets/widget_theme.h"

#include <QCoroTask>
#include <optional>
#include <type_traits>

class MallPromoteWidget;
class QScrollArea;

class PromoteViewPage : public InfoPageState {
    Q_OBJECT
public:
    // The fields of the element the tile and the preview show.
    struct Fields {
        std::optional<qint64> id;
        std::optional<QString> name, beginDate, endDate, dayBeginTime, dayEndTime;
        std::optional<qint64> status;
    };

    // `home` is the designer's row, changed in place; null for a new element.
    PromoteViewPage(PromoteElementKind kind, MallHomeData *home, QWidget *parent = nullptr);
    const MallHomeData &workingRow() const { return *m_row; }
    void setCols(int cols);
    void setRows(int rows);
    // Loads the promotions and shows them in the sheet.
    QCoro::Task<void> choosePromotion();
    // Opens the add page; true when a promotion came back (the element took it).
    virtual QCoro::Task<bool> addPromotion() = 0;
    // Whether the sheet stays open when the add page returned nothing.
    virtual bool sheetStaysWithoutPromotion() const { return false; }
    // Takes the loaded row at the index.
    virtual void takeRowAt(int index) = 0;
    virtual int rowCount() const = 0;
    QCoro::Task<void> onSaveInfo() override;
    MallPromoteWidget *preview() const { return m_preview; }

protected:
    virtual Fields fields() const = 0;
    virtual QCoro::Task<void> loadRows() = 0;
    virtual QWidget *rowWidget(int index) const = 0;
    virtual QString titleText() const = 0;
    virtual QString emptyTileText() const = 0;
    bool withTimes() const { return m_kind != PromoteElementKind::reach; }

    QWidget *title() override;
    QWidget *buildBody() override;

private:
    void redrawPreview();
    PromoteElementKind m_kind;
    std::optional<MallHomeData> m_given;
    MallHomeData m_ownRow;
    MallHomeData *m_row;
    QWidget *m_previewHolder = nullptr;
    QScrollArea *m_previewScroll = nullptr; // the discount and special-price pages
    MallPromoteWidget *m_preview = nullptr;
};

// A sheet row of a promotion: its name over the dates as a grey note.
QWidget *promoteSheetRow(const QString &name, const QString &dates, std::optional<TextStyle> style);

// The element of one kind of promotion: its record, the kind's promotions as listed (asked for
// by `load`), its add page (made by `makeEditor`), which closes with the new promotion, and
// its texts: the title and the tile's text before a promotion is chosen.
template <class Entity, class Row, class Info>
class PromoteKindViewPage : public PromoteViewPage {
public:
    using Load = QCoro::Task<QList<Row>> (*)(int page, int pageSize);
    using MakeEditor = QWidget *(*)();

    QCoro::Task<bool> addPromotion() override {
        const ScreenWork::Ticket self = work().alive();
        const auto r = co_await self(Routes::inst().to(m_makeEditor()));
        if (!r.held() || r.answer().metaType() != QMetaType::fromType<Info>())
            co_return false;
        MallPromoteElement::takeAdded(*m_record, r.answer().template value<Info>());
        co_return true;
    }
    void takeRowAt(int index) override {
        if (index >= 0 && index < m_rows.size())
            MallPromoteElement::takeRow(*m_record, m_rows.at(index));
    }
    int rowCount() const override { return int(m_rows.size()); }

protected:
    // A listed promotion: with daily times its period and times, else the dates as the service
    // wrote them; a discount that is off stands in grey.
    QWidget *rowWidget(int index) const override {
        const Row &r = m_rows.at(index);
        QString dates;
        if constexpr (requires { r.dayBeginTime; })
            dates = MallPromoteElement::dateLine(r.beginDate, r.dayBeginTime, r.endDate, r.dayEndTime, true);
        else
            dates = r.beginDate.value_or(QString()) + QStringLiteral(" ~ ") + r.endDate.value_or(QString());
        TextStyle style = textStyle(13);
        if constexpr (std::is_same_v<Row, LimitListData>)
            style = r.status == 1 ? textStyle(13, {}, true) : textStyle(13, WidgetTheme::grey());
        return promoteSheetRow(r.name.value_or(QString()), dates, style);
    }
    PromoteKindViewPage(PromoteElementKind kind, Entity *record, MallHomeData *home, Load load, MakeEditor makeEditor,
                        QString titleText, QString emptyTileText, QWidget *parent)
        : PromoteViewPage(kind, home, parent), m_record(record), m_load(load), m_makeEditor(makeEditor),
          m_titleText(std::move(titleText)), m_emptyTileText(std::move(emptyTileText)) {}
    QString titleText() const override { return m_titleText; }
    QString emptyTileText() const override { return m_emptyTileText; }
    Fields fields() const override {
        const Entity &r = *m_record;
        if constexpr (requires { r.dayBeginTime; })
            return {r.id, r.name, r.beginDate, r.endDate, r.dayBeginTime, r.dayEndTime, r.status};
        else // no daily times: the preview runs over whole days
            return {r.id, r.name, r.beginDate, r.endDate, QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), r.status};
    }
    QCoro::Task<void> loadRows() override {
        const ScreenWork::Ticket self = work().alive();
        std::optional<QList<Row>> rows = co_await self(m_load(1, MallPromoteElement::kListSize));
        if (rows)
            m_rows = std::move(*rows);
    }

    Entity *m_record;
    QList<Row> m_rows;

private:
    Load m_load;
    MakeEditor m_makeEditor;
    QString m_titleText;
    QString m_emptyTileText;
};

class LimitViewPage : public PromoteKindViewPage<MallLimitEntity, LimitListData, LimitInfoData> {
    Q_OBJECT
public:
    LimitViewPage(MallLimitEntity *record, MallHomeData *home, QWidget *parent = nullptr);
};

