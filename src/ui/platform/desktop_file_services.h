#pragma once
#include "platform/file_services.h"

// The desktop implementations on Qt (QFileDialog; Qt Multimedia for the frame).
class QtFilePickerService : public FilePickerService {
public:
    QCoro::Task<QList<PickedFile>> pickFiles(PickType type, bool multiple) override;
};

class QtFileSelectorService : public FileSelectorService {
public:
    QCoro::Task<std::optional<QString>> getSavePath(QString title, QString suggestedName,
                                                    QStringList extensions) override;
};

class QtVideoThumbnailService : public VideoThumbnailService {
public:
    QCoro::Task<std::optional<QString>> thumbnailFile(QString videoPath, QString outPath, int maxWidth, int maxHeight,
                                                      QString *error) override;
};
