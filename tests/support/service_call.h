#pragma once
// One request through the client's request road to the service, waited for.
#include "network/dio_utils.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace testenv {

// The answer object, or on a refusal the answer's own object when it came with one, else
// {"retCode": code}, with "msg" the refusal's text.
nlohmann::ordered_json callService(Method method, const QString &path,
                                   std::optional<nlohmann::ordered_json> query = std::nullopt,
                                   std::optional<nlohmann::ordered_json> body = std::nullopt);

} // namespace testenv
