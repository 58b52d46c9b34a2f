#pragma once
// The barcode scanner as the scanner page sees it: on the desktop a camera service (it reads
// the frames of the first camera, when there is one); tests register a fake that feeds codes
// or still pictures.
#include "platform/platform_services.h"

#include <QImage>
#include <QObject>
#include <QString>

class BarcodeScannerService : public QObject, public PlatformService {
    Q_OBJECT
public:
    QString key() const override { return QStringLiteral("BarcodeScannerPlugin"); }
    // A camera to read from exists; without one the page takes typed codes only.
    virtual bool available() const { return true; }
    // Each may be called twice.
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Scanning and the camera both stop.
    virtual void stop() = 0;
    // The camera runs (a view that opens over another one leaves it as it found it).
    virtual bool running() const { return false; }
    virtual bool paused() const { return false; }

Q_SIGNALS:
    void ready(); // the camera runs
    // On the UI thread, never while paused.
    void codeRead(const QString &code);
    // What the camera sees, for the preview; and its error (a busy device, for example).
    void previewFrame(const QImage &frame);
    void cameraError(const QString &message);
};
