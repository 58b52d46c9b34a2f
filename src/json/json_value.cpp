#include "json/json_value.h"

#include "entity/bill/bill_type.h"
#include "json/json_error.h"

namespace {

// Builds the value through nlohmann's own DOM builder, keeping the parser's message and
// refusing nesting deeper than kJsonMaxDepth.
class DomBuilder {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DomBuilder(Json &result) : m_base(result, false) {}

    bool null() { return charged() && m_base.null(); }
    bool boolean(bool v) { return charged() && m_base.boolean(v); }
    bool number_integer(number_integer_t v) { return charged() && m_base.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return charged() && m_base.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t &s) { return charged() && m_base.number_float(v, s); }
    bool string(string_t &v) { return charged() && m_base.string(v); }
    bool binary(binary_t &v) { return charged() && m_base.binary(v); }
    bool start_object(std::size_t n) { return enter() && charged() && m_base.start_object(n); }
    bool key(string_t &v) { return m_base.key(v); }
    bool end_object() {
        --m_depth;
        return m_base.end_object();
    }
    bool start_array(std::size_t n) { return enter() && charged() && m_base.start_array(n); }
    bool end_array() {
        --m_depth;
        return m_base.end_array();
    }
    template <class Exception> bool parse_error(std::size_t pos, const std::string &token, const Exception &ex) {
        if (m_error.isEmpty())
            m_error = QString::fromUtf8(ex.what());
        m_failed = true;
        return m_base.parse_error(pos, token, ex);
    }

    bool failed() const { return m_failed; }
    const QString &error() const { return m_error; }

private:
    // Each value against the budget of the answer being read, if any, before it is built.
    bool charged() {
        if (JsonReadBudget::tryCharge(kJsonTreeValueBytes, 1))
            return true;
        m_failed = true;
        m_error = QStringLiteral("the answer builds more than its budget");
        return false;
    }
    bool enter() {
        if (++m_depth > kJsonMaxDepth) {
            m_failed = true;
            m_error = QStringLiteral("JSON nesting deeper than %1 levels").arg(kJsonMaxDepth);
            return false;
        }
        return true;
    }

    Base m_base;
    int m_depth = 0;
    bool m_failed = false;
    QString m_error;
};

void appendText(QString &out, const Json &v) {
    switch (v.type()) {
    case Json::value_t::string:
        out += jsonQString(v.get_ref<const std::string &>());
        return;
    case Json::value_t::array: {
        out += QLatin1Char('[');
        bool first = true;
        for (const auto &e : v) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            appendText(out, e);
        }
        out += QLatin1Char(']');
        return;
    }
    case Json::value_t::object: {
        out += QLatin1Char('{');
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            out += jsonQString(it.key());
            out += QLatin1String(": ");
            appendText(out, it.value());
        }
        out += QLatin1Char('}');
        return;
    }
    default:
        out += QString::fromStdString(jsonDump(v));
    }
}

} // namespace

Json parseJson(std::string_view text, QString *error) {
    Json result;
    DomBuilder sax(result);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
    if (!ok || sax.failed()) {
        if (error)
            *error = sax.error().isEmpty() ? QStringLiteral("invalid JSON text") : sax.error();
        return Json(Json::value_t::discarded);
    }
    if (error)
        error->clear();
    return result;
}

Json parseJson(QByteArrayView text, QString *error) {
    return parseJson(std::string_view(text.data(), size_t(text.size())), error);
}

std::string jsonDump(const Json &value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

QString jsonText(const Json &value) {
    QString out;
    appendText(out, value);
    return out;
}

const char *jsonKindName(const Json &value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "Null";
    case Json::value_t::string:
        return "String";
    case Json::value_t::boolean:
        return "bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "int";
    case Json::value_t::number_float:
        return "double";
    case Json::value_t::array:
        return "List";
    case Json::value_t::object:
        return "Map";
    default:
        return "unknown";
    }
}

QString jsonString(const Json &map, const char *key) {
    if (!map.is_object())
        return QString();
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? jsonQString(it->get_ref<const std::string &>()) : QString();
}

std::optional<qint64> jsonInt(const Json &map, const char *key) {
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<BillType> jsonBillType(const Json &map, const char *key) {
    const std::optional<qint64> n = jsonInt(map, key);
    return n ? std::optional<BillType>(billTypeKept(*n)) : std::nullopt;
}
