#pragma once
// The seam of a mail's transfer: libcurl and what it pulls in live in the module "mail"
// (util/smtp_transfer.cpp), loaded with the first mail sent (see util/loaded_module.h).
#include "util/smtp_mail.h"

namespace SmtpTransfer {
inline constexpr const char *kModule = "mail";
inline constexpr const char *kSend = "erpSmtpTransfer";
// Sends a message whose addresses and server were checked; false with the failure's text.
using Send = bool (*)(const SmtpSettings &settings, const MailMessage &message, QString *failure);
} // namespace SmtpTransfer
