#include "model/bill/bill_status.h"

#include "entity/bill/bill_type.h"
#include "model/config/firm.h"
#include "util/language.h"

namespace {
QStringList statusNames(BillType billTypeId)
{
    const BillConfigData *config = Firm::billConfig(billTypeId);
    // An empty name list still has one (empty) item.
    return (config ? config->statusName : QString()).split(QLatin1Char(','));
}

QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(opacity));
    return c;
}

constexpr QRgb shopPink = 0xFFF13D92;
constexpr QRgb draftGreen = 0xFF59B21E;
constexpr QRgb shippedOrange = 0xFFEEA300;
constexpr QRgb grey = 0xFFA5A5A5;
} // namespace

QString BS::getText(BillType billTypeId, qint64 source, qint64 status)
{
    const QStringList names = statusNames(billTypeId);
    if (status < 0 || status >= names.size())
        return tt(QStringLiteral("全部"));
    if (status == 0 && source == 2)
        return tt(QStringLiteral("商城订单"));
    QString text = (status == 2 && isOrderBill(billTypeId)) ? tt(QStringLiteral("完成")) : names.at(status);
    if (Language::currLan().isChinese() && !text.isEmpty())
        text.prepend(QStringLiteral("已"));
    return text;
}

QString BS::getActionName(BillType billTypeId, qint64 status)
{
    const BillConfigData *config = Firm::billConfig(billTypeId);
    if (!config || config->statusName.isEmpty())
        return {};
    const QStringList names = config->statusName.split(QLatin1Char(','));
    return status >= 0 && status < names.size() ? names.at(status) : QString();
}

QStringList BS::stateList()
{
    return {tt(QStringLiteral("草稿")), tt(QStringLiteral("已下单")), tt(QStringLiteral("已发货")), tt(QStringLiteral("全部"))};
}

QColor BS::stateColor(qint64 status, qint64 source, const QColor &primary)
{
    if (status < 0 || status > 2)
        return QColor::fromRgba(grey);
    if (source == 2)
        return QColor::fromRgba(shopPink);
    switch (status) {
    case 0: return QColor::fromRgba(draftGreen);
    case 1: return primary;
    default: return QColor::fromRgba(shippedOrange);
    }
}

std::optional<QColor> BS::backColor(qint64 status, qint64 source, bool dark, const QColor &primary,
                                    const QColor &deepPrimary)
{
    if (status == 1) {
        if (source == 2)
            return dark ? withOpacity(QColor::fromRgba(shopPink), 0.5) : QColor::fromRgba(shopPink);
        return dark ? withOpacity(deepPrimary, 0.5) : primary;
    }
    if (status == 2)
        return dark ? withOpacity(QColor::fromRgba(shippedOrange), 0.7) : QColor::fromRgba(0xFFFDEBBB);
    return std::nullopt;
}

QStringList GT::tips()
{
    return {QString(), tt(QStringLiteral("服务")), tt(QStringLiteral("套件")), tt(QStringLiteral("订单"))};
}

QList<std::optional<QColor>> GT::colors()
{
    return {std::nullopt, QColor::fromRgba(0xFF2C9CFE), QColor::fromRgba(shippedOrange), QColor::fromRgba(shopPink)};
}
