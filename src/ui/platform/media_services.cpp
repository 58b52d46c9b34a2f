// The services on Qt Multimedia (the camera's barcode scanner, sounds, a video's frame), a
// module of its own (ui/platform/media_module.h): Qt Multimedia and the sound libraries it
// pulls in are loaded with the first of them used, not at each start.
#include "ui/platform/media_module.h"

#include "ui/platform/camera_barcode_scanner.h"
#include "ui/platform/desktop_file_services.h"
#include "ui/platform/desktop_services.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QFileInfo>
#include <QImage>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <chrono>
#include <type_traits>

extern "C" Q_DECL_EXPORT PlatformService *erpCreateMediaService(const QString &key) {
    if (key == QLatin1String("AudioPlayerPlugin"))
        return new QtAudioPlayerService;
    if (key == QLatin1String("VideoThumbnailPlugin"))
        return new QtVideoThumbnailService;
    if (key == QLatin1String("BarcodeScannerPlugin"))
        return new CameraBarcodeScanner;
    return nullptr;
}
static_assert(std::is_same_v<decltype(&erpCreateMediaService), MediaModule::Create>);

QtAudioPlayerService::~QtAudioPlayerService() { delete m_player; }

QCoro::Task<bool> QtAudioPlayerService::playAsset(const QString &assetPath) {
    if (!m_player)
        m_player = new QSoundEffect();
    const QUrl src(QStringLiteral("qrc:/") + assetPath);
    if (m_player->source() != src) {
        m_player->setSource(src);
        if (m_player->status() == QSoundEffect::Loading) {
            QPointer<QSoundEffect> p = m_player;
            co_await qCoro(m_player, &QSoundEffect::statusChanged, std::chrono::milliseconds(2000));
            if (!p)
                co_return false;
        }
    }
    if (m_player->status() != QSoundEffect::Ready)
        co_return false;
    m_player->play();
    co_return true;
}

QCoro::Task<std::optional<QString>> QtVideoThumbnailService::thumbnailFile(QString videoPath, QString outPath,
                                                                           int maxWidth, int maxHeight,
                                                                           QString *error) {
    auto player = std::make_unique<QMediaPlayer>();
    auto sink = std::make_unique<QVideoSink>();
    player->setVideoSink(sink.get());
    QString failure;
    QObject::connect(player.get(), &QMediaPlayer::errorOccurred, sink.get(),
                     [&failure](QMediaPlayer::Error, const QString &text) { failure = text; });
    player->setSource(QUrl::fromLocalFile(videoPath));
    player->setAudioOutput(nullptr);
    player->play();
    QImage frame;
    QObject::connect(sink.get(), &QVideoSink::videoFrameChanged, sink.get(), [&frame](const QVideoFrame &f) {
        if (frame.isNull() && f.isValid())
            frame = f.toImage();
    });
    for (int tries = 0; tries < 50 && frame.isNull() && failure.isEmpty(); ++tries)
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    player->stop();
    if (frame.isNull()) {
        if (error)
            *error = failure.isEmpty() ? QStringLiteral("no video frame") : failure;
        co_return std::nullopt;
    }
    const QImage small = frame.size().boundedTo(QSize(maxWidth, maxHeight)) == frame.size()
                             ? frame
                             : frame.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!small.save(outPath, "PNG")) {
        if (error)
            *error = QStringLiteral("cannot write ") + QFileInfo(outPath).fileName();
        co_return std::nullopt;
    }
    co_return outPath;
}
