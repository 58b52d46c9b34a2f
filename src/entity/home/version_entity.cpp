#include "entity/home/version_entity.h"

#include "json/json_record.h"

JSON_RECORD(VersionData,
    F("download_url", downloadUrl),
    F("upgrade_tips", upgradeTips),
    F("upgrade_type", upgradeType),
    F("ver", ver));

JSON_ENVELOPE(VersionEntity);

bool versionOffersUpdate(const VersionData &version, bool upgradeTipsShown) {
    if (version.downloadUrl.isEmpty())
        return false;
    return (version.upgradeType == 1 && !upgradeTipsShown) || version.upgradeType >= 2;
}
