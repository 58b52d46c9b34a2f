#pragma once
// The record engine: a record's field table and the one generic reader and writer that walk it.
// Included by record .cpp files only (headers use json/json_record_traits.h). See docs/records.md.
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
// later member's value.
#include "json/json_convert.h"
#include "json/json_convert_class_collection.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <utility>

template <class T> struct JsonFieldTable; // specialised by JSON_FIELDS

template <class C, class M> struct JsonField {
    using Record = C;
    using Member = M;
    std::string_view key;
    M C::*member;
    const char *memberName;
    bool isUnset = false;
    bool isAny = false;

    constexpr JsonField unset() const {
        JsonField f = *this;
        f.isUnset = true;
        return f;
    }
    constexpr JsonField any() const {
        JsonField f = *this;
        f.isAny = true;
        return f;
    }
};

template <class C, class M> constexpr JsonField<C, M> jsonField(std::string_view key, M C::*member, const char *name) {
    return {key, member, name};
}

#define F(key, member) jsonField(key, &Self::member, #member)

namespace jsonrec {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};
template <class T> struct ValueOfT : std::type_identity<T> {};
template <class T> struct ValueOfT<std::optional<T>> : std::type_identity<T> {};
template <class T> using ValueOf = typename ValueOfT<T>::type;
template <class T> struct IsList : std::false_type {};
template <class E> struct IsList<QList<E>> : std::true_type {
    using Element = E;
};

// Counts an aggregate's members: the largest N for which T{x1..xN} compiles.
struct AnyInit {
    template <class U> operator U() const;
};
template <class T, std::size_t... I> constexpr bool canInit(std::index_sequence<I...>) {
    return requires { T{((void)I, AnyInit{})...}; };
}
template <class T, std::size_t N = 0> constexpr std::size_t memberCount() {
    if constexpr (!canInit<T>(std::make_index_sequence<N + 1>{}))
        return N;
    else
        return memberCount<T, N + 1>();
}
template <class T> constexpr std::size_t otherMembers() {
    if constexpr (requires { T::jsonOtherMembers; })
        return std::size_t(T::jsonOtherMembers);
    else
        return 0;
}

// Finds keys in an object, starting after the last key found: rows that arrive in table order
// cost one comparison per key.
class KeyFinder {
public:
    using Vec = Json::object_t::Container;
    explicit KeyFinder(const Json &object) : m_vec(static_cast<const Vec &>(object.get_ref<const Json::object_t &>())) {}
    const Json *find(std::string_view key) {
        const std::size_t n = m_vec.size();
        std::size_t i = m_hint;
        for (std::size_t k = 0; k < n; ++k, ++i) {
            if (i >= n)
                i = 0;
            const auto &entry = m_vec[i];
            if (entry.first.size() == key.size() && std::string_view(entry.first) == key) {
                m_hint = i + 1;
                return &entry.second;
            }
        }
        return nullptr;
    }

private:
    const Vec &m_vec;
    std::size_t m_hint = 0;
};

[[noreturn]] void throwAt(const QString &reason);

// One member from one present, non-null value.
template <class V> void readValue(V &out, const Json &value, bool isAny, JsonReadScope &scope) {
    if constexpr (IsList<V>::value) {
        using E = typename IsList<V>::Element;
        if (!value.is_array())
            throwAt(QStringLiteral("type '%1' is not a subtype of type 'List<dynamic>'")
                        .arg(QString::fromLatin1(jsonKindName(value))));
        V list;
        if constexpr (JsonRecord<E>) {
            // A long list of records (a page of thousands of rows) is read in parts.
            const qsizetype n = qsizetype(value.size());
            if (const int parts = jsonReadPartCount(n); parts > 1) {
                list.resize(n);
                E *rows = list.data();
                const auto &items = value.get_ref<const Json::array_t &>();
                jsonReadInParts(n, parts, scope, [&](qsizetype i) {
                    const Json &e = items[std::size_t(i)];
                    if (!e.is_object())
                        throwAt(jsonconv::notAMap(e));
                    JsonRecordTraits<E>::readInto(rows[i], e);
                });
                out = std::move(list);
                return;
            }
        }
        list.reserve(qsizetype(value.size()));
        qsizetype i = 0;
        for (const auto &e : value) {
            scope.setIndex(i++);
            if constexpr (IsList<E>::value || std::is_same_v<E, Json>) {
                // Lists of lists, lists of maps (or of any value with .any()).
                if constexpr (std::is_same_v<E, Json>) {
                    if (isAny) {
                        list.append(e);
                        continue;
                    }
                }
                if (e.is_null())
                    throwAt(QStringLiteral("a list element gives no %1 (null)").arg(JsonCodec<E>::typeName()));
                E inner{};
                if constexpr (IsList<E>::value) {
                    readValue(inner, e, isAny, scope);
                } else {
                    auto c = jsonConvert().convert<Json>(e);
                    if (!c)
                        throwAt(QStringLiteral("a list element gives no %1").arg(JsonCodec<E>::typeName()));
                    inner = std::move(*c);
                }
                list.append(std::move(inner));
            } else if constexpr (JsonRecord<E>) {
                // Straight to the reader, so the innermost failure reaches the top with its path.
                if (!e.is_object())
                    throwAt(jsonconv::notAMap(e));
                JsonRecordTraits<E>::readInto(list.emplace_back(), e);
            } else {
                auto c = jsonConvert().convert<E>(e);
                if (!c)
                    throwAt(QStringLiteral("a list element gives no %1 (%2)")
                                .arg(JsonCodec<E>::typeName(), QString::fromStdString(jsonDump(e)).left(40)));
                list.append(std::move(*c));
            }
        }
        out = std::move(list);
    } else if constexpr (std::is_same_v<V, Json>) {
        if (isAny) {
            out = value;
        } else if (auto c = jsonConvert().convert<Json>(value)) {
            out = std::move(*c);
        }
    } else {
        if (auto c = jsonConvert().convert<V>(value))
            out = std::move(*c);
    }
}

template <class T, class Field> void readField(T &record, KeyFinder &finder, JsonReadScope &scope, const Field &f) {
    using M = typename Field::Member;
    const Json *value = finder.find(f.key);
    if (!value || value->is_null())
        return;
    scope.setKey(f.key.data());
    if constexpr (IsOptional<M>::value) {
        ValueOf<M> v{};
        bool set = false;
        if constexpr (IsList<ValueOf<M>>::value) {
            readValue(v, *value, f.isAny, scope);
            set = true;
        } else {
            // Scalars and records: assign only a value that converts.
            if constexpr (std::is_same_v<ValueOf<M>, Json>) {
                if (f.isAny) {
                    v = *value;
                    set = true;
                } else if (auto c = jsonConvert().convert<Json>(*value)) {
                    v = std::move(*c);
                    set = true;
                }
            } else if (auto c = jsonConvert().convert<ValueOf<M>>(*value)) {
                v = std::move(*c);
                set = true;
            }
        }
        if (set)
            record.*(f.member) = std::move(v);
    } else {
        readValue(record.*(f.member), *value, f.isAny, scope);
    }
}

template <class T, class Field> Json writeField(const T &record, const Field &f) {
    using M = typename Field::Member;
    const M &m = record.*(f.member);
    if constexpr (IsOptional<M>::value) {
        if (!m) {
            if (f.isUnset)
                throw JsonError(QStringLiteral("Field '%1' of %2 has not been initialized")
                                    .arg(QString::fromLatin1(f.memberName), QString::fromLatin1(JsonRecordTraits<T>::typeName)));
            return nullptr;
        }
        return JsonCodec<ValueOf<M>>::write(*m);
    } else {
        return JsonCodec<M>::write(m);
    }
}

template <class Tuple, std::size_t... I> constexpr auto repeatedKeys(const Tuple &t, std::index_sequence<I...>) {
    constexpr std::size_t n = sizeof...(I);
    std::array<std::string_view, n> keys{std::get<I>(t).key...};
    std::array<bool, n> repeated{};
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (keys[i] == keys[j])
                repeated[i] = true;
    return repeated;
}

template <class Field> constexpr bool fieldSound(const Field &f) {
    using M = typename Field::Member;
    if (f.key.empty())
        return false;
    if (f.isUnset && !IsOptional<M>::value)
        return false;
    if (f.isAny && !std::is_same_v<ValueOf<M>, Json> && !std::is_same_v<ValueOf<M>, QList<Json>>)
        return false;
    return true;
}

} // namespace jsonrec

template <class T> constexpr std::size_t jsonFieldCount() { return std::tuple_size_v<decltype(JsonFieldTable<T>::fields)>; }

// The generic reader: each key of the table in order into a record that holds its defaults.
template <class T> void jsonReadFieldsInto(T &record, const Json &json) {
    if (!json.is_object())
        throw JsonError(jsonconv::notAMap(json));
    JsonReadScope scope(JsonRecordTraits<T>::typeName);
    jsonrec::KeyFinder finder(json);
    std::apply([&](const auto &...f) { (jsonrec::readField(record, finder, scope, f), ...); }, JsonFieldTable<T>::fields);
}

template <class T> T jsonReadFields(const Json &json) {
    T record;
    jsonReadFieldsInto(record, json);
    return record;
}

// The generic writer: every key of the table in order, JSON null for members without a value.
template <class T> Json jsonWriteFields(const T &record) {
    static constexpr auto repeated = jsonrec::repeatedKeys(
        JsonFieldTable<T>::fields, std::make_index_sequence<jsonFieldCount<T>()>{});
    Json out = Json::object();
    auto &vec = static_cast<Json::object_t::Container &>(out.get_ref<Json::object_t &>());
    vec.reserve(jsonFieldCount<T>());
    std::size_t i = 0;
    std::apply(
        [&](const auto &...f) {
            (
                [&] {
                    Json v = jsonrec::writeField(record, f);
                    if (repeated[i])
                        out[std::string(f.key)] = std::move(v);
                    else
                        vec.emplace_back(std::string(f.key), std::move(v));
                    ++i;
                }(),
                ...);
        },
        JsonFieldTable<T>::fields);
    return out;
}

// Table problems a compiler cannot see: a member mapped twice.
template <class T> QStringList jsonCheckFields() {
    QStringList problems;
    const T probe{};
    QList<std::pair<std::ptrdiff_t, QString>> seen;
    std::apply(
        [&](const auto &...f) {
            (
                [&] {
                    const auto offset = reinterpret_cast<const char *>(&(probe.*(f.member))) -
                                        reinterpret_cast<const char *>(&probe);
                    for (const auto &s : seen)
                        if (s.first == offset)
                            problems << QStringLiteral("%1: member %2 is mapped twice (\"%3\")")
                                            .arg(QString::fromLatin1(JsonRecordTraits<T>::typeName),
                                                 QString::fromLatin1(f.memberName), s.second);
                    seen.append({offset, QString::fromUtf8(f.key.data(), qsizetype(f.key.size()))});
                }(),
                ...);
        },
        JsonFieldTable<T>::fields);
    return problems;
}

template <class T> bool jsonRegisterRecord() {
    return JsonConvertClassCollection::add(
        JsonRecordTraits<T>::typeName, [](const Json &json) -> std::any { return JsonRecordTraits<T>::read(json); },
        &jsonCheckFields<T>);
}

template <class T> constexpr bool jsonTableSound() {
    return std::apply([](const auto &...f) { return (true && ... && jsonrec::fieldSound(f)); }, JsonFieldTable<T>::fields);
}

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
    if constexpr (jsonrec::IsOptional<V>::value) {
        if (value)
            v = JsonCodec<jsonrec::ValueOf<V>>::write(*value);
    } else {
        v = JsonCodec<V>::write(value);
    }
    object[std::string(key)] = std::move(v);
}

// The table, the member-count check and the registration. The reader and writer are written by
// hand with JSON_READER / JSON_WRITER (usually around jsonReadFields / jsonWriteFields).
#define JSON_FIELDS(X, ...)                                                                                            \
    template <> struct JsonFieldTable<X> {                                                                             \
        using Self = X;                                                                                                \
        static constexpr auto fields = std::make_tuple(__VA_ARGS__);                                                   \
    };                                                                                                                 \
    static_assert(jsonTableSound<X>(), #X ": a key is empty, .unset() is on a member that is not std::optional, or " \
                                          ".any() on a member that is not Json");                                      \
    static_assert(jsonFieldCount<X>() + jsonrec::otherMembers<X>() == jsonrec::memberCount<X>(),                      \
                  #X ": the field table and the struct differ in members (a member without its F line, or a "         \
                     "struct that is no longer a plain aggregate); members that carry no key are counted by "          \
                     "static constexpr int jsonOtherMembers");                                                         \
    [[maybe_unused]] static const bool s_jsonRegistered_##X = jsonRegisterRecord<X>()

#define JSON_READER(X, json)                                                                                           \
    void JsonRecordTraits<X>::readInto(X &out, const Json &from) { out = read(from); }                                 \
    X JsonRecordTraits<X>::read(const Json &json)
#define JSON_WRITER(X, record) Json JsonRecordTraits<X>::write(const X &record)

// A record without quirks: its table plus the generic reader and writer.
#define JSON_RECORD(X, ...)                                                                                            \
    JSON_FIELDS(X, __VA_ARGS__);                                                                                       \
    void JsonRecordTraits<X>::readInto(X &out, const Json &json) { jsonReadFieldsInto<X>(out, json); }                 \
    X JsonRecordTraits<X>::read(const Json &json) { return jsonReadFields<X>(json); }                                  \
    JSON_WRITER(X, record) { return jsonWriteFields<X>(record); }                                                      \
    static_assert(true)
