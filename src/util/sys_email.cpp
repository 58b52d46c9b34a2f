#include "util/sys_email.h"

#include "entity/home/firm_entity.h"
#include "util/image_utils.h"
#include "util/language.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

std::function<SmtpSettings()> SysEmail::firmSettings = [] { return SmtpSettings{}; };
std::function<void()> SysEmail::openEmailConfigPage = [] { qInfo("mail: no e-mail settings page installed"); };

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
