#include "ui/platform/camera_barcode_scanner.h"

#include "util/barcode_frame_reader.h"
#include "util/worker.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

CameraBarcodeScanner::CameraBarcodeScanner() = default;

CameraBarcodeScanner::~CameraBarcodeScanner()
{
    // A decode still running finishes on its own thread; its answer has nowhere to go.
    stop();
}

bool CameraBarcodeScanner::available() const { return !QMediaDevices::videoInputs().isEmpty(); }

void CameraBarcodeScanner::start()
{
    m_paused = false;
    if (m_camera)
        return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return;
    if (!m_session) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_sink = std::make_unique<QVideoSink>();
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &CameraBarcodeScanner::frameArrived);
        m_session->setVideoSink(m_sink.get());
    }
    m_camera = std::make_unique<QCamera>(device);
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &message) {
        Q_EMIT cameraError(message);
    });
    connect(m_camera.get(), &QCamera::activeChanged, this, [this](bool active) {
        if (active)
            Q_EMIT ready();
    });
    m_session->setCamera(m_camera.get());
    m_camera->start();
}

void CameraBarcodeScanner::pause() { m_paused = true; }

void CameraBarcodeScanner::resume() { m_paused = false; }

void CameraBarcodeScanner::stop()
{
    m_paused = false;
    if (!m_camera)
        return;
    m_camera->stop();
    if (m_session)
        m_session->setCamera(nullptr);
    m_camera.reset();
}

void CameraBarcodeScanner::frameArrived(const QVideoFrame &frame)
{
    const QImage image = frame.toImage();
    if (image.isNull())
        return;
    Q_EMIT previewFrame(image);
    takeFrame(image);
}

void CameraBarcodeScanner::takeFrame(const QImage &frame)
{
    if (m_decoding || m_paused || frame.isNull())
        return;
    m_decoding = true;
    ++m_decodes;
    decode(frame);
}

QCoro::Task<void> CameraBarcodeScanner::decode(QImage frame)
{
    QCoro::Task<WorkOutcome<QStringList>> reading =
        runOnWorker([frame] { return BarcodeFrameReader::read(frame); }, {.owner = m_work.alive()});
    const WorkOutcome<QStringList> read = co_await std::move(reading);
    if (read.end == WorkEnd::gone)
        co_return;
    decoded(read.value.value_or(QStringList()));
}

void CameraBarcodeScanner::decoded(const QStringList &codes)
{
    m_decoding = false;
    // A pause that came during the decode holds its code back.
    if (m_paused || codes.isEmpty())
        return;
    Q_EMIT codeRead(codes.first());
}

#include "moc_camera_barcode_scanner.cpp"
