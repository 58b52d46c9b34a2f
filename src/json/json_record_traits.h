#pragma once
// What a record header needs: the Json type and JSON_RECORD_DECL. The field table lives in the
// record's .cpp (json/json_record.h); the reader and writer that walk it in json_record.cpp.
#include "json/json_value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct JsonRecordDesc; // json/json_field_table.h

// Specialised for each record by JSON_RECORD_DECL. read/write are the throwing cores (JsonError)
// that hand-written quirks and the conversion core call; everyone else uses the safe
// XFromJson / XToJson (or jsonConvert().convert<X>()).
template <class T> struct JsonRecordTraits;

template <class T>
concept JsonRecord = requires { JsonRecordTraits<T>::typeName; };

// Declares, after the struct X: X's reader XFromJson and writer XToJson, which never throw
// (absent plus one log line when the object is malformed or a member is unset), and X's traits.
#define JSON_RECORD_DECL(X)                                                                                            \
    template <> struct JsonRecordTraits<X> {                                                                           \
        static constexpr const char *typeName = #X;                                                                    \
        static const JsonRecordDesc desc;                                                                              \
        static X read(const Json &json);                                                                               \
        static Json write(const X &record);                                                                            \
    };                                                                                                                 \
    inline std::optional<X> X##FromJson(const Json &json) { return recordFromJson<X>(json); }                          \
    inline std::optional<Json> X##ToJson(const X &record) { return recordToJson<X>(record); }                          \
    static_assert(true)

// The safe ends of the reader and writer: false / absent plus one log line "asT<X> reason path",
// and the reason in *error when asked. record is a default-built X.
bool jsonReadRecordSafe(const JsonRecordDesc &desc, void *record, const Json &json, QString *error = nullptr);
std::optional<Json> jsonWriteRecordSafe(const JsonRecordDesc &desc, const void *record, QString *error = nullptr);

// The members that hold a value, for a record the client builds from a few known fields (a
// filter's goods known by id and name): an optional without a value is left out, never refused.
// Hand-written writers are passed by; their table is walked as it stands.
Json jsonWriteRecordPresent(const JsonRecordDesc &desc, const void *record);

template <JsonRecord T> Json recordPresentToJson(const T &record) {
    return jsonWriteRecordPresent(JsonRecordTraits<T>::desc, &record);
}

template <JsonRecord T> std::optional<T> recordFromJson(const Json &json, QString *error = nullptr) {
    std::optional<T> out(std::in_place);
    if (!jsonReadRecordSafe(JsonRecordTraits<T>::desc, &*out, json, error))
        out.reset();
    return out;
}

template <JsonRecord T> std::optional<Json> recordToJson(const T &record, QString *error = nullptr) {
    return jsonWriteRecordSafe(JsonRecordTraits<T>::desc, &record, error);
}
