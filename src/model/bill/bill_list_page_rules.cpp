#include "model/bill/bill_list_page_rules.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"

namespace {
QString billListRowTypeName(BillType typeId)
{
    const BillConfigData *config = Firm::billConfig(typeId);
    return config ? config->typeName.value_or(QString()) : QString();
}
} // namespace

BillListDrawerData BillListPageRules::storedFilter()
{
    const std::optional<nlohmann::ordered_json> stored = SpUtil::getObject(QStringLiteral("billListFilter"));
    if (stored)
        if (std::optional<BillListDrawerData> f = BillListDrawerData::fromJson(*stored))
            return *f;
    return BillListDrawerData();
}

QString BillListPageRules::typeName(const BillListData &row)
{
    if (row.source.value_or(0) == 2)
        return tt("商城销售单");
    return billListRowTypeName(row.typeId.value_or(BillType::Opening));
}

QString BillListPageRules::party(const BillListData &row)
{
    const BillType type = row.typeId.value_or(BillType::Opening);
    if (isSalesSide(type) || isPurchaseSide(type))
        return row.tpName.value_or(QString());
    if (isStockBill(type))
        return row.whseName.value_or(QString());
    return row.shopName.value_or(QString());
}

bool BillListPageRules::isNew(const BillListData &row, const QDateTime &now)
{
    if (!row.createTime || row.createTime->isEmpty())
        return false;
    const std::optional<QDateTime> created = strToTime(*row.createTime);
    if (!created || !created->isValid())
        return false;
    return created->msecsTo(now) < 600000;
}

QString BillListPageRules::warehouses(const BillListData &row)
{
    QString out = row.whseName.value_or(QString());
    if (row.whseExName && !row.whseExName->isEmpty())
        out += QStringLiteral(" → ") + *row.whseExName;
    return out;
}

QString BillListPageRules::settleLabel(const BillListData &row)
{
    const BillType type = row.typeId.value_or(BillType::Opening);
    if (row.status.value_or(0) <= 0 || row.settle.value_or(0) <= 1)
        return {};
    if (!billTypeIn(type, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn, BillType::OtherIncome, BillType::Expense}))
        return {};
    static const QStringList settleList{QStringLiteral("未结算"), QStringLiteral("部分结清"), QStringLiteral("已结清")};
    return tt(settleList.value(int(*row.settle)));
}

bool BillListPageRules::amountMasked(BillType typeId)
{
    return billTypeIn(typeId, {BillType::Purchase, BillType::PurchaseReturn, BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::CostAdjust, BillType::Transfer, BillType::Production, BillType::PurchaseOrder, BillType::OtherStockIn}) && !Firm::data.viewCostPrice.value_or(false);
}

QString BillListPageRules::totalsText(const nlohmann::ordered_json &sum)
{
    const auto number = [&sum](const char *key) -> std::optional<double> {
        const auto it = sum.is_object() ? sum.find(key) : sum.end();
        if (it == sum.end() || !it->is_number())
            return std::nullopt;
        return it->get<double>();
    };
    const std::optional<double> count = number("count");
    const QString countText = count ? QString::number(qint64(*count)) : QString();
    return ttArgs(QStringLiteral("合计 ┋%s┋ 单\n数量 ┋%s┋，金额 ┋%s┋"),
                  {countText, roundToQty(number("qty").value_or(0)), roundToCurrency(number("cart_total").value_or(0))});
}

QStringList BillListPageRules::sheetEntries(BillType typeId)
{
    QStringList out;
    if (isSalesSide(typeId))
        out << tt("分享");
    out << tt("打印") << tt("合并转换") << tt("删除") << tt("批量处理");
    return out;
}

BillListPageRules::DeleteAsk BillListPageRules::deleteAsk(const BillListData &row)
{
    const QString type = billListRowTypeName(row.typeId.value_or(BillType::Opening));
    const QString code = row.code.value_or(QString());
    if (row.status.value_or(0) == 0)
        return {true, ttArgs(QStringLiteral("%s：%s\n%s\n\n警告！单据删除后将不可恢复\n确认删除吗？"),
                             {type, code, row.summary.value_or(QString())})};
    return {false, ttArgs(QStringLiteral("%s：%s已下单或入账，不能直接删除，需要先改为草稿再删除。\n"
                                         "为了谨慎起见，请打开单据进行确认，然后在底部功能按钮找到【改为草稿】进行处理。"),
                          {type, code})};
}
