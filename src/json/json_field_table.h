#pragma once
// A record's field table as data: one JsonFieldDesc per key (JSON key, member offset, member type,
// flags) and one JsonRecordDesc per record. The compiled reader and writer in json_record.cpp
// walk it; a record file holds only its table. See docs/records.md.
#include "json/json_record_traits.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <any>
#include <cstddef>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>

// What a member holds. Scalars and Json are leaves; Optional and List wrap an inner type.
// BillType: the service's bill type number, read by billTypeKept and written back as the number.
enum class JsonKind : quint8 { Int, Real, Text, Flag, DateTime, Json, Record, Optional, List, BillType };

enum class BillType : qint64; // entity/bill/bill_type.h

// One member type. Leaves are the few objects json_record.cpp defines; an optional or a list
// carries the handful of operations the reader and writer need on it (all type-erased, and
// chosen to be cheap to instantiate: a list is made at its final size, never grown).
struct JsonType {
    JsonKind kind;
    const JsonType *inner = nullptr;        // Optional, List: the element type
    const JsonRecordDesc *record = nullptr; // Record
    // Optional (reset: also a record member's way back to its defaults)
    bool (*has)(const void *) = nullptr;
    void *(*emplace)(void *) = nullptr; // a value-initialised value in place, its address
    void (*reset)(void *) = nullptr;
    const void *(*value)(const void *) = nullptr;
    // List: elements are elementSize apart from data
    qsizetype (*size)(const void *) = nullptr;
    void *(*make)(void *, qsizetype n) = nullptr; // the list becomes n value-initialised elements; their data
    const void *(*data)(const void *) = nullptr;
    quint32 elementSize = 0;
    // List, its elements made as they are read: reserve gives the list (owning nothing) room for
    // n elements and none yet, their data; grow makes it n value-initialised elements (n within
    // that room, at least its size).
    void *(*reserve)(void *, qsizetype n) = nullptr;
    void (*grow)(void *, qsizetype n) = nullptr;
};

extern const JsonType jsonTypeInt;      // qint64
extern const JsonType jsonTypeReal;     // double
extern const JsonType jsonTypeText;     // QString
extern const JsonType jsonTypeFlag;     // bool
extern const JsonType jsonTypeDateTime; // QDateTime
extern const JsonType jsonTypeJson;     // Json: a map, or any value with .any()
extern const JsonType jsonTypeBillType; // BillType

// One line of a table. key == nullptr: a member that carries no key (screen state, a value a
// hand-written reader fills), listed so that the table check sees every member.
struct JsonFieldDesc {
    const char *key = nullptr;
    quint32 keySize = 0;
    const char *member = nullptr;
    quint32 offset = 0;
    quint32 size = 0;
    quint32 align = 0;
    const JsonType *type = nullptr;
    bool isUnset = false; // no default: the writer refuses the record while it holds no value
    bool isAny = false;   // a Json member that takes any value as it is

    constexpr JsonFieldDesc unset() const {
        JsonFieldDesc f = *this;
        f.isUnset = true;
        return f;
    }
    constexpr JsonFieldDesc any() const {
        JsonFieldDesc f = *this;
        f.isAny = true;
        return f;
    }
};

// Derived once from a table (slots for twin keys, a key hash): built by the registration.
struct JsonTableIndex;

struct JsonRecordDesc {
    const char *typeName;
    const JsonFieldDesc *fields;
    quint32 fieldCount;
    quint32 size;
    quint32 align;
    std::any (*readAny)(const Json &);        // the registry's reader (throws JsonError)
    void (*handRead)(void *, const Json &);   // JSON_READER, or nullptr: the table alone
    Json (*handWrite)(const void *);          // JSON_WRITER, or nullptr: the table alone
    const JsonTableIndex **index;             // filled on first use
};

namespace jsonrec {
// Throws JsonError: the reader met a list member that already holds elements (a list member's
// default is the empty list).
[[noreturn]] void refuseFilledList();

// A list's storage at or over this size is made in two steps, so that its memory can be asked
// for in large pages before its elements first touch it (adviseLargeStorage).
constexpr std::size_t kLargeListBytes = 4 * 1024 * 1024;
// Asks the system to back the fresh block [data, data + bytes) with large pages where it can:
// a long answer's rows then cost a few page faults instead of one per 4 KiB. Only a hint.
// writtenWhole: the block will be written whole, so the small pages at its ends (outside any
// large one) are made present at once, in one call, rather than faulted in one by one.
void adviseLargeStorage(void *data, std::size_t bytes, bool writtenWhole = false);
} // namespace jsonrec

// The type descriptor of a member type: leaves, records, and optionals and lists of these.
template <class M> struct JsonTypeOf {
    static_assert(!std::is_same_v<M, int>, "JSON integers are qint64");
    static_assert(!std::is_same_v<M, float>, "JSON reals are double");
    static_assert(sizeof(M) == 0, "no JSON member type: use qint64, double, QString, bool, QDateTime, Json, BillType, "
                                  "a record with JSON_RECORD_DECL, or std::optional / QList of these");
};
template <> struct JsonTypeOf<qint64> {
    static constexpr const JsonType *type = &jsonTypeInt;
};
template <> struct JsonTypeOf<double> {
    static constexpr const JsonType *type = &jsonTypeReal;
};
template <> struct JsonTypeOf<QString> {
    static constexpr const JsonType *type = &jsonTypeText;
};
template <> struct JsonTypeOf<bool> {
    static constexpr const JsonType *type = &jsonTypeFlag;
};
template <> struct JsonTypeOf<QDateTime> {
    static constexpr const JsonType *type = &jsonTypeDateTime;
};
template <> struct JsonTypeOf<Json> {
    static constexpr const JsonType *type = &jsonTypeJson;
};
template <> struct JsonTypeOf<BillType> {
    static constexpr const JsonType *type = &jsonTypeBillType;
};

// The type of an element of an optional or a list: a record there needs no way back to its
// defaults (a failure empties the optional or fails the list), so it is left out.
template <class M> struct JsonElementTypeOf : JsonTypeOf<M> {};
template <class X>
    requires JsonRecord<X>
struct JsonElementTypeOf<X> {
    static constexpr JsonType desc{JsonKind::Record, nullptr, &JsonRecordTraits<X>::desc};
    static constexpr const JsonType *type = &desc;
};

template <class T> struct JsonTypeOf<std::optional<T>> {
    using O = std::optional<T>;
    static bool has(const void *p) { return static_cast<const O *>(p)->has_value(); }
    static void *emplace(void *p) { return &static_cast<O *>(p)->emplace(); }
    static void reset(void *p) { static_cast<O *>(p)->reset(); }
    static const void *value(const void *p) { return &**static_cast<const O *>(p); }
    static constexpr JsonType desc{JsonKind::Optional, JsonElementTypeOf<T>::type, nullptr, &has, &emplace, &reset, &value};
    static constexpr const JsonType *type = &desc;
};

template <class T> struct JsonTypeOf<QList<T>> {
    using L = QList<T>;
    static qsizetype size(const void *p) { return static_cast<const L *>(p)->size(); }
    // Made over a list that owns nothing (capacity 0: a list member at its default, the empty
    // list, or a fresh element or optional), so there is nothing to end first.
    static void *make(void *p, qsizetype n) {
        if (static_cast<L *>(p)->capacity() != 0)
            jsonrec::refuseFilledList();
        if (std::size_t(n) * sizeof(T) < jsonrec::kLargeListBytes) {
            auto *l = ::new (p) L(n);
            return const_cast<T *>(l->constData()); // not shared: it was just made
        }
        // The same list as L(n), its block advised between its allocation and its elements.
        void *elements = reserve(p, n);
        grow(p, n);
        return elements;
    }
    static void *reserve(void *p, qsizetype n) {
        if (static_cast<L *>(p)->capacity() != 0)
            jsonrec::refuseFilledList();
        auto *l = ::new (p) L();
        l->reserve(n);
        if (std::size_t(n) * sizeof(T) >= jsonrec::kLargeListBytes)
            jsonrec::adviseLargeStorage(l->data(), std::size_t(n) * sizeof(T), true);
        return const_cast<T *>(l->constData()); // not shared: it was just made
    }
    static void grow(void *p, qsizetype n) {
        auto *l = static_cast<L *>(p);
        l->resize(n);
        if (n == l->capacity())
            l->squeeze(); // size is capacity: no copy, only the reserved mark goes
    }
    static const void *data(const void *p) { return static_cast<const L *>(p)->constData(); }
    static constexpr JsonType desc{JsonKind::List, JsonElementTypeOf<T>::type, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &size, &make, &data, quint32(sizeof(T)), &reserve, &grow};
    static constexpr const JsonType *type = &desc;
};

// A record member (no optional): back to its defaults when its reader fails.
template <class X>
    requires JsonRecord<X>
struct JsonTypeOf<X> {
    static void reset(void *p) {
        static_cast<X *>(p)->~X();
        ::new (p) X();
    }
    static constexpr JsonType desc{JsonKind::Record, nullptr, &JsonRecordTraits<X>::desc, nullptr, nullptr, &reset};
    static constexpr const JsonType *type = &desc;
};

// A record from an object into record (a default-built one): its hand-written reader if it
// has one, else its table. Throws JsonError where XFromJson gives absent.
void jsonReadRecord(const JsonRecordDesc &desc, void *record, const Json &object);

// Problems of a table that no compiler sees, empty when sound: a member of the struct that no line
// maps (its bytes are not covered), a member mapped twice, lines out of the members' order,
// .unset() on a member that is no std::optional, .any() on one that holds no Json.
QStringList jsonCheckTable(const JsonRecordDesc &desc);

namespace jsonrec {

template <class M> constexpr JsonFieldDesc field(std::string_view key, std::size_t offset, const char *member) {
    return {key.data(), quint32(key.size()), member, quint32(offset), quint32(sizeof(M)), quint32(alignof(M)),
            JsonTypeOf<M>::type};
}

template <class M> constexpr JsonFieldDesc noKey(std::size_t offset, const char *member) {
    return {nullptr, 0, member, quint32(offset), quint32(sizeof(M)), quint32(alignof(M)), nullptr};
}

// The operations on a record that the engine cannot do without its type.
template <class X> struct RecordOps {
    static std::any readAny(const Json &json) {
        std::any out;
        jsonReadRecord(JsonRecordTraits<X>::desc, &out.emplace<X>(), json);
        return out;
    }
    static void handRead(void *p, const Json &json) { *static_cast<X *>(p) = JsonRecordTraits<X>::read(json); }
    static Json handWrite(const void *p) { return JsonRecordTraits<X>::write(*static_cast<const X *>(p)); }
};

} // namespace jsonrec
