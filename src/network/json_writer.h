#pragma once
// The one JSON writer of the request road. The service recomputes the request signature
// from the same texts, so body bytes and signed value texts must come from this writer:
// compact, non-ASCII as it is, a whole real number keeps its ".0".
#include <QString>
#include <nlohmann/json.hpp>
#include <string>

class JsonWriter {
public:
    using Json = nlohmann::ordered_json;

    // Compact JSON text (UTF-8) of a value. Invalid UTF-8 in a text becomes U+FFFD.
    static std::string write(const Json &value);
    static QByteArray bytes(const Json &value);
    // The text form of a query value: texts as they are, numbers in decimal, booleans as
    // "true"/"false", null as the empty text, lists as "[a, b]" and maps as "{k: v}".
    static QString valueText(const Json &value);
    static std::string valueTextUtf8(const Json &value);
    // Orders UTF-8 texts as their UTF-16 forms compare, code unit by code unit.
    static bool lessUtf16(const std::string &a, const std::string &b);
    // A real number as the service's clients write it: shortest round trip, decimal
    // between 1e-6 and 1e21 (a whole number keeps ".0"), else "1.5e-7" / "1e+21".
    static std::string realText(double value);
};
