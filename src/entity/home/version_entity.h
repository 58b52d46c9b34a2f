#pragma once
// The newest version of the product, for the update check.
#include "json/json_envelope.h"

struct VersionData {
    QString downloadUrl; // empty: no update
    std::optional<QString> upgradeTips;
    qint64 upgradeType = 0; // 0 none, 1 optional (offered once), 2 offered at every check, 3 compulsory
    QString ver;
};
JSON_RECORD_DECL(VersionData);

using VersionEntity = JsonEnvelope<VersionData>;
JSON_RECORD_DECL(VersionEntity);

// Whether the update check offers this version: a download link, and either an optional update
// not offered before ("upgradeTips" not yet true) or one of type 2 or more.
bool versionOffersUpdate(const VersionData &version, bool upgradeTipsShown);
// A compulsory update's dialog cannot be dismissed.
inline bool versionIsCompulsory(const VersionData &version) { return version.upgradeType == 3; }
