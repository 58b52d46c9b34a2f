// The deployment settings file named by ERP_CONFIG, as the program reads it before its first
// window: the file's problems or the settings' own, each setting by its reader, the regions'
// addresses. Whatever the file holds, start-up either reads it or names one problem.
#include "fuzz_support.h"
#include "util/app_config.h"
#include "util/service_config.h"

#include <QFile>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::start(argc, argv);
    qputenv("ERP_CONFIG", fuzz::scratchPath(QStringLiteral("service.json")).toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString path = fuzz::scratchPath(QStringLiteral("service.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    AppConfig::reload();
    const QString problem = ServiceConfig::startupProblem();
    if (problem.isEmpty()) {
        // Settings that pass are whole: every key a request is signed or sent with is there.
        if (ServiceConfig::signKey().isEmpty() || ServiceConfig::aesKey().toUtf8().size() != 16 ||
            ServiceConfig::aesIv().toUtf8().size() != 16 || ServiceConfig::shareKey().isEmpty()) {
            std::fprintf(stderr, "fuzz_config: settings passed without their keys\n");
            std::abort();
        }
    }
    (void)ServiceConfig::demoFirmCode();
    if (ServiceConfig::maxAnswerBytes() <= 0) {
        std::fprintf(stderr, "fuzz_config: no answer could be read\n");
        std::abort();
    }
    for (const QString &area : ServiceConfig::areaKeys())
        for (const char *field : {"apiUrl", "mallUrl", "imageHost", "storeUrl"})
            (void)QUrl(ServiceConfig::areaValue(area, field)).scheme();
    for (const char *key : {"cloudPrint.apiUrl", "cloudPrint.ApiKey", "labelPrinter.cjkFont", "supportTel", "servicePhone",
                            "chatHost", "mallTitle", "about.homeUrl", "about.legalNotice"})
        (void)AppConfig::string(key, QStringLiteral("-"));
    (void)AppConfig::integer("maxAnswerBytes", 1);
    return 0;
}
