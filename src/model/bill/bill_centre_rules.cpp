#include "model/bill/bill_centre_rules.h"

#include "entity/bill/bill_type.h"
#include "json/json_value.h"
#include "model/config/firm.h"
#include "util/language.h"

namespace billcentre {

namespace {
const QString kBillCentreMark = QStringLiteral("┋");

std::optional<qint64> billCentreWhole(const Json &v) {
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d == double(qint64(d)))
            return qint64(d);
    }
    return std::nullopt;
}

std::optional<qint64> billCentreArg(const Json &args, const char *key) {
    const auto it = args.find(key);
    return it == args.end() ? std::nullopt : billCentreWhole(*it);
}

QString billCentreTypeName(qint64 typeId) {
    const BillConfigData *config = Firm::billConfigList.find(typeId);
    return config ? config->typeName.value_or(QString()) : QString();
}

QString billCentreText(const Json &bill, const char *key) { return jsonString(bill, key); }
} // namespace

std::optional<Inputs> inputsFromArgs(const Json &arguments) {
    if (arguments.is_null())
        return Inputs{};
    if (!arguments.is_object())
        return std::nullopt;
    Inputs in;
    for (const char *key : {"typeList", "billTypeList"}) {
        const auto it = arguments.find(key);
        if (it == arguments.end() || !it->is_array())
            continue;
        QList<qint64> types;
        for (const Json &t : *it)
            if (const auto id = billCentreWhole(t))
                types << *id;
        in.typeList = types;
        break;
    }
    in.status = billCentreArg(arguments, "billStatus");
    in.source = billCentreArg(arguments, "billSource");
    in.settle = billCentreArg(arguments, "billSettle");
    if (const auto it = arguments.find("filter"); it != arguments.end() && it->is_object()) {
        // A record that does not read is still the opener's: the stored filter stays out.
        in.filter = BillListDrawerData::fromJson(*it).value_or(BillListDrawerData{});
        // A drill-down narrows to one specification; the stored record never holds one.
        if (const auto spec = it->find("spec_id"); spec != it->end() && spec->is_number_integer())
            in.filter->specId = spec->get<qint64>();
    }
    return in;
}

QString filterKey(const Inputs &in) {
    if (in.filter)
        return QString();
    if (in.typeList && !in.typeList->isEmpty())
        return kFilterKey + QStringLiteral("_") + QString::number(in.typeList->first());
    return kFilterKey;
}

QString titleSuffix(const Inputs &in) {
    if (!in.typeList || in.typeList->size() != 1)
        return QString();
    return billCentreTypeName(in.typeList->first());
}

bool showsAdd(const Inputs &in) { return in.typeList && in.typeList->size() == 1 && billTypeKept(in.typeList->first()) != BillType::CostAdjust; }

QList<qint64> newBillTypes() {
    QList<qint64> types;
    for (const auto &[type, config] : Firm::billConfigList)
        if (billTypeKept(type) != BillType::CostAdjust)
            types << type;
    return types;
}

QStringList menuEntries(BillType typeId) {
    QStringList out{tt("批量下单")};
    if (billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn}))
        out << tt("批量发货");
    if (isGoodsBill(typeId))
        out << tt("合并复制转换");
    out << tt("删除草稿");
    if (isSalesSide(typeId))
        out << tt("单据分享");
    out << tt("清空选择");
    return out;
}

QString settleText(const Json &value) {
    const auto v = billCentreWhole(value);
    if (v == 1)
        return tt("部分结清");
    if (v == 2)
        return tt("已结清");
    return QString();
}

QString invoiceText(const Json &value) {
    if (value.is_null() || !value.is_number())
        return QString();
    const auto v = billCentreWhole(value);
    if (v == 0)
        return tt("未开票");
    if (v == 1)
        return tt("已开票");
    return tt("无需票");
}

QString sourceText(const Json &value) {
    const auto v = billCentreWhole(value);
    if (v == 1)
        return tt("线下");
    if (v == 2)
        return tt("微商");
    return QString();
}

bool showsCartTotals(BillType typeId) { return billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn}); }

QString deleteConfirmText(const Json &bill) {
    const qint64 type = jsonInt(bill, "type_id").value_or(0);
    return billCentreTypeName(type) + QStringLiteral("：") + billCentreText(bill, "code") + QStringLiteral(" \n") +
           billCentreText(bill, "summary") + QStringLiteral("\n\n") + tt("警告！单据删除后将不可恢复\n确认删除吗？");
}

QString deleteRefusedText(const Json &bill) {
    const qint64 type = jsonInt(bill, "type_id").value_or(0);
    return billCentreTypeName(type) + QStringLiteral("：") + billCentreText(bill, "code") + QStringLiteral(" ") +
           tt("已下单或入账，不能直接删除，如需强制删除，请打开单据进行确认，然后在底部功能按钮找到【改为草稿】后再删除。");
}

QString batchRefusedText(const Json &bill) {
    const qint64 type = jsonInt(bill, "type_id").value_or(0);
    return billCentreTypeName(type) + QStringLiteral("：") + billCentreText(bill, "code") +
           tt("已下单或入账，不能直接删除，需要先改为草稿再删除") + QStringLiteral("。\n") +
           tt("为了谨慎起见，请打开单据进行确认，然后在底部功能按钮找到【改为草稿】进行处理后再删除。");
}

QString markOccurrences(QString text, const QString &needle) {
    text.remove(kBillCentreMark);
    const QString plainNeedle = QString(needle).remove(kBillCentreMark);
    if (plainNeedle.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(plainNeedle, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out += text.mid(from, at - from) + kBillCentreMark + text.mid(at, plainNeedle.size()) + kBillCentreMark;
        from = at + plainNeedle.size();
    }
    return out + text.mid(from);
}

Json nextBillList(const QList<Json> &bills) {
    Json out = Json::array();
    for (const Json &b : bills) {
        if (!b.is_object())
            continue;
        out.push_back(Json{{"id", b.contains("id") ? b["id"] : Json(nullptr)},
                           {"typeId", jsonInt(b, "type_id").value_or(0)}});
    }
    return out;
}

LabelColors statusLabelColors(qint64 status, qint64 source, const QColor &primary, bool dark) {
    LabelColors c;
    switch (status) {
    case 1:
        c.background = primary;
        c.text = QColor(Qt::white);
        break;
    case 2: {
        QColor bk = QColor::fromRgba(0xFFFDEBBB);
        if (dark)
            bk.setAlphaF(0.7f);
        c.background = bk;
        c.text = QColor::fromRgba(0xFF333333);
        break;
    }
    default: {
        QColor bk = QColor::fromRgba(0xFF59B21E);
        bk.setAlphaF(0.4f);
        c.background = bk;
        break;
    }
    }
    if (source == 2) {
        c.text = QColor::fromRgba(0xFFF13D92);
        c.border = QColor::fromRgba(0xFFF13D92);
        if (status == 1)
            c.background = QColor::fromRgba(0xFFFFE6EB);
    }
    return c;
}

} // namespace billcentre
