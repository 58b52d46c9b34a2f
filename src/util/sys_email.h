#pragma once
// SysEmail: checks an address through the firm service before a code is sent to it; the firm's
// mail settings. The send dialog (SendEmailPanel) sends a document from the firm's own mailbox.
#include "util/smtp_mail.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct FirmData;

class SysEmail {
public:
    // Addresses found not valid during this run; only grows.
    static QStringList &errorEmailList();

    // True when the service confirmed the address. A refused or failed check remembers the
    // address, which is then refused without a request.
    static QCoro::Task<bool> verifyEmail(QString address);

    // The firm's mail settings; the firm session installs its own (default: none configured).
    static std::function<SmtpSettings()> firmSettings;
    // Opens the e-mail settings page as a window; the settings unit installs it.
    static std::function<void()> openEmailConfigPage;
    // Tells the user an address was refused; the screens install their dialog.
    static std::function<void(const QString &address)> showRefusal;
    static SmtpSettings settingsOf(const FirmData &firm);
    static bool configured(const SmtpSettings &s);

    // Writes the attachment as "<subject>.<extension>" directly in the temporary image folder.
    // A name that holds a path separator or would leave the folder is refused: absent, with
    // the reason in error.
    static std::optional<QString> writeAttachment(const QByteArray &bytes, const QString &subject,
                                                  const QString &extension, QString *error);
};
