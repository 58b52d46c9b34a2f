#pragma once
// JsonConvert: one JSON value into a value of a target type, with the service's lenient scalar
// rules. convert() never fails outward: a value that does not convert gives absent and (except
// for "int") one diagnostic log line "asT<type> reason path".
//
//   target        C++ type   rule
//   "String"      QString    a text as it is, anything else its text form (12, 12.0, true, {a: 1})
//   "int"         qint64     an integer; else the text read as a whole number, else as a decimal
//                            cut toward zero ("12.5" -> 12, "-7.9" -> -7); neither: absent, no log
//   "double"      double     a number; else the text read as a decimal number; else failure
//   "DateTime"    QDateTime  the text read as ISO 8601 ("2024-05-01", "2024-05-01 08:30:00Z")
//   "bool"        bool       a JSON boolean; else true only for the text forms "1" and "true"
//   "Map"         Json       a JSON object as it is; anything else is a failure
//   record name   the record a JSON object read by the record's reader; anything else a failure
#include "json/json_error.h"
#include "json/json_record_traits.h"

#include <any>
#include <type_traits>

class JsonConvertClassCollection;

namespace jsonconv {
std::optional<qint64> toInt(const Json &v);
std::optional<double> toDouble(const Json &v, QString *error);
QString toText(const Json &v);
bool toBool(const Json &v);
std::optional<QDateTime> toDateTime(const Json &v, QString *error);
Json fromDateTime(const QDateTime &v);
QString notAMap(const Json &v);
} // namespace jsonconv

// One codec per target type: its name, its conversion (may throw JsonError, which convert()
// catches) and its JSON form for writers.
template <class T> struct JsonCodec {
    static_assert(!std::is_same_v<T, int>, "JSON integers are qint64");
    static_assert(!std::is_same_v<T, float>, "JSON reals are double");
    static_assert(JsonRecord<T>, "no JSON conversion for this type: use qint64, double, QString, bool, "
                                 "QDateTime, Json, a record with JSON_RECORD_DECL or QList of these");
    static QString typeName() { return QString::fromLatin1(JsonRecordTraits<T>::typeName); }
    static std::optional<T> asT(const Json &v) {
        if (!v.is_object())
            throw JsonError(jsonconv::notAMap(v));
        return JsonRecordTraits<T>::read(v);
    }
    static Json write(const T &v) { return JsonRecordTraits<T>::write(v); }
};

template <> struct JsonCodec<qint64> {
    static QString typeName() { return QStringLiteral("int"); }
    static std::optional<qint64> asT(const Json &v) { return jsonconv::toInt(v); }
    static Json write(qint64 v) { return v; }
};

template <> struct JsonCodec<double> {
    static QString typeName() { return QStringLiteral("double"); }
    static std::optional<double> asT(const Json &v) {
        if (v.is_number())
            return v.get<double>();
        QString error;
        auto d = jsonconv::toDouble(v, &error);
        if (!d)
            throw JsonError(error);
        return d;
    }
    static Json write(double v) { return v; }
};

template <> struct JsonCodec<QString> {
    static QString typeName() { return QStringLiteral("String"); }
    static std::optional<QString> asT(const Json &v) { return jsonconv::toText(v); }
    static Json write(const QString &v) { return jsonStdString(v); }
};

template <> struct JsonCodec<bool> {
    static QString typeName() { return QStringLiteral("bool"); }
    static std::optional<bool> asT(const Json &v) { return jsonconv::toBool(v); }
    static Json write(bool v) { return v; }
};

template <> struct JsonCodec<QDateTime> {
    static QString typeName() { return QStringLiteral("DateTime"); }
    static std::optional<QDateTime> asT(const Json &v) {
        QString error;
        auto d = jsonconv::toDateTime(v, &error);
        if (!d)
            throw JsonError(error);
        return d;
    }
    static Json write(const QDateTime &v) { return jsonconv::fromDateTime(v); }
};

template <> struct JsonCodec<Json> {
    static QString typeName() { return QStringLiteral("Map<String, dynamic>"); }
    static std::optional<Json> asT(const Json &v) {
        if (!v.is_object())
            throw JsonError(jsonconv::notAMap(v));
        return v;
    }
    static Json write(const Json &v) { return v; }
};

template <class T> struct JsonIsOptional : std::false_type {};
template <class T> struct JsonIsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};

template <class E> struct JsonCodec<QList<E>> {
    static QString typeName() { return QStringLiteral("List<%1>").arg(JsonCodec<E>::typeName()); }
    // A list is never a conversion target of convert(): it is no registered name.
    static std::optional<QList<E>> asT(const Json &) {
        throw JsonError(typeName() + QStringLiteral(" unimplemented,you can try running the app again"));
    }
    static Json write(const QList<E> &list) {
        Json out = Json::array();
        for (const auto &e : list)
            out.push_back(JsonCodec<E>::write(e));
        return out;
    }
};

class JsonConvert {
public:
    // The value converted to T; absent for JSON null and for a value that does not convert.
    template <class T> std::optional<T> convert(const Json &value) const noexcept {
        if (value.is_null())
            return std::nullopt;
        try {
            return JsonCodec<T>::asT(value);
        } catch (const JsonError &e) {
            jsonLogFailure(JsonCodec<T>::typeName(), e.message());
        } catch (const std::exception &e) {
            jsonLogFailure(JsonCodec<T>::typeName(), QString::fromUtf8(e.what()));
        }
        return std::nullopt;
    }

    // The same by type name ("String", "int", "double", "DateTime", "bool", "Map", "Map<...>", or
    // a registered record name): the value in a std::any holding qint64, double, QString,
    // QDateTime, bool, Json or the record. Unknown names log "<name> unimplemented,...".
    std::optional<std::any> convert(const QString &typeName, const Json &value) const noexcept;

    // The typed content of an answer. A JSON array goes to the typed list conversion: every
    // element must be an object and each is read by T's element reader. When error is given, a
    // failure that would otherwise only be logged (a reader that fails, an array element that
    // is no object) is also reported there; the result is then absent.
    template <class T> static std::optional<T> fromJsonAsT(const Json &value, QString *error = nullptr);

    const JsonConvertClassCollection &classes() const { return *m_classes; }

private:
    friend JsonConvert &jsonConvert();
    JsonConvert();
    template <class T> static std::optional<T> listAsT(const Json &value);
    const JsonConvertClassCollection *m_classes;
};

// The process-wide converter, created on first use with its registry.
JsonConvert &jsonConvert();

template <class T> struct JsonIsList : std::false_type {};
template <class E> struct JsonIsList<QList<E>> : std::true_type {
    using Element = E;
};
template <class T> struct JsonIsRecordList : std::false_type {};
template <class E> struct JsonIsRecordList<QList<E>> : std::bool_constant<JsonRecord<E>> {};

// Reads the elements of a JSON array (all objects) into a list of records, one after the other,
// under the path "[i]". Throws JsonError where an element's reader fails.
void jsonReadRecordList(const JsonRecordDesc &desc, const Json &array, void *list, void *(*append)(void *));

template <class T> std::optional<T> JsonConvert::listAsT(const Json &value) {
    // Every element must be an object before any is read.
    for (const auto &e : value)
        if (!e.is_object())
            throw JsonError(jsonconv::notAMap(e));
    if constexpr (JsonIsRecordList<T>::value) {
        using E = typename JsonIsList<T>::Element;
        T out;
        out.reserve(qsizetype(value.size()));
        jsonReadRecordList(JsonRecordTraits<E>::desc, value, &out,
                           [](void *list) -> void * { return &static_cast<T *>(list)->emplace_back(); });
        return out;
    } else {
        jsonLog(JsonCodec<T>::typeName() + QStringLiteral(" not found"));
        return std::nullopt;
    }
}

template <class T> std::optional<T> JsonConvert::fromJsonAsT(const Json &value, QString *error) {
    if (value.is_null())
        return std::nullopt;
    jsonConvert();
    try {
        if (value.is_array())
            return listAsT<T>(value);
        return JsonCodec<T>::asT(value);
    } catch (const JsonError &e) {
        jsonLogFailure(JsonCodec<T>::typeName(), e.message());
        if (error)
            *error = e.message();
    } catch (const std::exception &e) {
        jsonLogFailure(JsonCodec<T>::typeName(), QString::fromUtf8(e.what()));
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}
