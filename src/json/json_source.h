#pragma once
// Internal to src/json: the two kinds of JSON value the one record reader reads from, behind the
// same small interface: nlohmann trees (records kept in preferences, caches, request bodies,
// hand-written readers) and simdjson DOM elements (answers of the service). The reader,
// the writer and the scalar rules in json_record.cpp are written once against this interface.
#include "json/json_value.h"

#include <simdjson.h>

#include <QStringList>

#include <array>
#include <string_view>

enum class JsonValueKind : quint8 { Null, Bool, Int, UInt, Real, Text, Array, Object };

struct NlohmannSource {
    using Value = const Json *;
    static constexpr bool isNlohmann = true;

    static JsonValueKind kind(Value v) {
        switch (v->type()) {
        case Json::value_t::boolean:
            return JsonValueKind::Bool;
        case Json::value_t::number_integer:
            return JsonValueKind::Int;
        case Json::value_t::number_unsigned:
            return JsonValueKind::UInt;
        case Json::value_t::number_float:
            return JsonValueKind::Real;
        case Json::value_t::string:
            return JsonValueKind::Text;
        case Json::value_t::array:
            return JsonValueKind::Array;
        case Json::value_t::object:
            return JsonValueKind::Object;
        default:
            return JsonValueKind::Null; // null (binary and discarded never come from a text)
        }
    }
    static bool boolean(Value v) { return *v->get_ptr<const Json::boolean_t *>(); }
    static qint64 int64(Value v) { return *v->get_ptr<const Json::number_integer_t *>(); }
    static quint64 uint64(Value v) { return *v->get_ptr<const Json::number_unsigned_t *>(); }
    static double real(Value v) { return *v->get_ptr<const Json::number_float_t *>(); }
    static std::string_view text(Value v) { return *v->get_ptr<const Json::string_t *>(); }
    static std::size_t arraySize(Value v) { return v->size(); }
    template <class F> static void forEachElement(Value v, F &&f) {
        for (const auto &e : *v->get_ptr<const Json::array_t *>())
            f(&e);
    }
    template <class F> static void forEachMember(Value v, F &&f) {
        for (const auto &m : *v->get_ptr<const Json::object_t *>())
            f(std::string_view(m.first), &m.second);
    }
    static Json toJson(Value v) { return *v; }
};

struct SimdSource {
    using Value = simdjson::dom::element;
    static constexpr bool isNlohmann = false;

    // (By a table of the tape's type characters: a switch costs a branch per value, taken
    // differently member by member.)
    [[gnu::always_inline]] static JsonValueKind kind(Value v) {
        static constexpr std::array<JsonValueKind, 256> kinds = [] {
            using T = simdjson::dom::element_type;
            std::array<JsonValueKind, 256> k{};
            k.fill(JsonValueKind::Null);
            k[quint8(T::BOOL)] = JsonValueKind::Bool;
            k[quint8(T::INT64)] = JsonValueKind::Int;
            k[quint8(T::UINT64)] = JsonValueKind::UInt;
            k[quint8(T::DOUBLE)] = JsonValueKind::Real;
            k[quint8(T::STRING)] = JsonValueKind::Text;
            k[quint8(T::ARRAY)] = JsonValueKind::Array;
            k[quint8(T::OBJECT)] = JsonValueKind::Object;
            return k;
        }();
        return kinds[quint8(v.type())];
    }
    // (Flattened: simdjson's getters are too large for the compiler to inline on its own, and
    // a call per value through the library's table of symbols costs more than the read.)
    [[gnu::flatten]] static bool boolean(Value v) { return v.get_bool().value_unsafe(); }
    [[gnu::flatten]] static qint64 int64(Value v) { return v.get_int64().value_unsafe(); }
    [[gnu::flatten]] static quint64 uint64(Value v) { return v.get_uint64().value_unsafe(); }
    [[gnu::flatten]] static double real(Value v) { return v.get_double().value_unsafe(); }
    [[gnu::flatten]] static std::string_view text(Value v) { return v.get_string().value_unsafe(); }
    static std::size_t arraySize(Value v) {
        const simdjson::dom::array array = v.get_array().value_unsafe();
        const std::size_t n = array.size(); // the tape's count stops at 0xFFFFFF: count beyond that
        if (n < 0xFFFFFF)
            return n;
        std::size_t counted = 0;
        for ([[maybe_unused]] simdjson::dom::element e : array)
            ++counted;
        return counted;
    }
    // (The array and object are copied out of their simdjson_result: a range over the result's
    // value_unsafe() would outlive the result.)
    template <class F> static void forEachElement(Value v, F &&f) {
        const simdjson::dom::array array = v.get_array().value_unsafe();
        const auto end = array.end();
        for (auto it = array.begin(); it != end; next(it))
            f(*it);
    }
    // (Key and value straight from the iterator: a key_value_pair made on the stack and read
    // back whole stalls on its two halves just written.)
    template <class F> [[gnu::always_inline]] static void forEachMember(Value v, F &&f) {
        const simdjson::dom::object object = v.get_object().value_unsafe();
        const auto end = object.end();
        for (auto it = object.begin(); it != end; next(it))
            f(it.key(), it.value());
    }
    // The tree nlohmann's parser builds from the same text: non-negative integers unsigned, a
    // repeated key at its first place with its last value. (An integer written "-0" comes out
    // as 0: the DOM keeps no sign of an integer zero.)
    static Json toJson(Value v);

private:
    [[gnu::always_inline, gnu::flatten]] static void next(simdjson::dom::object::iterator &it) { ++it; }
    [[gnu::always_inline, gnu::flatten]] static void next(simdjson::dom::array::iterator &it) { ++it; }
};

// A short name of the value's kind for messages ("String", "int", "double", "bool", "List", "Map", "Null").
template <class Src> const char *jsonSourceKindName(typename Src::Value v) {
    switch (Src::kind(v)) {
    case JsonValueKind::Null:
        return "Null";
    case JsonValueKind::Text:
        return "String";
    case JsonValueKind::Bool:
        return "bool";
    case JsonValueKind::Int:
    case JsonValueKind::UInt:
        return "int";
    case JsonValueKind::Real:
        return "double";
    case JsonValueKind::Array:
        return "List";
    case JsonValueKind::Object:
        return "Map";
    }
    return "unknown";
}

template <class Src> QString jsonSourceNotAMap(typename Src::Value v) {
    return QStringLiteral("type '%1' is not a subtype of type 'Map<String, dynamic>'")
        .arg(QLatin1String(jsonSourceKindName<Src>(v)));
}

struct JsonRecordDesc;
struct JsonFieldDesc;

// A record from an object, its hand-written reader first (json_record.cpp; the tree's one is
// jsonReadRecord of json_field_table.h). Throw JsonError.
void jsonReadRecordFrom(const JsonRecordDesc &desc, void *record, simdjson::dom::element object);
inline void jsonReadRecordFrom(const JsonRecordDesc &desc, void *record, const Json *object) {
    jsonReadRecord(desc, record, *object);
}

// The log lines written on this thread while one stands are kept back: written by release(),
// dropped with it otherwise (a read in pieces whose text turns out to be no JSON logs nothing,
// as the whole text's read would not have got to its records).
class JsonLogHold {
public:
    JsonLogHold();
    ~JsonLogHold();
    JsonLogHold(const JsonLogHold &) = delete;
    JsonLogHold &operator=(const JsonLogHold &) = delete;
    // Writes the lines kept and lets the later ones through.
    void release();

    QStringList m_lines;

private:
    JsonLogHold *m_outer;
    bool m_released = false;
};

// From which size an answer is read in pieces, and the bytes of elements in one piece (tests
// set them low to read small answers that way).
void jsonSetAnswerPieces(qsizetype from, qsizetype batchBytes);

// The list of records under "data" of an answer's record, read from batches of its elements
// (json_answer.cpp): the list is made at its full length first, then each batch fills the next
// entries, with the paths, log lines and budget charges of a read of the whole list. Only for
// a table (no hand-written reader) whose first keyed line is its one "data" line, a list (or an
// optional list) of records: dataLine gives null for any other.
class JsonListInPieces {
public:
    static const JsonFieldDesc *dataLine(const JsonRecordDesc &desc);
    // Makes the list of total entries (charged to the budget first). Throws JsonError.
    JsonListInPieces(const JsonRecordDesc &desc, const JsonFieldDesc &line, void *record, std::size_t total);
    ~JsonListInPieces();
    JsonListInPieces(const JsonListInPieces &) = delete;
    JsonListInPieces &operator=(const JsonListInPieces &) = delete;
    // The next elements, from a JSON list of them. Throws JsonError.
    void read(simdjson::dom::element elements);
    void read(const Json &elements);
    std::size_t done() const { return m_next; }

private:
    struct State;
    State *m_state;
    std::size_t m_next = 0;
};
