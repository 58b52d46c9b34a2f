#include "model/goods/goods_page_rules.h"

#include "util/language.h"
#include "util/pub_function.h"

#include <QSet>

namespace GoodsPageRules {

QList<qint64> uniqueIds(const QList<qint64> &ids) {
    QList<qint64> out;
    QSet<qint64> seen;
    for (qint64 id : ids)
        if (!seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    return out;
}

GoodsStep stepGoods(const QList<qint64> &ids, qint64 current, bool next) {
    GoodsStep step;
    if (ids.isEmpty())
        return step;
    const qsizetype i = ids.indexOf(current);
    if (next) {
        if (i < ids.size() - 1)
            step.goodsId = ids.at(i + 1);
        else
            step.toast = tt(QStringLiteral("没有下一个商品了"));
    } else {
        if (i >= 1)
            step.goodsId = ids.at(i - 1);
        else
            step.toast = tt(QStringLiteral("没有上一个商品了"));
    }
    return step;
}

bool priceGridScrolls(double pageWidth, int columns) { return 69.0 * columns >= pageWidth - 24; }

double priceCellWidth(double pageWidth, int columns) {
    if (columns <= 0)
        return 69;
    return priceGridScrolls(pageWidth, columns) ? 69 : (pageWidth - 24) / columns;
}

QString specCellText(const QString &name, double unitRate) {
    if (unitRate == 1)
        return name;
    return name + QLatin1Char('\n') + roundToTotal(unitRate) + QStringLiteral(":1");
}

QString priceCellText(const QList<GoodsInfoDataPrice> &prices, std::optional<qint64> specId,
                      std::optional<qint64> levelId, bool purchaseLevel, bool mayViewCost) {
    for (const GoodsInfoDataPrice &p : prices) {
        if (p.specId != specId || p.priceLevelId != levelId)
            continue;
        if (!mayViewCost && purchaseLevel)
            return QStringLiteral("***");
        return roundToPrice(p.price, {.emptyZero = true});
    }
    return QString();
}

QString stockText(const GoodsInfoData &record, const QList<nlohmann::ordered_json> &specMapList) {
    QString out = roundToQty(record.stockQty, {.def = QStringLiteral("0")});
    if (out.isEmpty())
        out = QStringLiteral("0");
    out += QLatin1Char(' ') + record.unitName.value_or(QString()) + QLatin1Char(' ');
    if (record.unitType == 3 && record.stockQty != 0)
        out += QStringLiteral("= ") + getMultiRateStr(specMapList, record.stockQty);
    out += roundToQty(record.stockDualQty, {.emptyZero = true});
    out += QLatin1Char(' ') + record.dualName;
    if (record.stockOrderQty != 0)
        out += QStringLiteral(",") + tt(QStringLiteral("订单")) + QStringLiteral(":") + roundToQty(record.stockOrderQty);
    return out;
}

QString stateText(int status) { return tt(status == 1 ? QStringLiteral("启用") : QStringLiteral("停用")); }

QString onOffText(bool on) { return tt(on ? QStringLiteral("开启") : QStringLiteral("关闭")); }

QString stockWarnText(bool stockWarn, std::optional<qint64> upper, std::optional<qint64> lower) {
    if (!stockWarn)
        return tt(QStringLiteral("关闭"));
    const QString none = tt(QStringLiteral("无"));
    return tt(QStringLiteral("上限")) + QStringLiteral("=") + (upper ? QString::number(*upper) : none) +
           QStringLiteral("，") + tt(QStringLiteral("下限")) + QStringLiteral("=") +
           (lower ? QString::number(*lower) : none);
}

QString expiryText(bool expState, const QString &expDays, const QString &warnDays) {
    QString out = expState ? expDays + tt(QStringLiteral("天")) + QStringLiteral("  ") : tt(QStringLiteral("关闭"));
    if (strToInt(warnDays) != 0)
        out += tt(QStringLiteral("提前预警")) + warnDays + tt(QStringLiteral("天"));
    return out;
}

QString customerRowText(qint64 count, double qty, double total, const QString &unitName) {
    return QString::number(count) + QLatin1Char(' ') + tt(QStringLiteral("家客户")) + QStringLiteral(", ") +
           roundToQty(qty, {.def = QStringLiteral("0")}) + unitName + QStringLiteral(", ") + roundToCurrency(total);
}

QString movementRowText(double purQty, double transQty, double adjQty, const QString &unitName) {
    const auto qty = [](double v) {
        const QString s = roundToQty(v, {.def = QStringLiteral("0")});
        return s.isEmpty() ? QStringLiteral("0") : s;
    };
    return tt(QStringLiteral("进货")) + QStringLiteral(":") + qty(purQty) + unitName + QStringLiteral(",") +
           tt(QStringLiteral("调拨")) + QStringLiteral(":") + qty(transQty) + QStringLiteral(",") +
           tt(QStringLiteral("调整")) + QStringLiteral(":") + qty(adjQty);
}

QString shelfText(bool shelves) { return tt(shelves ? QStringLiteral("已上架") : QStringLiteral("未上架")); }

QString moqText(const QString &moq) { return moq == QLatin1String("0") ? tt(QStringLiteral("不限制")) : moq; }

QString limitedCustomersText(bool shelves, const QString &names) {
    if (!shelves)
        return tt(QStringLiteral("无"));
    return names.isEmpty() ? tt(QStringLiteral("不限制，全部客户")) : names;
}

QString skuCaption(const QString &spec, const QString &color, const QString &size) {
    QString out = spec;
    if (!color.isEmpty())
        out += QLatin1Char('\n') + color;
    if (!size.isEmpty())
        out += QLatin1Char('\n') + size;
    return out;
}

void completeSavedRow(GoodsListData &row, const GridTable &priceMap, std::optional<qint64> defaultSpecId,
                      const QString &className, const QString &unitName) {
    if (row.price)
        row.price->clear();
    if (defaultSpecId)
        if (const GridCells *cells = priceMap.find(QString::number(*defaultSpecId))) {
            QList<GoodsListDataPrice> list;
            for (const auto &[levelKey, value] : *cells) {
                GoodsListDataPrice p;
                p.price = value;
                p.priceId = levelKey.toLongLong();
                list << p;
            }
            row.price = list;
        }
    row.className = className;
    row.unitName = unitName;
}

bool cancelAsks(bool opensExisting, bool savedOnPage, const QString &code, const QString &name) {
    if (savedOnPage || opensExisting)
        return false;
    return !code.isEmpty() || !name.isEmpty();
}

bool nameTakesTwoLines(const QString &name, double width) { return name.size() * 13.6 + 100 > width; }

} // namespace GoodsPageRules
