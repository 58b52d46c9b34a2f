#pragma once
// The deployment settings of the firm service: keys shared with the service and the
// addresses of each region. They come from AppConfig (the config file); the defaults below
// are the built-in values. None of them is ever logged.
//
// Keys of the config file:
//   "signKey"   16 ASCII letters/digits appended to the signed text (never sent)
//   "aesKey", "aesIv"   16 ASCII letters/digits each: credential encryption
//   "shareKey"  12 ASCII letters: scrambling of share links
//   "area.<key>.apiUrl"    API root, ending in "/"            (<key>: china, sgp, us)
//   "area.<key>.mallUrl"   web shop page address, ending in "mall/" (default apiUrl + "mall/")
//   "area.<key>.imageHost" host name of the image server
//   "area.<key>.storeUrl"  object-store base, without a final "/"
//   "demoFirmCode"  the firm code of the service's demonstration firm (11 digits)
#include <QString>

class ServiceConfig {
public:
    static QString signKey();
    static QString aesKey();
    static QString aesIv();
    static QString shareKey();
    static QString demoFirmCode();
    // One region address; field is "apiUrl", "mallUrl", "imageHost" or "storeUrl".
    static QString areaValue(const QString &areaKey, const char *field);
};
