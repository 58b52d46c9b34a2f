#pragma once
// The check for a newer version when the main form starts, and the notice it offers.
#include "entity/home/version_entity.h"

#include <QCoroTask>
#include <optional>

class UpgradeUtil {
public:
    // Asks the service; offers the notice as the answer's type says. Once per main form.
    static QCoro::Task<void> checkAppUpgrade();
    // Whether an answer is offered: a download address, and type 1 not seen before or type 2 or 3.
    static bool shouldOffer(const VersionData &version, bool tipsSeen);
    // Builds and shows the notice; remembers that a notice was shown.
    static void appUpgrade(const VersionData &version);
    // Opens the download address with the system's default handler.
    static void installIosAPP(const QString &url);
    // The last answer of this process (none before the first check or after a failure).
    static inline std::optional<VersionData> lastVersion;
};
