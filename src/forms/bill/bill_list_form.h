#pragma once
// The bill centre: every bill of the firm (or of the opener's types) in one paged, server-sorted
// grid, with quick search, the search in bill details, the filter panel, the sums of the whole
// query, opening and adding bills, deleting drafts and the batch actions on the ticked bills.
#include "model/bill/bill_centre_rules.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class BillListModel;
class FormGrid;
class FormGridController;
class SearchEditor;
class QLabel;
class QWidget;

class BillListForm : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit BillListForm(billcentre::Inputs inputs = {}, QWidget *parent = nullptr);
    ~BillListForm() override;
    // The form of the route and the openers' arguments; nullptr when they do not read.
    static QWidget *fromRoute(const Json &arguments);

    BillListModel *model() const { return m_model; }
    FormGridController *controller() const { return m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    const billcentre::Inputs &inputs() const { return m_inputs; }
    const QString &filterKey() const { return m_filterKey; }
    const QString &titleSuffix() const { return m_titleSuffix; }
    QString titleText() const;
    const Json &sums() const { return m_sums; }
    QWidget *addButton() const { return m_add; }
    SearchEditor *searchEditor() const { return m_search; }
    double columnTotal(const QString &field) const;

    // Reload from the first page: the loaded bills emptied and deselected first.
    QCoro::Task<void> reload();
    QCoro::Task<void> search(QString text);
    QCoro::Task<void> openFilter();
    QCoro::Task<void> openDetailSearch();
    QCoro::Task<void> addBill();
    void openRow(const LatticeRowPtr &row);
    QCoro::Task<void> _refreshBillRow(LatticeRowPtr row, std::optional<qint64> result, qint64 billId);
    QCoro::Task<void> deleteOne(LatticeRowPtr row);
    QCoro::Task<void> batchDelete();
    QCoro::Task<void> batchProcess(qint64 mode);
    QCoro::Task<void> batchMerge();
    QCoro::Task<void> shareRow(LatticeRowPtr row);
    void clearSelection();
    // The form's row-menu entries for the row (the grid's own come first).
    QList<QWidget *> rowMenu(const LatticeRowPtr &row);
    // The row menu of the current row, as the Menu key and Shift+F10 open it.
    void openRowMenu();
    // The row of the detail search's list: type icon, grey info, the marked hit and the status.
    static QWidget *buildSearchItem(const Json &record, const QString &searchText);

private:
    QWidget *buildHead();
    void buildGrid();
    QCoro::Task<QList<Json>> loadPage(int page, int size, std::optional<QString> field, std::optional<bool> asc);
    QCoro::Task<void> fetchSums();
    void emptyLoaded();
    int loadedIndex(qint64 billId) const;
    QList<Json> gridMaps() const;
    void removeBill(qint64 billId);

    billcentre::Inputs m_inputs;
    QString m_filterKey;
    QString m_titleSuffix;
    BillListModel *m_model = nullptr;
    FormGridController *m_gridCtrl = nullptr;
    QPointer<FormGrid> m_grid;
    SearchEditor *m_search = nullptr;
    QWidget *m_add = nullptr;
    Json m_sums = Json::object();
    bool m_sortChanging = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
