// The bill key map of the print engine and its built-in example goods.
#include "model/print/print_table_util.h"
#include "entity/bill/bill_type.h"
#include "model/print/print_model.h"

#include "entity/base/customer_entity.h"
#include "entity/base/whse_entity.h"
#include "json/json_record.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "util/language.h"
#include "util/time_utils.h"

namespace {
using Json = nlohmann::ordered_json;

using printtable::s;
Json opt(const std::optional<qint64> &v) { return v ? Json(*v) : Json(); }
Json optText(const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(); }

// Bill types whose goods prices and amounts are cost figures.
bool costBill(BillType type) {
    using enum BillType;
    return billTypeIn(type, {Purchase, PurchaseReturn, PurchaseOrder, Transfer, StockIn, StockOut, Stocktake, Production,
                                         CostAdjust, OtherStockIn});
}

void maskPrices(Json &map) {
    for (const char *k : {"price", "cart_price", "total", "cart_total"})
        map[k] = "**";
}

Json linesOf(const BillSubject &group) {
    Json out = Json::array();
    for (const auto &item : group.itemList)
        if (item->money != 0)
            out.push_back(item->toJson());
    return out;
}
} // namespace

Json PrintModel::billHeadMap(const BM &b) {
    if (b.typeId == BillType::Opening)
        return Json::object();
    Json h = Json::object();
    h["date"] = s(timeToDate(b.date.isValid() ? std::optional<QDateTime>(b.date) : std::nullopt));
    h["code"] = s(b.code);
    h["id"] = b.id;
    h["type_id"] = billTypeNumber(b.typeId);
    h["status"] = b.status;
    h["settle"] = b.settle;
    h["source"] = b.source;
    h["type_name"] = s(Firm::billTypeName(b.typeId));
    h["discount"] = b.discount;
    h["round"] = b.round;
    h["sum_total"] = b.sumTotal;
    h["sum_qty"] = b.sumQty;
    h["sum_spec_qty"] = b.sumSpecQty;
    h["discount_tips"] = s(b.discountTips);
    h["discount_total"] = b.discountTotal;
    h["sum_final_total"] = b.finalTotal;
    h["order_money"] = b.orderMoney;
    h["comment"] = s(b.summary);
    h["bill_debt"] = b.billDebt();
    h["fore_debt"] = b.foreDebt;
    h["sum_custom1"] = b.sumCustom1;
    h["sum_custom2"] = b.sumCustom2;
    h["sum_custom3"] = b.sumCustom3;
    h["total_debt"] = b.foreDebt + b.billDebt();
    h["delivery_name"] = s(b.deliveryName);
    h["courier_no"] = s(b.courierNo);
    h["promote_tips"] = s(b.promoteTips);
    h["owner_id"] = opt(b.owner.id);
    h["owner_name"] = optText(b.owner.name);
    h["maker_name"] = s(b.makerName);
    h["create_time"] = s(b.createTime);
    h["account_time"] = s(b.accountTime);
    h["send_time"] = s(b.sendTime);
    h["account_name"] = s(b.accountName);
    h["send_name"] = s(b.sendName);
    h["shop_id"] = opt(b.shopId);
    h["shop_name"] = s(b.shopName);
    h["count"] = qint64(b.cartGoodsList.size());
    h["max_autoId"] = b.maxAutoId;
    h["invoice"] = opt(b.invoice());
    h["preferential"] = b.getPreferential();
    h["auto_bill_round"] = b.autoBillRound;
    return h;
}

Json PrintModel::skuLineMap(const GoodsSku &k) {
    Json m = Json::object();
    m["auto_id"] = k.autoId;
    m["spec_id"] = k.specId();
    m["size_id"] = k.sizeId();
    m["color_id"] = k.colorId();
    m["spec_name"] = s(k.nameMap.value(SkuKey::spec));
    m["size_name"] = s(k.nameMap.value(SkuKey::size));
    m["color_name"] = s(k.nameMap.value(SkuKey::colour));
    m["unit_rate"] = k.unitRate;
    m["qty"] = k.qty();
    m["dual_qty"] = k.dualQty();
    m["diff_qty"] = k.diffQty;
    m["price"] = k.price;
    m["cart_price"] = k.cartPrice;
    m["round"] = k.round;
    m["total"] = k.total;
    m["discount"] = k.discount();
    m["cart_total"] = k.cartTotal;
    m["cart_state"] = k.cartState();
    m["custom1"] = s(k.custom1);
    m["custom2"] = s(k.custom2);
    m["custom3"] = s(k.custom3);
    Json sn = Json::array();
    for (const QString &n : k.snList)
        sn.push_back(s(n));
    m["sn_list"] = sn;
    Json batchs = Json::array();
    for (const auto &b : k.batchs) {
        Json bm = Json::object();
        bm["code"] = s(b->code);
        bm["qty"] = b->qty();
        bm["prod_date"] = s(b->prodDate());
        bm["exp_date"] = s(b->expDate());
        batchs.push_back(bm);
    }
    m["batchs"] = batchs;
    return m;
}

Json PrintModel::goodsLineMap(const CartGoods &g) {
    Json m = Json::object();
    m["auto_id"] = g.autoId;
    m["max_color_id"] = g.maxColorId;
    m["max_size_id"] = g.maxSizeId;
    m["max_spec_id"] = g.maxSpecId;
    m["max_sku_id"] = g.maxSkuId;
    m["id"] = g.id;
    m["name"] = s(g.name);
    m["code"] = s(g.code);
    m["photo"] = s(g.photo);
    m["barcode"] = s(g.barcode);
    m["unit_type"] = g.unitType;
    m["unit_id"] = opt(g.unitId);
    m["unit_name"] = s(g.unitName);
    m["dual_name"] = s(g.dualName);
    m["spec_count"] = g.specCount;
    m["size_count"] = g.sizeCount;
    m["color_count"] = g.colorCount;
    m["default_spec_id"] = g.defaultSpecId;
    m["default_spec_name"] = s(g.defaultSpecName);
    m["level_id"] = opt(g.levelId);
    m["qty"] = g.qty;
    m["dual_qty"] = g.dualQty;
    m["diff_qty"] = g.diffQty;
    m["price"] = g.defPrice;
    m["cart_price"] = g.qty != 0 ? g.cartPriceTotal / g.qty : 0.0;
    m["round"] = g.round;
    m["total"] = g.total;
    m["discount"] = g.discount;
    m["cart_total"] = g.cartTotal;
    m["comment"] = s(g.comment);
    m["whse_id"] = opt(g.whseId);
    m["whse_name"] = s(g.whseName);
    m["whse_ex_id"] = opt(g.whseExId);
    m["whse_ex_name"] = s(g.whseExName);
    Json items = Json::array();
    for (const auto &k : g.itemList)
        items.push_back(skuLineMap(*k));
    m["item_list"] = items;
    m["batch_state"] = g.batchState;
    m["exp_state"] = g.expState;
    m["exp_days"] = g.expDays;
    m["sn_state"] = g.snState;
    m["expand"] = g.expand;
    m["promote_limit_id"] = opt(g.promoteLimitId);
    m["promote_special_id"] = opt(g.promoteSpecialId);
    m["promote_reach_id"] = opt(g.promoteReachId);
    m["cart_state"] = g.cartState();
    m["type"] = g.type;
    m["new_goods"] = g.newGoods;
    return m;
}

QCoro::Task<void> PrintModel::_getPrtModuleData(BM *bill) {
    Json data = Json::object();
    if (!bill) {
        moduleData = data;
        co_return;
    }
    Json head = billHeadMap(*bill);
    head["print_time"] = s(timeToDateTime(TimeUtils::now()));
    data["bill"] = head;
    data["firm"] = Json{{"name", s(Firm::data.firmName)}, {"tel", s(Firm::data.tel.value_or(QString()))}};
    Json customer = TpDataToJson(bill->tp).value_or(Json::object());
    const CustomerAddressData &a = bill->custAddress;
    customer["address"] = s(a.linkman.value_or(QString()) + a.tel.value_or(QString()) + a.address.value_or(QString()));
    data["customer"] = customer;
    data["warehouse"] = WhseDataToJson(bill->warehouse).value_or(Json::object());
    data["warehouse_ex"] = bill->warehouseEx.id ? WhseDataToJson(bill->warehouseEx).value_or(Json::object())
                                                : Json::object();
    data["expenses"] = bill->expenses.toJson();
    data["expenses_list"] = linesOf(bill->expenses);
    data["cash"] = bill->cash.toJson();
    data["cash_list"] = linesOf(bill->cash);
    data["account_list"] = linesOf(bill->account);

    const bool hide = !Firm::data.viewCostPrice.value_or(false) && costBill(bill->typeId);
    Json goods = Json::array();
    for (const CartGoods *line : bill->cartGoodsList) {
        Json m = goodsLineMap(*line);
        m["goods_comment"] = s(line->goodsComment);
        m["goods_description"] = s(line->goodsDescription.value_or(QString()));
        for (const AttrTypeData &type : Firm::attrTypeList) {
            QStringList names;
            if (line->goodsRecord)
                for (const BillGoodsDataAttr &attr : line->attrList())
                    if (attr.typeId && type.id && *attr.typeId == *type.id)
                        names << attr.name;
            m["attr_type_" + std::to_string(type.id.value_or(0))] = s(names.join(u','));
        }
        if (hide) {
            maskPrices(m);
            for (Json &k : m["item_list"])
                maskPrices(k);
        }
        goods.push_back(m);
    }
    data["goods"] = goods;
    data["example"] = initExampleData();
    moduleData = std::move(data);
}

Json PrintModel::initExampleData() {
    const auto sku = [](qint64 spec, qint64 size, qint64 color, const QString &specName, const QString &sizeName,
                        const QString &colorName, qint64 qty, double round, double total, double discount,
                        double cartTotal, qint64 diffQty, qint64 unitRate, const QString &rateName,
                        QStringList sn) {
        Json m = Json::object();
        m["spec_id"] = spec;
        m["size_id"] = size;
        m["color_id"] = color;
        m["spec_name"] = s(specName);
        m["size_name"] = s(sizeName);
        m["color_name"] = s(colorName);
        m["qty"] = qty;
        m["round"] = round;
        m["total"] = total;
        m["discount"] = discount;
        m["cart_total"] = cartTotal;
        m["diff_qty"] = diffQty;
        m["unit_rate"] = unitRate;
        if (!rateName.isEmpty())
            m["spec_rate_name"] = s(rateName);
        if (!sn.isEmpty()) {
            Json list = Json::array();
            for (const QString &n : sn)
                list.push_back(s(n));
            m["sn_list"] = list;
        }
        m["price"] = 10.0;
        m["cart_price"] = 10.0;
        m["cart_state"] = 0;
        m["batchs"] = Json::array();
        return m;
    };
    const QString jian = tt(QStringLiteral("件"));
    const QString red = tt(QStringLiteral("红色"));
    Json items1 = Json::array({
        sku(1, 1, 1, jian, tt(QStringLiteral("大")), red, 1, 0.0, 10.0, 1.0, 10.0, 1, 1, {},
            {QStringLiteral("12345"), QStringLiteral("443433313"), QStringLiteral("10413411"), QStringLiteral("ad11233")}),
        sku(1, 2, 1, jian, tt(QStringLiteral("中")), red, 1, 0.0, 10.0, 1.0, 10.0, 1, 1, {}, {QStringLiteral("11111")}),
        sku(1, 3, 1, jian, tt(QStringLiteral("小")), red, 1, 0.0, 10.0, 1.0, 10.0, 1, 1, {}, {}),
        sku(1, 3, 2, jian, tt(QStringLiteral("小")), tt(QStringLiteral("白色")), 2, 0.0, 20.0, 1.0, 20.0, -10, 1, {}, {}),
    });
    const QString bao = tt(QStringLiteral("包"));
    Json items2 = Json::array({
        sku(4, 0, 0, bao, QString(), QString(), 1, 1.0, 10.0, 0.8, 7.0, -2, 1, bao, {}),
        sku(5, 0, 0, tt(QStringLiteral("箱")), QString(), QString(), 2, 1.0, 20.0, 0.0, 20.0, 3, 3,
            tt(QStringLiteral("箱=3包")), {}),
    });
    const auto goods = [](qint64 id, const QString &name, const char *code, const char *desc, const QString &unit,
                          qint64 qty, qint64 diff, double discount, double round, double total, double cartTotal,
                          const QString &comment, Json items) {
        Json m = Json::object();
        m["id"] = id;
        m["name"] = s(name);
        m["code"] = code;
        m["desc"] = desc;
        m["barcode"] = "112233";
        m["unit_name"] = s(unit);
        m["qty"] = qty;
        m["diff_qty"] = diff;
        m["price"] = 10.0;
        m["cart_price"] = 10.0;
        if (discount == 1.0)
            m["discount"] = 1;
        else
            m["discount"] = discount;
        m["round"] = round;
        m["total"] = total;
        m["cart_total"] = cartTotal;
        m["comment"] = s(comment);
        m["item_list"] = std::move(items);
        return m;
    };
    return Json::array({
        goods(1, tt(QStringLiteral("货品名称（打印示例）特别长的测试")), "0101", "A", jian, 5, -7, 1.0, 0.0, 50.0, 50.0,
              QStringLiteral("备注1"), items1),
        goods(2, tt(QStringLiteral("B货品")), "0102", "B", tt(QStringLiteral("个")), 3, 1, 0.8, 1.0, 30.0, 27.0,
              tt(QStringLiteral("备注2")), items2),
    });
}
