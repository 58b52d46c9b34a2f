#pragma once
// The regions of the firm service: the list, the current region and the key the user chose,
// the switch of the HTTP client and object store to a region, and the speed test.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct Area {
    QString key;
    QString name;      // shown through Language.trans
    QString apiUrl;    // API root, ending in "/"
    QString icon;      // picture among the assets
    QString scheme = QStringLiteral("https");
    QString mallUrl;   // web shop page address, ending in "mall/"
    QString imageHost; // host of the image server
    QString storeUrl;  // object-store base, without a final "/"
    // Last measured answer time in ms: 0 not measured, -1 under way, 9999 failed.
    qint64 responseTime = 0;

    // Address under which stored images are shown.
    QString cosUrl() const;
    // The translated verdict on responseTime.
    QString responseStr() const;
    // The request base URL of this region with the default zone folder.
    QString baseUrl() const;
};

class ServerArea {
public:
    static constexpr const char *zoneFolder = "globle_zone/";
    static constexpr const char *versionFolder = "v1/";

    // Three regions: "china", "sgp", "us", in this order; the first is the default.
    static QList<Area> &list();
    static Area &currArea();
    // The stored "serverAreaKey" or the key last chosen; absent when none was ever chosen.
    static std::optional<QString> savedKey();

    // Start-up: current region from "serverAreaKey" (else the first), object-store base.
    static void init();
    // Makes the region current, stores its key, switches the HTTP client and object store.
    static void changeArea(const Area &area);
    // Measures every region at once; rebuild runs after each result while context lives.
    static void refreshResponseTime(QObject *context, std::function<void()> rebuild);

    // Re-reads the region addresses from the settings (tests that write a config file).
    static void reloadSettings();
};
