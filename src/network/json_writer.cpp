#include "network/json_writer.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {
using Json = JsonWriter::Json;

// Appends one UTF-8 text as JSON string content; bytes that are not valid UTF-8 become U+FFFD.
void appendEscaped(std::string &out, const std::string &s) {
    static const char *hex = "0123456789abcdef";
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xf];
                } else {
                    out += char(c);
                }
            }
            ++i;
            continue;
        }
        // Length and validity of a multi-byte sequence.
        size_t len = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        }
        bool ok = len > 0 && i + len <= n;
        for (size_t j = 1; ok && j < len; ++j) {
            if ((p[i + j] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i + j] & 0x3F);
        }
        if (ok) {
            // Overlong forms, surrogates and values beyond U+10FFFF are not text.
            if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                (cp >= 0xD800 && cp <= 0xDFFF))
                ok = false;
        }
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
}

// A list or a map, `sep` between its elements; a map's element is its key through `key`, then
// its value through `value`.
template <class Key, class Value>
void appendContainer(std::string &out, const Json &v, std::string_view sep, Key key, Value value) {
    const bool map = v.is_object();
    out += map ? '{' : '[';
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first)
            out += sep;
        first = false;
        if (map)
            key(out, it.key());
        value(out, it.value());
    }
    out += map ? '}' : ']';
}

void writeValue(std::string &out, const Json &v) {
    switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        out += "null";
        break;
    case Json::value_t::boolean:
        out += v.get<bool>() ? "true" : "false";
        break;
    case Json::value_t::number_integer:
        out += std::to_string(v.get<int64_t>());
        break;
    case Json::value_t::number_unsigned:
        out += std::to_string(v.get<uint64_t>());
        break;
    case Json::value_t::number_float: {
        const double d = v.get<double>();
        out += std::isfinite(d) ? JsonWriter::realText(d) : std::string("null");
        break;
    }
    case Json::value_t::string:
        out += '"';
        appendEscaped(out, v.get_ref<const std::string &>());
        out += '"';
        break;
    case Json::value_t::array:
    case Json::value_t::object:
        appendContainer(out, v, ",", [](std::string &o, const std::string &key) {
            o += '"';
            appendEscaped(o, key);
            o += "\":";
        }, writeValue);
        break;
    case Json::value_t::binary:
        out += "null";
        break;
    }
}

// The text form of a value inside a list or map of a query value: like a top-level value,
// except that null is written "null".
void appendText(std::string &out, const Json &v) {
    switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
        out += "null";
        break;
    case Json::value_t::string:
        out += v.get_ref<const std::string &>();
        break;
    case Json::value_t::number_float:
        out += JsonWriter::realText(v.get<double>());
        break;
    case Json::value_t::array:
    case Json::value_t::object:
        appendContainer(out, v, ", ", [](std::string &o, const std::string &key) {
            o += key;
            o += ": ";
        }, appendText);
        break;
    default:
        writeValue(out, v);
    }
}
} // namespace

std::string JsonWriter::realText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    // sci is "[-]d[.ddd]e[+-]XX": split into sign, digits and exponent.
    std::string out;
    size_t pos = 0;
    if (sci[0] == '-') {
        out += '-';
        pos = 1;
    }
    const size_t epos = sci.find('e');
    std::string digits;
    for (size_t i = pos; i < epos; ++i)
        if (sci[i] != '.')
            digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exp10 = std::atoi(sci.c_str() + epos + 1);
    const int k = int(digits.size());
    const int n = exp10 + 1; // position of the decimal point
    if (k <= n && n <= 21) {
        out += digits;
        out.append(size_t(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n));
        out += '.';
        out += digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(size_t(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += (n - 1 >= 0) ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

std::string JsonWriter::write(const Json &value) {
    std::string out;
    writeValue(out, value);
    return out;
}

QByteArray JsonWriter::bytes(const Json &value) {
    const std::string s = write(value);
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string JsonWriter::valueTextUtf8(const Json &value) {
    std::string out;
    if (!value.is_null())
        appendText(out, value);
    return out;
}

QString JsonWriter::valueText(const Json &value) { return QString::fromStdString(valueTextUtf8(value)); }

namespace {
// The code point whose UTF-8 form starts at i (the text is valid UTF-8 from our writer).
char32_t codePointAt(const std::string &s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int j = 1; j < len && i + j < s.size(); ++j)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
    return cp;
}
// The first UTF-16 unit of a code point: supplementary ones sort as their high surrogate.
char32_t firstUnit(char32_t cp) { return cp >= 0x10000 ? 0xD800 + ((cp - 0x10000) >> 10) : cp; }
} // namespace

bool JsonWriter::lessUtf16(const std::string &a, const std::string &b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    if (i == n)
        return a.size() < b.size();
    // Back to the start of the code point that differs (continuation bytes are 10xxxxxx).
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80)
        --i;
    const char32_t ca = codePointAt(a, i);
    const char32_t cb = codePointAt(b, i);
    const char32_t ua = firstUnit(ca);
    const char32_t ub = firstUnit(cb);
    return ua != ub ? ua < ub : ca < cb;
}
