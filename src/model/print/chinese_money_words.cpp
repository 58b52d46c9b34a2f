#include "model/print/chinese_money_words.h"

#include <QDebug>
#include <algorithm>

namespace {
const QString &numbers() {
    static const QString n = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    return n;
}
const QString &iunit() {
    static const QString u = QStringLiteral("元拾佰仟万拾佰仟亿拾佰仟万拾佰仟");
    return u;
}
const QString &dunit() {
    static const QString d = QStringLiteral("角分厘");
    return d;
}
constexpr qsizetype kMaxIntegerDigits = 16;
} // namespace

std::optional<QList<int>> ConvertNumberToChineseMoneyWords::toIntArray(const QString &digits) {
    QList<int> out;
    out.reserve(digits.size());
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        out << (c.unicode() - u'0');
    }
    return out;
}

bool ConvertNumberToChineseMoneyWords::isWanYuan(const QString &integerPart) {
    const qsizetype m = integerPart.size();
    if (m < 5)
        return false;
    const QString group = m > 8 ? integerPart.mid(m - 8, 4) : integerPart.left(m - 4);
    return group.toLongLong() >= 1;
}

QString ConvertNumberToChineseMoneyWords::getChineseInteger(const QList<int> &d, bool wanYuan) {
    QString out;
    const qsizetype m = d.size();
    for (qsizetype i = 0; i < m; ++i) {
        const qsizetype p = m - i;
        if (d[i] != 0) {
            out += numbers().at(d[i]);
            out += iunit().at(p - 1);
            continue;
        }
        if (p == 13)
            out += u'万';
        else if (p == 9)
            out += u'亿';
        else if (p == 5 && wanYuan)
            out += u'万';
        else if (p == 1)
            out += u'元';
        if (p > 1 && d[i + 1] != 0)
            out += u'零';
    }
    return out;
}

QString ConvertNumberToChineseMoneyWords::getChineseDecimal(const QList<int> &d) {
    QString out;
    for (qsizetype i = 0; i < d.size() && i < 3; ++i)
        if (d[i] != 0) {
            out += numbers().at(d[i]);
            out += dunit().at(i);
        }
    return out;
}

std::optional<QString> ConvertNumberToChineseMoneyWords::toChinese(const QString &amount) {
    QString t = amount;
    const bool negative = t.startsWith(u'-');
    if (negative)
        t.remove(0, 1);
    t.remove(u',');
    const qsizetype dot = t.indexOf(u'.');
    const QString integer = dot < 0 ? t : t.left(dot);
    const QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const auto intDigits = toIntArray(integer);
    const auto fracDigits = toIntArray(fraction);
    if (!intDigits || !fracDigits)
        return std::nullopt;
    if (integer.size() > kMaxIntegerDigits) {
        qDebug().noquote() << amount + QStringLiteral("：超出计算能力");
        return amount;
    }
    // A zero integer part is not spoken: "0.5" is 伍角 as ".5" is, an amount of nothing 零元.
    const bool zeroInteger = std::all_of(intDigits->begin(), intDigits->end(), [](int v) { return v == 0; });
    const QString decimals = getChineseDecimal(*fracDigits);
    QString words;
    if (zeroInteger)
        words = decimals.isEmpty() ? QStringLiteral("零元") : decimals;
    else
        words = getChineseInteger(*intDigits, isWanYuan(integer)) + decimals;
    if (negative && words != QStringLiteral("零元"))
        words.prepend(u'负');
    return words;
}
