#pragma once
// Deployment settings: host names, keys and other values that are not literals in code.
// Read from JSON files named service.json: $ERP_CONFIG alone when it is set (tests,
// scripts/run); otherwise the one installed beside the program, then the one in the user's
// config folder, whose keys win. A key a file does not set falls back to the caller's default.
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

class AppConfig {
public:
    static constexpr const char *fileName = "service.json";

    static QString string(const char *key, const QString &defValue = QString());
    static qint64 integer(const char *key, qint64 defValue);
    static const nlohmann::ordered_json &all();
    // The files read, in reading order (those that do not exist included).
    static QStringList files();
    // Reads the files again (tests that write one).
    static void reload();
    // What keeps the files from being used: missing, unreadable or not a JSON object. Empty
    // when the settings were read.
    static QStringList problems();
};
