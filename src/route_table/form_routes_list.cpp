#include "nav/form_routes_list.h"
#include "widgets/chart/chart_kit.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/bill/page/bill_list_page.h"
#include "pages/base/combo/combo_goods_info_page.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_info_page.h"
#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/report/bill/account_detail_total_form.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/bill/jxc_detail_total_form.h"
#include "forms/report/bill/order_total_form.h"
#include "forms/report/bill/overall_total_form.h"
#include "forms/report/finance/account_balance_form.h"
#include "forms/report/finance/finance_cash_form.h"
#include "forms/report/finance/finance_form.h"
#include "forms/report/stock/sn_track_form.h"
#include "forms/report/stock/stock_class_form.h"
#include "forms/report/stock/stock_query_form.h"
#include "forms/report/stock/batch_exp_query_form.h"
#include "forms/report/stock/stock_warn_list_form.h"
#include "forms/base/excel_goods_form.h"
#include "forms/base/combo/combo_goods_list_form.h"
#include "forms/base/goods/goods_list_form.h"
#include "forms/base/goods/service_goods_list_form.h"
#include "forms/mall/promote_list_form.h"
#include "forms/base/excel_tp_form.h"
#include "forms/base/subject/subject_list_form.h"
#include "forms/base/unit_list_form.h"
#include "forms/base/owner/owner_list_form.h"
#include "forms/base/shop/shop_list_form.h"
#include "forms/base/tp/customer_list_form.h"
#include "forms/base/tp/price_level_form.h"
#include "forms/base/tp/supplier_list_form.h"
#include "forms/base/warehouse/warehouse_list_form.h"
#include "forms/base/attr/attr_list_form.h"
#include "forms/base/goods_class/goods_class_list_form.h"
#include "forms/base/sku/sku_list_form.h"
#include "forms/report/customer/cust_total_list_form.h"
#include "forms/report/goods/goods_jxc_list_form.h"
#include "forms/report/goods/goods_total_class_form.h"
#include "forms/report/goods/goods_total_list_form.h"
#include "forms/report/goods/stock_analysis_form.h"
#include "forms/report/statement/expire_statement_list_form.h"
#include "forms/report/statement/statement_list_form.h"
#include "forms/report/owner/performance_form.h"
#include "forms/report/price/price_track_form.h"
#include "forms/report/statement/statement_detail_form.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/customer/wx_customer_apply_page.h"

#include "main/my_app.h"
#include "pages/config/bill_config_page.h"
#include "pages/config/dangerous_pages.h"
#include "pages/config/email_config_page.h"
#include "pages/config/feed_back_page.h"
#include "pages/mall/mall_config_page.h"
#include "pages/mall/mall_goods_design_page.h"
#include "pages/mall/mall_qr_code_page.h"
#include "pages/mall/mall_home_design_page.h"
#include "pages/mall/mall_selection_design_page.h"
#include "pages/mall/mall_shop_info_page.h"
#include "pages/mall/promote/points_info_page.h"
#include "pages/config/help_center_page.h"
#include "pages/home/about_page.h"
#include "forms/bill/account_bill_form.h"
#include "forms/bill/expense_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "pages/home/home_search_page.h"
#include "pages/home/module_list_page.h"
#include "pages/config/sys_config_page.h"
#include "pages/base/owner/owner_list_page.h"
#include "pages/base/unit/unit_info_page.h"
#include "pages/base/attribute/attr_info_page.h"
#include "pages/base/sku/sku_info_page.h"
#include "pages/report/customer/customer_trend_detail_page.h"
#include "pages/report/finance/finance_cash_page.h"
#include "pages/report/goods/goods_detail_page.h"
#include "pages/report/goods/goods_totals_page.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "model/report/goods_total_model.h"
#include "pages/report/owner/performance_info_page.h"
#include "pages/report/owner/performance_page.h"
#include "pages/print/print_label_form.h"
#include "pages/print/print_bill_page.h"
#include "model/print/print_label_model.h"
#include "pages/print/print_label_page.h"
#include "pages/print/print_scan_page.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "util/pub_enums.h"
#include "pages/report/price/price_track_page.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "util/language.h"

#include <QLabel>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

PlaceholderForm::PlaceholderForm(const QString &formName, RouteArgs arguments, QWidget *parent)
    : PlaceholderForm(formName, std::move(arguments), tt(QStringLiteral("功能暂未开放")), parent) {}

PlaceholderForm::PlaceholderForm(const QString &formName, RouteArgs arguments, const QString &text, QWidget *parent)
    : QWidget(parent), m_formName(formName), m_arguments(std::move(arguments)) {
    setObjectName(formName);
    auto *lay = new QVBoxLayout(this);
    // The user is told the screen cannot be shown, not shown its class name.
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("placeholderName"));
    label->setAlignment(Qt::AlignCenter);
    lay->addWidget(label);
}

QString PlaceholderForm::text() const {
    const auto *label = findChild<QLabel *>(QStringLiteral("placeholderName"));
    return label ? label->text() : QString();
}

namespace {

// An argument key of route R, checked while compiling: a key that the route's constant does not
// declare is no constant expression, so a misspelt key in an entry does not build.
template <const RouteName &R> struct RouteKey {
    template <std::size_t N>
    consteval RouteKey(const char (&text)[N]) : key(text, N - 1) {
        if (!R.reads(key))
            throw "the route declares no such argument key";
    }
    std::string_view key;
};

// Reading the arguments of route R through the keys its constant declares (a key it does not
// declare does not build): a required value must be there and of its kind; an optional integer
// may be absent or null. A failed required read clears ok, and the entry makes no form.
template <const RouteName &R> struct ArgReader {
    using Key = RouteKey<R>;
    const RouteArgs &args;
    bool ok = true;

    const Json *value(Key key) const {
        if (!args.is_object())
            return nullptr;
        const auto it = args.find(std::string(key.key));
        return it == args.end() ? nullptr : &*it;
    }
    qint64 requiredInt(Key key) {
        const Json *v = value(key);
        if (v && v->is_number_integer())
            return v->get<qint64>();
        ok = false;
        return 0;
    }
    // A bill type arrives as its number; an unknown one keeps it.
    BillType requiredBillType(Key key) { return billTypeKept(requiredInt(key)); }
    QString requiredText(Key key) {
        const Json *v = value(key);
        if (v && v->is_string())
            return QString::fromStdString(v->get<std::string>());
        ok = false;
        return QString();
    }
    std::optional<qint64> optionalInt(Key key) {
        const Json *v = value(key);
        if (!v || v->is_null())
            return std::nullopt;
        if (v->is_number_integer())
            return v->get<qint64>();
        ok = false;
        return std::nullopt;
    }
    // Lenient reads: a value of another kind counts as absent.
    std::optional<qint64> intIfAny(Key key) const {
        const Json *v = value(key);
        return v && v->is_number_integer() ? std::optional<qint64>(v->get<qint64>()) : std::nullopt;
    }
    std::optional<QString> textIfAny(Key key) const {
        const Json *v = value(key);
        return v && v->is_string() ? std::optional<QString>(QString::fromStdString(v->get<std::string>()))
                                   : std::nullopt;
    }
    bool isTrue(Key key) const {
        const Json *v = value(key);
        return v && v->is_boolean() && v->get<bool>();
    }
};

// The table's entry of route R: `read` gets the route's reader and returns the form, or nullptr
// when the arguments make none.
template <const RouteName &R, class Read> void entry(RouteTable &t, Read read) {
    t.add(R, [read](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader<R> r{arguments};
        return read(r);
    });
}

// The customer list; the shop dashboard's arguments narrow it to the shop's customers
// ("source") and to those who traded ("deal").
template <const RouteName &R> QWidget *shopCustomerList(ArgReader<R> &r) {
    auto *form = new CustomerListForm();
    if (const auto source = r.intIfAny("source"))
        form->model()->shopSource = *source;
    form->model()->shopDeal = r.isTrue("deal");
    return form;
}

// The label list of a label print page opened by its route.
struct PrintLabelEntries : QObject {
    QList<LabelGoods> entries;
};

template <class Page> RouteBuilder page() {
    return [](QWidget *, const RouteArgs &) -> QWidget * { return new Page(); };
}

// A trend screen, in the chart module: loaded with the first one opened.
RouteBuilder chartScreen(const RouteName &name) {
    const QString text = name.text();
    return [text](QWidget *, const RouteArgs &) -> QWidget * { return ChartModule::screen(text); };
}

// A bill form through its route: no callback and no list of bills; a partner where the route
// declares one.
template <const RouteName &R> void billRoute(RouteTable &t) {
    entry<R>(t, [](ArgReader<R> &r) -> QWidget * {
        BillFormArgs args;
        args.typeId = r.requiredBillType("typeId");
        args.billId = r.optionalInt("billId");
        if constexpr (R.reads("tpId"))
            args.tpId = r.optionalInt("tpId");
        return r.ok ? FormRouteList::billForm(R.text(), args) : nullptr;
    });
}

// The accounts under the parent code "parCode".
template <const RouteName &R> void subjectListRoute(RouteTable &t) {
    entry<R>(t, [](ArgReader<R> &r) -> QWidget * {
        const QString parCode = r.requiredText("parCode");
        return r.ok ? new SubjectListForm(parCode) : nullptr;
    });
}

// A time as the home blocks write it; none when absent or unreadable.
std::optional<QDateTime> blockTime(const std::optional<QString> &text) {
    const QDateTime t = QDateTime::fromString(text.value_or(QString()), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

RouteTable buildRoutes() {
    RouteTable t;
    t.add(route::NotFound, [](QWidget *, const RouteArgs &) -> QWidget * { return new UnknownPage(); });
    entry<route::GoodsListForm>(t, [](auto &r) -> QWidget * {
        const auto mall = r.requiredInt("mall");
        return r.ok ? new GoodsListForm(int(mall)) : nullptr;
    });
    t.add(route::WarehouseListForm, page<WarehouseListForm>());
    t.add(route::SupplierListForm, page<SupplierListForm>());
    entry<route::CustomerListForm>(t, [](auto &r) { return shopCustomerList(r); });
    t.add(route::GoodsClassListForm, page<GoodsClassListForm>());
    t.add(route::UnitListForm, page<UnitListForm>());
    entry<route::SkuListForm>(t, [](auto &r) -> QWidget * {
        const auto typeId = r.requiredInt("typeId");
        return r.ok ? new SkuListForm(typeId) : nullptr;
    });
    t.add(route::AttrListForm, page<AttrListForm>());
    t.add(route::PriceLevelForm, page<PriceLevelForm>());
    t.add(route::ShopListForm, page<ShopListForm>());
    subjectListRoute<route::SubjectListForm>(t);
    t.add(route::StockQueryForm, page<StockQueryForm>());
    t.add(route::ExcelGoodsForm, page<ExcelGoodsForm>());
    entry<route::ExcelTpForm>(t, [](auto &r) -> QWidget * {
        const QString title = r.requiredText("title");
        return r.ok ? new ExcelTpForm(title) : nullptr;
    });
    // From the module menu without arguments; from goods and partner rows with one id.
    entry<route::PriceTrackForm>(t, [](auto &r) -> QWidget * {
        const auto goodsId = r.optionalInt("goodsId");
        const auto tpId = r.optionalInt("tpId");
        return r.ok ? new PriceTrackForm(goodsId, tpId) : nullptr;
    });
    billRoute<route::GoodsBillForm>(t);
    billRoute<route::MoneyBillForm>(t);
    billRoute<route::ExpenseBillForm>(t);
    // Types ("typeList"/"billTypeList"), "billStatus", "billSource", "billSettle" and a "filter".
    t.add(route::BillListForm, [](QWidget *, const RouteArgs &arguments) { return BillListForm::fromRoute(arguments); });
    // Without a whole "tpType" nothing opens.
    entry<route::StatementListForm>(t, [](auto &r) -> QWidget * {
        const auto tpType = r.requiredInt("tpType");
        return r.ok ? new StatementListForm(int(tpType)) : nullptr;
    });
    t.add(route::SysConfigPage, page<SysConfigPage>());
    t.add(route::BillConfigPage, page<BillConfigPage>());
    t.add(route::FinanceCashForm, page<FinanceCashForm>());
    entry<route::GoodsTotalListForm>(t, [](auto &r) -> QWidget * {
        const QString totalType = r.requiredText("totalType");
        return r.ok ? new GoodsTotalListForm(totalType) : nullptr;
    });
    t.add(route::CustTotalListForm, page<CustTotalListForm>());
    t.add(route::StockWarnListForm, page<StockWarnListForm>());
    // Always starts with the expiry filter "全部" (0), whatever it is given.
    t.add(route::BatchExpQueryForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new BatchExpQueryForm(0); });
    t.add(route::GoodsJxcListForm, page<GoodsJxcListForm>());
    t.add(route::OwnerListForm, page<OwnerListForm>());
    t.add(route::HelpCenterPage, page<HelpCenterPage>());
    t.add(route::SysBackupPage, page<SysBackupPage>());
    t.add(route::AccountInitPage, page<AccountInitPage>());
    t.add(route::FeedBackPage, page<FeedBackPage>());
    t.add(route::AboutPage, page<AboutPage>());
    t.add(route::MultiDeviceDetailPage, page<MultiDeviceDetailPage>());
    t.add(route::SaleTrendForm, chartScreen(route::SaleTrendForm));
    t.add(route::CustomerTrendForm, chartScreen(route::CustomerTrendForm));
    t.add(route::PerformanceForm, page<PerformanceForm>());
    t.add(route::MallHomeDesignPage, page<MallHomeDesignPage>());
    t.add(route::MallSelectionDesignPage, page<MallSelectionDesignPage>());
    t.add(route::MallGoodsDesignPage, page<MallGoodsDesignPage>());
    t.add(route::MallConfigPage, page<MallConfigPage>());
    t.add(route::MallShopInfoPage, page<MallShopInfoPage>());
    entry<route::FinanceForm>(t, [](auto &r) -> QWidget * {
        const QString title = r.requiredText("title");
        return r.ok ? new FinanceForm(title) : nullptr;
    });
    t.add(route::CouponListForm, page<CouponListForm>());
    t.add(route::LimitListForm, page<LimitListForm>());
    t.add(route::ReachListForm, page<ReachListForm>());
    t.add(route::SpecialListForm, page<SpecialListForm>());
    t.add(route::ShareListForm, page<ShareListForm>());
    t.add(route::PointsInfoPage, page<PointsInfoPage>());
    t.add(route::MallQrCodePage, page<MallQrCodePage>());
    t.add(route::WebMallQrCodePage, page<WebMallQrCodePage>());
    t.add(route::WxCustomerApplyPage, page<WxCustomerApplyPage>());
    t.add(route::SnTrackForm, page<SnTrackForm>());
    // Without a whole "typeId" nothing opens.
    entry<route::BillTotalForm>(t, [](auto &r) -> QWidget * {
        const auto typeId = r.requiredBillType("typeId");
        return r.ok ? new BillTotalForm(typeId) : nullptr;
    });
    entry<route::GoodsTotalClassForm>(t, [](auto &r) -> QWidget * {
        const QString totalType = r.requiredText("totalType");
        return r.ok ? new GoodsTotalClassForm(totalType) : nullptr;
    });
    // The compact goods totals, one goods' sales on its own filter and the partners of one goods.
    t.add(route::GoodsPurListPage, page<GoodsPurListPage>());
    t.add(route::GoodsSaleListPage, page<GoodsSaleListPage>());
    // {"id" or "goodsId", "code", "name", "photo"}: on a filter of its own.
    entry<route::GoodsSaleInfoPage>(t, [](auto &r) -> QWidget * {
        const auto id = r.intIfAny("id");
        const auto goodsId = r.intIfAny("goodsId");
        if (!id && !goodsId)
            return nullptr;
        return new GoodsSaleInfoPage(id ? *id : *goodsId, r.textIfAny("code").value_or(QString()),
                                     r.textIfAny("name").value_or(QString()), r.textIfAny("photo").value_or(QString()));
    });
    // {"goodsId", "kind" ("销售" customers, else suppliers), "goodsName", "tpCount"}: over the last 30 days.
    entry<route::GoodsTpTotalPage>(t, [](auto &r) -> QWidget * {
        const auto goodsId = r.requiredInt("goodsId");
        if (!r.ok)
            return nullptr;
        auto model = std::make_shared<GoodsTotalModel>();
        model->init30DayRange();
        return new GoodsTpTotalPage(std::move(model), r.textIfAny("kind").value_or(QStringLiteral("进货")),
                                    r.textIfAny("goodsName").value_or(QString()), goodsId,
                                    int(r.intIfAny("tpCount").value_or(0)));
    });
    t.add(route::StockTotalClassForm, page<StockTotalClassForm>());
    t.add(route::OverallTotalForm, page<OverallTotalForm>());
    t.add(route::ComboGoodsListForm, page<ComboGoodsListForm>());
    billRoute<route::AccountBillForm>(t);
    t.add(route::ServiceGoodsListForm, page<ServiceGoodsListForm>());
    t.add(route::ExpireStatementListForm, page<ExpireStatementListForm>());
    entry<route::OrderTotalForm>(t, [](auto &r) -> QWidget * {
        const auto typeId = r.requiredBillType("typeId");
        return r.ok ? new OrderTotalForm(typeId) : nullptr;
    });
    t.add(route::StockTrendForm, chartScreen(route::StockTrendForm));
    t.add(route::StockAnalysisForm, page<StockAnalysisForm>());
    t.add(route::ModuleListPage, page<ModuleListPage>());
    t.add(route::EmailConfigPage, page<EmailConfigPage>());
    t.add(route::AccountBalanceForm, page<AccountBalanceForm>());
    t.add(route::JxcDetailTotalForm, page<JxcDetailTotalForm>());
    t.add(route::AccountDetailTotalForm, page<AccountDetailTotalForm>());
    t.add(route::UnitInfoPage, [](QWidget *, const RouteArgs &arguments) { return UnitInfoPage::fromRoute(arguments); });
    t.add(route::SkuInfoPage, [](QWidget *, const RouteArgs &arguments) { return SkuInfoPage::fromRoute(arguments); });
    t.add(route::AttrInfoPage, [](QWidget *, const RouteArgs &arguments) { return AttrInfoPage::fromRoute(arguments); });
    t.add(route::CustomerTrendPage, chartScreen(route::CustomerTrendPage));
    // The three texts of a count; a missing one is empty (no range, nothing matches).
    entry<route::CustomerTrendDetailPage>(t, [](auto &r) -> QWidget * {
        return new CustomerTrendDetailPage(r.textIfAny("dateType").value_or(QString()),
                                           r.textIfAny("date").value_or(QString()),
                                           r.textIfAny("type").value_or(QString()));
    });
    t.add(route::FinanceCashPage, page<FinanceCashPage>());
    t.add(route::SaleTrendPage, chartScreen(route::SaleTrendPage));
    // The period as the home blocks write it, the kind and the amount shown in the head.
    entry<route::SaleTrendDetailPage>(t, [](auto &r) -> QWidget * {
        const QString startText = r.requiredText("startTime");
        const QString endText = r.requiredText("endTime");
        const QString kind = r.requiredText("type");
        if (!r.ok)
            return nullptr;
        const auto start = blockTime(startText), end = blockTime(endText);
        if (!start || !end || (kind != QLatin1String("S") && kind != QLatin1String("P")))
            return nullptr;
        const Json *total = r.value("total");
        return new SaleTrendDetailPage(*start, *end, kind, total && total->is_number() ? total->get<double>() : 0);
    });
    t.add(route::PerformancePage, page<PerformancePage>());
    // The staff member's row (id and name) and the range as the home blocks write it; a
    // missing or unreadable date is no bound.
    entry<route::PerformanceInfoPage>(t, [](auto &r) -> QWidget * {
        PerformanceData row;
        row.id = r.optionalInt("id");
        if (!r.ok)
            return nullptr;
        row.name = r.textIfAny("name");
        return new PerformanceInfoPage(row, blockTime(r.textIfAny("startTime")), blockTime(r.textIfAny("endTime")));
    });
    // The compact bill pages open it on a line's goods with the bill's partner.
    entry<route::PriceTrackPage>(t, [](auto &r) -> QWidget * {
        const auto goodsId = r.requiredInt("goodsId");
        const auto tpId = r.optionalInt("tpId");
        return r.ok ? new PriceTrackPage(goodsId, tpId, r.isTrue("allowOpenBill")) : nullptr;
    });
    // The customer record page of a customer's map ("record"; none: a new customer).
    t.add(route::CustomerInfoPage, [](QWidget *, const RouteArgs &arguments) { return CustomerInfoPage::fromRoute(arguments); });
    // The statement of one partner: {"id", "name", "type"}; without an id the form closes itself.
    entry<route::StatementDetailForm>(t, [](auto &r) -> QWidget * {
        StatementListData partner;
        partner.id = r.optionalInt("id");
        if (!r.ok)
            return nullptr;
        if (const auto type = r.intIfAny("type"))
            partner.type = *type;
        if (const auto name = r.textIfAny("name"))
            partner.name = *name;
        return new StatementDetailForm(partner);
    });
    // The compact layout's names of the search's results: the goods classes, the accounts of
    // a parent code and the shops open the same screens as on the desktop.
    t.add(route::GoodsClassListPage, page<GoodsClassListForm>());
    subjectListRoute<route::SubjectListPage>(t);
    // The shop list of the desktop, in its page form.
    t.add(route::ShopListPage, page<ShopListForm>());
    // One bill of any type, new or saved: {"typeId", "id" or "billId", "nextBillList", ...}.
    t.add(route::BillInfoPage, [](QWidget *, const RouteArgs &arguments) { return BillInfoPage::fromRoute(arguments); });
    // The compact bill list: {"typeIdList", "status", "source", "settle"}.
    t.add(route::BillListPage, [](QWidget *, const RouteArgs &arguments) { return BillListPage::fromRoute(arguments); });
    // The search of the whole firm, with the text to search at once ("text", e.g. a scanned code).
    entry<route::HomeSearchPage>(t, [](auto &r) -> QWidget * {
        return new HomeSearchPage(r.textIfAny("text").value_or(QString()));
    });
    // A goods read only, {"id" or "goodsId", "idList"}; a goods to add, copy or edit.
    t.add(route::GoodsInfoPage, [](QWidget *, const RouteArgs &arguments) { return GoodsInfoPage::fromRoute(arguments); });
    t.add(route::GoodsEditPage, [](QWidget *, const RouteArgs &arguments) { return GoodsEditPage::fromRoute(arguments); });
    // A new combo; the stored one comes back.
    t.add(route::ComboGoodsInfoPage, [](QWidget *, const RouteArgs &) -> QWidget * { return new ComboGoodsInfoPage(std::nullopt); });
    t.add(route::PrintLabelForm, [](QWidget *, const RouteArgs &arguments) { return PrintLabelForm::fromRoute(arguments); });
    // The compact staff list that the drawer opens by name.
    t.add(route::OwnerListPage, page<OwnerListPage>());
    // A service goods, {"id" or "goodsId"}; none: a new one.
    entry<route::ServiceGoodsInfoPage>(t, [](auto &r) -> QWidget * {
        const auto id = r.optionalInt("id");
        const auto goodsId = r.optionalInt("goodsId");
        return r.ok ? new ServiceGoodsInfoPage(id ? id : goodsId) : nullptr;
    });
    // The stock of one goods, narrowed to a warehouse when one is given.
    entry<route::StockQueryInfoForm>(t, [](auto &r) -> QWidget * {
        const auto goodsId = r.requiredInt("goodsId");
        const auto whse = r.optionalInt("whseId");
        return r.ok ? new StockQueryInfoForm(goodsId, whse && *whse ? whse : std::nullopt) : nullptr;
    });
    // One goods' purchase or sale totals: {"totalType", "id", "code", "name", "photo"}.
    entry<route::GoodsTotalInfoForm>(t, [](auto &r) -> QWidget * {
        const QString totalType = r.requiredText("totalType");
        const auto id = r.requiredInt("id");
        if (!r.ok)
            return nullptr;
        return new GoodsTotalInfoForm(totalType, id, r.textIfAny("name"), r.textIfAny("code"), r.textIfAny("photo"));
    });
    // The shop dashboard's customers and new goods open the desktop's lists.
    entry<route::CustomerListPage>(t, [](auto &r) { return shopCustomerList(r); });
    t.add(route::MallGoodsListPage, [](QWidget *, const RouteArgs &) -> QWidget * { return new GoodsListForm(1); });
    // The print pages; their openers with a bill, a bill list or labels build them directly.
    t.add(route::PrintBillPage, [](QWidget *, const RouteArgs &) -> QWidget * { return new PrintBillPage(nullptr, nullptr); });
    t.add(route::PrintLabelPage, [](QWidget *, const RouteArgs &) -> QWidget * {
        // The goods are picked on the page; the list lives as long as the page.
        auto *holder = new PrintLabelEntries;
        auto *page = new PrintLabelPage(&holder->entries);
        holder->setParent(page); // after the page's model, so it goes after it
        return page;
    });
    // {"role"}: the printer kind the scan is for (receipt, label, cloud).
    entry<route::PrintScanPage>(t, [](auto &r) -> QWidget * {
        const auto role = r.requiredInt("role");
        if (!r.ok || role < int(PrinterTypes::ESC) || role > int(PrinterTypes::CLOUD))
            return nullptr;
        return new PrintScanPage(PrinterTypes(role));
    });
    return t;
}

} // namespace

QWidget *FormRouteList::buildForm(const RouteName &route, const RouteArgs &arguments) {
    return buildNamed(route.text(), arguments);
}

QWidget *FormRouteList::buildNamed(const QString &name, const RouteArgs &arguments) {
    const RouteBuilder *b = Routes::routesList.find(QLatin1Char('/') + name);
    if (!b)
        return new PlaceholderForm(name, arguments, tt(QStringLiteral("模块没有找到或不支持在此处使用")));
    if (QWidget *w = (*b)(Routes::navigator(), arguments))
        return w;
    return new PlaceholderForm(name, arguments);
}

const RouteTable &FormRouteList::pageRoutes() {
    static const RouteTable table = buildRoutes();
    return table;
}

QWidget *FormRouteList::billForm(const QString &formName, const BillFormArgs &args) {
    static const QStringList forms = {route::GoodsBillForm.text(), route::MoneyBillForm.text(),
                                      route::ExpenseBillForm.text(), route::AccountBillForm.text()};
    if (!forms.contains(formName))
        return nullptr;
    if (formName == forms[0])
        return new GoodsBillForm(args);
    if (formName == forms[1])
        return new MoneyBillForm(args);
    if (formName == forms[2])
        return new ExpenseBillForm(args);
    if (formName == forms[3])
        return new AccountBillForm(args);
    const bool takesPartner = formName == forms[0] || formName == forms[1];
    Json recorded{{"typeId", billTypeNumber(args.typeId)}};
    recorded["billId"] = args.billId ? Json(*args.billId) : Json(nullptr);
    if (takesPartner)
        recorded["tpId"] = args.tpId ? Json(*args.tpId) : Json(nullptr);
    auto *form = new PlaceholderForm(formName, std::move(recorded));
    form->onSavedBill = args.onSavedBill;
    form->nextBillList = args.nextBillList;
    return form;
}

