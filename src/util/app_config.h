#pragma once
// Deployment settings: host names, keys and other values that are not literals in code.
// Read once from a JSON file: $ERP_CONFIG if set, else config.json in the application's
// config folder; every key falls back to the default given by its caller.
#include <QString>
#include <nlohmann/json.hpp>

class AppConfig {
public:
    static QString string(const char *key, const QString &defValue);
    static qint64 integer(const char *key, qint64 defValue);
    static const nlohmann::ordered_json &all();
    // The file the settings come from (may not exist).
    static QString filePath();
    // Reads the file again (tests that write one).
    static void reload();
};
