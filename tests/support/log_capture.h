#pragma once
// Collects the log lines of one logging category while it lives (other lines pass on).
#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

namespace testenv {

class LogCapture {
public:
    explicit LogCapture(const char *category = "erp.json");
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QByteArray m_category;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    LogCapture *m_outer = nullptr;
};

} // namespace testenv
