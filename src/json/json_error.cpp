#include "json/json_error.h"

#include "json/json_source.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcJson, "erp.json")

// The reader's state per thread, read and written for every record: the library is loaded with
// the program, so its thread-locals can sit in the initial block, without a call per access.
#define ERP_JSON_TLS thread_local __attribute__((tls_model("initial-exec")))

namespace {
ERP_JSON_TLS JsonReadFrame *t_top = nullptr;
ERP_JSON_TLS JsonLogHold *t_hold = nullptr;

void writeLine(const QString &line) {
    if (t_hold)
        t_hold->m_lines.append(line);
    else
        qCDebug(lcJson).noquote() << line;
}
} // namespace

JsonLogHold::JsonLogHold() : m_outer(t_hold) { t_hold = this; }

JsonLogHold::~JsonLogHold() {
    if (!m_released)
        t_hold = m_outer;
}

void JsonLogHold::release() {
    if (m_released)
        return;
    m_released = true;
    t_hold = m_outer;
    for (const QString &line : std::as_const(m_lines))
        writeLine(line);
    m_lines.clear();
}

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

void jsonLog(const QString &line) { writeLine(line); }

void jsonLogFailure(const QString &typeName, const QString &error) {
    const QString path = jsonReadPath();
    writeLine(QStringLiteral("asT<%1> %2 %3").arg(typeName, error, path.isEmpty() ? QStringLiteral("-") : path));
}

namespace jsonrec {
void throwAt(const QString &reason) {
    const QString path = jsonReadPath();
    throw JsonError(path.isEmpty() ? reason : reason + QStringLiteral(" at ") + path);
}
} // namespace jsonrec

namespace {
ERP_JSON_TLS JsonReadBudget *t_budget = nullptr;
} // namespace

JsonReadBudget::JsonReadBudget(qsizetype answerBytes)
    : m_limit(std::max(kJsonBudgetFloorBytes, quint64(std::max<qsizetype>(answerBytes, 0)) * kJsonBudgetPerAnswerByte)),
      m_outer(t_budget) {
    t_budget = this;
}

JsonReadBudget::~JsonReadBudget() { t_budget = m_outer; }

bool JsonReadBudget::take(quint64 bytes, quint64 elements) {
    m_values += elements;
    if (!m_exceeded && bytes <= m_limit - m_used) {
        m_used += bytes;
        return true;
    }
    if (!m_exceeded) {
        const QString path = jsonReadPath();
        writeLine(QStringLiteral("answer read stopped at %1: %2 elements (%3 values in all) pass the budget of %4 bytes")
                      .arg(path.isEmpty() ? QStringLiteral("-") : path)
                      .arg(elements)
                      .arg(m_values)
                      .arg(m_limit));
    }
    m_exceeded = true;
    return false;
}

void JsonReadBudget::charge(quint64 bytes, quint64 elements) {
    if (t_budget && !t_budget->take(bytes, elements))
        throw JsonBudgetExceeded{};
}

bool JsonReadBudget::tryCharge(quint64 bytes, quint64 elements) { return !t_budget || t_budget->take(bytes, elements); }

bool JsonReadBudget::active() { return t_budget != nullptr; }
