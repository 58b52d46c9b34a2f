#pragma once
// The deployment settings of the firm service: keys shared with the service and the
// addresses of each region. They come from AppConfig (config/service.json, installed beside
// the program); the program has no values of its own. None of them is ever logged.
//
// Keys of the settings file:
//   "signKey"   16 ASCII letters/digits appended to the signed text (never sent)
//   "aesKey", "aesIv"   16 ASCII letters/digits each: credential encryption
//   "shareKey"  12 ASCII letters: scrambling of share links
//   "area.<key>.apiUrl"    API root, ending in "/"            (<key>: china, sgp, us)
//   "area.<key>.mallUrl"   web shop page address, ending in "mall/" (default apiUrl + "mall/")
//   "area.<key>.imageHost" host name of the image server
//   "area.<key>.storeUrl"  object-store base, without a final "/"
//   "demoFirmCode"  the firm code of the service's demonstration firm (optional)
//   "supportTel"    the support telephone number the feedback page shows and dials (optional)
//   "maxAnswerBytes"  the largest answer the client reads (optional, default 64 MiB)
#include <QString>
#include <QStringList>

class ServiceConfig {
public:
    static QString signKey();
    static QString aesKey();
    static QString aesIv();
    static QString shareKey();
    static QString demoFirmCode();
    static qint64 maxAnswerBytes();
    // One region address; field is "apiUrl", "mallUrl", "imageHost" or "storeUrl".
    static QString areaValue(const QString &areaKey, const char *field);
    // The region keys the settings must name.
    static QStringList areaKeys();

    // Why the program cannot talk to the service with these settings (a file that cannot be
    // read, a key that is missing or malformed), as one text for the user; empty when fine.
    static QString startupProblem();
};
