#pragma once
// The firm's sender mailbox: the checks of the settings page and its save. The stored
// password is never shown, logged or sent back: an empty password input keeps it.
#include <QCoroTask>
#include <QString>
#include <optional>

struct EmailConfigInput {
    QString email;
    QString smtpHost;
    QString smtpPort;
    QString smtpPassword; // empty: keep the stored one
};

class EmailConfigModel {
public:
    // A port is a whole number 1..65535, outer blanks aside; none otherwise.
    static std::optional<qint64> parsePort(const QString &text);
    // The first failed check's message (translated), in the page's order; none when it may be
    // sent. The password may stay empty only while the firm has one stored.
    static std::optional<QString> check(const EmailConfigInput &input, bool hasStoredPassword);
    // Checks and sends through Firm::updateFirm the values as typed (the port as its number,
    // the password only when typed); on success Firm::data takes them. A failed check shows
    // its tips and sends nothing. True when saved.
    static QCoro::Task<bool> save(EmailConfigInput input);
};
