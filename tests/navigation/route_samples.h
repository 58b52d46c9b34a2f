#pragma once
// Arguments each route is opened with in the tests that open every route: what its callers
// pass (a route without an entry is opened without arguments).
#include "util/route_names.h"

#include <QHash>
#include <QString>
#include <nlohmann/json.hpp>

namespace route_samples {

using Json = nlohmann::ordered_json;

inline const QHash<QString, Json> &table() {
    static const QHash<QString, Json> samples = [] {
        QHash<QString, Json> t;
        const auto add = [&t](const RouteName &route, Json args) { t.insert(route.text(), std::move(args)); };
        add(route::GoodsListForm, Json{{"mall", 0}});
        add(route::SkuListForm, Json{{"typeId", 1}});
        add(route::SubjectListForm, Json{{"parCode", "10"}});
        add(route::ExcelTpForm, Json{{"title", "客户"}});
        add(route::PriceTrackForm, Json{{"goodsId", 801}});
        add(route::GoodsBillForm, Json{{"typeId", 4}, {"billId", nullptr}, {"tpId", nullptr}});
        add(route::MoneyBillForm, Json{{"typeId", 13}});
        add(route::ExpenseBillForm, Json{{"typeId", 15}});
        add(route::AccountBillForm, Json{{"typeId", 17}});
        add(route::BillListForm, Json{{"typeList", Json::array({4})}});
        add(route::StatementListForm, Json{{"tpType", 1}});
        add(route::GoodsTotalListForm, Json{{"totalType", "销售"}});
        add(route::FinanceForm, Json{{"title", "应收款"}});
        add(route::BillTotalForm, Json{{"typeId", 4}});
        add(route::GoodsTotalClassForm, Json{{"totalType", "销售"}});
        add(route::GoodsSaleInfoPage, Json{{"id", 801}, {"code", "G001"}, {"name", "货品001"}, {"photo", nullptr}});
        add(route::GoodsTpTotalPage, Json{{"goodsId", 801}, {"kind", "销售"}, {"goodsName", "货品001"}, {"tpCount", 3}});
        add(route::OrderTotalForm, Json{{"typeId", 6}});
        add(route::UnitInfoPage, Json{{"action", "ADD"}});
        add(route::SkuInfoPage, Json{{"action", "ADD"}, {"typeId", 1}, {"typeName", "颜色"}});
        add(route::AttrInfoPage, Json{{"action", "ADD"}});
        add(route::CustomerTrendDetailPage, Json{{"dateType", "month"}, {"date", "2026-12"}, {"type", "new"}});
        add(route::SaleTrendDetailPage, Json{{"startTime", "2026-12-16 00:00:00.000"},
                                              {"endTime", "2026-12-16 23:59:59.000"}, {"type", "S"}, {"total", 12.5}});
        add(route::PerformanceInfoPage, Json{{"id", 1}, {"name", "张三"}, {"startTime", "2026-12-01 00:00:00.000"},
                                              {"endTime", "2026-12-16 23:59:59.000"}});
        add(route::PriceTrackPage, Json{{"goodsId", 801}, {"tpId", 501}});
        add(route::StatementDetailForm, Json{{"id", 501}, {"name", "客户A"}, {"type", 1}});
        add(route::SubjectListPage, Json{{"parCode", "10"}});
        add(route::BillInfoPage, Json{{"typeId", 4}, {"status", 0}, {"nextBillList", Json::array()}});
        add(route::BillListPage, Json{{"typeIdList", Json::array({4})}});
        add(route::HomeSearchPage, Json{{"text", "G001"}});
        add(route::GoodsInfoPage, Json{{"id", 801}});
        add(route::GoodsEditPage, Json{{"classId", 0}, {"continueAdd", false}});
        add(route::PrintLabelForm, Json{{"goodsId", 801}});
        add(route::ServiceGoodsInfoPage, Json{{"id", 801}});
        add(route::StockQueryInfoForm, Json{{"goodsId", 801}, {"whseId", 1}});
        add(route::GoodsTotalInfoForm, Json{{"totalType", "销售"}, {"id", 801}, {"code", "G001"}, {"name", "货品001"},
                                             {"photo", nullptr}});
        add(route::CustomerListPage, Json{{"source", 1}, {"deal", true}});
        add(route::WxCustomerApplyPage, Json{{"apply", true}});
        add(route::PrintScanPage, Json{{"role", 0}});
        return t;
    }();
    return samples;
}

// The arguments of a route: its sample, else none.
inline Json of(const RouteName &route) { return table().value(route.text(), Json()); }

} // namespace route_samples
