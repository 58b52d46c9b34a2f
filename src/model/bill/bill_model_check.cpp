// Around a save: the compact pages' extra checks, the bill's one-line summary and the service
// total of one side.
#include "model/bill/bill_model.h"

#include "entity/bill/bt.h"
#include "model/bill/bill_math.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <QPointer>
#include <QSet>
#include <cmath>

namespace {
QString checkSkuName(const GoodsSku &sku, int key) { return sku.nameMap.value(key); }

QCoro::Task<void> checkTips(QString content)
{
    TipsRequest tips;
    tips.title = tt(QStringLiteral("提示"));
    tips.content = std::move(content);
    co_await DialogHooks::showTips(tips);
}

QString checkSummaryText(const nlohmann::ordered_json &item, const char *key)
{
    const auto it = item.is_object() ? item.find(key) : item.end();
    return it != item.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
} // namespace

QCoro::Task<bool> BM::mobileCheckData()
{
    const ScreenWork::Ticket self = m_work.alive();
    Toast::show(tt(QStringLiteral("正在检查单据数据...")), 100000);
    const BillType type = typeId;
    QStringList zeroPrice;
    // Copied: a question may let the bill change meanwhile.
    const QList<QPointer<CartGoods>> lines(cartGoodsList.begin(), cartGoodsList.end());
    for (const QPointer<CartGoods> &line : lines) {
        if (!line)
            continue;
        const QList<std::shared_ptr<GoodsSku>> skus = line->itemList;
        for (const auto &sku : skus) {
            const QString spec = checkSkuName(*sku, SkuKey::spec);
            const QString colour = checkSkuName(*sku, SkuKey::colour);
            const QString size = checkSkuName(*sku, SkuKey::size);
            if (!billTypeIn(type, {BillType::Stocktake, BillType::CostAdjust}) && sku->qty() == 0 && sku->dualQty() == 0) {
                co_await checkTips(line->name + QStringLiteral("/") + spec + QStringLiteral("/") + colour + size +
                                   tt(QStringLiteral("没有输入数量")));
                co_return false;
            }
            if (sku->cartPrice == 0 && sku->unitRate != 0 && sku->cartState() != CartState::gift && type != BillType::OtherStockIn)
                zeroPrice << line->code + line->name + QStringLiteral("/") + spec + QStringLiteral("/") + colour + size;
            if (line->snState && !billTypeIn(type, {BillType::PurchaseOrder, BillType::SaleOrder, BillType::CostAdjust})) {
                // A returned line counts negative; its serial numbers do not.
                if (double(sku->snList.size()) != std::abs(sku->qty())) {
                    const QStringList args{line->name};
                    const QString text = ttArgs(QStringLiteral("%s 序列号个数和货品数量不一致，输入序列号调整"), args);
                    co_await checkTips(text);
                    co_return false;
                }
                if (QSet<QString>(sku->snList.begin(), sku->snList.end()).size() != sku->snList.size()) {
                    const QStringList args{line->name};
                    const QString text = ttArgs(QStringLiteral("%s 存在重复的序列号，请修改调整"), args);
                    co_await checkTips(text);
                    co_return false;
                }
            }
            if (type == BillType::CostAdjust && sku->cartPrice == 0) {
                Toast::show(tt(QStringLiteral("成本调整单调整的价格不能为零")), 4000, ToastPosition::Center);
                co_return false;
            }
            if (isSalesSide(type) && sku->cartState() == CartState::normal &&
                billmath::dec(sku->cartPrice) < billmath::dec(sku->billCostPrice) * billmath::dec(sku->unitRate)) {
                ConfirmRequest ask;
                const QStringList args{line->name, spec, roundToPrice(sku->cartPrice)};
                ask.content = ttArgs(QStringLiteral("%s/%s 售价 %s，低于成本价，确认继续吗？"), args);
                const ScreenWork::Answer<bool> go = co_await self(DialogHooks::showConfirm(ask));
                if (!go.yes())
                    co_return false;
            }
        }
    }
    if (!zeroPrice.isEmpty()) {
        const QString names = zeroPrice.mid(0, 10).join(QLatin1Char(','));
        ConfirmRequest ask;
        const QStringList few{names};
        const QStringList many{names, QString::number(zeroPrice.size())};
        if (zeroPrice.size() <= 10)
            ask.content = ttArgs(QStringLiteral("%s\n单价为 0，你可以放弃后点击单价进行修改，确定以 0 单价处理吗？"), few);
        else
            ask.content = ttArgs(QStringLiteral("%s等%s个\n单价为 0，你可以放弃后点击单价进行修改，确定以 0 单价处理吗？"), many);
        ask.fontSize = 13;
        const ScreenWork::Answer<bool> go = co_await self(DialogHooks::showConfirm(ask));
        if (!go.yes())
            co_return false;
    }
    co_return true;
}

QString BM::buildBillSummary(const QList<CartGoods *> &goods, const Json &subjects) const
{
    const QString partner = tp.name.value_or(QString());
    const QString blank = QStringLiteral(" ");
    const qsizetype moneyLines = subjects.is_array() ? qsizetype(subjects.size()) : 0;
    if (isGoodsBill(typeId) && !goods.isEmpty()) {
        QString name;
        for (const CartGoods *line : goods)
            if (line->type != 1) {
                name = line->name;
                break;
            }
        return partner + blank + name + (name.isEmpty() ? QString() : tt(QStringLiteral("等")));
    }
    const QString more = moneyLines >= 2 ? tt(QStringLiteral("等")) : QString();
    if (billTypeIn(typeId, {BillType::Receipt, BillType::Payment}) && moneyLines > 0) {
        const Json &first = subjects.front();
        return partner + blank + checkSummaryText(first, "name") + QStringLiteral("  ") + checkSummaryText(first, "comment") +
               blank + more;
    }
    if (billTypeIn(typeId, {BillType::OtherIncome, BillType::Expense}) && moneyLines > 0) {
        QString name, comment;
        for (const Json &item : subjects)
            if (checkSummaryText(item, "code").startsWith(QLatin1Char('6'))) {
                name = checkSummaryText(item, "name");
                comment = checkSummaryText(item, "comment");
                break;
            }
        return partner + blank + name + blank + comment + blank + more;
    }
    return {};
}

double BM::getServiceTotal(bool expandSide) const
{
    if (!isGoodsBill(typeId))
        return 0;
    Decimal sum;
    for (const CartGoods *line : cartGoodsList)
        if (line->type == 1 && line->expand == expandSide)
            sum = sum + billmath::dec(line->cartTotal);
    return billmath::total(sum);
}
