#pragma once
// The panel in which the user narrows a report. It works on its own copy of the filter's
// values (ReportFilterState) and writes the report's record only through query, remember
// and reset; each closes the panel with true, the close button without a result.
//
//     if (co_await ReportFilter::open(model->filter, QStringLiteral("billTotalFilter_4"), 420))
//         reload();
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ClickItem;
class ExButton;
class ExIconButton;
class QLabel;
class QVBoxLayout;
struct ReportDrawerData;
class ReportFilterState;
class ScopeEditor;
class TextEditingController;
class TwoDateSelector;

class ReportFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseIcon = 59322;
    static constexpr int kResetIcon = 59212;
    static constexpr int kRememberIcon = 59616;
    static constexpr int kQueryIcon = 58906;

    // The value rows, top to bottom.
    enum class Row { goods, tp, goodsClass, owner, warehouse, shop, comment, delivery };
    // The fixed choice groups.
    enum class Choice { status, settle, source, billType };

    // `data` is the report's own record; `spKey` the preferences key it is remembered under.
    ReportFilter(std::shared_ptr<ReportDrawerData> data, QString spKey, QWidget *parent = nullptr);
    ~ReportFilter() override;

    // Opens the panel as an in-app window (none: the navigator's default width), or as a
    // right-side drawer; true when the report should query again.
    static QCoro::Task<bool> open(std::shared_ptr<ReportDrawerData> data, QString spKey,
                                  std::optional<double> width = 420.0);
    static QCoro::Task<bool> openDrawer(std::shared_ptr<ReportDrawerData> data, QString spKey);

    ReportFilterState &state() const { return *m_state; }
    // Both loads of the opening have ended and the record's values are shown.
    bool isReady() const;

    // The title bar.
    ExIconButton *closeButton() const { return m_close; }
    ExIconButton *resetButton() const { return m_reset; }
    ExIconButton *rememberButton() const { return m_remember; }
    ExIconButton *queryButton() const { return m_query; }
    // The body as shown.
    ClickItem *valueRow(Row row) const;
    QList<ExButton *> choiceButtons(Choice choice) const;
    // The value buttons of one attribute type, and of every label group in order.
    QList<ExButton *> attrButtons(qint64 typeId) const;
    QList<ExButton *> labelButtons() const { return m_labelButtons; }
    // Section headings in the order shown.
    QStringList headings() const;
    TwoDateSelector *dates() const { return m_dates; }
    ScopeEditor *qtyScope() const { return m_qtyScope; }
    ScopeEditor *totalScope() const { return m_totalScope; }

    // What the title bar's buttons do.
    void query();
    void remember();
    void reset();
    void closePanel();
    // What a tap on a value row does (the pickers and the two input dialogs).
    QCoro::Task<void> tapRow(Row row);

Q_SIGNALS:
    // Both loads ended and the panel shows the record's values.
    void ready();
    // A working value changed and the panel was redrawn.
    void changed();

private:
    void onReady();
    void redraw();
    void fillRows();
    void fillChoices();
    void fillTypes();
    void clearRow(Row row);
    QCoro::Task<void> pickGoods();
    QCoro::Task<void> pickTp();
    QCoro::Task<void> pickGoodsClass();
    void pickOwner();
    void pickWarehouse();
    void pickShop();
    // A single pick from a bottom list into the filter's `field`.
    template <typename T>
    void pickOne(std::function<QCoro::Task<QList<T>>(int, int, QString)> loader,
                 std::optional<T> ReportFilterState::*field, const QString &title);
    QCoro::Task<void> editText(Row row);
    QWidget *choiceBlock(const QString &heading, const QStringList &captions, std::optional<int> selected,
                         Choice choice, std::function<void(int)> onTap);
    void finish(bool result);

    std::shared_ptr<ReportFilterState> m_state;
    ExIconButton *m_close = nullptr;
    ExIconButton *m_reset = nullptr;
    ExIconButton *m_remember = nullptr;
    ExIconButton *m_query = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_rowsBox = nullptr;
    QWidget *m_choicesBox = nullptr;
    QWidget *m_typesBox = nullptr;
    QWidget *m_datesRow = nullptr;
    TwoDateSelector *m_dates = nullptr;
    ScopeEditor *m_qtyScope = nullptr;
    ScopeEditor *m_totalScope = nullptr;
    TextEditingController *m_minQty = nullptr;
    TextEditingController *m_maxQty = nullptr;
    TextEditingController *m_minTotal = nullptr;
    TextEditingController *m_maxTotal = nullptr;
    QList<ClickItem *> m_rows;
    QList<QList<ExButton *>> m_choices; // by Choice
    QList<std::pair<qint64, QList<ExButton *>>> m_attrButtons;
    QList<ExButton *> m_labelButtons;
    QList<QLabel *> m_choiceHeadings;
    QLabel *m_typesHeading = nullptr;
    bool m_finished = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
