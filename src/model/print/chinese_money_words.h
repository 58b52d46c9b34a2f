#pragma once
// Amounts in Chinese capital money numerals (壹仟贰佰叁拾肆元伍角陆分 for 1234.56). The input is
// the amount as printed: thousands separators "," and at most one "." are allowed, a leading
// "-" gives "负" before the words of the magnitude. At most 16 integer digits convert; a longer
// amount comes back as it was given (and one log line).
#include <QList>
#include <QString>
#include <optional>

class ConvertNumberToChineseMoneyWords {
public:
    // None when the text holds anything but digits, "," and one "." (after an optional "-").
    static std::optional<QString> toChinese(const QString &amount);

    static std::optional<QList<int>> toIntArray(const QString &digits);
    static bool isWanYuan(const QString &integerPart);
    static QString getChineseInteger(const QList<int> &digits, bool wanYuan);
    static QString getChineseDecimal(const QList<int> &digits);
};
