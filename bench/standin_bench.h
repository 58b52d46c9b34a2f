#pragma once
// A benchmark's session against the stand-in on loopback: preferences in a temporary folder,
// the core wired, the client configured for the server and signed in with the demo account.
// The caller installs the routes it needs and signs the firm in.
#include "model/core_wiring.h"
#include "network/dio_utils.h"
#include "platform/json_file_preferences.h"
#include "standin_server.h"
#include "util/app_config.h"
#include "util/secret_store.h"
#include "util/server_area.h"
#include "util/sp_util.h"

#include <QFile>
#include <QTemporaryDir>

// Points the client at a running stand-in: its configuration in the folder, the server area
// and the request options read again.
inline void pointClientAtStandin(standin::Server &server, const QTemporaryDir &dir) {
    const QString config = dir.filePath(QStringLiteral("config.json"));
    server.writeClientConfig(config);
    qputenv("ERP_CONFIG", QFile::encodeName(config));
    AppConfig::reload();
    ServerArea::reloadSettings();
    DioUtils::reset();
}

inline bool startStandinBenchSession(standin::Server &server, const QTemporaryDir &dir) {
    SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(dir.filePath(QStringLiteral("prefs.json"))));
    SpUtil::setSecretStore(std::make_shared<MemorySecretStore>());
    QCoro::waitFor(SpUtil::getInstance());
    wireCore();
    if (!server.start(0))
        return false;
    pointClientAtStandin(server, dir);
    const standin::Tokens tokens = server.issueTokens(QStringLiteral("13800000001"));
    SpUtil::putString(QStringLiteral("accessToken"), tokens.token);
    SpUtil::putString(QStringLiteral("refreshToken"), tokens.refreshToken);
    return true;
}
