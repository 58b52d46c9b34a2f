#pragma once
// The compact bill list: a totals line, the firm's bills page by page (sorted or grouped),
// the type chooser in the title, search, filter and new bill, a row's actions and the
// multi-select bar with its batch actions. BillListModel makes every call.
#include "entity/bill/bill_list_item.h"
#include "model/bill/bill_list_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class GroupListView;
class QVBoxLayout;

struct BillListPageArgs {
    std::optional<QList<qint64>> typeIdList;
    std::optional<qint64> status;
    std::optional<qint64> source;
    std::optional<qint64> settle;
};

class BillListPage : public QWidget {
    Q_OBJECT
public:
    explicit BillListPage(BillListPageArgs args = {}, QWidget *parent = nullptr);
    // {"typeIdList", "status", "source", "settle"}.
    static QWidget *fromRoute(const nlohmann::ordered_json &arguments);

    BillListModel *model() const { return m_model; }
    QLabel *totalsLabel() const { return m_totals; }
    QPushButton *titleButton() const { return m_title; }
    QWidget *multiBar() const { return m_bar; }
    const QList<BillListItem> &steppingList() const { return m_stepping; }
    std::optional<qint64> newBillType() const { return m_newType; }
    // The row widgets in list order (their "billRow" buttons).
    QList<QWidget *> rowWidgets() const;

    QCoro::Task<void> loadData(std::optional<QList<qint64>> typeIdList = std::nullopt);
    QCoro::Task<void> loadNextPage();
    // Rows loaded after the first oldCount join the list; the rows shown stay as they are.
    void appendRows(int oldCount);
    QCoro::Task<void> openBill(int index);
    QCoro::Task<void> doBillLongPress(const BillListData &row, std::optional<int> index = std::nullopt);
    QCoro::Task<void> deleteBill(BillListData row);
    QCoro::Task<void> mergeBill(BillListData row);
    QCoro::Task<void> chooseSort();
    QCoro::Task<void> chooseTypes();
    QCoro::Task<void> newBill();
    QCoro::Task<void> search();
    QCoro::Task<void> openFilter();
    // The bar's three batch buttons.
    QCoro::Task<void> batchProcess();
    QCoro::Task<void> batchPrint();
    QCoro::Task<void> mergeCopy();

private:
    void rebuild();
    bool nothingSelected() const;
    QWidget *buildRow(QWidget *context, const BillListData &row, int index);
    QWidget *buildHeader(const BillListData &row);
    BillListPageArgs m_args;
    BillListModel *m_model;
    QList<BillListItem> m_stepping;
    nlohmann::ordered_json m_sum = nlohmann::ordered_json::object();
    std::optional<qint64> m_newType;
    QPushButton *m_title;
    QLabel *m_totals;
    QPushButton *m_sort;
    QVBoxLayout *m_listBox;
    GroupListView *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_bar;
    QCheckBox *m_all;
    QLabel *m_count;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
