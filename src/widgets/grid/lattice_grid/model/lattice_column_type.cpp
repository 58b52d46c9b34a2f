#include "widgets/grid/lattice_grid/model/lattice_column_type.h"

#include "util/currency.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_dates.h"
#include "widgets/grid/lattice_grid/model/lattice_value.h"

#include <cmath>

using namespace LatticeValue;

namespace {

NumValue toNum(const QVariant &v) {
    if (isNone(v))
        return {};
    if (isInteger(v))
        return NumValue(v.toLongLong());
    if (isReal(v))
        return NumValue(v.toDouble());
    if (v.typeId() == QMetaType::Bool)
        return NumValue(v.toBool());
    return NumValue(text(v));
}

std::optional<qint64> parsePlainInt(const QString &s) {
    bool ok = false;
    const qint64 i = s.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(i) : std::nullopt;
}

int sign3(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
int sign3(qint64 a, qint64 b) { return a < b ? -1 : (a > b ? 1 : 0); }

int compareTexts(const QVariant &a, const QVariant &b) {
    if (isText(a) && isText(b)) {
        const int c = QString::compare(a.toString(), b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const int c = QString::compare(text(a), text(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Masked amounts sort together, before every number; -2 when neither is masked.
int compareMasks(const QVariant &a, const QVariant &b) {
    const bool am = isMasked(a), bm = isMasked(b);
    if (!am && !bm)
        return -2;
    return am == bm ? 0 : (am ? -1 : 1);
}

// A cell holds a number (parsed by the cell editor) or the service's text of one, which is
// in the "." form whatever the firm writes; anything else counts 0.
double realOf(const QVariant &v) {
    if (isNumber(v))
        return v.toDouble();
    const double d = NumUtil::plainReal(text(v));
    return std::isfinite(d) ? d : 0.0;
}

qint64 intOf(const QVariant &v) {
    if (isInteger(v))
        return v.toLongLong();
    return parsePlainInt(text(v)).value_or(0);
}

// Masks first, then numbers, then texts: numbers before texts keeps the order total when a
// column mixes both.
int compareMixed(const QVariant &a, const QVariant &b) {
    const int m = compareMasks(a, b);
    if (m != -2)
        return m;
    const bool an = isNumber(a), bn = isNumber(b);
    if (an && bn)
        return sign3(a.toDouble(), b.toDouble());
    if (an != bn)
        return an ? -1 : 1;
    return compareTexts(a, b);
}

} // namespace

// ---- factories ----

LatticeColumnTypePtr LatticeColumnType::text() { return std::make_shared<LatticeColumnTypeText>(); }
LatticeColumnTypePtr LatticeColumnType::intType(bool showZero) { return std::make_shared<LatticeColumnTypeInt>(showZero); }
LatticeColumnTypePtr LatticeColumnType::doubleType(DoubleOptions options) {
    return std::make_shared<LatticeColumnTypeDouble>(options);
}
LatticeColumnTypePtr LatticeColumnType::calc(int decimalPoint) { return std::make_shared<LatticeColumnTypeCalc>(decimalPoint); }
LatticeColumnTypePtr LatticeColumnType::custom() { return std::make_shared<LatticeColumnTypeCustom>(); }
LatticeColumnTypePtr LatticeColumnType::date() {
    return std::make_shared<LatticeColumnTypeDate>(LatticeColumnKind::date, LatticeDates::dateFormat());
}
LatticeColumnTypePtr LatticeColumnType::time() {
    return std::make_shared<LatticeColumnTypeDate>(LatticeColumnKind::time, LatticeDates::timeFormat());
}
LatticeColumnTypePtr LatticeColumnType::dateTime() {
    return std::make_shared<LatticeColumnTypeDate>(LatticeColumnKind::dateTime, LatticeDates::dateTimeFormat());
}
LatticeColumnTypePtr LatticeColumnType::select(std::optional<QString> filterKey) {
    return std::make_shared<LatticeColumnTypeSelect>(std::move(filterKey));
}
LatticeColumnTypePtr LatticeColumnType::image() { return std::make_shared<LatticeColumnTypeImage>(); }
LatticeColumnTypePtr LatticeColumnType::dynamic() { return std::make_shared<LatticeColumnTypeDynamic>(); }

// ---- base ----

QVariant LatticeColumnType::makeCompareValue(const QVariant &value) const { return value; }

int LatticeColumnType::compare(const QVariant &a, const QVariant &b) const {
    if (m_kind == LatticeColumnKind::dynamic)
        return 0;
    const bool an = isNone(a), bn = isNone(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    return compareValues(a, b);
}

int LatticeColumnType::compareValues(const QVariant &a, const QVariant &b) const { return compareTexts(a, b); }

QString LatticeColumnType::applyFormat(const QVariant &value) const { return LatticeValue::text(value); }

const LatticeColumnTypeDate *LatticeColumnType::asDate() const {
    return m_kind == LatticeColumnKind::date ? static_cast<const LatticeColumnTypeDate *>(this) : nullptr;
}
const LatticeColumnTypeDouble *LatticeColumnType::asDouble() const {
    return m_kind == LatticeColumnKind::real ? static_cast<const LatticeColumnTypeDouble *>(this) : nullptr;
}
const LatticeColumnTypeInt *LatticeColumnType::asInt() const {
    return m_kind == LatticeColumnKind::integer ? static_cast<const LatticeColumnTypeInt *>(this) : nullptr;
}
const LatticeColumnTypeSelect *LatticeColumnType::asSelect() const {
    return m_kind == LatticeColumnKind::select ? static_cast<const LatticeColumnTypeSelect *>(this) : nullptr;
}

// ---- text, select ----

QVariant LatticeColumnTypeText::makeCompareValue(const QVariant &value) const { return value; }

QVariant LatticeColumnTypeSelect::makeCompareValue(const QVariant &value) const {
    if (isNone(value) || isText(value))
        return value;
    return LatticeValue::text(value);
}

// ---- int ----

QVariant LatticeColumnTypeInt::makeCompareValue(const QVariant &value) const {
    if (isInteger(value) || isNone(value) || isMasked(value))
        return isInteger(value) ? QVariant(value.toLongLong()) : value;
    return QVariant(parsePlainInt(LatticeValue::text(value)).value_or(0));
}

int LatticeColumnTypeInt::compareValues(const QVariant &a, const QVariant &b) const {
    const int m = compareMasks(a, b);
    if (m != -2)
        return m;
    return sign3(intOf(a), intOf(b));
}

QString LatticeColumnTypeInt::toStr(const QVariant &value) const {
    if (isText(value))
        return value.toString();
    NumToStrOptions o;
    o.emptyZero = !showZero;
    return toIntStr(toNum(value), o);
}

QString LatticeColumnTypeInt::editText(const QVariant &value) const {
    if (isText(value))
        return value.toString();
    const qint64 v = intOf(value);
    return v == 0 && !showZero ? QString() : QString::number(v);
}

// ---- double ----

QVariant LatticeColumnTypeDouble::makeCompareValue(const QVariant &value) const {
    if (isReal(value))
        return QVariant(value.toDouble());
    if (isNone(value) || isMasked(value))
        return value;
    return QVariant(realOf(value));
}

int LatticeColumnTypeDouble::compareValues(const QVariant &a, const QVariant &b) const {
    const int m = compareMasks(a, b);
    if (m != -2)
        return m;
    return sign3(realOf(a), realOf(b));
}

QString LatticeColumnTypeDouble::toStr(const QVariant &value) const {
    if (isMasked(value))
        return value.toString();
    NumToStrOptions o;
    o.len = decimalPoint;
    o.sign = showSign;
    o.emptyZero = emptyZero;
    return numToStr(NumValue(realOf(value)), o);
}

QString LatticeColumnTypeDouble::editText(const QVariant &value) const {
    if (isMasked(value))
        return value.toString();
    const double v = realOf(value);
    if (emptyZero && v == 0)
        return QString();
    return TypedNumber::editText(v, decimalPoint);
}

double LatticeColumnTypeDouble::toDouble(const QVariant &value) const { return isMasked(value) ? 0.0 : realOf(value); }

// ---- calc ----

QVariant LatticeColumnTypeCalc::makeCompareValue(const QVariant &value) const {
    if (isNumber(value) || isNone(value) || isMasked(value))
        return value;
    // A number text (the column's display text) sorts as its number; joined texts of a text
    // formula stay texts and sort in text order.
    const QString t = LatticeValue::text(value);
    if (Currency::format().parse(t))
        return QVariant(strToNum(NumValue(t)));
    return t;
}

int LatticeColumnTypeCalc::compareValues(const QVariant &a, const QVariant &b) const {
    return compareMixed(a, b);
}

QString LatticeColumnTypeCalc::applyFormat(const QVariant &value) const {
    if (isMasked(value))
        return value.toString();
    NumToStrOptions o;
    o.len = m_decimalPoint;
    return numToStr(NumValue(strToNum(toNum(value))), o);
}

// ---- custom ----

QVariant LatticeColumnTypeCustom::makeCompareValue(const QVariant &value) const {
    if (isNone(value))
        return value;
    if (isNumber(value))
        return QVariant(value.toDouble());
    return LatticeValue::text(value);
}

int LatticeColumnTypeCustom::compareValues(const QVariant &a, const QVariant &b) const {
    return compareMixed(a, b);
}

QString LatticeColumnTypeCustom::applyFormat(const QVariant &value) const {
    if (isNumber(value)) {
        NumToStrOptions o;
        o.len = m_decimalLen;
        return numToStr(toNum(value), o);
    }
    return LatticeValue::text(value);
}

// ---- date, time, date-time ----

LatticeColumnTypeDate::LatticeColumnTypeDate(LatticeColumnKind kind, QString format)
    : LatticeColumnType(kind), m_format(std::move(format)) {}

QVariant LatticeColumnTypeDate::defaultValue() const {
    return kind() == LatticeColumnKind::time ? QVariant() : QVariant(QString());
}

QDateTime LatticeColumnTypeDate::parse(const QVariant &value) const {
    if (!isText(value))
        return {};
    return kind() == LatticeColumnKind::dateTime ? LatticeDates::parseDateTime(value.toString(), m_format)
                                                 : LatticeDates::parseDate(value.toString(), m_format);
}

QString LatticeColumnTypeDate::formatDate(const QDateTime &dt) const { return LatticeDates::format(dt, m_format); }

QVariant LatticeColumnTypeDate::makeCompareValue(const QVariant &value) const {
    if (kind() == LatticeColumnKind::time)
        return isNone(value) ? value : QVariant(LatticeValue::text(value));
    const QDateTime dt = parse(value);
    return dt.isValid() ? QVariant(dt) : QVariant();
}

int LatticeColumnTypeDate::compareValues(const QVariant &a, const QVariant &b) const {
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const qint64 x = a.toDateTime().toMSecsSinceEpoch(), y = b.toDateTime().toMSecsSinceEpoch();
        return sign3(x, y);
    }
    return compareTexts(a, b);
}

QString LatticeColumnTypeDate::applyFormat(const QVariant &value) const {
    if (!isText(value) || value.toString().isEmpty())
        return {};
    const QString text = value.toString();
    if (auto it = m_formatted.constFind(text); it != m_formatted.constEnd())
        return it.value();
    QString out;
    if (kind() == LatticeColumnKind::time) {
        out = LatticeDates::normaliseTime(text, m_format);
    } else {
        const QDateTime dt = parse(value);
        out = dt.isValid() ? formatDate(dt) : QString();
    }
    if (m_formatted.size() >= 4096)
        m_formatted.clear();
    m_formatted.insert(text, out);
    return out;
}

std::shared_ptr<LatticeColumn> LatticeColumnType::originalColumn(const LatticeGridStateManager &stateManager,
                                                                 const LatticeColumn &column) {
    LatticeColumnPtr col;
    for (const auto &c : stateManager.refColumns().original()) {
        if (c->key == column.key)
            col = c;
    }
    return col;
}
