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

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>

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
    JSON_DESC_(X, HAND_READ, HAND_WRITE)

#define JSON_DESC_(X, HAND_READ, HAND_WRITE)                                                                           \
    static const JsonTableIndex *s_jsonIndex_##X = nullptr;                                                            \
    const JsonRecordDesc JsonRecordTraits<X>::desc{#X,                                                                 \
                                                   std::data(JsonFieldTable<X>::fields),                               \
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

// Records that share a run of members with the same keys and flags: the run is one plain struct,
// a part (JSON_PART, its lines in a header the records' .cpp files include), and each record
// derives from it (struct X : Part { own members }), so the shared keys are written once. X's
// table is the part's lines followed by its own; the writer writes them in that order.
//
//   JSON_PART(PromoteRowHead,
//       F("begin_date", beginDate),
//       F("create_time", createTime));
//   JSON_RECORD_OF(LimitListData, PromoteRowHead,
//       F("status", status));
template <class P> struct JsonPartTable; // specialised by JSON_PART

#define JSON_PART(P, ...)                                                                                              \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                          \
    template <> struct JsonPartTable<P> {                                                                              \
        using Self = P;                                                                                                \
        static constexpr JsonFieldDesc fields[] = {__VA_ARGS__};                                                       \
    };                                                                                                                 \
    _Pragma("GCC diagnostic pop") static_assert(true)

// A record that is its part and nothing more (a registered name whose shape another record
// extends) leaves the own lines out.
#define JSON_RECORD_OF(X, P, ...)                                                                                      \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                          \
    template <> struct JsonFieldTable<X> {                                                                             \
        using Self = X;                                                                                                \
        static constexpr auto fields = jsonrec::partThen<X, P>(__VA_OPT__({__VA_ARGS__}));                            \
    };                                                                                                                 \
    _Pragma("GCC diagnostic pop")                                                                                      \
    JSON_DESC_(X, nullptr, nullptr);                                                                                   \
    JSON_READER(X, json) { return jsonReadFields<X>(json); }                                                           \
    JSON_WRITER(X, record) { return jsonWriteFields<X>(record); }                                                      \
    static_assert(true)

namespace jsonrec {
// Never defined: only its address is taken, at compile time, to find where the part sits.
template <class T> extern const T probe;

// The part's lines hold in X as they stand only where the part starts X.
template <class X, class P> constexpr bool partAtStart() {
    if constexpr (!std::is_base_of_v<P, X> || std::is_polymorphic_v<X>)
        return false;
    else
        return static_cast<const void *>(static_cast<const P *>(&probe<X>)) == static_cast<const void *>(&probe<X>);
}

template <class P> constexpr std::size_t partSize = std::extent_v<decltype(JsonPartTable<P>::fields)>;

// X's lines: the part's, then n of its own.
template <class X, class P, std::size_t N>
constexpr std::array<JsonFieldDesc, partSize<P> + N> partLines(const JsonFieldDesc *own) {
    static_assert(partAtStart<X, P>(), "a record's shared part must be its only base, at offset 0");
    std::array<JsonFieldDesc, partSize<P> + N> out{};
    std::size_t i = 0;
    for (const JsonFieldDesc &f : JsonPartTable<P>::fields)
        out[i++] = f;
    for (std::size_t k = 0; k < N; ++k)
        out[i++] = own[k];
    return out;
}

template <class X, class P, std::size_t N> constexpr auto partThen(const JsonFieldDesc (&own)[N]) {
    return partLines<X, P, N>(own);
}
template <class X, class P> constexpr auto partThen() { return partLines<X, P, 0>(nullptr); }
} // namespace jsonrec
