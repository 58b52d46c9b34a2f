#include "model/print/print_label_model.h"

#include "json/json_record_traits.h"
#include "model/bill/cart_model.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_model.h"
#include "model/print/label_painter.h"
#include "network/dio_utils.h"
#include "util/firm_format.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "util/widgets_to_image.h"

#include <QPainter>
#include <QSet>
#include <cmath>

namespace {

using LabelJson = nlohmann::ordered_json;

LabelJson labelOpt(const std::optional<QString> &v) { return v ? LabelJson(v->toStdString()) : LabelJson(); }
LabelJson labelOpt(const std::optional<double> &v) { return v ? LabelJson(*v) : LabelJson(); }
LabelJson labelOpt(const std::optional<qint64> &v) { return v ? LabelJson(*v) : LabelJson(); }
LabelJson labelText(const QString &v) { return LabelJson(v.toStdString()); }

LabelGoods labelFromRecord(const GoodsInfoData &g) {
    LabelGoods e;
    e.id = g.id;
    e.name = g.name;
    e.code = g.code;
    e.photo = g.photo;
    e.unitName = g.unitName;
    e.barcode = g.barcode;
    e.comment = g.comment;
    e.description = g.description.value_or(QString());
    for (const GoodsInfoDataAttr &t : g.attr)
        for (const GoodsInfoDataAttrAttrList &v : t.attrList)
            e.attr << BillGoodsDataAttr{v.id, v.name, t.typeId};
    for (const GoodsInfoDataPrice &p : g.price)
        e.priceList << BillGoodsPriceData{g.id, p.price, p.priceLevelId, p.specId};
    return e;
}

} // namespace

LabelGoods::Json LabelGoods::toJson() const {
    Json j = Json::object();
    j["id"] = labelOpt(id);
    j["spec_id"] = labelOpt(specId);
    j["name"] = labelOpt(name);
    j["code"] = labelOpt(code);
    j["photo"] = labelOpt(photo);
    Json attrs = Json::array();
    for (const BillGoodsDataAttr &a : attr)
        attrs.push_back(Json{{"id", labelOpt(a.id)}, {"name", labelText(a.name)}, {"type_id", labelOpt(a.typeId)}});
    j["attr"] = attrs;
    j["unit_name"] = labelOpt(unitName);
    j["barcode"] = labelOpt(barcode);
    j["batch_code"] = labelOpt(batchCode);
    j["prod_date"] = labelOpt(prodDate);
    j["exp_days"] = labelOpt(expDays);
    j["exp_date"] = labelOpt(expDate);
    j["comment"] = labelOpt(comment);
    j["spec_name"] = labelText(specName);
    j["color_name"] = labelText(colorName);
    j["size_name"] = labelText(sizeName);
    j["price"] = labelOpt(price);
    j["cart_price"] = labelOpt(cartPrice);
    j["qty"] = qty;
    j["cart_total"] = labelOpt(cartTotal);
    j["sn_list"] = labelText(snList);
    Json prices = Json::array();
    for (const BillGoodsPriceData &p : priceList)
        prices.push_back(Json{{"goods_id", labelOpt(p.goodsId)},
                              {"price", p.price},
                              {"price_level_id", labelOpt(p.priceLevelId)},
                              {"spec_id", labelOpt(p.specId)}});
    j["price_list"] = prices;
    j["custom1"] = labelText(custom1);
    j["custom2"] = labelText(custom2);
    j["custom3"] = labelText(custom3);
    j["description"] = labelText(description);
    return j;
}

QString PrintLabelModel::jsonText(const nlohmann::ordered_json &v) {
    if (v.is_null())
        return QString();
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer())
        return QString::number(v.get<qint64>());
    if (v.is_number())
        return numToStr(v.get<double>());
    if (v.is_boolean())
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromStdString(v.dump());
}

double PrintLabelModel::levelPrice(const QList<BillGoodsPriceData> &prices, std::optional<qint64> specId,
                                   std::optional<qint64> levelId) {
    for (const BillGoodsPriceData &p : prices)
        if (p.specId == specId && p.priceLevelId == levelId)
            return p.price;
    return 0;
}

QCoro::Task<QList<LabelGoods>> PrintLabelModel::buildGoodsLabel(qint64 goodsId) {
    QList<LabelGoods> out;
    auto record = co_await GoodsListModel::getGoodsInfo(goodsId);
    if (!record)
        co_return out;
    GoodsInfoData g = *record;
    if (g.colorCount == 0)
        g.color << GoodsInfoDataColor{};
    if (g.sizeCount == 0)
        g.size << GoodsInfoDataSize{};
    const std::optional<qint64> level = Firm::defaultPriceLevel ? Firm::defaultPriceLevel->id : std::nullopt;
    const LabelGoods base = labelFromRecord(g);
    for (const GoodsInfoDataSpec &spec : std::as_const(g.spec)) {
        double price = 0;
        for (const GoodsInfoDataPrice &p : std::as_const(g.price))
            if (level && p.priceLevelId == level && p.specId == spec.id) {
                price = p.price;
                break;
            }
        for (const GoodsInfoDataColor &color : std::as_const(g.color))
            for (const GoodsInfoDataSize &size : std::as_const(g.size)) {
                LabelGoods e = base;
                e.specId = spec.id;
                e.specName = spec.name;
                e.colorName = color.name;
                e.sizeName = size.name;
                e.qty = 1;
                e.price = e.cartPrice = e.cartTotal = price;
                out << e;
            }
    }
    co_return out;
}

QCoro::Task<QList<LabelGoods>> PrintLabelModel::buildGoodsLabelList(QList<CartGoods *> lines) {
    QList<LabelGoods> out;
    Toast::show(tt("正在构建标签数据..."), 100000);
    QList<qint64> ids;
    for (const CartGoods *line : std::as_const(lines))
        if (line && !ids.contains(line->id))
            ids << line->id;
    // The lines are the bill's: it may load them again while the prices are asked for, so the
    // entries are taken from them first and get their prices afterwards.
    QList<qint64> goodsOf; // the goods of each entry
    const auto add = [&out, &goodsOf](const LabelGoods &entry, qint64 goods) {
        out << entry;
        goodsOf << goods;
    };
    for (const CartGoods *line : std::as_const(lines)) {
        if (!line)
            continue;
        LabelGoods base;
        base.id = line->autoId;
        base.name = line->name;
        base.code = line->code;
        base.photo = line->photo;
        base.unitName = line->unitName;
        base.barcode = line->barcode;
        base.comment = line->comment;
        base.description = line->goodsDescription.value_or(QString());
        if (line->goodsRecord)
            base.attr = line->attrList();
        for (const auto &sku : line->itemList) {
            LabelGoods e = base;
            e.specId = sku->specId();
            e.specName = sku->nameMap.value(SkuKey::spec);
            e.colorName = sku->nameMap.value(SkuKey::colour);
            e.sizeName = sku->nameMap.value(SkuKey::size);
            e.price = sku->price;
            e.cartPrice = sku->cartPrice;
            e.cartTotal = sku->cartTotal;
            e.custom1 = sku->custom1;
            e.custom2 = sku->custom2;
            e.custom3 = sku->custom3;
            e.snList = sku->snList.join(u',');
            if (!sku->batchs.isEmpty()) {
                for (const auto &batch : sku->batchs) {
                    LabelGoods b = e;
                    b.qty = batch->qty();
                    b.batchCode = batch->code;
                    b.prodDate = batch->prodDate();
                    b.expDays = QString::number(line->expDays) + QStringLiteral("天");
                    b.expDate = batch->expDate();
                    add(b, line->id);
                }
            } else if (!sku->snList.isEmpty()) {
                for (const QString &sn : sku->snList) {
                    LabelGoods s = e;
                    s.qty = 1;
                    s.snList = sn;
                    add(s, line->id);
                }
            } else {
                e.qty = sku->qty();
                add(e, line->id);
            }
        }
    }
    const QList<BillGoodsPriceData> prices = co_await GoodsListModel::getGoodsPrice(GoodsListModel::joinIds(ids));
    for (qsizetype i = 0; i < out.size(); ++i)
        for (const BillGoodsPriceData &p : prices)
            if (p.goodsId == goodsOf.at(i))
                out[i].priceList << p;
    Toast::dismissAll();
    co_return out;
}

QCoro::Task<std::optional<LabelTemplateData>> PrintLabelModel::loadTemplate(std::optional<ScreenWork::Ticket> wanted) {
    QList<LabelTemplateData> list;
    SuccessCallback<LabelTemplateEntity> onSuccess = [&list](const LabelTemplateEntity &e, std::optional<qint64>) {
        list = e.data.value_or(QList<LabelTemplateData>());
    };
    const auto stored = SpUtil::getInt(QString::fromLatin1(kTemplateIdPref));
    std::optional<LabelJson> query;
    if (stored)
        query = LabelJson{{"id", *stored}};
    co_await DioUtils::requestNetwork<LabelTemplateEntity>(Method::GET, QStringLiteral("other/template/label/list"),
                                                           query, std::nullopt, onSuccess);
    if (list.isEmpty())
        co_await DioUtils::requestNetwork<LabelTemplateEntity>(
            Method::GET, QStringLiteral("other/template/label/list"), std::nullopt, std::nullopt, onSuccess);
    if (wanted && !*wanted)
        co_return std::nullopt; // a template picked meanwhile keeps its id
    if (list.isEmpty()) {
        Toast::show(tt("标签模板加载失败！，请在上部更多模板选择其他模板"));
        co_return std::nullopt;
    }
    if (list.first().id)
        SpUtil::putInt(QString::fromLatin1(kTemplateIdPref), *list.first().id);
    Toast::dismissAll();
    co_return list.first();
}

QString PrintLabelModel::fieldValue(const LabelTemplateDataFields &f, const LabelGoods &g) {
    const QString type = f.type.value_or(QString());
    const QString entity = f.entity.value_or(QString());
    const LabelJson map = g.toJson();
    const auto has = [&map](const QString &key) { return !key.isEmpty() && map.contains(key.toStdString()); };
    if (type == QLatin1String("field")) {
        if (entity == QLatin1String("attr")) {
            if (g.attr.isEmpty())
                return f.title;
            const qint64 typeId = strToInt(f.exValue);
            QStringList names;
            for (const BillGoodsDataAttr &a : g.attr)
                if (a.typeId && *a.typeId == typeId)
                    names << a.name;
            return f.title + names.join(u',');
        }
        if (entity == QLatin1String("priceType")) {
            if (g.priceList.isEmpty())
                return f.title;
            const double p = levelPrice(g.priceList, g.specId, strToInt(f.exValue));
            return f.title + numToStr(p, {.len = firmFormat().decimalPrice});
        }
        if (entity.startsWith(QLatin1String("custom")) && has(entity))
            return f.title + TypedNumber::shownPlain(jsonText(map[entity.toStdString()])); // kept in the "." form
        if (has(entity))
            return f.title + jsonText(map[entity.toStdString()]);
        return f.value;
    }
    if (type == QLatin1String("barcode")) {
        // A key whose value is not a text (absent, a number, a list) gives an empty barcode.
        if (has(entity)) {
            const LabelJson &v = map[entity.toStdString()];
            return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
        }
        return g.barcode.value_or(QString());
    }
    if (type == QLatin1String("image"))
        return f.exValue == QStringLiteral("photo") ? g.photo.value_or(QString()) : f.value;
    if (type == QLatin1String("qrcode")) {
        if (entity.isEmpty())
            return f.value;
        QString out;
        for (const QString &key : entity.split(u','))
            if (has(key))
                out += jsonText(map[key.toStdString()]) + u' ';
        return out;
    }
    return f.value;
}

QCoro::Task<void> PrintLabelModel::buildPrintData(QList<LabelGoods> *entries, LabelTemplateData tmpl,
                                                  std::optional<ScreenWork::Ticket> wanted) {
    const auto stale = [&wanted] { return wanted && !*wanted; };
    while (entries && !stale()) {
        const QList<LabelGoods> source = *entries;
        QList<QList<LabelTemplateDataFields>> built;
        for (const LabelGoods &g : source) {
            QList<LabelTemplateDataFields> fields;
            for (const LabelTemplateDataFields &element : std::as_const(tmpl.fields)) {
                // A copy through the record's writer and reader, so every key travels.
                const auto written = recordToJson(element);
                auto copy = written ? recordFromJson<LabelTemplateDataFields>(*written) : std::nullopt;
                LabelTemplateDataFields f = copy.value_or(element);
                f.value = fieldValue(element, g);
                if (f.type == QStringLiteral("image")) {
                    f.imageBytes.reset();
                    if (!f.value.trimmed().isEmpty()) {
                        const auto bytes = co_await ImageUtils::getNetImageBytes(f.value);
                        if (stale())
                            co_return;
                        if (bytes && !bytes->isEmpty())
                            f.imageBytes = LabelJson(bytes->toBase64().toStdString());
                    }
                }
                fields << f;
            }
            built << fields;
        }
        if (entries->size() != source.size())
            continue; // entries added or removed meanwhile: built again
        for (qsizetype i = 0; i < built.size(); ++i)
            (*entries)[i].labelFields = std::move(built[i]);
        co_return;
    }
}

LabelPreview PrintLabelModel::buildLabelPreviewList(const LabelTemplateData &tmpl, QList<LabelGoods> &entries,
                                                    bool expand, double scale) {
    LabelPreview out;
    const QSizeF labelSize = labelpaint::cardPixels(tmpl.width, tmpl.height, scale);
    const double boxWidth = double(tmpl.width) * scale;
    for (LabelGoods &g : entries) {
        if (!(g.qty > 0))
            continue;
        // The measured widths belong to this scale, whether or not a card is ever shown.
        for (LabelTemplateDataFields &f : g.labelFields)
            if (labelpaint::isTextKind(f)) {
                labelpaint::Element e;
                e.field = &f;
                e.scale = scale;
                e.boxWidth = boxWidth;
                e.value = f.value;
                f.labelWidth = labelpaint::textWidth(e);
            }
        auto controller = std::make_shared<WidgetsToImageController>();
        LabelGoods *goods = &g;
        controller->attach(labelSize, [goods, scale, labelSize, boxWidth](QPainter &p) {
            labelpaint::Card card;
            card.fields = &goods->labelFields;
            card.scale = scale;
            card.cardSize = labelSize;
            card.boxWidth = boxWidth;
            labelpaint::paintCard(p, card);
        });
        LabelPreviewCard card;
        card.goods = goods;
        card.scale = scale;
        card.labelSize = labelSize;
        card.margin = double(tmpl.gap) * scale / 2;
        card.controller = controller;
        out.cards << card;
        const int copies = expand ? int(std::ceil(g.qty)) : 1;
        card.controller.reset();
        for (int i = 1; i < copies; ++i)
            out.cards << card;
        out.keys << LabelPrintKey{controller, copies};
    }
    return out;
}
