#pragma once
// What the shop dashboard shows from its figures and the shop configuration, and the road of
// its shares: the badge rule, the second customer button, the share title and page path.
#include "entity/mall/mall_desktop_entity.h"
#include "entity/mall/mall_shop_entity.h"

#include <QString>
#include <optional>

namespace MallDesktopRules {
// A figure that is absent reads 0.
qint64 count(const std::optional<qint64> &figure);
// The badge text: empty (no badge) below 1.
QString badgeText(const std::optional<qint64> &figure);

struct CustomerButton {
    QString label;  // with "%s" for the count
    qint64 count = 0;
    QString route;  // opened by name
    nlohmann::ordered_json arguments;
    bool badge = false; // the applications have one
};
// "申请加入" while visitors need approval ("new_cust_in" 1), else "注册".
CustomerButton secondCustomerButton(const std::optional<MallDesktopData> &figures, std::optional<qint64> newCustIn);

// The shop's name, else the firm's name followed by "在线商城".
QString miniProgramTitle(const std::optional<MallShopData> &shop, const QString &firmName);
// "pages/home/index?firmId=…&server=…&ownerId=…".
QString miniProgramPath(qint64 firmId, const QString &serverKey, qint64 ownerId);
inline const QString kDefaultSharePicture = QStringLiteral("/sys/share/mall_share.jpg");
} // namespace MallDesktopRules
