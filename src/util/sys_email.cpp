#include "util/sys_email.h"

#include "entity/home/firm_entity.h"
#include "util/image_utils.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

std::function<SmtpSettings()> SysEmail::firmSettings = [] { return SmtpSettings{}; };
std::function<void()> SysEmail::openEmailConfigPage = [] { qInfo("mail: no e-mail settings page installed"); };
std::function<void(const QString &)> SysEmail::showRefusal = [](const QString &address) {
    TipsRequest tips;
    tips.content = address;
    DialogHooks::showTips(tips);
};

QStringList &SysEmail::errorEmailList() {
    static QStringList list;
    return list;
}

SmtpSettings SysEmail::settingsOf(const FirmData &firm) {
    SmtpSettings s;
    s.host = firm.smtpHost;
    s.port = firm.smtpPort;
    s.userName = firm.email;
    s.password = firm.smtpPassword;
    s.senderName = firm.firmName;
    return s;
}

bool SysEmail::configured(const SmtpSettings &s) {
    return !s.userName.isEmpty() && !s.host.isEmpty() && !s.password.isEmpty();
}

std::optional<QString> SysEmail::writeAttachment(const QByteArray &bytes, const QString &subject,
                                                 const QString &extension, QString *error) {
    const QString name = subject + QLatin1Char('.') + extension;
    auto refuse = [&](const QString &why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The subject is user text: it may only name a file directly inside the folder.
    if (subject.isEmpty() || subject.contains(QLatin1Char('/')) || subject.contains(QLatin1Char('\\')) ||
        subject.contains(QChar(0)) || subject == QLatin1String(".") || subject == QLatin1String("..") ||
        extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char('\\')))
        return refuse(ttArgs(QStringLiteral("附件名称无效: %s"), {name}));
    const QDir dir(ImageUtils::tempImageDir());
    const QString path = dir.absoluteFilePath(name);
    if (QFileInfo(path).absolutePath() != dir.absolutePath())
        return refuse(ttArgs(QStringLiteral("附件名称无效: %s"), {name}));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return refuse(f.errorString());
    return path;
}

QCoro::Task<bool> SysEmail::verifyEmail(QString address) {
    if (errorEmailList().contains(address)) {
        showRefusal(address);
        co_return false;
    }
    Toast::show(tt(QStringLiteral("正在校验邮箱是否正确...")), 100000);
    bool valid = false;
    Json query = Json::object();
    query["email"] = address.toStdString();
    SuccessCallback<Json> onSuccess = [&valid, address](const Json &answer, std::optional<qint64>) {
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        if (data != answer.end() && data->is_object()) {
            const auto v = data->find("valid");
            valid = v != data->end() && v->is_boolean() && v->get<bool>();
        }
        if (!valid)
            showRefusal(address);
    };
    ErrorCallback<Json> onErr = [](std::optional<qint64>, std::optional<QString> message, const std::optional<Json> &) {
        TipsRequest tips;
        tips.content = message.value_or(QString());
        DialogHooks::showTips(tips); // not awaited: the check goes on
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("sys/login/verify_email"), query, std::nullopt,
                                            onSuccess, onErr);
    Toast::dismissAll();
    if (!valid && !errorEmailList().contains(address))
        errorEmailList().append(address);
    co_return valid;
}
