#include "json/json_convert.h"

#include "json/json_convert_class_collection.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <charconv>
#include <cmath>

namespace jsonconv {
namespace {

std::string_view trimmed(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Optional sign, then digits only.
std::optional<qint64> parseWhole(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return std::nullopt;
    qint64 v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// A finite decimal number, exponent allowed ("12", "-3.7", "1e5", ".5").
std::optional<double> parseDecimal(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> truncated(double d) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(d) || d >= limit || d < -limit)
        return std::nullopt;
    return qint64(std::trunc(d));
}

std::string textOf(const Json &v) {
    if (v.is_string())
        return v.get_ref<const std::string &>();
    if (v.is_primitive())
        return jsonDump(v);
    return jsonText(v).toStdString();
}

} // namespace

std::optional<qint64> toInt(const Json &v) {
    switch (v.type()) {
    case Json::value_t::number_integer:
        return v.get<qint64>();
    case Json::value_t::number_unsigned: {
        const auto u = v.get<quint64>();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    case Json::value_t::number_float:
        return truncated(v.get<double>());
    case Json::value_t::string: {
        const auto &s = v.get_ref<const std::string &>();
        if (auto whole = parseWhole(s))
            return whole;
        if (auto d = parseDecimal(s))
            return truncated(*d);
        return std::nullopt;
    }
    default:
        return std::nullopt; // true, lists and maps read as no number
    }
}

std::optional<double> toDouble(const Json &v, QString *error) {
    if (v.is_number())
        return v.get<double>();
    const std::string text = textOf(v);
    if (auto d = parseDecimal(text))
        return d;
    if (error)
        *error = QStringLiteral("FormatException: Invalid double %1").arg(QString::fromStdString(text));
    return std::nullopt;
}

QString toText(const Json &v) {
    if (v.is_string())
        return jsonQString(v.get_ref<const std::string &>());
    return jsonText(v);
}

bool toBool(const Json &v) {
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number_integer())
        return v.is_number_unsigned() ? v.get<quint64>() == 1 : v.get<qint64>() == 1;
    if (v.is_string()) {
        const auto &s = v.get_ref<const std::string &>();
        return s == "1" || s == "true";
    }
    return false; // 1.0 has the text form "1.0"; lists and maps are never "1"
}

std::optional<QDateTime> toDateTime(const Json &v, QString *error) {
    // Compiled once here: the rows of a long list are read on several threads at once.
    static const QRegularExpression re = [] {
        QRegularExpression r(QStringLiteral(
            R"(^\s*([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s?(Z|z|[-+]\d\d(?::?\d\d)?)?)?\s*$)"));
        r.optimize();
        return r;
    }();
    const QString text = QString::fromStdString(textOf(v));
    const auto m = re.match(text);
    if (m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        int ms = 0;
        if (m.hasCaptured(7))
            ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
        if (date.isValid() && time.isValid()) {
            const QString zone = m.captured(8);
            QDateTime dt;
            if (zone.isEmpty()) {
                dt = QDateTime(date, time);
            } else if (zone == QLatin1String("Z") || zone == QLatin1String("z")) {
                dt = QDateTime(date, time, Qt::UTC);
            } else {
                const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
                const QString digits = zone.mid(1).remove(QLatin1Char(':'));
                const int hours = digits.left(2).toInt();
                const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
                dt = QDateTime(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60))).toUTC();
            }
            if (dt.isValid())
                return dt;
        }
    }
    if (error)
        *error = QStringLiteral("FormatException: Invalid date format %1").arg(text);
    return std::nullopt;
}

Json fromDateTime(const QDateTime &v) {
    if (!v.isValid())
        return nullptr;
    // Local times as they are; any other zone in UTC with "Z".
    if (v.timeSpec() == Qt::LocalTime)
        return v.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    return (v.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z')).toStdString();
}

QString notAMap(const Json &v) {
    return QStringLiteral("type '%1' is not a subtype of type 'Map<String, dynamic>'").arg(QString::fromLatin1(jsonKindName(v)));
}

} // namespace jsonconv

JsonConvert::JsonConvert() : m_classes(&JsonConvertClassCollection::instance()) {}

JsonConvert &jsonConvert() {
    static JsonConvert instance;
    return instance;
}

std::optional<std::any> JsonConvert::convert(const QString &typeName, const Json &value) const noexcept {
    if (value.is_null())
        return std::nullopt;
    auto scalar = [&](auto tag) -> std::optional<std::any> {
        using T = decltype(tag);
        if (auto v = convert<T>(value))
            return std::any(std::move(*v));
        return std::nullopt;
    };
    if (typeName == QLatin1String("String"))
        return scalar(QString());
    if (typeName == QLatin1String("int"))
        return scalar(qint64());
    if (typeName == QLatin1String("double"))
        return scalar(double());
    if (typeName == QLatin1String("DateTime"))
        return scalar(QDateTime());
    if (typeName == QLatin1String("bool"))
        return scalar(bool());
    if (typeName == QLatin1String("Map") || typeName.startsWith(QLatin1String("Map<"))) {
        if (value.is_object())
            return std::any(value);
        jsonLogFailure(typeName, jsonconv::notAMap(value));
        return std::nullopt;
    }
    try {
        if (auto reader = (*m_classes)[typeName]) {
            if (!value.is_object())
                throw JsonError(jsonconv::notAMap(value));
            return reader(value);
        }
        throw JsonError(typeName + QStringLiteral(" unimplemented,you can try running the app again"));
    } catch (const JsonError &e) {
        jsonLogFailure(typeName, e.message());
    } catch (const std::exception &e) {
        jsonLogFailure(typeName, QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

QString jsonNotAMapText(const Json &value) { return jsonconv::notAMap(value); }

namespace jsonrec {
[[noreturn]] void throwAt(const QString &reason) {
    const QString path = jsonReadPath();
    throw JsonError(path.isEmpty() ? reason : reason + QStringLiteral(" at ") + path);
}
} // namespace jsonrec
