// Decisions of the bill page's action bar, money block, result panel and head; see
// bill_page_actions.h.
#include "model/bill/bill_page_actions.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"

#include <QFileInfo>
#include <algorithm>

namespace {
bool billPageActionsPartnerType(BillType type) { return isSalesSide(type) || isPurchaseSide(type); }
} // namespace

namespace BillPageActions {

ActionInputs ActionInputs::of(const BM &bill)
{
    ActionInputs in;
    in.id = bill.id;
    in.type = bill.typeId;
    in.status = bill.status;
    in.printBillControl = Firm::config ? Firm::config->printBillControl : 0;
    if (const BillConfigData *c = Firm::billConfig(bill.typeId))
        in.showSend = c->showSend;
    in.hasForceEnd = bill.hasForceEnd();
    in.viewCost = Firm::data.viewCostPrice.value_or(false);
    in.saved = bill.isSaved;
    in.lines = int(bill.cartGoodsList.size());
    return in;
}

ActionBar functionButton(const ActionInputs &in)
{
    ActionBar out;
    if (in.saved || (in.id == 0 && in.lines == 0))
        return out;
    const bool order = isOrderBill(in.type);
    if (in.status > 0)
        out.sheet << SheetEntry::Share;
    if (in.id > 0 && order && in.status == 2 && in.hasForceEnd)
        out.sheet << SheetEntry::RestoreEnd;
    if (in.id > 0 && order && in.status == 1)
        out.sheet << SheetEntry::ForceEnd;
    if (in.id > 0)
        out.sheet << SheetEntry::Copy << SheetEntry::Convert;
    if (in.id > 0 && in.status == 0)
        out.sheet << SheetEntry::Delete;
    if (billPageActionsPartnerType(in.type))
        out.sheet << SheetEntry::Labels;
    if (isSalesSide(in.type) && in.viewCost)
        out.sheet << SheetEntry::Cost;

    if (!out.sheet.isEmpty())
        out.bar << BarButton::More;
    if (in.status > 0)
        out.bar << BarButton::Rollback;
    if (in.printBillControl == 0 || in.status > 0)
        out.bar << BarButton::Print;
    if (in.id == 0 || in.status == 0)
        out.bar << BarButton::Draft << BarButton::Post;
    if (in.type == BillType::Sale && in.status < 2 && in.showSend)
        out.bar << BarButton::Send;
    if (order && in.status == 1)
        out.bar << BarButton::Execute;
    return out;
}

QString sheetTitle(SheetEntry entry, bool costShown)
{
    switch (entry) {
    case SheetEntry::Share: return tt(QStringLiteral("分享"));
    case SheetEntry::RestoreEnd: return tt(QStringLiteral("取消强制完成"));
    case SheetEntry::ForceEnd: return tt(QStringLiteral("强制完成"));
    case SheetEntry::Copy: return tt(QStringLiteral("复制新单"));
    case SheetEntry::Convert: return tt(QStringLiteral("单据转换"));
    case SheetEntry::Delete: return tt(QStringLiteral("删除"));
    case SheetEntry::Labels: return tt(QStringLiteral("打印标签"));
    case SheetEntry::Cost:
        return tt(costShown ? QStringLiteral("隐藏成本和利润") : QStringLiteral("显示成本和利润"));
    }
    return {};
}

QString sheetSubtitle(SheetEntry entry)
{
    switch (entry) {
    case SheetEntry::Share: return tt(QStringLiteral("将单据通过微信小程序分享给他人查看"));
    case SheetEntry::RestoreEnd:
        return tt(QStringLiteral("取消订单强制完成状态及强制完成的数量。恢复到原订单状态。"));
    case SheetEntry::ForceEnd:
        return tt(QStringLiteral("将订单剩余未到货/未发货商品，放弃预订，同时将订单改为完成状态。"));
    case SheetEntry::Copy: return tt(QStringLiteral("将单据货品明细进行复制，生成一张新草稿"));
    case SheetEntry::Convert: return tt(QStringLiteral("将单据货品明细进行复制，生成其他类型的新的草稿"));
    case SheetEntry::Delete: return tt(QStringLiteral("删除草稿并返回"));
    case SheetEntry::Labels: return tt(QStringLiteral("将单据明细按标签形式打印"));
    case SheetEntry::Cost: return tt(QStringLiteral("显示/隐藏 货品成本价和相关利润"));
    }
    return {};
}

bool shareSupported(BillType type) { return billPageActionsPartnerType(type); }

QString shareTips()
{
    return tt(QStringLiteral("此单据类型不支持微信小程序分享。\n如需分享，可点击【打印】进入后，使用左下角箭头转发分享"));
}

bool sendDirect(qint64 id, int lines) { return id > 0 || lines < 10; }

BillType executeTargetType(BillType orderType) { return orderType == BillType::SaleOrder ? BillType::Sale : BillType::Purchase; }

namespace {
void billPageActionsNewDraft(BM &bill)
{
    bill.id = 0;
    bill.status = 0;
    bill.summary.clear();
    bill.code.clear();
    // What only a stored bill has must not follow it into the new draft.
    bill.settle = 0;
    bill.source = 0;
    bill.printCount = 0;
    bill.accountName.clear();
    bill.accountTime.clear();
    bill.sendName.clear();
    bill.sendTime.clear();
    bill.otherWriteMoney = 0;
    bill.otherWriteId.reset();
    // The old bill's order advance and order link belong to it: taken again, the advance
    // would count twice.
    bill.orderMoney = 0;
    bill.orderIdList.clear();
    bill.dropInvoiced();
    for (CartGoods *line : std::as_const(bill.cartGoodsList))
        for (const auto &sku : line->itemList)
            sku->endQty = 0;
    bill.headJson["status"] = 0;
    bill.headJson["settle"] = 0;
}

void billPageActionsResetGroup(BillSubject &group)
{
    group.tips.clear();
    group.parCode.clear();
    group.sumMoney = 0;
    group.itemList.clear();
}
} // namespace

QCoro::Task<QList<ImgData>> ownAttachments(QList<ImgData> attachments, bool *complete)
{
    bool whole = true;
    QList<ImgData> own;
    for (const ImgData &image : std::as_const(attachments)) {
        if (image.source != ImgSource::net || image.fileKey.isEmpty()) {
            own << image;
            continue;
        }
        const QString key = image.fileKey;
        const std::optional<QByteArray> bytes = co_await ImageUtils::getNetImageBytes(key, QString());
        if (!bytes) {
            whole = false;
            continue;
        }
        const QString name = QFileInfo(key).fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        ImgData copy;
        copy.source = ImgSource::bytes;
        copy.bytes = *bytes;
        copy.exName = dot < 0 ? QString() : name.mid(dot + 1);
        copy.fileKey = ImageUtils::newFileName(*copy.exName);
        own << copy;
    }
    if (complete)
        *complete = whole;
    co_return own;
}

void copyBill(BM &bill)
{
    billPageActionsNewDraft(bill);
    bill.refreshTotal();
}

void convertBill(BM &bill, BillType destType)
{
    const BillType from = bill.typeId;
    if (!billPageActionsPartnerType(destType) || !billPageActionsPartnerType(from)) {
        billPageActionsResetGroup(bill.cash);
        billPageActionsResetGroup(bill.expenses);
        bill.clearTp();
    }
    if ((isSalesSide(destType) && !isSalesSide(from))
        || (isPurchaseSide(destType) && !isPurchaseSide(from)))
        bill.clearTp();
    billPageActionsNewDraft(bill);
    bill.typeId = destType;
    bill.refreshTotal();
}

MoneyRows moneyRows(bool showDiscount, bool showExpenses)
{
    MoneyRows r;
    r.goodsTotal = showDiscount || showExpenses;
    r.discount = showDiscount;
    r.divider = showDiscount && showExpenses;
    r.expenses = showExpenses;
    return r;
}

MoneyRows moneyRows(BillType type)
{
    if (const BillConfigData *c = Firm::billConfig(type))
        return moneyRows(c->showDiscount, c->showExpenses);
    return moneyRows(false, false);
}

bool maskMoney(BillType type, bool viewCost) { return isPurchaseSide(type) && !viewCost; }

bool discountAllowed(BillType type, bool modifySalePrice) { return modifySalePrice || type != BillType::Sale; }

RoundControl roundControl(BillType type, qint64 status)
{
    if (status != 0)
        return RoundControl::None;
    if (isSalesSide(type))
        return RoundControl::Sale;
    if (isPurchaseSide(type))
        return RoundControl::Purchase;
    return RoundControl::None;
}

QList<OkButton> okButtons(std::optional<qint64> resultId, qint64 printBillControl, qint64 status, BillType type)
{
    QList<OkButton> out;
    if (resultId)
        out << OkButton::View;
    if (printBillControl == 0 || status > 0)
        out << OkButton::Print;
    if (billTypeIn(type, {BillType::Sale, BillType::SaleReturn}))
        out << OkButton::Share;
    out << OkButton::BillCentre << OkButton::Continue;
    return out;
}

QList<ReceiptButton> receiptButtons(qint64 id, qint64 status, bool saved)
{
    if (saved)
        return {};
    QList<ReceiptButton> out;
    if (id != 0 && status == 0)
        out << ReceiptButton::Delete;
    if (status > 0)
        out << ReceiptButton::Rollback;
    out << ReceiptButton::Print << ReceiptButton::Share;
    if (status == 0)
        out << ReceiptButton::Draft << ReceiptButton::Post;
    return out;
}

std::optional<Ribbon> stateRibbon(BillType type, qint64 source, qint64 status, bool dark, const QColor &primary,
                                  const QColor &deepPrimary, const QColor &defaultText)
{
    if (type == BillType::Opening || source < 1)
        return std::nullopt;
    Ribbon r;
    r.text = BS::getText(type, source, status);
    const QColor greyFill = QColor::fromRgba(0xFF333333);
    switch (status) {
    case 0:
        r.textColor = QColor::fromRgba(source == 2 ? 0xFFF13D92 : 0xFF59B21E);
        r.outline = true;
        return r;
    case 1:
        r.textColor = dark ? QColor::fromRgba(0xFFC9C9C9) : QColor(Qt::white);
        break;
    case 2:
        r.textColor = QColor::fromRgba(0xFF333333);
        break;
    default:
        r.textColor = defaultText;
        break;
    }
    r.fill = BS::backColor(status, source, dark, primary, deepPrimary).value_or(greyFill);
    return r;
}

QString supplierHistoryText(const AcntTotalData &total)
{
    const QStringList args{toIntStr(total.billCount), roundToCurrency(total.billTotal), toIntStr(total.acntCount),
                           roundToCurrency(-total.acntTotal), roundToCurrency(total.debt)};
    return ttArgs(QStringLiteral("历史交易 ┋%s┋ 单 ┋%s┋\n付款 ┋%s┋ 笔 ┋%s┋，欠款 ‡%s‡"), args);
}

bool rebuyShown(BillType type, bool hasPartner) { return hasPartner && billTypeIn(type, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn}); }

std::optional<BillType> cashOrPayBill(BillType type) {
    if (isSalesSide(type))
        return BillType::Receipt;
    if (isPurchaseSide(type))
        return BillType::Payment;
    return std::nullopt;
}

BillType cashOrPayType(BillType type) { return cashOrPayBill(type).value_or(BillType::Opening); }

QString cashOrPayText(BillType type)
{
    const std::optional<BillType> to = cashOrPayBill(type);
    if (to == BillType::Receipt)
        return tt(QStringLiteral("去收款"));
    if (to == BillType::Payment)
        return tt(QStringLiteral("去付款"));
    return {};
}

} // namespace BillPageActions
