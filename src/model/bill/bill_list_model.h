#pragma once
// The model behind the bill lists (the bill centre): the filter, search text, sort or grouping
// and paging turned into one query, the rows loaded page by page with their totals, the
// chosen sort kept in the preferences, the selection, and the batch actions on the selected
// bills. With select-all on, the batch actions send the list's query so that the service acts
// on every bill of it, not only on the loaded rows.
#include "entity/bill/bill_type.h"
#include "entity/bill/bill_import_entity.h"
#include "entity/bill/bill_list_entity.h"
#include "entity/other/batch_print_bill_entity.h"
#include "model/bill/bill_list_drawer_data.h"
#include "model/report/report_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class LoadingProvider;

class BillListModel : public QObject, public ReportModel {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // Reads the stored sort ("billListQuery").
    explicit BillListModel(QObject *parent = nullptr);
    ~BillListModel() override;

    int page = 1;
    int pageSize = 40;
    QString q;
    bool noMore = false;
    bool isLoading = false;
    bool selectAll = false;
    bool multiSelect = false;
    int selectCount = 0;
    bool sortAsc = false;
    LoadingProvider *loadingProvider;
    std::shared_ptr<BillListDrawerData> drawerData;
    int sortIndex = 1;
    // {"title", "tips", "key", "group"}; entries with an empty key are headings.
    QList<Json> sortList;
    QString sortKey = QStringLiteral("id");
    QString groupKey;
    QList<BillListData> billList;
    QString title;
    // The query built last; the batch actions send it again.
    Json queryParams = Json::object();

    static constexpr int kListPageSize = 40;
    static constexpr int kImportPageSize = 6;
    static constexpr int kPrintPageSize = 5;

    // Rebuilds queryParams and title; later steps overwrite earlier ones.
    struct ListParams {
        std::optional<qint64> billId;
        std::optional<QString> searchText;
        std::optional<qint64> settle;
        std::optional<qint64> source;
        std::optional<qint64> status;
        std::optional<QList<qint64>> typeIdList;
        std::optional<int> page;
        std::optional<int> pageSize;
    };
    void _buildBillListParams(const ListParams &params);

    struct PageArgs {
        std::optional<qint64> billId;
        std::optional<QList<qint64>> typeIdList;
        std::optional<qint64> status;
        std::optional<qint64> source;
        std::optional<qint64> settle;
        std::optional<QString> gridSortField;
        std::optional<bool> gridSortAsc;
    };
    // GET "bill/list": the rows of the page, empty when none or failed.
    QCoro::Task<QList<BillListData>> loadBillListPage(int page, int pageSize, PageArgs args = {});

    struct ListArgs {
        std::optional<QList<qint64>> typeIdList;
        std::optional<qint64> status;
        std::optional<qint64> source;
        std::optional<qint64> settle;
    };
    // The next page appended to billList (a refresh starts again); an empty page changes nothing.
    QCoro::Task<void> loadBillList(bool refresh, ListArgs args = {});
    // GET "bill/list/sum" over the query without paging and sort: the totals row ({} on failure).
    QCoro::Task<Json> loadBillListPageSum(std::optional<qint64> settle = std::nullopt,
                                          std::optional<qint64> source = std::nullopt,
                                          std::optional<qint64> status = std::nullopt);
    // Without an index: the select-all switch; with one: that row.
    void setSelect(std::optional<int> index = std::nullopt, std::optional<bool> select = std::nullopt);
    // The same entry flips the direction, another starts descending; stored at once, not reloaded.
    void setSortType(int index);

    // --- batch actions ---
    // 1 places the selected drafts, 2 ships the selected unshipped sales and sales returns.
    // The ids sent; empty when refused or failed.
    QCoro::Task<QList<qint64>> batchProcessBill(qint64 target);
    // One bill of a row (oneBill) never speaks for the whole list: "select_all" is false.
    QCoro::Task<void> batchMergeBill(QList<qint64> ids, qint64 targetType, bool oneBill = false);
    // One step (5 bills) of a batch print; the page stays in queryParams.
    QCoro::Task<QList<BatchPrintBillData>> getBatchPrintBill(int printPage);
    // Needs "delete_bill"; true when the service deleted the bill.
    static QCoro::Task<bool> deleteBill(qint64 billId);
    // The share chooser, then the mini-program page or the web link with its text.
    static QCoro::Task<void> shareBill(qint64 billId, std::optional<qint64> tpId, QString typeName);
    // The partner's bills of the type offered for taking over, 6 a page; empty when none or failed.
    static QCoro::Task<QList<BillImportData>> importBill(std::optional<qint64> billId, bool desc, int page,
                                                         QString searchText, qint64 tpId, BillType typeId);

    // The ids of the selected rows, in list order.
    QList<qint64> selectedIds() const;
    // The mini-program page of a shared bill.
    static QString shareBillPath(qint64 billId, std::optional<qint64> tpId);

    // The share chooser the UI installs: true the mini-program, false the web link, none neither.
    static inline std::function<QCoro::Task<std::optional<bool>>(QString title)> shareChooser;

Q_SIGNALS:
    void changed();

private:
    void endSelection();
    ScreenWork m_work;
};
