#include "nav/bill_pages.h"
#include "entity/bill/bill_type.h"
#include "forms/report/statement/statement_detail_form.h"
#include "util/language.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/stock/warehouse_model.h"
#include "pages/base/owner/owner_page.h"
#include "pages/base/subject/subject_info_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "pages/config/bill_config_page.h"
#include "pages/print/print_bill_form.h"
#include "pages/print/print_bill_page.h"
#include "pages/print/print_label_form.h"
#include "pages/print/print_label_page.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "pages/bill/list/bill_batch_merge_page.h"
#include "pages/bill/list/bill_list_filter.h"
#include "pages/bill/section/bill_send_page.h"
#include "pages/bill/section/courier_info_page.h"
#include "pages/report/statement/statement_detail_page.h"

#include <QPointer>
#include <QSet>

namespace BillPages {

namespace {
Factory *g_billPagesFake = nullptr;

template <class T> std::optional<T> billPagesResult(const QVariant &result)
{
    if (!result.canConvert<T>())
        return std::nullopt;
    return result.value<T>();
}
} // namespace

Factory &factory()
{
    static Factory real;
    return g_billPagesFake ? *g_billPagesFake : real;
}

void installFactory(Factory *fake) { g_billPagesFake = fake; }

QCoro::Task<std::optional<CustomerData>> Factory::openCustomerInfo(CustomerPageArgs args)
{
    co_return billPagesResult<CustomerData>(co_await Routes::inst().to(new CustomerInfoPage(std::move(args))));
}

QCoro::Task<std::optional<SupplierData>> Factory::openSupplierInfo(SupplierPageArgs args)
{
    co_return billPagesResult<SupplierData>(co_await Routes::inst().to(new SupplierInfoPage(std::move(args))));
}

QCoro::Task<std::optional<InfoAddressResult>> Factory::openAddress(std::optional<qint64> customerId, bool asDefault,
                                                                   std::optional<CustomerAddressData> record)
{
    CustomerAddressData shown = record.value_or(CustomerAddressData{});
    if (!record) {
        shown.tpId = customerId;
        if (asDefault)
            shown.defAddress = true;
    }
    ToOptions o;
    o.height = kAddressPageHeight;
    co_return billPagesResult<InfoAddressResult>(co_await Routes::inst().to(new InfoAddressPage(shown, customerId), o));
}

QCoro::Task<void> Factory::openPrintBill(BM *bill)
{
    ToOptions o;
    o.maxWindow = true;
    co_await Routes::inst().to(new PrintBillForm(bill), o);
}

QCoro::Task<void> Factory::openPrintBillPage(BM *bill, BillListModel *list)
{
    co_await PrintBillPage::open(bill, list);
}

QCoro::Task<bool> Factory::openBillConfig(BillConfigData config)
{
    const QVariant r = co_await Routes::inst().to(new BillConfigInfoPage(config));
    co_return r.typeId() == QMetaType::Bool && r.toBool();
}

QCoro::Task<void> Factory::openCourierInfo(LogisticsData record)
{
    co_await Routes::inst().to(new CourierInfoPage(std::move(record)));
}

QCoro::Task<std::optional<int>> Factory::openBillSend(BM *bill)
{
    ToOptions o;
    o.barrierDismissible = true; // a click beside the panel leaves it unsaved
    const QVariant r = co_await Routes::inst().to(new BillSendPage(bill), o);
    bool ok = false;
    const int state = r.toInt(&ok);
    if (!r.isValid() || !ok)
        co_return std::nullopt;
    co_return state;
}

QCoro::Task<std::optional<WhseData>> Factory::openWarehouseInfo()
{
    QSet<qint64> known;
    for (const WhseData &w : Firm::warehouseList)
        if (w.id)
            known.insert(*w.id);
    const QVariant result = co_await Routes::inst().to(new WarehouseInfoPage());
    if (std::optional<WhseData> saved = billPagesResult<WhseData>(result))
        co_return saved;
    if (result.typeId() != QMetaType::QString ||
        result.toString() != QLatin1String(WarehouseInfoPage::kSavedWithoutRecord))
        co_return std::nullopt;
    // Stored, but the service sent no record back: the caller still gets the warehouse just
    // made, the newest one it did not know before.
    WarehouseListQuery query;
    query.pageSize = 1000;
    const QList<WhseData> all = co_await WarehouseModel::loadList(query);
    std::optional<WhseData> made;
    for (const WhseData &w : all)
        if (w.id && !known.contains(*w.id) && (!made || *w.id > *made->id))
            made = w;
    co_return made;
}

QCoro::Task<std::optional<OwnerData>> Factory::openOwnerInfo()
{
    co_return billPagesResult<OwnerData>(co_await Routes::inst().to(new OwnerPage()));
}

void Factory::openBillList(std::optional<qint64> typeId)
{
    RouteArgs args = RouteArgs();
    if (typeId)
        args = RouteArgs{{"billTypeList", RouteArgs::array({*typeId})}};
    // The types go to the form; the module check is the bill centre's own (a module lists no
    // type arguments for it).
    FormRoutes::newTab(FormRouteList::buildForm(route::BillListForm, args), route::BillListForm);
}

QCoro::Task<bool> Factory::openBillListFilter(BillListModel *model, QString filterKey)
{
    co_return co_await BillListFilter::open(model, std::move(filterKey));
}

QCoro::Task<std::optional<qint64>> Factory::openBatchMerge(QList<qint64> typeIds)
{
    ToOptions o;
    o.width = 520;
    const QVariant r = co_await Routes::inst().to(new BillBatchMergePage(std::move(typeIds)), o);
    co_return BillBatchMergePage::typeOf(r);
}

QCoro::Task<std::optional<QList<BillImportData>>> Factory::openImportBill(BM *bill)
{
    const QVariant v = co_await Routes::inst().to(new ImportBillPage(bill, false));
    if (!v.canConvert<QList<BillImportData>>())
        co_return std::nullopt;
    co_return v.value<QList<BillImportData>>();
}

QCoro::Task<void> Factory::openPrintLabel(BM *bill)
{
    if (!bill)
        co_return;
    QPointer<BM> held(bill);
    QList<LabelGoods> entries = co_await PrintLabelModel::buildGoodsLabelList(bill->cartGoodsList);
    if (!held)
        co_return;
    co_await PrintLabelForm::open(std::move(entries));
}

QCoro::Task<void> Factory::openPrintLabelPage(QList<LabelGoods> entries)
{
    co_await PrintLabelPage::open(std::move(entries));
}

QCoro::Task<std::optional<QList<BillImportData>>> Factory::openOrderExecute(BM *bill)
{
    if (!bill)
        co_return std::nullopt;
    // The lines of this order: the page works on the bill model, which route arguments cannot carry.
    const QVariant v = co_await Routes::inst().to(new ImportBillPage(bill, true));
    co_return billPagesResult<QList<BillImportData>>(v);
}

QCoro::Task<std::optional<SubjectItem>> Factory::openSubjectInfo(QString parCode)
{
    ToOptions o;
    o.width = 360;
    co_return billPagesResult<SubjectItem>(co_await Routes::inst().to(new SubjectInfoPage(std::nullopt, parCode), o));
}

void Factory::openStatement(StatementListData partner)
{
    const QString title = partner.name.value_or(QString()) + QStringLiteral(" ") + tt("对账明细");
    FormRoutes::newTab(new StatementDetailForm(std::move(partner)), route::StatementDetailForm, title);
}

void Factory::openStatementDetail(StatementListData partner)
{
    Routes::inst().to(new StatementDetailPage(std::move(partner)));
}

void Factory::openPayBill(BillType typeId, qint64 tpId)
{
    BillFormOptions o;
    o.tpId = tpId;
    FormRoutes::goBillForm(typeId, std::move(o));
}

} // namespace BillPages
