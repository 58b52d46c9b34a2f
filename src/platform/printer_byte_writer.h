#pragma once
// Writes a job's bytes to a printer connection in chunks, one job at a time: a job waits
// until the one before it has ended. A job ends when the connection has taken every byte;
// it fails when the connection is not open, a write fails, the printer stops taking bytes
// for the time-out, or the connection drops part way (how far it got is in the text).
#include "platform/bluetooth_printer_service.h"
#include "util/screen_work.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QIODevice;

class PrinterByteWriter : public QObject {
    Q_OBJECT
public:
    static constexpr int kChunkBytes = 512;
    using QObject::QObject;

    int timeoutMs = 15000;
    QCoro::Task<PrintOutcome> write(QIODevice *device, QByteArray bytes);

Q_SIGNALS:
    void turnEnded();

private:
    quint64 m_nextTicket = 0;
    quint64 m_serving = 0;
    ScreenWork m_work;
};

// One job on one connection (internal to the writer; a QObject for its slots).
class PrinterWriteJob : public QObject {
    Q_OBJECT
public:
    PrinterWriteJob(QIODevice *device, QByteArray bytes, int timeoutMs);
    void start();

Q_SIGNALS:
    void finished(PrintOutcome outcome);

public Q_SLOTS:
    void lost();

private:
    void written(qint64 n);
    void writeNext();
    void finish(PrintOutcome outcome);
    QPointer<QIODevice> m_device;
    QByteArray m_bytes;
    qint64 m_offset = 0;
    qint64 m_confirmed = 0;
    class QTimer *m_timer = nullptr;
    bool m_done = false;
};
