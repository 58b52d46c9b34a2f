#include "platform/printer_byte_writer.h"

#include "util/language.h"

#include <QIODevice>
#include <QMetaMethod>
#include <QTimer>
#include <QCoroSignal>

PrinterWriteJob::PrinterWriteJob(QIODevice *device, QByteArray bytes, int timeoutMs)
    : m_device(device), m_bytes(std::move(bytes)), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(timeoutMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        finish(PrintOutcome::failure(ttArgs(QStringLiteral("打印机没有响应，已发送 %s / %s 字节，打印未完成"),
                                            {QString::number(m_confirmed), QString::number(m_bytes.size())})));
    });
    connect(device, &QIODevice::bytesWritten, this, &PrinterWriteJob::written);
    connect(device, &QIODevice::aboutToClose, this, &PrinterWriteJob::lost);
    // Sockets say they dropped through signals of their own class (network and Bluetooth alike).
    const QMetaMethod lostSlot = metaObject()->method(metaObject()->indexOfSlot("lost()"));
    const QMetaObject *mo = device->metaObject();
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal &&
            (m.name() == "disconnected" || m.name() == "errorOccurred"))
            connect(device, m, this, lostSlot);
    }
}

void PrinterWriteJob::start() {
    if (m_bytes.isEmpty()) {
        finish(PrintOutcome::success());
        return;
    }
    writeNext();
}

void PrinterWriteJob::writeNext() {
    if (m_done || !m_device)
        return;
    if (m_offset < m_bytes.size()) {
        const qint64 n = qMin<qint64>(PrinterByteWriter::kChunkBytes, m_bytes.size() - m_offset);
        const qint64 put = m_device->write(m_bytes.constData() + m_offset, n);
        if (put < 0) {
            finish(PrintOutcome::failure(ttArgs(QStringLiteral("写入打印机失败（%s），已发送 %s / %s 字节"),
                                                {m_device->errorString(), QString::number(m_confirmed),
                                                 QString::number(m_bytes.size())})));
            return;
        }
        m_offset += put;
    }
    m_timer->start();
}

void PrinterWriteJob::written(qint64 n) {
    if (m_done)
        return;
    m_confirmed += n;
    if (m_confirmed >= m_bytes.size()) {
        finish(PrintOutcome::success());
        return;
    }
    // The next chunk once the connection has passed this one on.
    if (m_device && m_device->bytesToWrite() == 0)
        writeNext();
    else
        m_timer->start();
}

void PrinterWriteJob::lost() {
    if (m_done)
        return;
    finish(PrintOutcome::failure(ttArgs(QStringLiteral("打印机连接已断开，已发送 %s / %s 字节，打印未完成"),
                                        {QString::number(m_confirmed), QString::number(m_bytes.size())})));
}

void PrinterWriteJob::finish(PrintOutcome outcome) {
    if (m_done)
        return;
    m_done = true;
    m_timer->stop();
    if (m_device)
        disconnect(m_device, nullptr, this, nullptr);
    // Queued, so a job that ends while it starts is still awaited.
    QMetaObject::invokeMethod(this, [this, outcome] { Q_EMIT finished(outcome); }, Qt::QueuedConnection);
}

QCoro::Task<PrintOutcome> PrinterByteWriter::write(QIODevice *device, QByteArray bytes) {
    const quint64 ticket = m_nextTicket++;
    const ScreenWork::Ticket self = m_work.alive();
    while (m_serving != ticket) {
        if (!co_await self(qCoro(this, &PrinterByteWriter::turnEnded)))
            co_return PrintOutcome::failure(tt(QStringLiteral("打印机已关闭")));
    }
    PrintOutcome outcome;
    if (!device || !device->isOpen() || !device->isWritable()) {
        outcome = PrintOutcome::failure(tt(QStringLiteral("打印机未连接，请先连接打印机")));
    } else {
        auto *job = new PrinterWriteJob(device, std::move(bytes), timeoutMs);
        job->start();
        outcome = co_await qCoro(job, &PrinterWriteJob::finished);
        job->deleteLater();
    }
    if (self) {
        ++m_serving;
        Q_EMIT turnEnded();
    }
    co_return outcome;
}

#include "moc_printer_byte_writer.cpp"
