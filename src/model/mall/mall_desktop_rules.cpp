#include "util/route_names.h"
#include "model/mall/mall_desktop_rules.h"

#include "util/language.h"

namespace MallDesktopRules {
qint64 count(const std::optional<qint64> &figure) { return figure.value_or(0); }

QString badgeText(const std::optional<qint64> &figure) {
    const qint64 n = count(figure);
    return n >= 1 ? QString::number(n) : QString();
}

CustomerButton secondCustomerButton(const std::optional<MallDesktopData> &figures, std::optional<qint64> newCustIn) {
    CustomerButton b;
    if (newCustIn == 1) {
        b.label = tt(QStringLiteral("申请加入\n%s人"));
        b.count = count(figures ? figures->visitorApply : std::nullopt);
        b.route = route::WxCustomerApplyPage.text();
        b.arguments = nlohmann::ordered_json{{"apply", true}};
        b.badge = true;
        return b;
    }
    b.label = tt(QStringLiteral("注册\n%s人"));
    b.count = count(figures ? figures->registerCount : std::nullopt);
    b.route = route::CustomerListPage.text();
    b.arguments = nlohmann::ordered_json{{"source", 1}};
    return b;
}

QString miniProgramTitle(const std::optional<MallShopData> &shop, const QString &firmName) {
    const QString name = shop ? shop->name.value_or(QString()) : QString();
    return name.isEmpty() ? firmName + tt(QStringLiteral("在线商城")) : name;
}

QString miniProgramPath(qint64 firmId, const QString &serverKey, qint64 ownerId) {
    return QStringLiteral("pages/home/index?firmId=") + QString::number(firmId) + QStringLiteral("&server=") + serverKey +
           QStringLiteral("&ownerId=") + QString::number(ownerId);
}
} // namespace MallDesktopRules
