#include "widgets/grid/calc_list_item.h"

#include "util/decimal.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <algorithm>

using Json = nlohmann::ordered_json;

Json cellValueToJson(const QVariant &v) {
    if (LatticeValue::isNone(v))
        return nullptr;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (LatticeValue::isInteger(v))
        return v.toLongLong();
    if (LatticeValue::isReal(v))
        return v.toDouble();
    return LatticeValue::text(v).toStdString();
}

QVariant jsonToCellValue(const Json &j) {
    if (j.is_boolean())
        return j.get<bool>();
    if (j.is_number_integer())
        return QVariant(qint64(j.get<int64_t>()));
    if (j.is_number_float())
        return j.get<double>();
    if (j.is_string())
        return QString::fromStdString(j.get<std::string>());
    if (j.is_null())
        return {};
    return QString::fromStdString(j.dump());
}

Json CalcListItem::toJson() const {
    Json j = Json::object();
    j["field"] = field.toStdString();
    j["type"] = int(type);
    j["val"] = cellValueToJson(val);
    return j;
}

CalcListItem CalcListItem::fromJson(const Json &json) {
    CalcListItem item;
    if (!json.is_object())
        return item;
    if (auto it = json.find("field"); it != json.end() && it->is_string())
        item.field = QString::fromStdString(it->get<std::string>());
    if (auto it = json.find("type"); it != json.end() && it->is_number_integer()) {
        const auto t = it->get<int64_t>();
        if (t == 0 || t == 1)
            item.type = CalcListType(t);
    }
    if (auto it = json.find("val"); it != json.end())
        item.val = jsonToCellValue(*it);
    return item;
}

namespace {

struct Failed {};

QVariant operandOf(const CalcListItem &step, const LatticeRow &row) {
    const QVariant v = step.field.isEmpty() ? step.val : row.value(step.field);
    return LatticeValue::isNone(v) ? QVariant(qint64(0)) : v;
}

// A number, or a text that reads as one; exact decimals, so that a step rounds the decimal
// value (2.675 to 2.68) and not the binary one below it. A figure typed into the formula is in
// the firm's notation; a cell's text is in the "." form the service writes.
std::optional<Decimal> calcListNumericOf(const CalcListItem &step, const LatticeRow &row) {
    const QVariant v = operandOf(step, row);
    if (LatticeValue::isInteger(v))
        return Decimal(qint64(v.toLongLong()));
    if (LatticeValue::isNumber(v)) {
        const Decimal d = Decimal::fromDouble(v.toDouble());
        return d.isValid() ? std::optional<Decimal>(d) : std::optional<Decimal>(Decimal());
    }
    if (LatticeValue::isText(v)) {
        const Decimal d = step.field.isEmpty() ? TypedNumber::parse(v.toString(), true) : Decimal::parse(v.toString());
        return d.isValid() ? std::optional<Decimal>(d) : std::nullopt;
    }
    throw Failed{}; // an operand of another type (a flag, a list, a map)
}

Decimal calcListApply(const QString &sign, const Decimal &left, const Decimal &right, int places) {
    if (sign == u"*")
        return (left * right).rounded(places);
    if (sign == u"/")
        return right.isZero() ? Decimal() : left.divided(right, places);
    if (sign == u"-")
        return (left - right).rounded(places);
    return (left + right).rounded(places);
}

QVariant evaluate(const LatticeColumn &column, const LatticeRow &row, int d) {
    std::vector<CalcListItem> steps(column.calcList.begin(), column.calcList.end());
    if (steps.empty())
        throw Failed{};
    if (steps.front().type == CalcListType::sign || steps.back().type == CalcListType::sign)
        throw Failed{};
    for (const auto &s : steps) {
        if (s.type == CalcListType::value && LatticeValue::isMasked(operandOf(s, row)))
            return QString(LatticeValue::kMask); // a hidden amount hides every result made from it
    }
    bool replaced = true;
    while (replaced) {
        replaced = false;
        for (size_t i = 1; i + 1 < steps.size(); ++i) {
            if (steps[i].type != CalcListType::sign)
                continue;
            const auto left = calcListNumericOf(steps[i - 1], row);
            const auto right = calcListNumericOf(steps[i + 1], row);
            if (!left || !right)
                continue;
            const Decimal r = calcListApply(LatticeValue::text(steps[i].val), *left, *right, std::max(0, d));
            CalcListItem literal;
            literal.val = r.toDouble();
            steps.erase(steps.begin() + long(i) - 1, steps.begin() + long(i) + 2);
            steps.insert(steps.begin() + long(i) - 1, literal);
            replaced = true;
            break;
        }
    }
    if (steps.size() == 1)
        return operandOf(steps.front(), row);
    QString joined;
    for (const auto &s : steps) {
        if (s.type != CalcListType::value)
            continue;
        const QVariant v = operandOf(s, row);
        if (!LatticeValue::isText(v) && !LatticeValue::isNumber(v))
            throw Failed{};
        joined += LatticeValue::plainNumberText(v);
    }
    return joined;
}

} // namespace

QVariant getCalcColumnValue(const LatticeColumn &column, const LatticeRow &row) {
    const LatticeColumnKind kind = column.type->kind();
    const bool numberKind = kind == LatticeColumnKind::integer || kind == LatticeColumnKind::real;
    const int d = column.decimals();
    QVariant r;
    try {
        r = evaluate(column, row, d);
    } catch (const Failed &) {
        if (kind == LatticeColumnKind::integer)
            return QVariant(qint64(0));
        return kind == LatticeColumnKind::real ? QVariant(0.0) : QVariant(QString());
    }
    if (LatticeValue::isMasked(r))
        return r;
    if (!LatticeValue::isText(r) && !LatticeValue::isNumber(r))
        return numberKind ? QVariant(qint64(0)) : QVariant(QString());
    // A lone operand is rounded like a step: on its decimal value.
    const NumValue nv = LatticeValue::isNumber(r) ? NumValue(Decimal::fromDouble(r.toDouble()).rounded(std::max(0, d)).toDouble())
                                                  : NumValue(r.toString());
    NumToStrOptions o;
    if (kind == LatticeColumnKind::integer) {
        o.len = 0;
        return QVariant(strToInt(numToStr(nv, o)));
    }
    o.len = d;
    o.emptyZero = true;
    const QString text = numToStr(nv, o);
    if (kind == LatticeColumnKind::real)
        return QVariant(strToDouble(NumValue(text)));
    return text;
}
