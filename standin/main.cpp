// The stand-in firm service as a program, for local runs of the application:
//   standin [--demo] [--port N] [--port-file F] [--config-out C] [--fixtures DIR]... [--token-life S]
// --config-out writes the application's config (regions and keys) pointing at this server;
// --token-life makes access tokens expire S seconds after they were issued (0: never).
#include "standin_catalogue_routes.h"
#include "standin_cloud_print_routes.h"
#include "standin_customer_routes.h"
#include "standin_cust_report_routes.h"
#include "standin_goods_report_routes.h"
#include "standin_config_routes.h"
#include "standin_excel_routes.h"
#include "standin_print_routes.h"
#include "standin_report_routes.h"
#include "standin_goods_list_routes.h"
#include "standin_mail_routes.h"
#include "standin_mall_routes.h"
#include "standin_money_routes.h"
#include "standin_partner_routes.h"
#include "standin_admin_routes.h"
#include "standin_block_routes.h"
#include "standin_finance_routes.h"
#include "standin_goods_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_stock_routes.h"
#include "standin_statement_routes.h"
#include "standin_statement_list_routes.h"
#include "standin_object_store.h"
#include "standin_server.h"
#include "standin_staff_routes.h"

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
    p.addOptions({demo, port, portFile, configOut, fixtures, tokenLife});
    p.process(app);

    standin::Config config;
    config.demo = p.isSet(demo);
    config.tokenLifeMs = p.value(tokenLife).toLongLong() * 1000;
    if (p.isSet(fixtures))
        config.fixtureDirs = p.values(fixtures);
    standin::Server server(config);
    standin::objectStore(server);
    standin::installMailRoutes(server);
    standin::installPartnerRoutes(server);
    standin::installCatalogueRoutes(server);
    standin::installCustomerRoutes(server);
    standin::installConfigRoutes(server);
    standin::installAdminRoutes(server);
    standin::installExcelRoutes(server);
    standin::installPrintRoutes(server);
    standin::installReportRoutes(server);
    standin::installGoodsListRoutes(server); // after the report list, whose goods it replaces
    standin::installStaffRoutes(server);
    standin::installMoneyRoutes(server);
    standin::installBlockRoutes(server);
    standin::installFinanceRoutes(server);
    standin::installGoodsRoutes(server);
    standin::installBillGoodsRoutes(server);
    standin::installBillInfoRoutes(server);
    standin::installBillListRoutes(server);
    standin::installStockRoutes(server);
    standin::installStatementRoutes(server);
    standin::installMallRoutes(server);
    standin::installStatementListRoutes(server);
    standin::installCustReportRoutes(server); // after the admin routes, whose customer reports it replaces
    standin::installGoodsReportRoutes(server);
    standin::cloudPrint(server);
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
