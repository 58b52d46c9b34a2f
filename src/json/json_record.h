#pragma once
// The record engine as a record's .cpp sees it: the field table and its registration. Included
// by record .cpp files only (headers use json/json_record_traits.h). See docs/records.md.
//
//   JSON_RECORD(GoodsListDataPrice,
//       F("price", price),
//       F("price_id", priceId),
//       F("price_name", priceName));
//
// F(key, member) maps a JSON key to a member, in reader order. .unset() marks a member without a
// default (std::optional; the writer refuses a record where it holds no value); .any() marks a
// Json member that takes any value unchanged (without it a Json member takes JSON objects only).
// Two lines with one key read the key twice and write it once, at its first place, with the
// later member's value. F_NOKEY(member) lists a member that carries no key.
//
// The table is constant data (key, offset, a pointer to the member type's descriptor); the one
// reader and writer that walk it are compiled once, in json_record.cpp.
#include "json/json_convert.h"
#include "json/json_field_table.h"

#include <cstddef>
#include <iterator>
#include <string_view>

template <class T> struct JsonFieldTable; // specialised by JSON_FIELDS / JSON_RECORD

// offsetof on a record that is no standard-layout type (std::optional members) is supported by
// g++ and clang for plain aggregates; the pragma keeps it quiet where a compiler would warn.
#define F(key, member) jsonrec::field<decltype(Self::member)>(key, offsetof(Self, member), #member)
#define F_NOKEY(member) jsonrec::noKey<decltype(Self::member)>(offsetof(Self, member), #member)

// Registers a record's description with JsonConvertClassCollection (the registry keeps it).
bool jsonRegisterRecord(const JsonRecordDesc &desc);

// The table reader and writer alone, for hand-written readers and writers around them: they
// throw JsonError where the safe XFromJson / XToJson give absent.
void jsonReadTable(const JsonRecordDesc &desc, void *record, const Json &json);
Json jsonWriteTable(const JsonRecordDesc &desc, const void *record);

template <JsonRecord T> T jsonReadFields(const Json &json) {
    T record;
    jsonReadTable(JsonRecordTraits<T>::desc, &record, json);
    return record;
}

template <JsonRecord T> Json jsonWriteFields(const T &record) { return jsonWriteTable(JsonRecordTraits<T>::desc, &record); }

// One key of an object converted to T: for hand-written reader lines beside a table.
template <class T> std::optional<T> jsonGet(const Json &object, std::string_view key) {
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    return jsonConvert().convert<T>(*it);
}

// One key written by hand (a writer whose order or keys depart from the table): the value in
// its JSON form, JSON null for an optional without a value. Keeps the key's place if present.
template <class V> void jsonPut(Json &object, std::string_view key, const V &value) {
    Json v;
    if constexpr (JsonIsOptional<V>::value) {
        if (value)
            v = JsonCodec<typename JsonIsOptional<V>::Value>::write(*value);
    } else {
        v = JsonCodec<V>::write(value);
    }
    object[std::string(key)] = std::move(v);
}

#define JSON_TABLE_(X, HAND_READ, HAND_WRITE, ...)                                                                     \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                          \
    template <> struct JsonFieldTable<X> {                                                                             \
        using Self = X;                                                                                                \
        static constexpr JsonFieldDesc fields[] = {__VA_ARGS__};                                                       \
    };                                                                                                                 \
    _Pragma("GCC diagnostic pop")                                                                                      \
    static const JsonTableIndex *s_jsonIndex_##X = nullptr;                                                            \
    const JsonRecordDesc JsonRecordTraits<X>::desc{#X,                                                                 \
                                                   JsonFieldTable<X>::fields,                                          \
                                                   quint32(std::size(JsonFieldTable<X>::fields)),                      \
                                                   quint32(sizeof(X)),                                                 \
                                                   quint32(alignof(X)),                                                \
                                                   &jsonrec::RecordOps<X>::readAny,                                    \
                                                   HAND_READ,                                                          \
                                                   HAND_WRITE,                                                         \
                                                   &s_jsonIndex_##X};                                                  \
    [[maybe_unused]] static const bool s_jsonRegistered_##X = jsonRegisterRecord(JsonRecordTraits<X>::desc)

// The table and the registration of a record whose reader and writer are written by hand with
// JSON_READER / JSON_WRITER (usually around jsonReadFields / jsonWriteFields).
#define JSON_FIELDS(X, ...)                                                                                            \
    JSON_TABLE_(X, &jsonrec::RecordOps<X>::handRead, &jsonrec::RecordOps<X>::handWrite, __VA_ARGS__)

#define JSON_READER(X, json) X JsonRecordTraits<X>::read(const Json &json)
#define JSON_WRITER(X, record) Json JsonRecordTraits<X>::write(const X &record)

// A record without quirks: its table, read and written by the engine.
#define JSON_RECORD(X, ...)                                                                                            \
    JSON_TABLE_(X, nullptr, nullptr, __VA_ARGS__);                                                                     \
    JSON_READER(X, json) { return jsonReadFields<X>(json); }                                                           \
    JSON_WRITER(X, record) { return jsonWriteFields<X>(record); }                                                      \
    static_assert(true)
