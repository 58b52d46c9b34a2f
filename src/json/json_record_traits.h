#pragma once
// What a record header needs: the Json type and JSON_RECORD_DECL. The field table and the
// generic reader and writer live in json/json_record.h, included by the record's .cpp only.
#include "json/json_value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Specialised for each record by JSON_RECORD_DECL. read/write are the throwing cores that the
// conversion core calls for nested records and list elements; everyone else uses the safe
// XFromJson / XToJson (or jsonConvert().convert<X>()).
template <class T> struct JsonRecordTraits;

template <class T>
concept JsonRecord = requires { JsonRecordTraits<T>::typeName; };

// Declares, after the struct X: X's reader XFromJson and writer XToJson, which never throw
// (absent plus one log line when the object is malformed or a member is unset), and X's traits.
#define JSON_RECORD_DECL(X)                                                                                            \
    template <> struct JsonRecordTraits<X> {                                                                           \
        static constexpr const char *typeName = #X;                                                                    \
        static X read(const Json &json);                                                                               \
        static void readInto(X &out, const Json &json); /* out as default-built: list rows are read in place */       \
        static Json write(const X &record);                                                                            \
    };                                                                                                                 \
    inline std::optional<X> X##FromJson(const Json &json) { return recordFromJson<X>(json); }                          \
    inline std::optional<Json> X##ToJson(const X &record) { return recordToJson<X>(record); }                          \
    static_assert(true)

// Shared by every XFromJson / XToJson: the safe ends of the throwing cores.
void jsonLogFailure(const QString &typeName, const QString &error);
QString jsonNotAMapText(const Json &value);

template <JsonRecord T> std::optional<T> recordFromJson(const Json &json, QString *error = nullptr) {
    QString failure;
    if (!json.is_object()) {
        failure = jsonNotAMapText(json);
    } else {
        try {
            return JsonRecordTraits<T>::read(json);
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    jsonLogFailure(QString::fromLatin1(JsonRecordTraits<T>::typeName), failure);
    if (error)
        *error = failure;
    return std::nullopt;
}

template <JsonRecord T> std::optional<Json> recordToJson(const T &record, QString *error = nullptr) {
    try {
        return JsonRecordTraits<T>::write(record);
    } catch (const std::exception &e) {
        const QString failure = QString::fromUtf8(e.what());
        jsonLogFailure(QString::fromLatin1(JsonRecordTraits<T>::typeName), failure);
        if (error)
            *error = failure;
    }
    return std::nullopt;
}
