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

private:
    QString m_path;
};
