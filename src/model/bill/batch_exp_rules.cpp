#include "model/bill/batch_exp_rules.h"

#include "util/language.h"
#include "util/time_utils.h"

QStringList BatchExpRules::stateTexts() {
    return {tt(QStringLiteral("全部")), tt(QStringLiteral("过期+临期")), tt(QStringLiteral("过期")),
            tt(QStringLiteral("临期"))};
}

std::optional<QDateTime> BatchExpRules::prodDateOf(const StockBatchExpData &row) {
    if (!row.prodDate || row.prodDate->isEmpty())
        return std::nullopt;
    return TimeUtils::checkToDate(*row.prodDate);
}

std::optional<QDateTime> BatchExpRules::expiryOf(const StockBatchExpData &row) {
    const std::optional<QDateTime> prod = prodDateOf(row);
    if (!prod)
        return std::nullopt;
    return prod->addDays(row.expDays.value_or(0));
}

std::optional<qint64> BatchExpRules::daysLeft(const StockBatchExpData &row, const QDateTime &dayStart) {
    const std::optional<QDateTime> expiry = expiryOf(row);
    if (!expiry)
        return std::nullopt;
    qint64 days = dayStart.date().daysTo(expiry->date());
    // An expiry later in its day than 00:00: a part day short of the count, cut towards zero.
    if (days < 0 && expiry->time() > QTime(0, 0))
        ++days;
    return days;
}

void BatchExpRules::applyDaysLeft(StockBatchExpData &row, const QDateTime &dayStart) {
    if (const std::optional<qint64> days = daysLeft(row, dayStart))
        row.validDays = *days;
}

QString BatchExpRules::formStateText(qint64 v) {
    if (v == 0)
        return tt(QStringLiteral("已到期"));
    const QString days = QLatin1Char(' ') + QString::number(qAbs(v)) + QLatin1Char(' ') + tt(QStringLiteral("天"));
    return tt(v > 0 ? QStringLiteral("剩余") : QStringLiteral("过期")) + days;
}

std::optional<unsigned> BatchExpRules::formStateColour(qint64 v, qint64 w) {
    if (v == 0)
        return kNearColour;
    if (v > w)
        return std::nullopt;
    if (v > 0)
        return kNearColour;
    return kExpiredColour;
}

QString BatchExpRules::pageStateText(qint64 d) {
    const QString state = tt(d == 0 ? QStringLiteral("已到期") : d < 0 ? QStringLiteral("过期") : QStringLiteral("剩余"));
    const QString days = d == 0 ? QString() : QString::number(qAbs(d)) + QLatin1Char(' ') + tt(QStringLiteral("天"));
    return QStringLiteral("（") + state + QLatin1Char(' ') + days + QStringLiteral("）");
}

std::optional<unsigned> BatchExpRules::pageStateColour(qint64 d, qint64 w) {
    if (d < 0)
        return kExpiredColour;
    if (d < w)
        return kNearColour;
    return std::nullopt;
}
