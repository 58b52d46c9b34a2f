#include "widgets/grid/lattice_grid/model/lattice_value.h"

#include "util/pub_function.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <atomic>

LatticeKey latticeNewKey() {
    static std::atomic<LatticeKey> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace LatticeValue {

bool isInteger(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isReal(const QVariant &v) {
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Float;
}

QString text(const QVariant &v) {
    if (isNone(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return NumValue(v.toDouble()).textForm();
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QStringList:
        return QString::fromUtf8(QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact));
    default:
        if (isInteger(v))
            return QString::number(v.toLongLong());
        return v.toString();
    }
}

QString plainNumberText(const QVariant &v) {
    QString t = text(v);
    if (isReal(v) && t.endsWith(QLatin1String(".0")))
        t.chop(2);
    return t;
}

bool equals(const QVariant &a, const QVariant &b) {
    const bool an = isNone(a), bn = isNone(b);
    if (an || bn)
        return an == bn;
    if (isNumber(a) && isNumber(b)) {
        if (isInteger(a) && isInteger(b))
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (isNumber(a) != isNumber(b))
        return false;
    return a == b;
}

} // namespace LatticeValue
