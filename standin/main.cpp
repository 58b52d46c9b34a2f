// The stand-in firm service as a program, for local runs of the application:
//   standin [--demo] [--port N] [--port-file F] [--config-out C] [--fixtures DIR]... [--token-life S]
//           [--data DIR]
// --data keeps the stores and sign-in sessions in DIR, so that a restart goes on where the
// killed server stopped;
// --config-out writes the application's config (regions and keys) pointing at this server;
// --token-life makes access tokens expire S seconds after they were issued (0: never).
#include "standin_all_routes.h"
#include "standin_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Stand-in firm service on 127.0.0.1"));
    p.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Also load the demo fixtures."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption portFile(QStringLiteral("port-file"), QStringLiteral("Write the port to this file."),
                                      QStringLiteral("file"));
    const QCommandLineOption configOut(QStringLiteral("config-out"),
                                       QStringLiteral("Write the application's config to this file."), QStringLiteral("file"));
    const QCommandLineOption fixtures(QStringLiteral("fixtures"), QStringLiteral("Fixture folder (repeatable)."),
                                      QStringLiteral("dir"));
    const QCommandLineOption tokenLife(QStringLiteral("token-life"),
                                       QStringLiteral("Seconds an access token is accepted (0: for ever)."),
                                       QStringLiteral("seconds"), QStringLiteral("0"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Folder that keeps the stores across a restart."), QStringLiteral("dir"));
    p.addOptions({demo, port, portFile, configOut, fixtures, tokenLife, data});
    p.process(app);

    standin::Config config;
    config.demo = p.isSet(demo);
    config.tokenLifeMs = p.value(tokenLife).toLongLong() * 1000;
    if (p.isSet(fixtures))
        config.fixtureDirs = p.values(fixtures);
    standin::Server server(config);
    server.setDataDir(p.value(data));
    standin::installAllRoutes(server);
    if (!server.start(quint16(p.value(port).toUInt())))
        return 1;
    if (p.isSet(portFile)) {
        QSaveFile f(p.value(portFile));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QByteArray::number(server.port()));
            f.commit();
        }
    }
    if (p.isSet(configOut) && !server.writeClientConfig(p.value(configOut))) {
        std::fprintf(stderr, "standin: cannot write %s\n", qPrintable(p.value(configOut)));
        return 1;
    }
    QObject::connect(&server, &standin::Server::requestHandled, [](const standin::Request &r) {
        std::printf("standin: %s %s -> %d %s\n", qPrintable(r.method), qPrintable(r.path), r.status, qPrintable(r.verdict));
        std::fflush(stdout);
    });
    std::printf("standin: listening on %s\n", qPrintable(server.apiRoot()));
    std::fflush(stdout);
    return app.exec();
}
