#pragma once
// The camera barcode scanner as the scanner page sees it. This desktop has no camera scanner:
// its registry slot holds an unavailable service, so platform<BarcodeScannerService>() is none
// and the page says so; tests register a fake that feeds codes.
#include "platform/platform_services.h"

#include <QObject>
#include <QString>

class BarcodeScannerService : public QObject, public PlatformService {
    Q_OBJECT
public:
    QString key() const override { return QStringLiteral("BarcodeScannerPlugin"); }
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Scanning and the camera both stop.
    virtual void stop() = 0;

Q_SIGNALS:
    void ready();
    void codeRead(const QString &code);
};
