#pragma once
// The JSON value of everything that comes from or goes to the service. ordered_json keeps key
// order and keeps 12 apart from 12.0. Nothing here throws.
#include <QByteArrayView>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

// Deepest nesting a parsed text may have: copies and text forms recurse, so a hostile answer of
// thousands of brackets must stop at the parser, not overflow the stack later.
inline constexpr int kJsonMaxDepth = 512;

// Parses a JSON text into a tree with nlohmann's parser, without throwing. On failure answers a
// discarded value and, when asked, the parser's message. (Answers of the service are read into
// records without a tree: json/json_answer.h.)
Json parseJson(std::string_view text, QString *error = nullptr);
Json parseJson(QByteArrayView text, QString *error = nullptr);

// Compact JSON text (invalid UTF-8 replaced, never throws).
std::string jsonDump(const Json &value);

// The value's plain text form: texts as they stand, numbers as written (12, 12.0, 12.5),
// true/false, null; arrays as [a, b] and objects as {key: value, key2: value2}, unquoted.
QString jsonText(const Json &value);

// A short name of the value's kind for messages ("String", "int", "double", "bool", "List", "Map", "Null").
const char *jsonKindName(const Json &value);

// The whole number under a key of an object: an integer, or a text of one; none otherwise.
std::optional<qint64> jsonInt(const Json &map, const char *key);
// A bill type under a key, read like jsonInt: an unknown number is kept as it came.
enum class BillType : qint64;
std::optional<BillType> jsonBillType(const Json &map, const char *key);

// The text at key; empty when absent, null or no text.
QString jsonString(const Json &map, const char *key);

// A value, or null when there is none (texts as UTF-8).
template <class T> Json jsonOrNull(const std::optional<T> &v) { return v ? Json(*v) : Json(nullptr); }
inline Json jsonOrNull(const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(nullptr); }

inline QString jsonQString(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string jsonStdString(const QString &s) { return s.toStdString(); }
