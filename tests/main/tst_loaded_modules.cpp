// labels: gui
// The modules the program loads on first use (web view, media, mail): found in the program's
// own lib folder with their entry functions, and the media module's services are the desktop's.
#include "widget_test_main.h"
#include "pages/web_view_module.h"
#include "platform/barcode_scanner_service.h"
#include "platform/file_services.h"
#include "platform/services.h"
#include "ui/platform/camera_barcode_scanner.h"
#include "ui/platform/media_module.h"
#include "util/loaded_module.h"
#include "util/smtp_transfer.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <memory>

namespace tst_loaded_modules {

class TstLoadedModules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("entry");
        QTest::newRow("media") << QString::fromLatin1(MediaModule::kModule) << QString::fromLatin1(MediaModule::kCreate);
        QTest::newRow("mail") << QString::fromLatin1(SmtpTransfer::kModule) << QString::fromLatin1(SmtpTransfer::kSend);
        QTest::newRow("web view") << QString::fromLatin1(WebViewModule::kModule)
                                  << QString::fromLatin1(WebViewModule::kCreate);
    }
    void entries() {
        QFETCH(QString, module);
        QFETCH(QString, entry);
        const QByteArray name = module.toLatin1();
        const QString file = LoadedModule::path(name.constData());
        // Beside the program, never a relative path the current directory could answer.
        QVERIFY(QFileInfo(file).isAbsolute());
        QCOMPARE(QFileInfo(file).canonicalPath(),
                 QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/quenlo-erp")).canonicalPath());
        if (module == QLatin1String(WebViewModule::kModule) && !QFileInfo::exists(file))
            QSKIP("built without Qt WebEngine");
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QVERIFY(LoadedModule::function<void (*)()>(name.constData(), entry.toLatin1().constData()) != nullptr);
        QVERIFY(LoadedModule::function<void (*)()>(name.constData(), "noSuchEntry") == nullptr);
    }

    void mediaServicesAreTheDesktops() {
        const auto create = LoadedModule::function<MediaModule::Create>(MediaModule::kModule, MediaModule::kCreate);
        QVERIFY(create);
        const std::unique_ptr<PlatformService> scanner(create(QStringLiteral("BarcodeScannerPlugin")));
        QVERIFY(dynamic_cast<CameraBarcodeScanner *>(scanner.get()));
        const std::unique_ptr<PlatformService> audio(create(QStringLiteral("AudioPlayerPlugin")));
        QVERIFY(dynamic_cast<AudioPlayerService *>(audio.get()));
        const std::unique_ptr<PlatformService> thumbs(create(QStringLiteral("VideoThumbnailPlugin")));
        QVERIFY(dynamic_cast<VideoThumbnailService *>(thumbs.get()));
        const std::unique_ptr<PlatformService> other(create(QStringLiteral("UrlLauncherPlugin")));
        QVERIFY(!other);
    }
};

ERP_WIDGET_TEST_MAIN(TstLoadedModules)

#include "tst_loaded_modules.moc"

} // namespace tst_loaded_modules
