#pragma once
// Integration tests: starts the stand-in firm service on 127.0.0.1 (a free port) and points
// the application at it: a config file with its keys and regions ($ERP_CONFIG), the regions
// re-read, and the HTTP client's base URL on the current region. Undone on destruction.
//
//   testenv::PrefsFixture prefs;            // SpUtil first, when tokens are stored
//   testenv::StandinFixture standin;
//   standin.signIn();                       // stores "accessToken"/"refreshToken"
//   co_await DioUtils::requestNetwork<Json>(Method::GET, "base/unit/list", ...);
//   QCOMPARE(standin->requestsTo("base/unit/list").size(), 1);
#include "standin_server.h"

#include <QTemporaryDir>
#include <memory>

namespace testenv {

class StandinFixture {
public:
    explicit StandinFixture(standin::Config config = {});
    ~StandinFixture();
    StandinFixture(const StandinFixture &) = delete;
    StandinFixture &operator=(const StandinFixture &) = delete;

    standin::Server &server() { return *m_server; }
    standin::Server *operator->() { return m_server.get(); }
    QString configPath() const;

    // Tokens for an account of the fixtures, as a sign-in would store them (needs an open
    // SpUtil, e.g. a PrefsFixture made before this fixture).
    standin::Tokens signIn(const QString &accountCode = QStringLiteral("13800000001"));

    // Writes the config again after changing it (config() of the server is fixed; use extra
    // keys for settings of other units).
    void writeConfig(const nlohmann::ordered_json &extra = nlohmann::ordered_json::object());

private:
    QTemporaryDir m_dir;
    std::unique_ptr<standin::Server> m_server;
    QByteArray m_savedConfigEnv;
    bool m_hadConfigEnv = false;
};

} // namespace testenv
