#pragma once
// The statement of one customer or supplier on the desktop: the head (partner, period,
// search, share, spreadsheet, print), the period's figures with three options, and a paged
// grid of the bills, optionally with their goods lines. The form owns its statement model.
#include "entity/report/statement_list_entity.h"
#include "util/screen_work.h"

#include <QPointer>
#include <QWidget>
#include <nlohmann/json.hpp>

class FormGrid;
class FormGridController;
class ExIconButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class StatementModel;

class StatementDetailForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 40;
    static inline const QString kLayoutKey = QStringLiteral("statement_detail_form");
    static inline const QString kSimpleModeKey = QStringLiteral("statementSimpleMode");

    explicit StatementDetailForm(StatementListData partner, QWidget *parent = nullptr);

    StatementModel *model() const { return m_model; }
    FormGridController *gridController() const { return m_gridCtrl; }
    FormGrid *grid() const;
    // True when it was opened without a partner and closes itself.
    bool closing() const { return m_closing; }
    QCheckBox *simpleBox() const { return m_simple; }
    QCheckBox *goodsBox() const { return m_goods; }
    QCheckBox *specBox() const { return m_spec; }
    // The five figure texts as shown, in order.
    QStringList figureTexts() const;
    // The two head lines handed to the print form.
    QStringList printSubtitles() const;
    QString searchTooltip() const;

    // The handlers of the head and the options.
    void setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    void search(const QString &text);
    void setSimpleMode(bool on);
    void setShowGoods(bool on);
    void setShowSpec(bool on);
    // Every loaded row that has an id, as {"id", "typeId"}.
    nlohmann::ordered_json loadedBills() const;
    // Opens the row's bill; a row without an id does nothing. False when nothing opened.
    bool openRow(const nlohmann::ordered_json &row);
    // The words of the partner kind: head label, money, business, cash and write-off columns.
    static QStringList partnerWords(std::optional<qint64> type);

private:
    void buildGrid();
    void rebuild();
    void reloadGrid();
    StatementListData m_partner;
    StatementModel *m_model = nullptr;
    FormGridController *m_gridCtrl = nullptr;
    QPointer<QWidget> m_grid;
    QVBoxLayout *m_root = nullptr;
    QHBoxLayout *m_head = nullptr;
    QPointer<ExIconButton> m_print;
    QList<QLabel *> m_figures;
    QCheckBox *m_simple = nullptr;
    QCheckBox *m_goods = nullptr;
    QCheckBox *m_spec = nullptr;
    QWidget *m_searchBox = nullptr;
    QString m_search;
    bool m_closing = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
