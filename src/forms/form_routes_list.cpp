#include "forms/form_routes_list.h"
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
#include "model/goods_total_model.h"
#include "pages/report/owner/performance_info_page.h"
#include "pages/report/owner/performance_page.h"
#include "pages/print/print_label_form.h"
#include "pages/print/print_bill_page.h"
#include "model/print_label_model.h"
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

namespace {
// The customer list; the shop dashboard's arguments narrow it to the shop's customers
// ("source") and to those who traded ("deal").
QWidget *shopCustomerList(const RouteArgs &args) {
    auto *form = new CustomerListForm();
    if (args.is_object() && args.contains("source") && args["source"].is_number_integer())
        form->model()->shopSource = args["source"].get<qint64>();
    form->model()->shopDeal = args.is_object() && args.value("deal", Json(false)) == Json(true);
    return form;
}
} // namespace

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

// Reading route arguments: a required value must be there and of its kind; an optional
// integer may be absent or null. A failed read makes no form.
struct ArgReader {
    const Json &args;
    bool ok = true;
    Json out = Json::object();

    const Json *value(const char *key) const {
        if (!args.is_object())
            return nullptr;
        const auto it = args.find(key);
        return it == args.end() ? nullptr : &*it;
    }
    void requiredInt(const char *key) {
        const Json *v = value(key);
        if (v && v->is_number_integer())
            out[key] = *v;
        else
            ok = false;
    }
    void requiredText(const char *key) {
        const Json *v = value(key);
        if (v && v->is_string())
            out[key] = *v;
        else
            ok = false;
    }
    void optionalInt(const char *key) {
        const Json *v = value(key);
        if (!v || v->is_null())
            out[key] = nullptr;
        else if (v->is_number_integer())
            out[key] = *v;
        else
            ok = false;
    }
};

std::optional<qint64> optInt(const Json &j, const char *key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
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

// A bill form through its route: no callback and no list of bills.
RouteBuilder billRoute(const QString &formName, bool takesPartner) {
    return [formName, takesPartner](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("typeId");
        r.optionalInt("billId");
        if (takesPartner)
            r.optionalInt("tpId");
        if (!r.ok)
            return nullptr;
        BillFormArgs args;
        args.typeId = r.out["typeId"].get<qint64>();
        args.billId = optInt(r.out, "billId");
        if (takesPartner)
            args.tpId = optInt(r.out, "tpId");
        return FormRouteList::billForm(formName, args);
    };
}

// The accounts under the parent code "parCode".
RouteBuilder subjectListRoute() {
    return [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredText("parCode");
        if (!r.ok)
            return nullptr;
        return new SubjectListForm(QString::fromStdString(r.out["parCode"].get<std::string>()));
    };
}

RouteTable buildRoutes() {
    RouteTable t;
    t.add(route::NotFound, [](QWidget *, const RouteArgs &) -> QWidget * { return new UnknownPage(); });
    t.add(route::GoodsListForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("mall");
        return r.ok ? new GoodsListForm(r.out["mall"].get<int>()) : nullptr;
    });
    t.add(route::WarehouseListForm, page<WarehouseListForm>());
    t.add(route::SupplierListForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new SupplierListForm(); });
    t.add(route::CustomerListForm, [](QWidget *, const RouteArgs &args) -> QWidget * { return shopCustomerList(args); });
    t.add(route::GoodsClassListForm, page<GoodsClassListForm>());
    t.add(route::UnitListForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new UnitListForm(); });
    t.add(route::SkuListForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("typeId");
        return r.ok ? new SkuListForm(r.out["typeId"].get<qint64>()) : nullptr;
    });
    t.add(route::AttrListForm, page<AttrListForm>());
    t.add(route::PriceLevelForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new PriceLevelForm(); });
    t.add(route::ShopListForm, page<ShopListForm>());
    t.add(route::SubjectListForm, subjectListRoute());
    t.add(route::StockQueryForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new StockQueryForm(); });
    t.add(route::ExcelGoodsForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new ExcelGoodsForm(); });
    t.add(route::ExcelTpForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredText("title");
        if (!r.ok)
            return nullptr;
        return new ExcelTpForm(QString::fromStdString(r.out["title"].get<std::string>()));
    });
    // From the module menu without arguments; from goods and partner rows with one id.
    t.add(route::PriceTrackForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.optionalInt("goodsId");
        r.optionalInt("tpId");
        return r.ok ? new PriceTrackForm(optInt(r.out, "goodsId"), optInt(r.out, "tpId")) : nullptr;
    });
    t.add(route::GoodsBillForm, billRoute(route::GoodsBillForm.text(), true));
    t.add(route::MoneyBillForm, billRoute(route::MoneyBillForm.text(), true));
    t.add(route::ExpenseBillForm, billRoute(route::ExpenseBillForm.text(), false));
    // Types ("typeList"/"billTypeList"), "billStatus", "billSource", "billSettle" and a "filter".
    t.add(route::BillListForm, [](QWidget *, const RouteArgs &arguments) { return BillListForm::fromRoute(arguments); });
    // Without a whole "tpType" nothing opens.
    t.add(route::StatementListForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("tpType");
        return r.ok ? new StatementListForm(r.out["tpType"].get<int>()) : nullptr;
    });
    t.add(route::SysConfigPage, page<SysConfigPage>());
    t.add(route::BillConfigPage, page<BillConfigPage>());
    t.add(route::FinanceCashForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new FinanceCashForm(); });
    t.add(route::GoodsTotalListForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredText("totalType");
        return r.ok ? new GoodsTotalListForm(QString::fromStdString(r.out["totalType"].get<std::string>())) : nullptr;
    });
    t.add(route::CustTotalListForm, page<CustTotalListForm>());
    t.add(route::StockWarnListForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new StockWarnListForm(); });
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
    t.add(route::FinanceForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredText("title");
        if (!r.ok)
            return nullptr;
        return new FinanceForm(QString::fromStdString(r.out["title"].get<std::string>()));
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
    t.add(route::SnTrackForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new SnTrackForm(); });
    // Without a whole "typeId" nothing opens.
    t.add(route::BillTotalForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("typeId");
        return r.ok ? new BillTotalForm(r.out["typeId"].get<qint64>()) : nullptr;
    });
    t.add(route::GoodsTotalClassForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredText("totalType");
        return r.ok ? new GoodsTotalClassForm(QString::fromStdString(r.out["totalType"].get<std::string>())) : nullptr;
    });
    // The compact goods totals, one goods' sales on its own filter and the partners of one goods.
    t.add(route::GoodsPurListPage, page<GoodsPurListPage>());
    t.add(route::GoodsSaleListPage, page<GoodsSaleListPage>());
    // {"id" or "goodsId", "code", "name", "photo"}: on a filter of its own.
    t.add(route::GoodsSaleInfoPage, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        const auto id = optInt(arguments.is_object() ? arguments : Json::object(), "id");
        const auto goodsId = optInt(arguments.is_object() ? arguments : Json::object(), "goodsId");
        if (!id && !goodsId)
            return nullptr;
        const auto text = [&](const char *key) {
            const Json *v = r.value(key);
            return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
        };
        return new GoodsSaleInfoPage(id ? *id : *goodsId, text("code"), text("name"), text("photo"));
    });
    // {"goodsId", "kind" ("销售" customers, else suppliers), "goodsName", "tpCount"}: over the last 30 days.
    t.add(route::GoodsTpTotalPage, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("goodsId");
        if (!r.ok)
            return nullptr;
        const Json *kind = r.value("kind");
        const Json *name = r.value("goodsName");
        const Json *count = r.value("tpCount");
        auto model = std::make_shared<GoodsTotalModel>();
        model->init30DayRange();
        return new GoodsTpTotalPage(std::move(model),
                                    kind && kind->is_string() ? QString::fromStdString(kind->get<std::string>())
                                                              : QStringLiteral("进货"),
                                    name && name->is_string() ? QString::fromStdString(name->get<std::string>()) : QString(),
                                    r.out["goodsId"].get<qint64>(),
                                    count && count->is_number_integer() ? count->get<int>() : 0);
    });
    t.add(route::StockTotalClassForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new StockTotalClassForm(); });
    t.add(route::OverallTotalForm, page<OverallTotalForm>());
    t.add(route::ComboGoodsListForm, page<ComboGoodsListForm>());
    t.add(route::AccountBillForm, billRoute(route::AccountBillForm.text(), false));
    t.add(route::ServiceGoodsListForm, page<ServiceGoodsListForm>());
    t.add(route::ExpireStatementListForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new ExpireStatementListForm(); });
    t.add(route::OrderTotalForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("typeId");
        return r.ok ? new OrderTotalForm(r.out["typeId"].get<qint64>()) : nullptr;
    });
    t.add(route::StockTrendForm, chartScreen(route::StockTrendForm));
    t.add(route::StockAnalysisForm, page<StockAnalysisForm>());
    t.add(route::ModuleListPage, page<ModuleListPage>());
    t.add(route::EmailConfigPage, page<EmailConfigPage>());
    t.add(route::AccountBalanceForm, [](QWidget *, const RouteArgs &) -> QWidget * { return new AccountBalanceForm(); });
    t.add(route::JxcDetailTotalForm, page<JxcDetailTotalForm>());
    t.add(route::AccountDetailTotalForm, page<AccountDetailTotalForm>());
    t.add(route::UnitInfoPage, [](QWidget *, const RouteArgs &arguments) { return UnitInfoPage::fromRoute(arguments); });
    t.add(route::SkuInfoPage, [](QWidget *, const RouteArgs &arguments) { return SkuInfoPage::fromRoute(arguments); });
    t.add(route::AttrInfoPage, [](QWidget *, const RouteArgs &arguments) { return AttrInfoPage::fromRoute(arguments); });
    t.add(route::CustomerTrendPage, chartScreen(route::CustomerTrendPage));
    // The three texts of a count; a missing one is empty (no range, nothing matches).
    t.add(route::CustomerTrendDetailPage, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        const auto text = [&arguments](const char *key) {
            const auto it = arguments.is_object() ? arguments.find(key) : arguments.end();
            return arguments.is_object() && it != arguments.end() && it->is_string()
                       ? QString::fromStdString(it->get<std::string>())
                       : QString();
        };
        return new CustomerTrendDetailPage(text("dateType"), text("date"), text("type"));
    });
    t.add(route::FinanceCashPage, page<FinanceCashPage>());
    t.add(route::SaleTrendPage, chartScreen(route::SaleTrendPage));
    // The period as the home blocks write it, the kind and the amount shown in the head.
    t.add(route::SaleTrendDetailPage, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredText("startTime");
        r.requiredText("endTime");
        r.requiredText("type");
        if (!r.ok)
            return nullptr;
        const auto time = [&r](const char *key) {
            return QDateTime::fromString(QString::fromStdString(r.out[key].get<std::string>()),
                                         QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        };
        const QDateTime start = time("startTime"), end = time("endTime");
        const QString kind = QString::fromStdString(r.out["type"].get<std::string>());
        if (!start.isValid() || !end.isValid() || (kind != QLatin1String("S") && kind != QLatin1String("P")))
            return nullptr;
        const Json *total = r.value("total");
        return new SaleTrendDetailPage(start, end, kind, total && total->is_number() ? total->get<double>() : 0);
    });
    t.add(route::PerformancePage, page<PerformancePage>());
    // The staff member's row (id and name) and the range as the home blocks write it; a
    // missing or unreadable date is no bound.
    t.add(route::PerformanceInfoPage, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.optionalInt("id");
        if (!r.ok)
            return nullptr;
        PerformanceData row;
        row.id = optInt(r.out, "id");
        const auto text = [&r](const char *key) -> std::optional<QString> {
            const Json *v = r.value(key);
            return v && v->is_string() ? std::optional<QString>(QString::fromStdString(v->get<std::string>()))
                                       : std::nullopt;
        };
        row.name = text("name");
        const auto time = [&text](const char *key) -> std::optional<QDateTime> {
            const QDateTime t = QDateTime::fromString(text(key).value_or(QString()), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
        };
        return new PerformanceInfoPage(row, time("startTime"), time("endTime"));
    });
    // The compact bill pages open it on a line's goods with the bill's partner.
    t.add(route::PriceTrackPage, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("goodsId");
        r.optionalInt("tpId");
        if (!r.ok)
            return nullptr;
        const Json *allow = r.value("allowOpenBill");
        return new PriceTrackPage(r.out["goodsId"].get<qint64>(), optInt(r.out, "tpId"),
                                  allow && allow->is_boolean() && allow->get<bool>());
    });
    // The customer record page of a customer's map ("record"; none: a new customer).
    t.add(route::CustomerInfoPage, [](QWidget *, const RouteArgs &arguments) { return CustomerInfoPage::fromRoute(arguments); });
    // The statement of one partner: {"id", "name", "type"}; without an id the form closes itself.
    t.add(route::StatementDetailForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.optionalInt("id");
        if (!r.ok)
            return nullptr;
        StatementListData partner;
        partner.id = optInt(r.out, "id");
        const Json *type = r.value("type");
        if (type && type->is_number_integer())
            partner.type = type->get<qint64>();
        const Json *name = r.value("name");
        if (name && name->is_string())
            partner.name = QString::fromStdString(name->get<std::string>());
        return new StatementDetailForm(partner);
    });
    // The compact layout's names of the search's results: the goods classes, the accounts of
    // a parent code and the shops open the same screens as on the desktop.
    t.add(route::GoodsClassListPage, page<GoodsClassListForm>());
    t.add(route::SubjectListPage, subjectListRoute());
    // The shop list of the desktop, in its page form.
    t.add(route::ShopListPage, page<ShopListForm>());
    // One bill of any type, new or saved: {"typeId", "id" or "billId", "nextBillList", ...}.
    t.add(route::BillInfoPage, [](QWidget *, const RouteArgs &arguments) { return BillInfoPage::fromRoute(arguments); });
    // The compact bill list: {"typeIdList", "status", "source", "settle"}.
    t.add(route::BillListPage, [](QWidget *, const RouteArgs &arguments) { return BillListPage::fromRoute(arguments); });
    // The search of the whole firm, with the text to search at once ("text", e.g. a scanned code).
    t.add(route::HomeSearchPage, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        const auto it = arguments.is_object() ? arguments.find("text") : arguments.end();
        const bool hasText = arguments.is_object() && it != arguments.end() && it->is_string();
        return new HomeSearchPage(hasText ? QString::fromStdString(it->get<std::string>()) : QString());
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
    t.add(route::ServiceGoodsInfoPage, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.optionalInt("id");
        r.optionalInt("goodsId");
        if (!r.ok)
            return nullptr;
        const auto id = optInt(r.out, "id");
        return new ServiceGoodsInfoPage(id ? id : optInt(r.out, "goodsId"));
    });
    // The stock of one goods, narrowed to a warehouse when one is given.
    t.add(route::StockQueryInfoForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("goodsId");
        r.optionalInt("whseId");
        if (!r.ok)
            return nullptr;
        const auto whse = optInt(r.out, "whseId");
        return new StockQueryInfoForm(r.out["goodsId"].get<qint64>(), whse && *whse ? whse : std::nullopt);
    });
    // One goods' purchase or sale totals: {"totalType", "id", "code", "name", "photo"}.
    t.add(route::GoodsTotalInfoForm, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredText("totalType");
        r.requiredInt("id");
        if (!r.ok)
            return nullptr;
        const auto text = [&r](const char *key) -> std::optional<QString> {
            const Json *v = r.value(key);
            return v && v->is_string() ? std::optional<QString>(QString::fromStdString(v->get<std::string>()))
                                       : std::nullopt;
        };
        return new GoodsTotalInfoForm(QString::fromStdString(r.out["totalType"].get<std::string>()),
                                      r.out["id"].get<qint64>(), text("name"), text("code"), text("photo"));
    });
    // The shop dashboard's customers and new goods open the desktop's lists.
    t.add(route::CustomerListPage, [](QWidget *, const RouteArgs &args) -> QWidget * { return shopCustomerList(args); });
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
    t.add(route::PrintScanPage, [](QWidget *, const RouteArgs &arguments) -> QWidget * {
        ArgReader r{arguments};
        r.requiredInt("role");
        if (!r.ok)
            return nullptr;
        const int role = r.out["role"].get<int>();
        if (role < int(PrinterTypes::ESC) || role > int(PrinterTypes::CLOUD))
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
    Json recorded{{"typeId", args.typeId}};
    recorded["billId"] = args.billId ? Json(*args.billId) : Json(nullptr);
    if (takesPartner)
        recorded["tpId"] = args.tpId ? Json(*args.tpId) : Json(nullptr);
    auto *form = new PlaceholderForm(formName, std::move(recorded));
    form->onSavedBill = args.onSavedBill;
    form->nextBillList = args.nextBillList;
    return form;
}

#include "moc_form_routes_list.cpp"
