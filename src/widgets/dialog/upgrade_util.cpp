#include "widgets/dialog/upgrade_util.h"

#include "model/login/login_model.h"
#include "platform/services.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "ui/util/theme_provider.h"
#include "util/toast.h"
#include "widgets/dialog/update_dialog.h"

#include <QUrl>

namespace {
const QString kTipsKey = QStringLiteral("upgradeTips");
}

bool UpgradeUtil::shouldOffer(const VersionData &v, bool tipsSeen) {
    if (v.downloadUrl.isEmpty())
        return false;
    return (v.upgradeType == 1 && !tipsSeen) || v.upgradeType >= 2;
}

QCoro::Task<void> UpgradeUtil::checkAppUpgrade() {
    const std::optional<VersionData> version = co_await LoginModel::versionInfo();
    lastVersion = version;
    if (version && shouldOffer(*version, SpUtil::getBool(kTipsKey)))
        appUpgrade(*version);
}

void UpgradeUtil::appUpgrade(const VersionData &v) {
    const bool force = v.upgradeType == 3;
    const QString title = force ? tt(QStringLiteral("请升级到新版本")) + v.ver
                                : tt(QStringLiteral("发现新版本")) + v.ver + QStringLiteral("，") +
                                      tt(QStringLiteral("是否立即升级")) + QStringLiteral("？");
    const QString url = v.downloadUrl;
    UpdateDialog::showUpdate(force, [url] { installIosAPP(url); }, RGB::primary, title, tt(QStringLiteral("立即升级")),
                             v.upgradeTips.value_or(QString()));
    SpUtil::putBool(kTipsKey, true);
}

void UpgradeUtil::installIosAPP(const QString &url) {
    if (url.isEmpty())
        return;
    auto *launcher = platform<UrlLauncherService>();
    // Only web addresses are handed to the system; anything else the service sent is refused.
    const QUrl u(url);
    const bool web = u.isValid() && (u.scheme() == QLatin1String("https") || u.scheme() == QLatin1String("http"));
    if (!web || !launcher || !launcher->launch(u))
        Toast::show(tt(QStringLiteral("不能打开升级页面")));
}
