// The row checks of a goods bill before it is saved.
#include "model/bill/goods_bill_checks.h"

#include "entity/bill/bill_type.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <QElapsedTimer>
#include <QSet>
#include <cmath>
#include <QStringList>

namespace GoodsBillChecks {

namespace {
constexpr int kListedRows = 20;

QString prefixed(const QString &prefix, const QString &text)
{
    return prefix.isEmpty() ? text : prefix + QStringLiteral(" ") + text;
}
} // namespace

double cellNumber(const Json &row, const char *key)
{
    const auto it = row.is_object() ? row.find(key) : row.end();
    if (it == row.end())
        return 0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        bool ok = false;
        const double v = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? v : 0;
    }
    return 0;
}

bool cellTrue(const Json &row, const char *key)
{
    const auto it = row.is_object() ? row.find(key) : row.end();
    if (it == row.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number())
        return it->get<double>() != 0;
    if (it->is_string())
        return it->get<std::string>() == "true";
    return false;
}

QString cellText(const Json &row, const char *key)
{
    const auto it = row.is_object() ? row.find(key) : row.end();
    if (it == row.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    if (it->is_number())
        return NumValue(it->get<double>()).textForm();
    return QString::fromStdString(it->dump());
}

bool receivesStock(BillType type, bool second)
{
    using enum BillType;
    const BillType t = type;
    if (t == Production)
        return second;
    return billTypeIn(t, {Opening, Purchase, SaleReturn, StockIn, Stocktake, CostAdjust, OtherStockIn});
}

std::function<void(int)> rowNotice()
{
    return [lastNotice = QElapsedTimer()](int n) mutable {
        if (lastNotice.isValid() && lastNotice.elapsed() < 100)
            return;
        lastNotice.start();
        Toast::show(ttArgs(QStringLiteral("正在检查第 %s 行数据..."), {QString::number(n)}));
    };
}

GoodsBillSideCheck checkRows(BillType type, bool second, const QList<Json> &rows, const std::function<void(int)> &onRow)
{
    GoodsBillSideCheck out;
    out.prefix = type == BillType::Production && second ? tt(QStringLiteral("成品入库")) : QString();
    const QString &prefix = out.prefix;
    auto fail = [&](int number, const QString &text, const char *field, bool tips = false) {
        out.failure = GoodsBillCheckFailure{text, number, QString::fromLatin1(field), tips};
    };
    int number = 0;
    for (const Json &row : rows) {
        ++number;
        if (onRow)
            onRow(number);
        if (cellNumber(row, "auto_id") == 0)
            continue;
        if (cellText(row, "spec_name").isEmpty() && cellTrue(row, "new_goods")) {
            fail(number, prefixed(prefix, tt(QStringLiteral("本行货品没有输入规格名称，请输入"))), "spec_name");
            return out;
        }
        const double cartPrice = cellNumber(row, "sku_cart_price");
        const qint64 cartState = qint64(cellNumber(row, "sku_cart_state"));
        if (cartPrice == 0 && cellNumber(row, "sku_unit_rate") != 0 && cartState != 1)
            out.zeroPriceRows << number;
        const bool batchState = cellTrue(row, "batch_state");
        const QString batchCode = cellText(row, "batch_code");
        if (batchState && !isOrderBill(type) && batchCode.isEmpty()) {
            if (receivesStock(type, second)) {
                fail(number, prefixed(prefix, tt(QStringLiteral("本行货品开启了批次，请双击选择或者输入批次号"))),
                     "batch_code");
                return out;
            }
            if (cartState == 2) {
                fail(number,
                     prefixed(prefix, tt(QStringLiteral("本行货品为退换入库状态，请选择或双击输入入库批次号"))),
                     "batch_code");
                return out;
            }
        }
        if (!batchCode.isEmpty() && !batchState) {
            fail(number, prefixed(prefix, tt(QStringLiteral("本行货品没有开启批次，请删除输入的批次号"))), "batch_code");
            return out;
        }
        if (cellTrue(row, "sn_state") && !isOrderBill(type) && type != BillType::CostAdjust) {
            if (batchState || cellTrue(row, "exp_state")) {
                fail(number, prefixed(prefix, tt(QStringLiteral("本行货品不能同时输入批次和序列号"))), "sku_sn_list");
                return out;
            }
            const QString snText = cellText(row, "sku_sn_list");
            if (snText.isEmpty()) {
                fail(number, prefixed(prefix, tt(QStringLiteral("开启序列号管理的货品，请输入序列号！"))), "sku_sn_list");
                return out;
            }
            QStringList counted;
            for (const QString &part : snText.split(QLatin1Char(',')))
                if (!part.startsWith(QLatin1Char('-')))
                    counted << part;
            const double qty = cellNumber(row, "sku_qty");
            if (double(counted.size()) != std::abs(qty)) {
                NumToStrOptions places;
                if (firmFormat().decimalQty)
                    places.len = *firmFormat().decimalQty;
                fail(number,
                     ttArgs(QStringLiteral("%s本行序列号个数【%s】和货品数量【%s】不一致！"),
                            {prefix, QString::number(counted.size()), numToStr(qty, places)}),
                     "sku_sn_list");
                return out;
            }
            if (QSet<QString>(counted.begin(), counted.end()).size() != counted.size()) {
                fail(number, tt(QStringLiteral("本行存在重复的序列号，请修改调整")), "sku_sn_list", true);
                return out;
            }
        }
        if (type == BillType::CostAdjust && cartPrice == 0) {
            fail(number, tt(QStringLiteral("成本调整单调整的价格不能为零")), "sku_cart_price");
            return out;
        }
        if (!billTypeIn(type, {BillType::Stocktake, BillType::CostAdjust, BillType::OtherStockIn}) && cellNumber(row, "sku_qty") == 0) {
            fail(number, prefixed(prefix, tt(QStringLiteral("本行货品没有输入数量"))), "sku_qty");
            return out;
        }
        if (isSalesSide(type) && qint64(cellNumber(row, "type")) != 1 &&
            cartPrice < cellNumber(row, "sku_cost_price")) {
            if (out.belowCostRows.isEmpty())
                out.belowCostName = cellText(row, "name");
            out.belowCostRows << number;
        }
    }
    return out;
}

QString notedList(const QList<int> &rows)
{
    QStringList numbers;
    for (int i = 0; i < rows.size() && i < kListedRows; ++i)
        numbers << QString::number(rows.at(i));
    return numbers.join(QLatin1Char(','));
}

QString notedAddition(const QList<int> &rows)
{
    if (rows.size() <= kListedRows)
        return {};
    return QStringLiteral("等") + QString::number(rows.size()) + QStringLiteral("行");
}

QString zeroPriceQuestion(const GoodsBillSideCheck &side)
{
    return ttArgs(QStringLiteral("%s第%s行%s没有输入单价，确认继续吗？"),
                  {side.prefix, notedList(side.zeroPriceRows), notedAddition(side.zeroPriceRows)});
}

QString belowCostQuestion(const GoodsBillSideCheck &side)
{
    return ttArgs(QStringLiteral("%s第%s行%s【%s】低于成本价销售，确认继续吗？"),
                  {side.prefix, notedList(side.belowCostRows), notedAddition(side.belowCostRows),
                   side.belowCostName});
}

} // namespace GoodsBillChecks
