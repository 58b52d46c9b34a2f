#pragma once
// The desktop's barcode scanner: the frames of the first camera (Qt Multimedia) go through the
// frame reader off the UI thread, one at a time; frames that come while one is read are
// dropped, never queued, so a slow decode never builds a backlog. In the media module
// (ui/platform/media_module.h).
#include "platform/barcode_scanner_service.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QImage>
#include <QStringList>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

class CameraBarcodeScanner : public BarcodeScannerService {
    Q_OBJECT
public:
    CameraBarcodeScanner();
    ~CameraBarcodeScanner() override;

    // A camera device exists.
    bool available() const override;
    void start() override;
    void pause() override;
    void resume() override;
    void stop() override;

    // One frame picture (the video sink calls it; tests feed still pictures): decoded unless
    // another is being decoded, then it is dropped.
    void takeFrame(const QImage &frame);
    bool running() const override { return m_camera != nullptr; }
    bool paused() const override { return m_paused; }
    bool decoding() const { return m_decoding; }
    int decodesStarted() const { return m_decodes; }

private:
    void frameArrived(const QVideoFrame &frame);
    QCoro::Task<void> decode(QImage frame);
    void decoded(const QStringList &codes);
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QCamera> m_camera;
    // Its end with the scanner drops a decode still running, which is never waited for.
    ScreenWork m_work;
    bool m_paused = false;
    bool m_decoding = false;
    int m_decodes = 0;
};
