#include "json/json_error.h"

#include <QDebug>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcJson, "erp.json")

namespace {
thread_local JsonReadFrame *t_top = nullptr;
} // namespace

JsonReadScope::JsonReadScope(const char *type) {
    m_frame.type = type;
    m_frame.parent = t_top;
    t_top = &m_frame;
}

JsonReadScope::~JsonReadScope() { t_top = m_frame.parent; }

QString jsonReadPath() {
    QStringList parts;
    for (auto *f = t_top; f; f = f->parent) {
        QString part;
        if (!f->parent)
            part = QString::fromLatin1(f->type);
        if (f->key && *f->key) {
            if (!part.isEmpty())
                part += QLatin1Char('.');
            part += QString::fromUtf8(f->key);
        }
        if (f->key && f->index >= 0)
            part += QStringLiteral("[%1]").arg(f->index);
        parts.prepend(part);
    }
    QString out;
    for (const auto &p : parts) {
        if (p.isEmpty())
            continue;
        if (!out.isEmpty())
            out += QLatin1Char('.');
        out += p;
    }
    return out;
}

void jsonLog(const QString &line) { qCDebug(lcJson).noquote() << line; }

void jsonLogFailure(const QString &typeName, const QString &error) {
    const QString path = jsonReadPath();
    qCDebug(lcJson).noquote() << QStringLiteral("asT<%1> %2 %3").arg(typeName, error, path.isEmpty() ? QStringLiteral("-") : path);
}

namespace jsonrec {
void throwAt(const QString &reason) {
    const QString path = jsonReadPath();
    throw JsonError(path.isEmpty() ? reason : reason + QStringLiteral(" at ") + path);
}
} // namespace jsonrec
