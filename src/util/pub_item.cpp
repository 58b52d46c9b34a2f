#include "util/pub_item.h"

#include "util/language.h"

QList<SkuType> SkuType::openTypes(bool colorOpen, const QString &colorName, bool sizeOpen, const QString &sizeName) {
    QList<SkuType> out;
    if (colorOpen)
        out.append({color, colorName});
    if (sizeOpen)
        out.append({size, sizeName});
    return out;
}

QString UnitType::getTypeName(qint64 type) {
    switch (type) {
    case 0:
        return tt(QStringLiteral("普通"));
    case 1:
        return tt(QStringLiteral("主副单位"));
    case 2:
        return tt(QStringLiteral("多规格"));
    default:
        return tt(QStringLiteral("多包装"));
    }
}
