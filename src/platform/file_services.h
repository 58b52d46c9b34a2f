#pragma once
// The native services for files: the file picker, the save-file selector and the video
// thumbnail maker. Reached through platform<T>(); tests register fakes.
#include "platform/platform_services.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct PickedFile {
    QString path;
    QString name; // the file's name as the user saw it
    qint64 size = 0;
};

enum class PickType { image, video, any, spreadsheet, font }; // spreadsheet: xls and xlsx; font: ttf

class FilePickerService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("FilePickerPlugin"); }
    // The files the user chose; empty when cancelled.
    virtual QCoro::Task<QList<PickedFile>> pickFiles(PickType type, bool multiple) = 0;
};

class FileSelectorService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("FileSelectorPlugin"); }
    // A path to save to; absent when cancelled. extensions filters the choice (empty: any).
    virtual QCoro::Task<std::optional<QString>> getSavePath(QString title, QString suggestedName,
                                                            QStringList extensions) = 0;
};

class VideoThumbnailService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("VideoThumbnailPlugin"); }
    // Writes a PNG of one frame of the video, at most maxWidth × maxHeight, to outPath; the
    // path written, or absent with the reason in error.
    virtual QCoro::Task<std::optional<QString>> thumbnailFile(QString videoPath, QString outPath, int maxWidth,
                                                              int maxHeight, QString *error) = 0;
};
