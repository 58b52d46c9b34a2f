#pragma once
// Whether an account exists for a typed mobile number or e-mail address, and whether it has
// a password; the sign-in form picks its mode from it.
#include "json/json_envelope.h"

struct SearchCodeData {
    std::optional<qint64> firmId;
    std::optional<qint64> id; // null when no account has this code
    std::optional<bool> setPassword; // required; sent whenever "id" is
    std::optional<bool> sys;         // required
};
JSON_RECORD_DECL(SearchCodeData);

using SearchCodeEntity = JsonEnvelope<SearchCodeData>;
JSON_RECORD_DECL(SearchCodeEntity);

// How the sign-in form signs in, with its button text (untranslated; the form passes it to tt).
struct SignInMode {
    qint64 mode = 0; // 0 unknown, 1 register a new account, 2 code then set a password, 3 password
    QString buttonText;
};

// The answer absent means the request failed; a request that succeeded without usable data
// counts as an empty record (no account). Under the publishing flag only password sign-in is
// offered.
SignInMode signInModeFor(const std::optional<SearchCodeData> &answer, bool publishing);
