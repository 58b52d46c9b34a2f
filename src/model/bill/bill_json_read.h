#pragma once
// Strict readers of the bill's own JSON (money groups, goods lines, the head): a key the
// writer always writes must be there with the kind it writes, or the read fails. Reals must
// be reals (5.0, not 5), whole numbers integers.
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace billjson {
using Json = nlohmann::ordered_json;

inline bool readText(const Json &j, const char *key, QString &out)
{
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}
// realOnly: only a JSON real; otherwise any number.
inline bool readNumber(const Json &j, const char *key, double &out, bool realOnly = true)
{
    const auto it = j.find(key);
    if (it == j.end() || !(realOnly ? it->is_number_float() : it->is_number()))
        return false;
    out = it->get<double>();
    return true;
}
inline bool readInt(const Json &j, const char *key, qint64 &out)
{
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
        return false;
    out = it->get<qint64>();
    return true;
}
inline bool readBool(const Json &j, const char *key, bool &out)
{
    const auto it = j.find(key);
    if (it == j.end() || !it->is_boolean())
        return false;
    out = it->get<bool>();
    return true;
}
// Null (or, unless required, absent) is none; anything but a whole number fails.
inline bool readOptionalInt(const Json &j, const char *key, std::optional<qint64> &out, bool required = false)
{
    const auto it = j.find(key);
    if (it == j.end() && required)
        return false;
    if (it == j.end() || it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_number_integer())
        return false;
    out = it->get<qint64>();
    return true;
}
// A text or null.
inline bool readOptionalText(const Json &j, const char *key, std::optional<QString> &out)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}
inline Json optionalInt(const std::optional<qint64> &v) { return v ? Json(*v) : Json(nullptr); }
inline Json text(const QString &v) { return Json(v.toStdString()); }

} // namespace billjson
