#include "log_capture.h"

#include <QMutex>

namespace testenv {
namespace {
LogCapture *g_current = nullptr;
QMutex g_linesLock; // long lists log from the threads that read their parts
} // namespace

LogCapture::LogCapture(const char *category) : m_category(category) {
    m_outer = g_current;
    g_current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    g_current = m_outer;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    LogCapture *self = g_current;
    if (self && context.category && self->m_category == context.category) {
        const QMutexLocker lock(&g_linesLock);
        self->m_lines << message;
        return;
    }
    if (self && self->m_previous)
        self->m_previous(type, context, message);
}

} // namespace testenv
