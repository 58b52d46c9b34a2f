#include "standin_fixture.h"

#include "network/dio_utils.h"
#include "util/app_config.h"
#include "util/server_area.h"
#include "util/sp_util.h"

#include <QFile>

namespace testenv {

StandinFixture::StandinFixture(standin::Config config)
    : m_server(std::make_unique<standin::Server>(std::move(config))) {
    if (!m_server->start(0))
        qFatal("standin fixture: cannot listen on 127.0.0.1");
    m_hadConfigEnv = qEnvironmentVariableIsSet("ERP_CONFIG");
    m_savedConfigEnv = qgetenv("ERP_CONFIG");
    writeConfig();
}

StandinFixture::~StandinFixture() {
    if (m_hadConfigEnv)
        qputenv("ERP_CONFIG", m_savedConfigEnv);
    else
        qunsetenv("ERP_CONFIG");
    AppConfig::reload();
    ServerArea::reloadSettings();
    DioUtils::reset();
}

QString StandinFixture::configPath() const { return m_dir.filePath(QStringLiteral("config.json")); }

void StandinFixture::writeConfig(const nlohmann::ordered_json &extra) {
    nlohmann::ordered_json c = m_server->clientConfig();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        c[it.key()] = it.value();
    QFile f(configPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("standin fixture: cannot write the config");
    f.write(QByteArray::fromStdString(c.dump(2)));
    f.close();
    qputenv("ERP_CONFIG", QFile::encodeName(configPath()));
    AppConfig::reload();
    ServerArea::reloadSettings();
    DioUtils::reset();
}

standin::Tokens StandinFixture::signIn(const QString &accountCode) {
    const standin::Tokens t = m_server->issueTokens(accountCode);
    SpUtil::putString(QStringLiteral("accessToken"), t.token);
    SpUtil::putString(QStringLiteral("refreshToken"), t.refreshToken);
    return t;
}

} // namespace testenv
