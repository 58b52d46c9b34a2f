#include "model/bill/bill_footer_rules.h"

#include "model/bill/bill_form_rules.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_status.h"
#include "util/language.h"
#include "util/time_utils.h"

namespace BillFooterRules {

namespace {
QString billFooterColon() { return QStringLiteral("："); }
} // namespace

QString shopText(const QString &shopName)
{
    return tt(QStringLiteral("业务归属")) + billFooterColon() + shopName + QStringLiteral("    ");
}

QString stateLine(BillType typeId, qint64 source, qint64 status, qint64 settle)
{
    QString text = tt(QStringLiteral("单据状态")) + billFooterColon() + BS::getText(typeId, source, status);
    if (settle != 0)
        text += QStringLiteral("，") + tt(QStringLiteral("已结算"));
    if (source == 2)
        text += QStringLiteral("，") + tt(QStringLiteral("商城订单"));
    return text;
}

QStringList actionLines(const BM &bill)
{
    QStringList lines;
    auto add = [&](qint64 action, const QString &word, const QString &value, bool isTime) {
        if (value.isEmpty())
            return;
        lines << BS::getActionName(bill.typeId, action) + QStringLiteral(" ") + tt(word) + billFooterColon() +
                     (isTime ? timeStrToDateTime(value) : value);
    };
    add(1, QStringLiteral("人"), bill.accountName, false);
    add(1, QStringLiteral("时间"), bill.accountTime, true);
    add(2, QStringLiteral("人"), bill.sendName, false);
    add(2, QStringLiteral("时间"), bill.sendTime, true);
    return lines;
}

std::optional<QString> printCountLine(qint64 printCount)
{
    if (printCount <= 0)
        return std::nullopt;
    return tt(QStringLiteral("打印次数")) + billFooterColon() + QString::number(printCount);
}

bool mayOpenConfig(const OrderedMap<qint64, ModuleData> &modules)
{
    return BillFormRules::mayOpenBillSettings(modules);
}

} // namespace BillFooterRules
