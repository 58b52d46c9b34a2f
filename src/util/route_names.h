#pragma once
// The named routes of the navigators, one constant per route with the argument keys it reads.
// Callers and the route tables name routes only through these, so a route that is not in the
// table cannot be asked for and a removed one breaks the build. Names that come from the
// service (a module's form names, search results) are looked up at run time instead.
#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

class RouteName {
public:
    static constexpr std::size_t kMaxKeys = 9;

    template <std::size_t N, class... Keys>
    constexpr RouteName(const char (&name)[N], const Keys &...keys)
        : m_name(name, N - 1), m_keys{std::string_view(keys)...}, m_keyCount(sizeof...(Keys)) {
        static_assert(sizeof...(Keys) <= kMaxKeys, "more argument keys than a route holds");
    }
    RouteName(const RouteName &) = delete;
    RouteName &operator=(const RouteName &) = delete;

    constexpr std::string_view name() const { return m_name; }
    // The name as modules and tabs know it ("GoodsListForm").
    QString text() const { return QString::fromUtf8(m_name.data(), qsizetype(m_name.size())); }
    // The table's key ("/GoodsListForm").
    QString path() const { return QLatin1Char('/') + text(); }
    constexpr std::size_t keyCount() const { return m_keyCount; }
    constexpr std::string_view key(std::size_t i) const { return m_keys[i]; }
    constexpr bool reads(std::string_view wanted) const {
        for (std::size_t i = 0; i < m_keyCount; ++i)
            if (m_keys[i] == wanted)
                return true;
        return false;
    }

private:
    std::string_view m_name;
    std::array<std::string_view, kMaxKeys> m_keys{};
    std::size_t m_keyCount = 0;
};

namespace route {
inline constexpr RouteName NotFound{"notfound"};
inline constexpr RouteName GoodsListForm{"GoodsListForm", "mall"};
inline constexpr RouteName WarehouseListForm{"WarehouseListForm"};
inline constexpr RouteName SupplierListForm{"SupplierListForm"};
inline constexpr RouteName CustomerListForm{"CustomerListForm", "source", "deal"};
inline constexpr RouteName GoodsClassListForm{"GoodsClassListForm"};
inline constexpr RouteName UnitListForm{"UnitListForm"};
inline constexpr RouteName SkuListForm{"SkuListForm", "typeId"};
inline constexpr RouteName AttrListForm{"AttrListForm"};
inline constexpr RouteName PriceLevelForm{"PriceLevelForm"};
inline constexpr RouteName ShopListForm{"ShopListForm"};
inline constexpr RouteName SubjectListForm{"SubjectListForm", "parCode"};
inline constexpr RouteName StockQueryForm{"StockQueryForm"};
inline constexpr RouteName ExcelGoodsForm{"ExcelGoodsForm"};
inline constexpr RouteName ExcelTpForm{"ExcelTpForm", "title"};
inline constexpr RouteName PriceTrackForm{"PriceTrackForm", "goodsId", "tpId"};
inline constexpr RouteName GoodsBillForm{"GoodsBillForm", "typeId", "billId", "tpId"};
inline constexpr RouteName MoneyBillForm{"MoneyBillForm", "typeId", "billId", "tpId"};
inline constexpr RouteName ExpenseBillForm{"ExpenseBillForm", "typeId", "billId"};
inline constexpr RouteName BillListForm{"BillListForm", "typeList", "billTypeList", "billStatus", "billSource", "billSettle", "filter"};
inline constexpr RouteName StatementListForm{"StatementListForm", "tpType"};
inline constexpr RouteName SysConfigPage{"SysConfigPage"};
inline constexpr RouteName BillConfigPage{"BillConfigPage"};
inline constexpr RouteName FinanceCashForm{"FinanceCashForm"};
inline constexpr RouteName GoodsTotalListForm{"GoodsTotalListForm", "totalType"};
inline constexpr RouteName CustTotalListForm{"CustTotalListForm"};
inline constexpr RouteName StockWarnListForm{"StockWarnListForm"};
inline constexpr RouteName BatchExpQueryForm{"BatchExpQueryForm"};
inline constexpr RouteName GoodsJxcListForm{"GoodsJxcListForm"};
inline constexpr RouteName OwnerListForm{"OwnerListForm"};
inline constexpr RouteName HelpCenterPage{"HelpCenterPage"};
inline constexpr RouteName SysBackupPage{"SysBackupPage"};
inline constexpr RouteName AccountInitPage{"AccountInitPage"};
inline constexpr RouteName FeedBackPage{"FeedBackPage"};
inline constexpr RouteName AboutPage{"AboutPage"};
inline constexpr RouteName MultiDeviceDetailPage{"MultiDeviceDetailPage"};
inline constexpr RouteName SaleTrendForm{"SaleTrendForm"};
inline constexpr RouteName CustomerTrendForm{"CustomerTrendForm"};
inline constexpr RouteName PerformanceForm{"PerformanceForm"};
inline constexpr RouteName MallHomeDesignPage{"MallHomeDesignPage"};
inline constexpr RouteName MallSelectionDesignPage{"MallSelectionDesignPage"};
inline constexpr RouteName MallGoodsDesignPage{"MallGoodsDesignPage"};
inline constexpr RouteName MallConfigPage{"MallConfigPage"};
inline constexpr RouteName MallShopInfoPage{"MallShopInfoPage"};
inline constexpr RouteName FinanceForm{"FinanceForm", "title"};
inline constexpr RouteName CouponListForm{"CouponListForm"};
inline constexpr RouteName LimitListForm{"LimitListForm"};
inline constexpr RouteName ReachListForm{"ReachListForm"};
inline constexpr RouteName SpecialListForm{"SpecialListForm"};
inline constexpr RouteName ShareListForm{"ShareListForm"};
inline constexpr RouteName PointsInfoPage{"PointsInfoPage"};
inline constexpr RouteName MallQrCodePage{"MallQrCodePage"};
inline constexpr RouteName WebMallQrCodePage{"WebMallQrCodePage"};
inline constexpr RouteName WxCustomerApplyPage{"WxCustomerApplyPage"};
inline constexpr RouteName SnTrackForm{"SnTrackForm"};
inline constexpr RouteName BillTotalForm{"BillTotalForm", "typeId"};
inline constexpr RouteName GoodsTotalClassForm{"GoodsTotalClassForm", "totalType"};
inline constexpr RouteName GoodsPurListPage{"GoodsPurListPage"};
inline constexpr RouteName GoodsSaleListPage{"GoodsSaleListPage"};
inline constexpr RouteName GoodsSaleInfoPage{"GoodsSaleInfoPage", "id", "goodsId", "code", "name", "photo"};
inline constexpr RouteName GoodsTpTotalPage{"GoodsTpTotalPage", "goodsId", "kind", "goodsName", "tpCount"};
inline constexpr RouteName StockTotalClassForm{"StockTotalClassForm"};
inline constexpr RouteName OverallTotalForm{"OverallTotalForm"};
inline constexpr RouteName ComboGoodsListForm{"ComboGoodsListForm"};
inline constexpr RouteName AccountBillForm{"AccountBillForm", "typeId", "billId"};
inline constexpr RouteName ServiceGoodsListForm{"ServiceGoodsListForm"};
inline constexpr RouteName ExpireStatementListForm{"ExpireStatementListForm"};
inline constexpr RouteName OrderTotalForm{"OrderTotalForm", "typeId"};
inline constexpr RouteName StockTrendForm{"StockTrendForm"};
inline constexpr RouteName StockAnalysisForm{"StockAnalysisForm"};
inline constexpr RouteName ModuleListPage{"ModuleListPage"};
inline constexpr RouteName EmailConfigPage{"EmailConfigPage"};
inline constexpr RouteName AccountBalanceForm{"AccountBalanceForm"};
inline constexpr RouteName JxcDetailTotalForm{"JxcDetailTotalForm"};
inline constexpr RouteName AccountDetailTotalForm{"AccountDetailTotalForm"};
inline constexpr RouteName UnitInfoPage{"UnitInfoPage", "action", "unit"};
inline constexpr RouteName SkuInfoPage{"SkuInfoPage", "action", "group", "typeId", "typeName"};
inline constexpr RouteName AttrInfoPage{"AttrInfoPage", "action", "type"};
inline constexpr RouteName CustomerTrendPage{"CustomerTrendPage"};
inline constexpr RouteName CustomerTrendDetailPage{"CustomerTrendDetailPage", "dateType", "date", "type"};
inline constexpr RouteName FinanceCashPage{"FinanceCashPage"};
inline constexpr RouteName SaleTrendPage{"SaleTrendPage"};
inline constexpr RouteName SaleTrendDetailPage{"SaleTrendDetailPage", "startTime", "endTime", "type", "total"};
inline constexpr RouteName PerformancePage{"PerformancePage"};
inline constexpr RouteName PerformanceInfoPage{"PerformanceInfoPage", "id", "name", "startTime", "endTime"};
inline constexpr RouteName PriceTrackPage{"PriceTrackPage", "goodsId", "tpId", "allowOpenBill"};
inline constexpr RouteName CustomerInfoPage{"CustomerInfoPage", "record", "flag"};
inline constexpr RouteName StatementDetailForm{"StatementDetailForm", "id", "name", "type"};
inline constexpr RouteName GoodsClassListPage{"GoodsClassListPage"};
inline constexpr RouteName SubjectListPage{"SubjectListPage", "parCode"};
inline constexpr RouteName ShopListPage{"ShopListPage"};
inline constexpr RouteName BillInfoPage{"BillInfoPage", "typeId", "id", "billId", "status", "nextBillList", "tpId", "tpAddrId", "shopId", "shopName"};
inline constexpr RouteName BillListPage{"BillListPage", "typeIdList", "status", "source", "settle"};
inline constexpr RouteName HomeSearchPage{"HomeSearchPage", "text"};
inline constexpr RouteName GoodsInfoPage{"GoodsInfoPage", "id", "goodsId", "idList"};
inline constexpr RouteName GoodsEditPage{"GoodsEditPage", "goodsId", "classId", "goodsType", "continueAdd", "isCopy"};
inline constexpr RouteName ComboGoodsInfoPage{"ComboGoodsInfoPage"};
inline constexpr RouteName PrintLabelForm{"PrintLabelForm", "goodsId"};
inline constexpr RouteName OwnerListPage{"OwnerListPage"};
inline constexpr RouteName ServiceGoodsInfoPage{"ServiceGoodsInfoPage", "id", "goodsId"};
inline constexpr RouteName StockQueryInfoForm{"StockQueryInfoForm", "goodsId", "whseId"};
inline constexpr RouteName GoodsTotalInfoForm{"GoodsTotalInfoForm", "totalType", "id", "code", "name", "photo"};
inline constexpr RouteName CustomerListPage{"CustomerListPage", "source", "deal"};
inline constexpr RouteName MallGoodsListPage{"MallGoodsListPage"};
inline constexpr RouteName PrintBillPage{"PrintBillPage"};
inline constexpr RouteName PrintLabelPage{"PrintLabelPage"};
inline constexpr RouteName PrintScanPage{"PrintScanPage", "role"};

// Modules that only a form's row opens as a tab: the table has no route for them.
inline constexpr RouteName GoodsJxcInfoForm{"GoodsJxcInfoForm"};
inline constexpr RouteName CustTotalInfoForm{"CustTotalInfoForm"};
inline constexpr RouteName ExpireStatementDetailForm{"ExpireStatementDetailForm"};
inline constexpr RouteName FinanceDetailForm{"FinanceDetailForm"};

// Every route of the desktop table, in its order; the size follows the list.
inline constexpr auto all = std::to_array<const RouteName *>({
    &NotFound,
    &GoodsListForm,
    &WarehouseListForm,
    &SupplierListForm,
    &CustomerListForm,
    &GoodsClassListForm,
    &UnitListForm,
    &SkuListForm,
    &AttrListForm,
    &PriceLevelForm,
    &ShopListForm,
    &SubjectListForm,
    &StockQueryForm,
    &ExcelGoodsForm,
    &ExcelTpForm,
    &PriceTrackForm,
    &GoodsBillForm,
    &MoneyBillForm,
    &ExpenseBillForm,
    &BillListForm,
    &StatementListForm,
    &SysConfigPage,
    &BillConfigPage,
    &FinanceCashForm,
    &GoodsTotalListForm,
    &CustTotalListForm,
    &StockWarnListForm,
    &BatchExpQueryForm,
    &GoodsJxcListForm,
    &OwnerListForm,
    &HelpCenterPage,
    &SysBackupPage,
    &AccountInitPage,
    &FeedBackPage,
    &AboutPage,
    &MultiDeviceDetailPage,
    &SaleTrendForm,
    &CustomerTrendForm,
    &PerformanceForm,
    &MallHomeDesignPage,
    &MallSelectionDesignPage,
    &MallGoodsDesignPage,
    &MallConfigPage,
    &MallShopInfoPage,
    &FinanceForm,
    &CouponListForm,
    &LimitListForm,
    &ReachListForm,
    &SpecialListForm,
    &ShareListForm,
    &PointsInfoPage,
    &MallQrCodePage,
    &WebMallQrCodePage,
    &WxCustomerApplyPage,
    &SnTrackForm,
    &BillTotalForm,
    &GoodsTotalClassForm,
    &GoodsPurListPage,
    &GoodsSaleListPage,
    &GoodsSaleInfoPage,
    &GoodsTpTotalPage,
    &StockTotalClassForm,
    &OverallTotalForm,
    &ComboGoodsListForm,
    &AccountBillForm,
    &ServiceGoodsListForm,
    &ExpireStatementListForm,
    &OrderTotalForm,
    &StockTrendForm,
    &StockAnalysisForm,
    &ModuleListPage,
    &EmailConfigPage,
    &AccountBalanceForm,
    &JxcDetailTotalForm,
    &AccountDetailTotalForm,
    &UnitInfoPage,
    &SkuInfoPage,
    &AttrInfoPage,
    &CustomerTrendPage,
    &CustomerTrendDetailPage,
    &FinanceCashPage,
    &SaleTrendPage,
    &SaleTrendDetailPage,
    &PerformancePage,
    &PerformanceInfoPage,
    &PriceTrackPage,
    &CustomerInfoPage,
    &StatementDetailForm,
    &GoodsClassListPage,
    &SubjectListPage,
    &ShopListPage,
    &BillInfoPage,
    &BillListPage,
    &HomeSearchPage,
    &GoodsInfoPage,
    &GoodsEditPage,
    &ComboGoodsInfoPage,
    &PrintLabelForm,
    &OwnerListPage,
    &ServiceGoodsInfoPage,
    &StockQueryInfoForm,
    &GoodsTotalInfoForm,
    &CustomerListPage,
    &MallGoodsListPage,
    &PrintBillPage,
    &PrintLabelPage,
    &PrintScanPage,
});

// The route of that name, or NotFound: for names kept as text (a tap target, a bill type's form).
inline const RouteName &named(QStringView name) {
    for (const RouteName *r : all)
        if (name == QLatin1String(r->name().data(), qsizetype(r->name().size())))
            return *r;
    return NotFound;
}
} // namespace route
