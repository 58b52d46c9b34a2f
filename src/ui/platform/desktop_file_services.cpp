#include "ui/platform/desktop_file_services.h"

#include <QApplication>
#include <QCoroTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <chrono>

namespace {
QString filterOf(PickType type) {
    switch (type) {
    case PickType::image:
        return QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)");
    case PickType::video:
        return QStringLiteral("Videos (*.mp4 *.mov *.m4v *.avi *.mkv *.webm)");
    case PickType::spreadsheet:
        return QStringLiteral("Excel (*.xls *.xlsx)");
    case PickType::font:
        return QStringLiteral("TrueType (*.ttf)");
    case PickType::any:
        break;
    }
    return QString();
}

QWidget *dialogParent() { return QApplication::activeWindow(); }
} // namespace

QCoro::Task<QList<PickedFile>> QtFilePickerService::pickFiles(PickType type, bool multiple) {
    QStringList paths;
    if (multiple) {
        paths = QFileDialog::getOpenFileNames(dialogParent(), QString(), QString(), filterOf(type));
    } else {
        const QString one = QFileDialog::getOpenFileName(dialogParent(), QString(), QString(), filterOf(type));
        if (!one.isEmpty())
            paths << one;
    }
    QList<PickedFile> out;
    for (const QString &p : paths) {
        const QFileInfo info(p);
        out.append(PickedFile{info.absoluteFilePath(), info.fileName(), info.size()});
    }
    co_return out;
}

QCoro::Task<std::optional<QString>> QtFileSelectorService::getSavePath(QString title, QString suggestedName,
                                                                       QStringList extensions) {
    QString filter;
    if (!extensions.isEmpty()) {
        QStringList globs;
        for (const QString &e : extensions)
            globs << QStringLiteral("*.") + e;
        filter = globs.join(QLatin1Char(' '));
    }
    const QString path = QFileDialog::getSaveFileName(dialogParent(), title, suggestedName, filter);
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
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
