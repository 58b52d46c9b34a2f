#include "util/route_names.h"
#include "model/home/home_navigator_model.h"

#include "util/jpush_utils.h"

#include <QElapsedTimer>

BackPressSequence::Action BackPressSequence::press(int page, int innerTab) {
    if (page != 0)
        return Action::FirstPage;
    if (innerTab != 0)
        return Action::FirstTab;
    const qint64 now = clock ? clock() : [] {
        static QElapsedTimer t;
        if (!t.isValid())
            t.start();
        return t.elapsed();
    }();
    if (m_last && now - *m_last <= leaveWindowMs)
        return Action::Leave;
    m_last = now;
    return Action::Warn;
}

QList<DrawerEntry> HomeNavigatorModel::drawerEntries(const FirmData &firm) {
    QList<DrawerEntry> out = {
        {route::SysConfigPage.text(), QStringLiteral("系统设置"), 0xE688},
        {route::OwnerListPage.text(), QStringLiteral("员工管理"), 0xE67F},
        {route::HelpCenterPage.text(), QStringLiteral("帮助中心"), 0xE6D1},
        {route::FeedBackPage.text(), QStringLiteral("意见反馈"), 0xE745},
    };
    if (firm.agentId == 0) {
        out << DrawerEntry{QStringLiteral("wechatService"), QStringLiteral("微信客服"), 0xE6D0};
        out << DrawerEntry{QStringLiteral("whatsApp"), QStringLiteral("WhatsApp"), 0xE8EA};
    }
    out << DrawerEntry{route::AboutPage.text(), QStringLiteral("关于我们"), 0xE7DF};
    return out;
}

QString HomeNavigatorModel::pushAlias(const FirmData &firm) {
    return QStringLiteral("firm") + QString::number(firm.firmId.value_or(0)) + QStringLiteral("user") +
           QString::number(firm.userId.value_or(0));
}

void HomeNavigatorModel::startPush(const FirmData &firm,
                                   const std::function<void(std::chrono::milliseconds, std::function<void()>)> &later) {
    JPushUtils::registerDevice();
    if (!firm.pushMsg) {
        JPushUtils::stopPush();
        return;
    }
    JPushUtils::addListenNotification();
    const QString alias = pushAlias(firm);
    if (later)
        later(aliasDelay, [alias] { JPushUtils::setAlias(alias); });
}
