#include "util/language.h"

QString tt(const QString &text) { return text; }

QString ttArgs(const QString &text, const QStringList &args) {
    QString out = tt(text);
    qsizetype from = 0;
    for (const auto &a : args) {
        const qsizetype at = out.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        out.replace(at, 2, a);
        from = at + a.size();
    }
    return out;
}

QString tFix(const QString &text) { return tt(text); }
