#include "util/shown_text.h"

QString shownText(const QString &text) {
    qsizetype end = qMin(text.size(), qsizetype(kShownTextMaxChars));
    int lines = 1;
    for (qsizetype i = 0; i < end; ++i) {
        if (text.at(i) == QLatin1Char('\n') && ++lines > kShownTextMaxLines) {
            end = i;
            break;
        }
    }
    if (end == text.size())
        return text;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end; // never half a character
    QString out = text.left(end);
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out + QChar(0x2026);
}

std::optional<QString> shownText(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    return shownText(*text);
}
