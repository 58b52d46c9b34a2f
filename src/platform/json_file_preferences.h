#pragma once
#include "platform/services.h"

// Preferences as one JSON file in the application's config folder, written with QSaveFile
// so a crash never leaves half a file.
class JsonFilePreferencesService : public PreferencesService {
public:
    explicit JsonFilePreferencesService(QString filePath = {});
    bool open() override;
    std::optional<QByteArray> load() override;
    bool keepAside() override;
    bool save(const QByteArray &image) override;
    QString filePath() const { return m_path; }

    // The slow half of a save, for any thread: the image written and flushed to disk in a new
    // file beside `path`, whose name is given (empty on failure, with the reason in `error`).
    static QString writeBeside(const QString &path, const QByteArray &image, QString *error);
    // The fast half: that file put in place of `path` at once; on failure it is removed.
    static bool putInPlace(const QString &written, const QString &path, QString *error);

private:
    QString m_path;
};
