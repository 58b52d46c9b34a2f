// The one record reader and writer. They walk a record's field table (json_field_table.h) and
// apply the service's scalar rules (json_convert.h); the reader reads nlohmann trees and simdjson
// DOM elements alike (json_source.h), so records from answers and records from kept maps follow
// the same rules, log the same lines and fail at the same places.
#include "json/json_record.h"

#include "entity/bill/bill_type.h"
#include "json/json_convert_class_collection.h"
#include "json/json_source.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

const JsonType jsonTypeInt{JsonKind::Int};
const JsonType jsonTypeReal{JsonKind::Real};
const JsonType jsonTypeText{JsonKind::Text};
const JsonType jsonTypeFlag{JsonKind::Flag};
const JsonType jsonTypeDateTime{JsonKind::DateTime};
const JsonType jsonTypeJson{JsonKind::Json};
const JsonType jsonTypeBillType{JsonKind::BillType};

// ---------------------------------------------------------------------------------------------
// The table's index: one slot per distinct key (twin keys share one), a hash of the keys, and
// for the writer which lines repeat an earlier key.

struct JsonTableIndex {
    quint32 slotCount = 0;
    std::vector<quint16> slotOfField; // per line; kNoSlot for a member without key
    std::vector<bool> repeated;       // per line: its key is on an earlier line
    std::vector<std::string_view> slotKey;
    std::vector<qint32> buckets; // slot, or -1
    quint32 mask = 0;
    // No key on two lines and at most 64 keys: slot s is line fieldOfSlot[s], and the slots
    // follow the lines' order, so a row's present keys can be read from a bit mask.
    bool oneLinePerSlot = false;
    std::vector<quint16> fieldOfSlot;
    // With oneLinePerSlot: how the slot's member is read when its value is of the member's own
    // kind (most are), and where the member lies; anything else takes the general road.
    enum class Leaf : quint8 { Int, OptInt, Real, OptReal, Flag, OptFlag, Text, OptText, Other };
    struct SlotRead {
        const JsonFieldDesc *line;
        quint32 offset;
        Leaf leaf;
    };
    std::vector<SlotRead> readOfSlot;

    static constexpr quint16 kNoSlot = 0xFFFF;

    static quint32 hash(std::string_view key) {
        quint32 h = 2166136261u;
        for (const char c : key)
            h = (h ^ quint8(c)) * 16777619u;
        return h;
    }

    // The slot of a key, trying first the one expected (the slot after the one found last, or
    // where the row before had its next key): keys in the expected order cost one comparison.
    [[gnu::always_inline]] qint32 find(std::string_view key, quint32 expected) const {
        if (expected < slotCount && sameKey(slotKey[expected], key))
            return qint32(expected);
        for (quint32 i = hash(key) & mask;; i = (i + 1) & mask) {
            const qint32 s = buckets[i];
            if (s < 0)
                return -1;
            if (sameKey(slotKey[std::size_t(s)], key))
                return s;
        }
    }

    // Keys are short: compared by whole words (in bounds, the last word overlapping), without
    // a call to memcmp.
    [[gnu::always_inline]] static bool sameKey(std::string_view a, std::string_view b) {
        const std::size_t n = a.size();
        if (n != b.size())
            return false;
        const char *p = a.data();
        const char *q = b.data();
        const auto word = [](const char *at) {
            quint64 w;
            std::memcpy(&w, at, sizeof w);
            return w;
        };
        const auto half = [](const char *at) {
            quint32 w;
            std::memcpy(&w, at, sizeof w);
            return w;
        };
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8)
                if (word(p + i) != word(q + i))
                    return false;
            return word(p + n - 8) == word(q + n - 8);
        }
        if (n >= 4)
            return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != q[i])
                return false;
        return true;
    }
};

namespace {

std::mutex &indexLock() {
    static std::mutex lock;
    return lock;
}

JsonTableIndex::Leaf leafOf(const JsonType *t) {
    using L = JsonTableIndex::Leaf;
    const bool optional = t && t->kind == JsonKind::Optional;
    const JsonType *leaf = optional ? t->inner : t;
    if (!leaf)
        return L::Other;
    switch (leaf->kind) {
    case JsonKind::Int:
        return optional ? L::OptInt : L::Int;
    case JsonKind::Real:
        return optional ? L::OptReal : L::Real;
    case JsonKind::Flag:
        return optional ? L::OptFlag : L::Flag;
    case JsonKind::Text:
        return optional ? L::OptText : L::Text;
    default:
        return L::Other;
    }
}

const JsonTableIndex *buildIndex(const JsonRecordDesc &d) {
    auto *ix = new JsonTableIndex; // kept for the life of the process, like the table
    ix->slotOfField.assign(d.fieldCount, JsonTableIndex::kNoSlot);
    ix->repeated.assign(d.fieldCount, false);
    for (quint32 i = 0; i < d.fieldCount; ++i) {
        const JsonFieldDesc &f = d.fields[i];
        if (!f.key)
            continue;
        const std::string_view key(f.key, f.keySize);
        const auto found = std::find(ix->slotKey.begin(), ix->slotKey.end(), key);
        if (found != ix->slotKey.end()) {
            ix->slotOfField[i] = quint16(found - ix->slotKey.begin());
            ix->repeated[i] = true;
        } else {
            ix->slotOfField[i] = quint16(ix->slotKey.size());
            ix->slotKey.push_back(key);
        }
    }
    ix->slotCount = quint32(ix->slotKey.size());
    ix->oneLinePerSlot = ix->slotCount <= 64 && std::find(ix->repeated.begin(), ix->repeated.end(), true) == ix->repeated.end();
    if (ix->oneLinePerSlot) {
        ix->fieldOfSlot.assign(ix->slotCount, 0);
        ix->readOfSlot.assign(ix->slotCount, {nullptr, 0, JsonTableIndex::Leaf::Other});
        for (quint32 i = 0; i < d.fieldCount; ++i) {
            const quint16 s = ix->slotOfField[i];
            if (s == JsonTableIndex::kNoSlot)
                continue;
            ix->fieldOfSlot[s] = quint16(i);
            ix->readOfSlot[s] = {&d.fields[i], d.fields[i].offset, leafOf(d.fields[i].type)};
        }
    }
    quint32 buckets = 4;
    while (buckets < 2 * ix->slotCount)
        buckets *= 2;
    ix->mask = buckets - 1;
    ix->buckets.assign(buckets, -1);
    for (quint32 s = 0; s < ix->slotCount; ++s) {
        quint32 i = JsonTableIndex::hash(ix->slotKey[s]) & ix->mask;
        while (ix->buckets[i] >= 0)
            i = (i + 1) & ix->mask;
        ix->buckets[i] = qint32(s);
    }
    return ix;
}

[[gnu::noinline]] const JsonTableIndex &builtIndexOf(const JsonRecordDesc &d) {
    std::atomic_ref<const JsonTableIndex *> slot(*d.index);
    const std::lock_guard lock(indexLock());
    if (const JsonTableIndex *ix = slot.load(std::memory_order_relaxed))
        return *ix;
    const JsonTableIndex *ix = buildIndex(d);
    slot.store(ix, std::memory_order_release);
    return *ix;
}

// (Inline: it is asked once per record read; only the first asks build it.)
[[gnu::always_inline]] inline const JsonTableIndex &indexOf(const JsonRecordDesc &d) {
    std::atomic_ref<const JsonTableIndex *> slot(*d.index);
    if (const JsonTableIndex *ix = slot.load(std::memory_order_acquire))
        return *ix;
    return builtIndexOf(d);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Scalar rules, once for both kinds of value.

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

// A plain decimal ("10.0", "-3.75", "12"), the form prices come in, without from_chars: its
// digits as a whole number over a power of ten. While both are exact doubles (at most 2^53, and
// at most 10^22) the one division is correctly rounded, so the value is from_chars's own. Absent
// for any other form (exponent, more digits, a bare point), which from_chars then reads.
std::optional<double> plainDecimal(std::string_view s) {
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                       1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
    const char *p = s.data();
    const char *const end = p + s.size();
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    quint64 whole = 0;
    int digits = 0;
    int fraction = -1; // digits after the point; -1: no point
    for (; p < end; ++p) {
        const unsigned d = unsigned(*p) - '0';
        if (d < 10) {
            if (++digits > 19)
                return std::nullopt;
            whole = whole * 10 + d;
            if (fraction >= 0)
                ++fraction;
        } else if (*p == '.' && fraction < 0 && digits > 0) {
            fraction = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || fraction == 0 || whole > (quint64(1) << 53))
        return std::nullopt;
    double v = double(whole);
    if (fraction > 0)
        v /= kTens[fraction];
    return negative ? -v : v;
}

// A finite decimal number, exponent allowed ("12", "-3.7", "1e5", ".5").
std::optional<double> parseDecimal(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return std::nullopt;
    if (auto plain = plainDecimal(s))
        return plain;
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

} // namespace
} // namespace jsonconv

namespace {

using jsonconv::parseDecimal;
using jsonconv::parseWhole;
using jsonconv::truncated;

template <class Src> const char *kindName(typename Src::Value v) { return jsonSourceKindName<Src>(v); }
template <class Src> QString notAMap(typename Src::Value v) { return jsonSourceNotAMap<Src>(v); }

// The value's text: a text as it stands, anything else as nlohmann writes it (12, 12.0, true)
// and lists and maps in their plain text form.
template <class Src> std::string textOf(typename Src::Value v) {
    const JsonValueKind k = Src::kind(v);
    if (k == JsonValueKind::Text)
        return std::string(Src::text(v));
    const Json j = Src::toJson(v);
    if (k == JsonValueKind::Array || k == JsonValueKind::Object)
        return jsonText(j).toStdString();
    return jsonDump(j);
}

template <class Src> std::optional<qint64> toInt(typename Src::Value v) {
    switch (Src::kind(v)) {
    case JsonValueKind::Int:
        return Src::int64(v);
    case JsonValueKind::UInt: {
        const quint64 u = Src::uint64(v);
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    case JsonValueKind::Real:
        return truncated(Src::real(v));
    case JsonValueKind::Text: {
        const std::string_view s = Src::text(v);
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

template <class Src> std::optional<double> toDouble(typename Src::Value v, QString *error) {
    switch (Src::kind(v)) {
    case JsonValueKind::Int:
        return double(Src::int64(v));
    case JsonValueKind::UInt:
        return double(Src::uint64(v));
    case JsonValueKind::Real:
        return Src::real(v);
    default:
        break;
    }
    // A text is parsed where it lies; only other kinds take their text form first.
    if (Src::kind(v) == JsonValueKind::Text) {
        if (auto d = parseDecimal(Src::text(v)))
            return d;
    }
    const std::string text = textOf<Src>(v);
    if (Src::kind(v) != JsonValueKind::Text) {
        if (auto d = parseDecimal(text))
            return d;
    }
    if (error)
        *error = QStringLiteral("FormatException: Invalid double %1").arg(QString::fromStdString(text));
    return std::nullopt;
}

// A text as QString::fromUtf8 gives it, built in one allocation of its exact size: most texts
// of an answer are short, and pure ASCII is widened without decoding. Anything but plain
// well-formed UTF-8 (a byte-order mark, a surrogate, a noncharacter, a malformed sequence) is
// left to fromUtf8, so the result is always the same.
QString utf8Text(std::string_view s) {
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const std::size_t n = s.size();
    if (n == 0)
        return QString::fromUtf8(s.data(), 0);
    // UTF-16 units: one per lead byte, two for a four-byte sequence; counted in the same pass
    // that looks for bytes past ASCII, eight bytes at a time (each byte's top bit as its mark).
    constexpr quint64 kTops = 0x8080808080808080ull;
    const auto marksIn = [](quint64 tops) { return qsizetype(((tops >> 7) * 0x0101010101010101ull) >> 56); };
    quint64 high = 0;
    qsizetype continuations = 0, fourByteLeads = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        high |= w;
        if (w & kTops) {
            continuations += marksIn(w & ~(w << 1) & kTops);                       // 10xxxxxx
            fourByteLeads += marksIn(w & (w << 1) & (w << 2) & (w << 3) & kTops); // 1111xxxx
        }
    }
    for (; i < n; ++i) {
        high |= p[i];
        continuations += (p[i] & 0xC0) == 0x80;
        fourByteLeads += p[i] >= 0xF0;
    }
    if ((high & kTops) == 0)
        return QString::fromLatin1(s.data(), qsizetype(n));
    const qsizetype units = qsizetype(n) - continuations + fourByteLeads;
    QString out(units, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    char16_t *const end = d + units;
    const auto fallback = [&] { return QString::fromUtf8(s.data(), qsizetype(n)); };
    const auto tail = [&](std::size_t at) { return at < n && (p[at] & 0xC0) == 0x80; };
    for (i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x80) {
            *d++ = char16_t(c);
            ++i;
        } else if (c >= 0xC2 && c < 0xE0) {
            if (!tail(i + 1))
                return fallback();
            *d++ = char16_t(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c < 0xF0) {
            if (!tail(i + 1) || !tail(i + 2))
                return fallback();
            const unsigned u = ((c & 0x0F) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
            if (u < 0x800 || (u >= 0xD800 && u < 0xE000) || (u >= 0xFDD0 && u < 0xFDF0) || u >= 0xFFFE ||
                (i == 0 && u == 0xFEFF))
                return fallback();
            *d++ = char16_t(u);
            i += 3;
        } else if (c >= 0xF0 && c < 0xF5) {
            if (!tail(i + 1) || !tail(i + 2) || !tail(i + 3))
                return fallback();
            const unsigned u = ((c & 0x07) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) |
                               (p[i + 3] & 0x3Fu);
            if (u < 0x10000 || u > 0x10FFFF || (u & 0xFFFE) == 0xFFFE)
                return fallback();
            *d++ = char16_t(0xD7C0 + (u >> 10));
            *d++ = char16_t(0xDC00 | (u & 0x3FF));
            i += 4;
        } else {
            return fallback();
        }
    }
    if (d != end)
        return fallback();
    return out;
}

template <class Src> QString toText(typename Src::Value v) {
    if (Src::kind(v) == JsonValueKind::Text)
        return utf8Text(Src::text(v));
    return jsonText(Src::toJson(v));
}

// The last two short texts each column (a line of a table) was given on this thread, bytes and
// QString: the rows of a list repeat the same unit, warehouse or price name column by column
// (or take turns between two), and a text equal to one of them shares its QString (no
// allocation, one copy in memory; a record that changes it detaches it as any QString does).
// Keyed by the bytes after unescaping, so an escaped spelling of the same text shares too, and
// the text is always the one utf8Text makes of them.
class SharedTexts {
public:
    static constexpr std::size_t kLongest = 24;

    QString text(const void *column, std::string_view s) {
        if (s.empty() || s.size() > kLongest)
            return utf8Text(s);
        Entry &e = m_entries[(reinterpret_cast<std::uintptr_t>(column) >> 3) % kEntries];
        if (e.column == column) {
            for (int w = 0; w < 2; ++w) {
                if (JsonTableIndex::sameKey(std::string_view(e.bytes[w], e.size[w]), s)) {
                    e.misses = 0;
                    return e.text[w];
                }
            }
            // A column whose texts differ row by row (codes, names) keeps only every 16th:
            // keeping one costs two atomic counts, and a run of equal texts is still found.
            if (++e.misses > kMissesKept && (e.misses & 15) != 0)
                return utf8Text(s);
        } else {
            e = Entry{};
            e.column = column;
        }
        const int w = e.older;
        e.older ^= 1;
        e.text[w] = utf8Text(s);
        e.size[w] = quint8(s.size());
        std::memcpy(e.bytes[w], s.data(), s.size());
        return e.text[w];
    }

private:
    static constexpr quint32 kMissesKept = 8;
    struct Entry {
        const void *column = nullptr;
        quint32 misses = 0; // texts in a row that were neither of the two kept
        quint8 older = 0;   // the way the next text replaces
        quint8 size[2] = {0, 0};
        char bytes[2][kLongest];
        QString text[2];
    };
    static constexpr std::size_t kEntries = 127;
    Entry m_entries[kEntries];
};

// (The library is loaded with the program: its thread-locals sit in the initial block.)
// Reached by a pointer that needs no initialisation: a thread-local with a constructor is asked
// through a guard of its own on every access, which the library's thread-locals reach by a call.
thread_local __attribute__((tls_model("initial-exec"))) SharedTexts *t_sharedTexts = nullptr;

[[gnu::noinline]] SharedTexts *madeSharedTexts() {
    struct Owner {
        std::unique_ptr<SharedTexts> texts = std::make_unique<SharedTexts>();
        ~Owner() { t_sharedTexts = nullptr; }
    };
    static thread_local Owner owner;
    t_sharedTexts = owner.texts.get();
    return t_sharedTexts;
}

[[gnu::always_inline]] inline SharedTexts *sharedTexts() {
    if (SharedTexts *texts = t_sharedTexts) [[likely]]
        return texts;
    return madeSharedTexts();
}

// A member's text: shared with the column's last ones where equal (SharedTexts); texts: this
// thread's, looked up once per record.
template <class Src> QString columnText(typename Src::Value v, SharedTexts *texts, const void *column) {
    if (Src::kind(v) == JsonValueKind::Text)
        return texts->text(column, Src::text(v));
    return jsonText(Src::toJson(v));
}

template <class Src> bool toBool(typename Src::Value v) {
    switch (Src::kind(v)) {
    case JsonValueKind::Bool:
        return Src::boolean(v);
    case JsonValueKind::Int:
        return Src::int64(v) == 1;
    case JsonValueKind::UInt:
        return Src::uint64(v) == 1;
    case JsonValueKind::Text: {
        const std::string_view s = Src::text(v);
        return s == "1" || s == "true";
    }
    default:
        return false; // 1.0 has the text form "1.0"; lists and maps are never "1"
    }
}

template <class Src> std::optional<QDateTime> toDateTime(typename Src::Value v, QString *error) {
    static const QRegularExpression re = [] {
        QRegularExpression r(QStringLiteral(
            R"(^\s*([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s?(Z|z|[-+]\d\d(?::?\d\d)?)?)?\s*$)"));
        r.optimize();
        return r;
    }();
    const QString text = QString::fromStdString(textOf<Src>(v));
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

// The conversion core's type name of a member type, for log lines and messages.
QString typeNameOf(const JsonType &t) {
    switch (t.kind) {
    case JsonKind::Int:
        return QStringLiteral("int");
    case JsonKind::Real:
        return QStringLiteral("double");
    case JsonKind::Text:
        return QStringLiteral("String");
    case JsonKind::Flag:
        return QStringLiteral("bool");
    case JsonKind::DateTime:
        return QStringLiteral("DateTime");
    case JsonKind::Json:
        return QStringLiteral("Map<String, dynamic>");
    case JsonKind::Record:
        return QString::fromLatin1(t.record->typeName);
    case JsonKind::Optional:
        return typeNameOf(*t.inner);
    case JsonKind::List:
        return QStringLiteral("List<%1>").arg(typeNameOf(*t.inner));
    case JsonKind::BillType: // read as the service's integer, and named so in the log
        return QStringLiteral("int");
    }
    return QStringLiteral("?");
}

// The values of a tree, itself included.
quint64 recordTreeValueCount(const Json &tree) {
    quint64 n = 1;
    if (tree.is_structured())
        for (const Json &e : tree)
            n += recordTreeValueCount(e);
    return n;
}

// Where the reader keeps the values of one object's keys while it walks the table: on the stack
// for tables of up to 64 keys, only the slots the table has made ready.
template <class V> class Slots {
public:
    struct Slot {
        V value;
        bool present;
    };
    static_assert(std::is_trivially_destructible_v<Slot>);
    explicit Slots(quint32 n) {
        if (n <= kInline) {
            m_data = reinterpret_cast<Slot *>(m_inline);
        } else {
            m_heap = std::make_unique<unsigned char[]>(n * sizeof(Slot));
            m_data = reinterpret_cast<Slot *>(m_heap.get());
        }
        for (quint32 i = 0; i < n; ++i)
            ::new (&m_data[i]) Slot{V{}, false};
    }
    Slot &operator[](quint32 i) { return m_data[i]; }

private:
    static constexpr quint32 kInline = 64;
    alignas(Slot) unsigned char m_inline[kInline * sizeof(Slot)];
    std::unique_ptr<unsigned char[]> m_heap;
    Slot *m_data;
};

// The successor of each slot in the key order of the rows before (the table's order until a row
// differs), for the rows of one list: on the stack for tables of up to 63 keys. Empty (follow()
// null) for a table of no slots.
class KeyOrder {
public:
    explicit KeyOrder(quint32 slotCount) {
        if (slotCount == 0)
            return;
        const quint32 n = slotCount + 1;
        if (n <= kInline) {
            m_data = m_inline;
        } else {
            m_heap = std::make_unique<quint16[]>(n);
            m_data = m_heap.get();
        }
        // Before any row: the table's order.
        for (quint32 i = 0; i < n; ++i)
            m_data[i] = quint16(i);
    }
    quint16 *follow() { return m_data; }

private:
    static constexpr quint32 kInline = 64;
    quint16 m_inline[kInline];
    std::unique_ptr<quint16[]> m_heap;
    quint16 *m_data = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The reader.

// From this size a list's elements are made as they are read (JsonType::grow): a list made
// whole first would leave the cache before its elements are written.
constexpr std::size_t kGrownFrom = 256 * 1024;

template <class Src> struct Reader {
    using V = typename Src::Value;

    static bool isNull(V v) { return Src::kind(v) == JsonValueKind::Null; }
    static bool isObject(V v) { return Src::kind(v) == JsonValueKind::Object; }

    // A record from an object: its hand-written reader if it has one, else its table. follow:
    // the key order the rows of one list were last seen in (KeyOrder), or null.
    static void readRecord(const JsonRecordDesc &d, void *record, V object, quint16 *follow = nullptr) {
        if (!d.handRead) {
            readTable(d, record, object, follow);
        } else if constexpr (Src::isNlohmann) {
            d.handRead(record, *object);
        } else {
            d.handRead(record, Src::toJson(object));
        }
    }

    // Each key of the table in order, into a record that holds its defaults. Without follow,
    // the key after slot s is first looked for at slot s + 1 (keys in table order); with it, at
    // the slot that came after s in the row before (follow[0]: the first key's; follow[s + 1]:
    // the one after slot s), which the row updates where it differs.
    static void readTable(const JsonRecordDesc &d, void *record, V object, quint16 *follow = nullptr) {
        if (!isObject(object))
            throw JsonError(notAMap<Src>(object));
        const JsonTableIndex &ix = indexOf(d);
        JsonReadScope scope(d.typeName);
        if (ix.oneLinePerSlot) {
            readByMask(d, ix, record, object, follow, scope);
            return;
        }
        Slots<V> values(ix.slotCount);
        quint32 after = 0; // the last slot found + 1
        // A key given twice counts with its last value, as in nlohmann's tree.
        Src::forEachMember(object, [&](std::string_view key, V value) {
            const quint32 guess = follow ? follow[after] : after;
            const qint32 s = ix.find(key, guess);
            if (s < 0)
                return;
            if (follow && guess != quint32(s))
                follow[after] = quint16(s);
            values[quint32(s)] = {value, true};
            after = quint32(s) + 1;
        });
        char *base = static_cast<char *>(record);
        SharedTexts *const texts = sharedTexts();
        for (quint32 i = 0; i < d.fieldCount; ++i) {
            const JsonFieldDesc &f = d.fields[i];
            if (!f.key)
                continue;
            const auto &slot = values[ix.slotOfField[i]];
            if (!slot.present || isNull(slot.value))
                continue;
            scope.setKey(f.key);
            readMember(*f.type, base + f.offset, slot.value, f.isAny, scope, texts, &f);
        }
    }

    // The present keys of an object as slot bits, each one's value at its slot in raw. (A call
    // of its own, flattened: the step from member to member is then no call, which it would be
    // inside the reader, too large for the compiler to take in the library's step.)
    [[gnu::flatten, gnu::noinline]] static quint64 collectByMask(const JsonTableIndex &ix, V object, quint16 *follow,
                                                               unsigned char *raw) {
        quint64 present = 0;
        quint32 after = 0;
        Src::forEachMember(object, [&](std::string_view key, V value) {
            const quint32 guess = follow ? follow[after] : after;
            const qint32 s = ix.find(key, guess);
            if (s < 0)
                return;
            if (follow && guess != quint32(s))
                follow[after] = quint16(s);
            std::memcpy(raw + std::size_t(s) * sizeof(V), &value, sizeof(V));
            present |= quint64(1) << s;
            after = quint32(s) + 1;
        });
        return present;
    }

    // readTable for a table whose slots are its lines: the values kept in raw storage (only
    // the present ones are written) and the present slots read in order from a bit mask.
    static void readByMask(const JsonRecordDesc &d, const JsonTableIndex &ix, void *record, V object, quint16 *follow,
                           JsonReadScope &scope) {
        static_assert(std::is_trivially_copyable_v<V>);
        alignas(V) unsigned char raw[64 * sizeof(V)];
        quint64 present = collectByMask(ix, object, follow, raw);
        char *base = static_cast<char *>(record);
        SharedTexts *const texts = sharedTexts();
        while (present) {
            const int s = std::countr_zero(present);
            present &= present - 1;
            V value;
            std::memcpy(&value, raw + std::size_t(s) * sizeof(V), sizeof(V));
            const JsonValueKind k = Src::kind(value);
            if (k == JsonValueKind::Null)
                continue;
            if constexpr (!Src::isNlohmann) {
                const JsonTableIndex::SlotRead &r = ix.readOfSlot[std::size_t(s)];
                if (readLeafInPlace(r.leaf, base + r.offset, value, k, texts, r.line))
                    continue;
            }
            const JsonFieldDesc &f = d.fields[ix.fieldOfSlot[std::size_t(s)]];
            scope.setKey(f.key);
            readMember(*f.type, base + f.offset, value, f.isAny, scope, texts, &f);
        }
    }

    // A leaf member whose value is of a kind it takes as it stands (an integer for an int, a
    // number or a plain decimal text for a double, a boolean or an integer for a flag, a text
    // for a text): written in
    // place, as readMember would write it, without the walk through its type. False for any
    // other member or value, which readMember then reads.
    [[gnu::always_inline]] static bool readLeafInPlace(JsonTableIndex::Leaf leaf, char *m, V v, JsonValueKind k,
                                                       SharedTexts *texts, const void *column) {
        using L = JsonTableIndex::Leaf;
        switch (leaf) {
        case L::Int:
        case L::OptInt:
            if (k != JsonValueKind::Int)
                return false;
            if (leaf == L::Int)
                *reinterpret_cast<qint64 *>(m) = Src::int64(v);
            else
                *reinterpret_cast<std::optional<qint64> *>(m) = Src::int64(v);
            return true;
        case L::Real:
        case L::OptReal: {
            double d;
            if (k == JsonValueKind::Real)
                d = Src::real(v);
            else if (k == JsonValueKind::Int)
                d = double(Src::int64(v));
            else if (const auto plain = k == JsonValueKind::Text ? jsonconv::plainDecimal(Src::text(v)) : std::nullopt)
                d = *plain; // a price as a text ("10.0"): what parseDecimal makes of it
            else
                return false;
            if (leaf == L::Real)
                *reinterpret_cast<double *>(m) = d;
            else
                *reinterpret_cast<std::optional<double> *>(m) = d;
            return true;
        }
        case L::Flag:
        case L::OptFlag: {
            bool b;
            if (k == JsonValueKind::Bool)
                b = Src::boolean(v);
            else if (k == JsonValueKind::Int)
                b = Src::int64(v) == 1;
            else
                return false;
            if (leaf == L::Flag)
                *reinterpret_cast<bool *>(m) = b;
            else
                *reinterpret_cast<std::optional<bool> *>(m) = b;
            return true;
        }
        case L::Text:
        case L::OptText:
            if (k != JsonValueKind::Text)
                return false;
            if (leaf == L::Text)
                *reinterpret_cast<QString *>(m) = texts->text(column, Src::text(v));
            else
                *reinterpret_cast<std::optional<QString> *>(m) = texts->text(column, Src::text(v));
            return true;
        case L::Other:
            break;
        }
        return false;
    }

    // One member from a present, non-null value; column: its table line.
    static void readMember(const JsonType &t, void *member, V v, bool any, JsonReadScope &scope, SharedTexts *texts,
                           const void *column) {
        switch (t.kind) {
        case JsonKind::Record:
            readNested(t, member, v);
            return;
        case JsonKind::Optional:
            readOptional(t, member, v, any, scope, texts, column);
            return;
        case JsonKind::List:
            readList(t, member, v, any, scope);
            return;
        case JsonKind::Text:
            *static_cast<QString *>(member) = columnText<Src>(v, texts, column);
            return;
        default:
            readLeaf(t.kind, v, any, [&](auto &&value) {
                *static_cast<std::remove_cvref_t<decltype(value)> *>(member) = std::move(value);
            });
        }
    }

    // A leaf value converted by the scalar rules: put(value) when it converts, else nothing
    // (with the conversion core's log line, except for "int").
    template <class Put> static bool readLeaf(JsonKind k, V v, bool any, Put &&put) {
        switch (k) {
        case JsonKind::Int:
            if (Src::kind(v) == JsonValueKind::Int) { // most integers: no call into the rules
                put(Src::int64(v));
                return true;
            }
            if (auto c = toInt<Src>(v)) {
                put(*c);
                return true;
            }
            return false;
        case JsonKind::BillType: // the number by the integer rules, then its type
            if (auto c = toInt<Src>(v)) {
                put(billTypeKept(*c));
                return true;
            }
            return false;
        case JsonKind::Real: {
            if (const JsonValueKind vk = Src::kind(v); vk == JsonValueKind::Real) {
                put(Src::real(v));
                return true;
            }
            QString error;
            if (auto c = toDouble<Src>(v, &error)) {
                put(*c);
                return true;
            }
            jsonLogFailure(QStringLiteral("double"), error);
            return false;
        }
        case JsonKind::Text:
            put(toText<Src>(v));
            return true;
        case JsonKind::Flag:
            put(toBool<Src>(v));
            return true;
        case JsonKind::DateTime: {
            QString error;
            if (auto c = toDateTime<Src>(v, &error)) {
                put(std::move(*c));
                return true;
            }
            jsonLogFailure(QStringLiteral("DateTime"), error);
            return false;
        }
        case JsonKind::Json:
            if (any || isObject(v)) {
                put(treeOf(v));
                return true;
            }
            jsonLogFailure(QStringLiteral("Map<String, dynamic>"), notAMap<Src>(v));
            return false;
        default:
            return false;
        }
    }

    // A record read as the conversion core reads one: a failure inside it (a malformed list)
    // is logged and leaves no value. False then, and the record may hold part of its keys.
    static bool readConverted(const JsonRecordDesc &d, void *record, V object) {
        try {
            readRecord(d, record, object);
            return true;
        } catch (const JsonError &e) {
            jsonLogFailure(QString::fromLatin1(d.typeName), e.message());
        } catch (const std::exception &e) {
            jsonLogFailure(QString::fromLatin1(d.typeName), QString::fromUtf8(e.what()));
        }
        return false;
    }

    // A nested record that is no optional: on failure it keeps (goes back to) its defaults.
    static void readNested(const JsonType &t, void *record, V v) {
        const JsonRecordDesc &d = *t.record;
        if (!isObject(v)) {
            jsonLogFailure(QString::fromLatin1(d.typeName), notAMap<Src>(v));
            return;
        }
        if (!readConverted(d, record, v))
            t.reset(record);
    }

    // An optional member (or an element of a list with holes): set only by a value that
    // converts. An optional list is read like any list: it fails the reader when malformed.
    static void readOptional(const JsonType &t, void *member, V v, bool any, JsonReadScope &scope,
                             SharedTexts *texts = nullptr, const void *column = nullptr) {
        // A leaf's kind names its C++ type (JsonTypeOf), so its optional is set in place, without
        // a call through the type's table.
        const JsonType &inner = *t.inner;
        if (inner.kind == JsonKind::Text && texts) {
            *static_cast<std::optional<QString> *>(member) = columnText<Src>(v, texts, column);
            return;
        }
        switch (inner.kind) {
        case JsonKind::List:
            readList(inner, t.emplace(member), v, any, scope);
            return;
        case JsonKind::Record: {
            const JsonRecordDesc &d = *inner.record;
            if (!isObject(v)) {
                jsonLogFailure(QString::fromLatin1(d.typeName), notAMap<Src>(v));
                return;
            }
            // An optional record starts without a value ("null"), so a failure resets it.
            if (!readConverted(d, t.emplace(member), v))
                t.reset(member);
            return;
        }
        case JsonKind::Optional:
            return; // refused by the table check
        default:
            readLeaf(inner.kind, v, any, [&](auto &&value) {
                *static_cast<std::optional<std::remove_cvref_t<decltype(value)>> *>(member) = std::move(value);
            });
        }
    }

    // A value as a tree of its own. The DOM's tree is charged as it is built; a copy of a tree
    // (the fallback road's) is charged here, by its values.
    static Json treeOf(V v) {
        if constexpr (Src::isNlohmann) {
            if (JsonReadBudget::active())
                JsonReadBudget::charge(recordTreeValueCount(*v) * kJsonTreeValueBytes, 1);
        }
        return Src::toJson(v);
    }

    [[noreturn]] static void elementGivesNo(const JsonType &e, V v) {
        jsonrec::throwAt(QStringLiteral("a list element gives no %1 (%2)")
                             .arg(typeNameOf(e), QString::fromStdString(jsonDump(Src::toJson(v))).left(40)));
    }

    // A list: it must be a JSON list, and every element must give a value (or, in a list with
    // holes, an element that gives none stays as an empty entry).
    static void readList(const JsonType &t, void *list, V v, bool any, JsonReadScope &scope) {
        if (Src::kind(v) != JsonValueKind::Array)
            jsonrec::throwAt(QStringLiteral("type '%1' is not a subtype of type 'List<dynamic>'").arg(QLatin1String(kindName<Src>(v))));
        const JsonType &e = *t.inner;
        const std::size_t n = Src::arraySize(v);
        JsonReadBudget::charge(quint64(n) * t.elementSize, n); // before a record of it is made
        // A long list's elements are made one by one, each as its reader comes to it, so that it
        // is written while in the cache, not all made first and written again once evicted.
        const bool grown = t.grow && std::size_t(n) * t.elementSize >= kGrownFrom;
        char *entry = static_cast<char *>(grown ? t.reserve(list, qsizetype(n)) : t.make(list, qsizetype(n)));
        // (A failure leaves the list at its full length, as one made whole would be.)
        const auto whole = qScopeGuard([&] {
            if (grown)
                t.grow(list, qsizetype(n));
        });
        // The rows of a list of records come with their keys in one order, mostly: each row
        // finds its keys where the row before had them, and hashes a key only where it differs.
        KeyOrder order(e.kind == JsonKind::Record && n > 1 && !e.record->handRead ? indexOf(*e.record).slotCount : 0);
        qsizetype i = 0;
        Src::forEachElement(v, [&](V el) {
            scope.setIndex(i++);
            if (grown)
                t.grow(list, i);
            void *at = entry;
            entry += t.elementSize;
            switch (e.kind) {
            case JsonKind::Record:
                // Straight to the reader, so the innermost failure reaches the top with its path.
                if (!isObject(el))
                    jsonrec::throwAt(notAMap<Src>(el));
                readRecord(*e.record, at, el, order.follow());
                return;
            case JsonKind::List:
                if (isNull(el))
                    jsonrec::throwAt(QStringLiteral("a list element gives no %1 (null)").arg(typeNameOf(e)));
                readList(e, at, el, any, scope);
                return;
            case JsonKind::Optional:
                if (!isNull(el))
                    readOptional(e, at, el, any, scope);
                return;
            case JsonKind::Json:
                if (!any) {
                    if (isNull(el))
                        jsonrec::throwAt(QStringLiteral("a list element gives no %1 (null)").arg(typeNameOf(e)));
                    if (!isObject(el)) {
                        jsonLogFailure(typeNameOf(e), notAMap<Src>(el));
                        jsonrec::throwAt(QStringLiteral("a list element gives no %1").arg(typeNameOf(e)));
                    }
                }
                *static_cast<Json *>(at) = treeOf(el);
                return;
            default:
                if (isNull(el) || !readLeaf(e.kind, el, any, [&](auto &&value) {
                        *static_cast<std::remove_cvref_t<decltype(value)> *>(at) = std::move(value);
                    }))
                    elementGivesNo(e, el);
            }
        });
    }
};

// ---------------------------------------------------------------------------------------------
// The writer.

Json writeRecord(const JsonRecordDesc &d, const void *record);

// A text as a JSON string, its UTF-8 encoded straight into the string the tree keeps: the bytes
// of QString::toStdString without its QByteArray between (one allocation a text, not three). A
// surrogate, paired or not, is left to toStdString, so the bytes are always the same.
Json textValue(const QString &s) {
    const char16_t *const p = reinterpret_cast<const char16_t *>(s.constData());
    const qsizetype n = s.size();
    std::size_t bytes = 0;
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i];
        if (u < 0x80)
            ++bytes;
        else if (u < 0x800)
            bytes += 2, ascii = false;
        else if (u < 0xD800 || u >= 0xE000)
            bytes += 3, ascii = false;
        else
            return Json(s.toStdString());
    }
    Json out(Json::value_t::string);
    std::string &text = *out.get_ptr<Json::string_t *>();
    text.resize(bytes);
    char *d = text.data();
    if (ascii) {
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char(p[i]);
        return out;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned u = p[i];
        if (u < 0x80) {
            *d++ = char(u);
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

Json writeValue(const JsonType &t, const void *m) {
    switch (t.kind) {
    case JsonKind::Int:
        return *static_cast<const qint64 *>(m);
    case JsonKind::Real:
        return *static_cast<const double *>(m);
    case JsonKind::Text:
        return textValue(*static_cast<const QString *>(m));
    case JsonKind::Flag:
        return *static_cast<const bool *>(m);
    case JsonKind::DateTime:
        return jsonconv::fromDateTime(*static_cast<const QDateTime *>(m));
    case JsonKind::Json:
        return *static_cast<const Json *>(m);
    case JsonKind::BillType:
        return billTypeNumber(*static_cast<const BillType *>(m));
    case JsonKind::Record:
        return writeRecord(*t.record, m);
    case JsonKind::Optional:
        return t.has(m) ? writeValue(*t.inner, t.value(m)) : Json();
    case JsonKind::List: {
        Json out = Json::array();
        auto &items = *out.get_ptr<Json::array_t *>();
        const qsizetype n = t.size(m);
        items.reserve(std::size_t(n));
        const char *e = static_cast<const char *>(t.data(m));
        for (qsizetype i = 0; i < n; ++i, e += t.elementSize)
            items.push_back(writeValue(*t.inner, e));
        return out;
    }
    }
    return Json();
}

Json writeRecord(const JsonRecordDesc &d, const void *record) {
    return d.handWrite ? d.handWrite(record) : jsonWriteTable(d, record);
}

// What a record holds: an optional without a value is left out, at every depth.
Json writePresentTable(const JsonRecordDesc &d, const void *record);

Json writePresentValue(const JsonType &t, const void *m) {
    switch (t.kind) {
    case JsonKind::Record:
        return writePresentTable(*t.record, m);
    case JsonKind::Optional:
        return t.has(m) ? writePresentValue(*t.inner, t.value(m)) : Json();
    case JsonKind::List: {
        Json out = Json::array();
        const qsizetype n = t.size(m);
        const char *e = static_cast<const char *>(t.data(m));
        for (qsizetype i = 0; i < n; ++i, e += t.elementSize)
            out.push_back(writePresentValue(*t.inner, e));
        return out;
    }
    default:
        return writeValue(t, m);
    }
}

Json writePresentTable(const JsonRecordDesc &d, const void *record) {
    Json out = Json::object();
    const char *base = static_cast<const char *>(record);
    for (quint32 i = 0; i < d.fieldCount; ++i) {
        const JsonFieldDesc &f = d.fields[i];
        if (!f.key)
            continue;
        const void *m = base + f.offset;
        if (f.type->kind == JsonKind::Optional && !f.type->has(m))
            continue;
        out[std::string(f.key, f.keySize)] = writePresentValue(*f.type, m);
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Entry points.

void jsonReadTable(const JsonRecordDesc &desc, void *record, const Json &json) {
    Reader<NlohmannSource>::readTable(desc, record, &json);
}

void jsonReadRecord(const JsonRecordDesc &desc, void *record, const Json &object) {
    Reader<NlohmannSource>::readRecord(desc, record, &object);
}

void jsonReadRecordFrom(const JsonRecordDesc &desc, void *record, simdjson::dom::element object) {
    Reader<SimdSource>::readRecord(desc, record, object);
}

struct JsonListInPieces::State {
    JsonReadScope scope;
    const JsonType *list = nullptr;
    const JsonRecordDesc *element = nullptr;
    void *member = nullptr; // the list
    char *entry = nullptr;
    std::size_t total = 0;
    KeyOrder order;
    State(const char *type, quint32 slotCount) : scope(type), order(slotCount) {}
    // (Its elements are made as they are read: what is not read when it goes is made then.)
    ~State() {
        if (entry)
            list->grow(member, qsizetype(total));
    }

    template <class Src> void read(typename Src::Value elements, std::size_t &next) {
        using R = Reader<Src>;
        Src::forEachElement(elements, [&](typename Src::Value el) {
            if (next >= total)
                jsonrec::throwAt(QStringLiteral("more list elements than counted"));
            scope.setIndex(qsizetype(next));
            void *at = entry + next * list->elementSize;
            ++next;
            list->grow(member, qsizetype(next));
            if (!R::isObject(el))
                jsonrec::throwAt(notAMap<Src>(el));
            R::readRecord(*element, at, el, order.follow());
        });
    }
};

const JsonFieldDesc *JsonListInPieces::dataLine(const JsonRecordDesc &desc) {
    if (desc.handRead)
        return nullptr;
    const JsonFieldDesc *first = nullptr;
    for (quint32 i = 0; i < desc.fieldCount; ++i) {
        const JsonFieldDesc &f = desc.fields[i];
        if (!f.key)
            continue;
        const bool isData = std::string_view(f.key, f.keySize) == "data";
        if (!first) {
            if (!isData)
                return nullptr;
            first = &f;
        } else if (isData) {
            return nullptr; // a twin line: the whole answer's reader takes it
        }
    }
    if (!first)
        return nullptr;
    const JsonType *t = first->type;
    if (t->kind == JsonKind::Optional)
        t = t->inner;
    if (t->kind != JsonKind::List || t->inner->kind != JsonKind::Record)
        return nullptr;
    return first;
}

JsonListInPieces::JsonListInPieces(const JsonRecordDesc &desc, const JsonFieldDesc &line, void *record, std::size_t total) {
    const JsonType *t = line.type;
    void *member = static_cast<char *>(record) + line.offset;
    const JsonType *list = t->kind == JsonKind::Optional ? t->inner : t;
    const JsonRecordDesc *element = list->inner->record;
    m_state = new State(desc.typeName, total > 1 && !element->handRead ? indexOf(*element).slotCount : 0);
    m_state->scope.setKey(line.key);
    m_state->list = list;
    m_state->element = element;
    m_state->total = total;
    try {
        JsonReadBudget::charge(quint64(total) * list->elementSize, total); // before a record of it is made
        if (t->kind == JsonKind::Optional)
            member = t->emplace(member);
        m_state->member = member;
        m_state->entry = static_cast<char *>(list->reserve(member, qsizetype(total)));
    } catch (...) {
        delete m_state;
        throw;
    }
}

JsonListInPieces::~JsonListInPieces() { delete m_state; }

void JsonListInPieces::read(simdjson::dom::element elements) { m_state->read<SimdSource>(elements, m_next); }
void JsonListInPieces::read(const Json &elements) { m_state->read<NlohmannSource>(&elements, m_next); }

Json jsonWriteTable(const JsonRecordDesc &desc, const void *record) {
    const JsonTableIndex &ix = indexOf(desc);
    Json out = Json::object();
    auto &members = static_cast<Json::object_t::Container &>(*out.get_ptr<Json::object_t *>());
    members.reserve(ix.slotCount);
    const char *base = static_cast<const char *>(record);
    for (quint32 i = 0; i < desc.fieldCount; ++i) {
        const JsonFieldDesc &f = desc.fields[i];
        if (!f.key)
            continue;
        const void *m = base + f.offset;
        Json v;
        if (f.type->kind == JsonKind::Optional && !f.type->has(m)) {
            if (f.isUnset)
                throw JsonError(QStringLiteral("Field '%1' of %2 has not been initialized")
                                    .arg(QLatin1String(f.member), QLatin1String(desc.typeName)));
        } else {
            v = writeValue(*f.type, m);
        }
        // A twin key is written once, at its first place, with the later member's value.
        if (ix.repeated[i])
            out[std::string(f.key, f.keySize)] = std::move(v);
        else
            members.emplace_back(std::string(f.key, f.keySize), std::move(v));
    }
    return out;
}

Json jsonWriteRecordPresent(const JsonRecordDesc &desc, const void *record) { return writePresentTable(desc, record); }

bool jsonReadRecordSafe(const JsonRecordDesc &desc, void *record, const Json &json, QString *error) {
    QString failure;
    if (!json.is_object()) {
        failure = jsonconv::notAMap(json);
    } else {
        try {
            Reader<NlohmannSource>::readRecord(desc, record, &json);
            return true;
        } catch (const JsonError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    jsonLogFailure(QString::fromLatin1(desc.typeName), failure);
    if (error)
        *error = failure;
    return false;
}

std::optional<Json> jsonWriteRecordSafe(const JsonRecordDesc &desc, const void *record, QString *error) {
    try {
        return writeRecord(desc, record);
    } catch (const JsonError &e) {
        jsonLogFailure(QString::fromLatin1(desc.typeName), e.message());
        if (error)
            *error = e.message();
    } catch (const std::exception &e) {
        jsonLogFailure(QString::fromLatin1(desc.typeName), QString::fromUtf8(e.what()));
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

void jsonReadRecordList(const JsonRecordDesc &desc, const Json &array, void *list, void *(*append)(void *)) {
    JsonReadScope scope("List");
    scope.setKey("");
    qsizetype i = 0;
    for (const Json &e : array) {
        scope.setIndex(i++);
        Reader<NlohmannSource>::readRecord(desc, append(list), &e);
    }
}

void jsonrec::adviseLargeStorage(void *data, std::size_t bytes, bool writtenWhole) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only the whole large pages inside the block: the pages it shares with its neighbours
    // keep their own advice.
    constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
    constexpr std::uintptr_t kPage = 4096;
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (at + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (at + bytes) & ~(kLargePage - 1);
    if (end > begin)
        (void)madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
    // The small pages at either end, which no large page covers (up to 1,024 of them): one call
    // each instead of a fault per page. Pages the block shares with its neighbours are already
    // present or will be; an older kernel refuses the advice, and the writes fault them in.
    if (writtenWhole) {
        const auto populate = [](std::uintptr_t from, std::uintptr_t to) {
            from &= ~(kPage - 1);
            to = (to + kPage - 1) & ~(kPage - 1);
            if (to > from)
                (void)madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
        };
        if (end > begin) {
            populate(at, begin);
            populate(end, at + bytes);
        } else {
            populate(at, at + bytes);
        }
    }
#else
    (void)writtenWhole;
#endif
#else
    (void)data;
    (void)bytes;
    (void)writtenWhole;
#endif
}

void jsonrec::refuseFilledList() {
    jsonrec::throwAt(QStringLiteral("a list member that is not empty before it is read (its default must be the empty list)"));
}

bool jsonRegisterRecord(const JsonRecordDesc &desc) {
    indexOf(desc);
    return JsonConvertClassCollection::add(desc);
}

namespace jsonconv {
std::optional<qint64> toInt(const Json &v) { return ::toInt<NlohmannSource>(&v); }
std::optional<double> toDouble(const Json &v, QString *error) { return ::toDouble<NlohmannSource>(&v, error); }
QString toText(const Json &v) { return ::toText<NlohmannSource>(&v); }
bool toBool(const Json &v) { return ::toBool<NlohmannSource>(&v); }
std::optional<QDateTime> toDateTime(const Json &v, QString *error) { return ::toDateTime<NlohmannSource>(&v, error); }
} // namespace jsonconv

// ---------------------------------------------------------------------------------------------
// The table check: every member of the struct is on exactly one line (its bytes are covered by
// the lines' members, laid out as the compiler lays out a struct), lines follow the members'
// order, and the flags fit the member types.

namespace {

quint32 alignUp(quint32 n, quint32 a) { return a ? (n + a - 1) / a * a : n; }

bool isJsonMember(const JsonType *t) {
    while (t && (t->kind == JsonKind::Optional || t->kind == JsonKind::List))
        t = t->inner;
    return t && t->kind == JsonKind::Json;
}

QString checkType(const JsonType *t, bool top = true) {
    if (!t)
        return QStringLiteral("has no member type");
    if (t->kind == JsonKind::Optional) {
        if (!t->inner)
            return QStringLiteral("has no element type");
        if (t->inner->kind == JsonKind::Optional)
            return QStringLiteral("is an optional of an optional");
        return checkType(t->inner, false);
    }
    if (t->kind == JsonKind::List) {
        if (!t->inner)
            return QStringLiteral("has no element type");
        return checkType(t->inner, false);
    }
    if (t->kind == JsonKind::Record && !t->record)
        return QStringLiteral("names no record");
    if (t->kind == JsonKind::Record && !t->reset && top)
        return QStringLiteral("has no way back to its defaults");
    return {};
}

} // namespace

QStringList jsonCheckTable(const JsonRecordDesc &desc) {
    QStringList problems;
    const QString type = QString::fromLatin1(desc.typeName);
    auto problem = [&](const QString &text) { problems << type + QStringLiteral(": ") + text; };
    auto name = [](const JsonFieldDesc &f) { return QString::fromLatin1(f.member); };

    std::vector<const JsonFieldDesc *> byOffset;
    for (quint32 i = 0; i < desc.fieldCount; ++i) {
        const JsonFieldDesc &f = desc.fields[i];
        byOffset.push_back(&f);
        if (!f.key) {
            if (f.isUnset || f.isAny)
                problem(QStringLiteral("member %1 carries no key but has flags").arg(name(f)));
            continue;
        }
        if (f.keySize == 0)
            problem(QStringLiteral("member %1 has an empty key").arg(name(f)));
        if (const QString t = checkType(f.type); !t.isEmpty())
            problem(QStringLiteral("member %1 %2").arg(name(f), t));
        else if (f.isUnset && f.type->kind != JsonKind::Optional)
            problem(QStringLiteral("member %1 is .unset() but no std::optional").arg(name(f)));
        else if (f.isAny && !isJsonMember(f.type))
            problem(QStringLiteral("member %1 is .any() but holds no Json").arg(name(f)));
        if (i > 0 && f.offset < desc.fields[i - 1].offset)
            problem(QStringLiteral("member %1 comes before %2 in the struct but after it in the table")
                        .arg(name(f), name(desc.fields[i - 1])));
    }
    std::stable_sort(byOffset.begin(), byOffset.end(),
                     [](const JsonFieldDesc *a, const JsonFieldDesc *b) { return a->offset < b->offset; });
    quint32 end = 0;
    const JsonFieldDesc *previous = nullptr;
    for (const JsonFieldDesc *f : byOffset) {
        if (previous && f->offset == previous->offset) {
            problem(QStringLiteral("member %1 is mapped twice (\"%2\")")
                        .arg(name(*f), QString::fromLatin1(previous->key ? previous->key : "no key")));
            continue;
        }
        if (f->offset < end)
            problem(QStringLiteral("member %1 overlaps member %2").arg(name(*f), name(*previous)));
        else if (f->offset != alignUp(end, f->align))
            problem(previous ? QStringLiteral("a member between %1 and %2 is not in the table").arg(name(*previous), name(*f))
                             : QStringLiteral("a member before %1 is not in the table").arg(name(*f)));
        end = f->offset + f->size;
        previous = f;
    }
    if (alignUp(end, desc.align) != desc.size)
        problem(previous ? QStringLiteral("a member after %1 is not in the table").arg(name(*previous))
                         : QStringLiteral("the table is empty but the struct is not"));
    return problems;
}

// ---------------------------------------------------------------------------------------------
// A DOM value as nlohmann's tree (map and any members, hand-written readers, rawMap).

Json SimdSource::toJson(Value v) {
    using T = simdjson::dom::element_type;
    JsonReadBudget::charge(kJsonTreeValueBytes, 1);
    switch (v.type()) {
    case T::ARRAY: {
        Json out = Json::array();
        auto &items = *out.get_ptr<Json::array_t *>();
        const auto array = v.get_array().value_unsafe();
        items.reserve(array.size());
        for (simdjson::dom::element e : array)
            items.push_back(toJson(e));
        return out;
    }
    case T::OBJECT: {
        Json out = Json::object();
        auto &members = static_cast<Json::object_t::Container &>(*out.get_ptr<Json::object_t *>());
        const auto object = v.get_object().value_unsafe();
        members.reserve(object.size());
        // A repeated key keeps its first place and takes its last value; a long object looks
        // its keys up in a map.
        constexpr std::size_t kScan = 16;
        std::vector<std::string_view> keys; // the DOM's own texts, which stay put
        std::unordered_map<std::string_view, std::size_t> seen;
        for (simdjson::dom::key_value_pair m : object) {
            std::size_t at = keys.size();
            if (keys.size() <= kScan) {
                at = std::size_t(std::find(keys.begin(), keys.end(), m.key) - keys.begin());
            } else {
                if (seen.empty())
                    for (std::size_t i = 0; i < keys.size(); ++i)
                        seen.emplace(keys[i], i);
                if (auto it = seen.find(m.key); it != seen.end())
                    at = it->second;
            }
            if (at < keys.size()) {
                members[at].second = toJson(m.value);
                continue;
            }
            if (!seen.empty())
                seen.emplace(m.key, keys.size());
            keys.push_back(m.key);
            members.emplace_back(std::string(m.key), toJson(m.value));
        }
        return out;
    }
    case T::INT64: {
        const qint64 i = v.get_int64().value_unsafe();
        return i >= 0 ? Json(quint64(i)) : Json(i);
    }
    case T::UINT64:
        return Json(v.get_uint64().value_unsafe());
    case T::DOUBLE:
        return Json(v.get_double().value_unsafe());
    case T::STRING:
        return Json(std::string(v.get_string().value_unsafe()));
    case T::BOOL:
        return Json(v.get_bool().value_unsafe());
    default:
        return Json();
    }
}
