#include "model/config/email_config_model.h"

#include "model/config/firm.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

std::optional<qint64> EmailConfigModel::parsePort(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 port = t.toLongLong(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<QString> EmailConfigModel::check(const EmailConfigInput &in, bool hasStoredPassword) {
    if (in.email.trimmed().isEmpty())
        return tt(QStringLiteral("发件人邮箱不能为空"));
    if (in.smtpHost.trimmed().isEmpty())
        return tt(QStringLiteral("smtp服务器地址不能为空"));
    if (in.smtpPort.trimmed().isEmpty())
        return tt(QStringLiteral("smtp服务器端口不能为空"));
    // A port the mail client cannot use would be stored as 0 and every later send would fail.
    if (!parsePort(in.smtpPort))
        return tt(QStringLiteral("smtp服务器端口必须是1到65535之间的整数"));
    if (in.smtpPassword.trimmed().isEmpty() && !hasStoredPassword)
        return tt(QStringLiteral("smtp授权密码不能为空"));
    return std::nullopt;
}

QCoro::Task<bool> EmailConfigModel::save(EmailConfigInput in) {
    if (const auto failed = check(in, !Firm::data.smtpPassword.isEmpty())) {
        TipsRequest tips;
        tips.content = *failed;
        co_await DialogHooks::showTips(tips);
        co_return false;
    }
    const qint64 port = *parsePort(in.smtpPort);
    // A password of blanks counts as not typed: the stored one stays.
    const bool typedPassword = !in.smtpPassword.trimmed().isEmpty();
    FirmUpdate u;
    u.email = in.email;
    u.smtpHost = in.smtpHost;
    u.smtpPort = port;
    if (typedPassword)
        u.smtpPassword = in.smtpPassword;
    const quint64 session = Firm::generation();
    if (!co_await Firm::updateFirm(u) || session != Firm::generation())
        co_return false;
    Firm::data.email = in.email;
    Firm::data.smtpHost = in.smtpHost;
    Firm::data.smtpPort = port;
    if (typedPassword)
        Firm::data.smtpPassword = in.smtpPassword;
    co_return true;
}
