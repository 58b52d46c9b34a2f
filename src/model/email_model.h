#pragma once
// Server calls about mail addresses.
#include <QCoroTask>
#include <QString>
#include <optional>

struct EmailCheck {
    bool valid = false;
    // The service's message when the check itself failed (no answer on the address).
    std::optional<QString> error;
};

class EmailModel {
public:
    // GET "sys/login/verify_email" with "email": valid when the answer's "data"."valid" is true.
    static QCoro::Task<EmailCheck> verifyEmail(QString address);
};
