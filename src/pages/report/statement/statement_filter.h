#pragma once
// The panel in which the user narrows the statement list: debt range, partner state, price
// levels, creation and bill dates, salesman, warehouse and shop. The controls edit the
// panel's own values; the list model's filter is written only by query, remember and reset,
// each of which closes the panel with true. The close button leaves everything as it was.
//
//     if (co_await StatementFilter::open(model, StatementListModel::filterKey(tpType)))
//         reload();
#include "model/report/statement_list_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <memory>

class ClickItem;
class ExButton;
class ExIconButton;
class QVBoxLayout;
class ScopeEditor;
class TextEditingController;
class TwoDateSelector;

class StatementFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseIcon = 59322;
    static constexpr int kResetIcon = 59212;
    static constexpr int kRememberIcon = 59616;
    static constexpr int kQueryIcon = 58906;

    enum class Row { owner, warehouse, shop };

    // An empty key hides the remember button.
    StatementFilter(std::shared_ptr<StatementListModel> model, QString spKey, QWidget *parent = nullptr);

    // As an in-app window of the navigator's default size, or as a drawer from the right;
    // true when a filter was applied.
    static QCoro::Task<bool> open(std::shared_ptr<StatementListModel> model, QString spKey);
    static QCoro::Task<bool> openDrawer(std::shared_ptr<StatementListModel> model, QString spKey);

    // The working values.
    int chosenState() const { return m_state; }
    const QList<qint64> &chosenLevels() const { return m_levels; }
    std::optional<QDateTime> begDate, endDate, billBegDate, billEndDate;
    std::optional<WhseData> warehouse;
    std::optional<OwnerData> owner;
    std::optional<ShopListData> shop;

    // What the controls do.
    void chooseState(int index);
    // False (with the toast "最多选择10个") when an eleventh level was refused.
    bool toggleLevel(qint64 id);
    void setCreatedDates(std::optional<QDateTime> from, std::optional<QDateTime> until);
    void setBillDates(std::optional<QDateTime> from, std::optional<QDateTime> until);
    void clearRow(Row row);
    void tapRow(Row row);

    // The bar's buttons.
    void query();
    void remember();
    void reset();
    void closePanel();
    ExIconButton *closeButton() const { return m_close; }
    ExIconButton *resetButton() const { return m_reset; }
    ExIconButton *rememberButton() const { return m_remember; } // null for an empty key
    ExIconButton *queryButton() const { return m_query; }

    // The controls as shown.
    ScopeEditor *debtScope() const { return m_scope; }
    QList<ExButton *> stateButtons() const { return m_stateButtons; }
    QList<ExButton *> levelButtons() const { return m_levelButtons; }
    TwoDateSelector *createdSelector() const { return m_created; }
    TwoDateSelector *billSelector() const { return m_bills; }
    ClickItem *row(Row row) const { return m_rows.value(int(row)); }

Q_SIGNALS:
    void changed();

private:
    void initFilter();
    void doFilter();
    void clearFilter();
    void finish(bool result);
    void redraw();
    void fillChoices();
    void fillRows();

    std::shared_ptr<StatementListModel> m_model;
    QString m_spKey;
    QStringList m_stateLabels;
    int m_state = TpDrawerData::kAllStates;
    QList<qint64> m_levels;
    TextEditingController *m_minDebt = nullptr;
    TextEditingController *m_maxDebt = nullptr;
    ExIconButton *m_close = nullptr;
    ExIconButton *m_reset = nullptr;
    ExIconButton *m_remember = nullptr;
    ExIconButton *m_query = nullptr;
    ScopeEditor *m_scope = nullptr;
    QWidget *m_stateBox = nullptr;
    QWidget *m_levelBox = nullptr;
    QWidget *m_rowsBox = nullptr;
    TwoDateSelector *m_created = nullptr;
    TwoDateSelector *m_bills = nullptr;
    QList<ExButton *> m_stateButtons;
    QList<ExButton *> m_levelButtons;
    QList<ClickItem *> m_rows;
    bool m_finished = false;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
