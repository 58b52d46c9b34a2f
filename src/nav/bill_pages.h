#pragma once
// The pages the bill forms open, one place for all of them: each is built directly when the
// application has it, else as a stand-in page that closes with no result, and awaited for what
// it closes with. Tests put a fake factory in place that records the calls and answers from a
// script.
#include "entity/bill/bill_type.h"
#include "entity/base/customer_entity.h"
#include "entity/base/customer_side_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "entity/bill/bill_list_entity.h"
#include "entity/report/statement_list_entity.h"
#include "entity/other/logistics_entity.h"
#include "model/print/print_label_model.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/customer/info_address_page.h"
#include "pages/base/supplier/supplier_info_page.h"

#include <QCoroTask>
#include <optional>

class BM;
class BillListModel;
struct SubjectItem;

namespace BillPages {
// The bill's address picker opens the address page this high.
inline constexpr double kAddressPageHeight = 420;

class Factory {
public:
    virtual ~Factory() = default;
    // The saved customer, none when left.
    virtual QCoro::Task<std::optional<CustomerData>> openCustomerInfo(CustomerPageArgs args);
    // The saved supplier, none when left.
    virtual QCoro::Task<std::optional<SupplierData>> openSupplierInfo(SupplierPageArgs args);
    // A new address of the customer (default when asked), or the given one to edit: what the
    // page stored, none when left. Without a customer id nothing is sent.
    virtual QCoro::Task<std::optional<InfoAddressResult>> openAddress(std::optional<qint64> customerId, bool asDefault,
                                                                      std::optional<CustomerAddressData> record);
    // The print form of the bill as a window filling the area; ends when it closes.
    virtual QCoro::Task<void> openPrintBill(BM *bill);
    // The bill print page of the compact bill screens (receipt and cloud printers, sharing): the
    // bill, or the list's ticked bills; a window filling the area; ends when it closes.
    virtual QCoro::Task<void> openPrintBillPage(BM *bill, BillListModel *list);
    // The settings of a bill type; true when they were saved.
    virtual QCoro::Task<bool> openBillConfig(BillConfigData config);
    // The tracking of a parcel (not awaited by the callers).
    virtual QCoro::Task<void> openCourierInfo(LogisticsData record);
    // The ship panel over the bill page: the state the bill was saved in (0 or 2), none when
    // closed without a save.
    virtual QCoro::Task<std::optional<int>> openBillSend(BM *bill);
    // A new warehouse / staff member: the saved record, none when left.
    virtual QCoro::Task<std::optional<WhseData>> openWarehouseInfo();
    virtual QCoro::Task<std::optional<OwnerData>> openOwnerInfo();
    // The bill centre in a new tab, for one type or (none) for all.
    virtual void openBillList(std::optional<qint64> typeId);
    // The bill centre's filter panel over the model's filter record, stored under the key: true
    // when it was applied or cleared, false when closed otherwise.
    virtual QCoro::Task<bool> openBillListFilter(BillListModel *model, QString filterKey);
    // The merge page for bills of these types: the target type, none when left.
    virtual QCoro::Task<std::optional<qint64>> openBatchMerge(QList<qint64> typeIds);
    // The lines of the partner's past bills to take over ("ImportBillPage", past-bills mode);
    // none when closed without a choice.
    virtual QCoro::Task<std::optional<QList<BillImportData>>> openImportBill(BM *bill);
    // The goods labels of the bill's lines (one entry per SKU and batch) in the desktop label
    // form, a window filling the area.
    virtual QCoro::Task<void> openPrintLabel(BM *bill);
    // The label print page of the compact bill screens over these entries, a window filling the
    // area; ends when it closes.
    virtual QCoro::Task<void> openPrintLabelPage(QList<LabelGoods> entries);
    // The lines of this order to execute ("ImportBillPage" limited to the order); none when
    // closed without a choice.
    virtual QCoro::Task<std::optional<QList<BillImportData>>> openOrderExecute(BM *bill);
    // A new money account (parent "10"), income or expense subject: the saved line, none when left.
    virtual QCoro::Task<std::optional<SubjectItem>> openSubjectInfo(QString parCode);
    // The partner's statement in a new tab ("StatementDetailForm").
    virtual void openStatement(StatementListData partner);
    // The partner's statement as a page over the bill page (not awaited by the callers).
    virtual void openStatementDetail(StatementListData partner);
    // A new receipt (type 14) or payment (13) for the partner.
    virtual void openPayBill(BillType typeId, qint64 tpId);
};

// The factory in force: the installed fake, else the real one.
Factory &factory();
// nullptr puts the real factory back. The caller keeps ownership.
void installFactory(Factory *fake);

inline QCoro::Task<std::optional<CustomerData>> openCustomerInfo(CustomerPageArgs args)
{
    return factory().openCustomerInfo(std::move(args));
}
inline QCoro::Task<std::optional<SupplierData>> openSupplierInfo(SupplierPageArgs args)
{
    return factory().openSupplierInfo(std::move(args));
}
inline QCoro::Task<std::optional<InfoAddressResult>> openAddress(std::optional<qint64> customerId, bool asDefault,
                                                                 std::optional<CustomerAddressData> record = std::nullopt)
{
    return factory().openAddress(customerId, asDefault, std::move(record));
}
} // namespace BillPages
