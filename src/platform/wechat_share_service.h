#pragma once
// The messaging app's mini-program card share of the compact layout. No host registers it
// here: platform<WechatShareService>() is then null and the caller answers "not available".
#include "platform/platform_services.h"

#include <QCoroTask>
#include <QString>
#include <optional>

struct WechatMiniProgramCard {
    QString title;
    QString pagePath;
    QString description;
    std::optional<QString> thumbnail;
};

struct WechatTextMessage {
    QString text;
    QString title;
    QString description;
};

class WechatShareService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("WechatShareService"); }
    // True when the app reported success.
    virtual QCoro::Task<bool> shareMiniProgram(WechatMiniProgramCard card) = 0;
    // A text message to a chat; a host without text shares answers false.
    virtual QCoro::Task<bool> shareText(WechatTextMessage message) {
        Q_UNUSED(message);
        co_return false;
    }
};
