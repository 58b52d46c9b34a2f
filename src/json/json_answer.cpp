#include "json/json_answer.h"

#include "json/json_error.h"
#include "json/json_field_table.h"
#include "json/json_source.h"

#include <QScopeGuard>

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <mutex>
#include <string>
#include <vector>

namespace {

// The value under key, its last one when the key repeats (as in nlohmann's tree); absent when
// the key is missing.
std::optional<simdjson::dom::element> member(simdjson::dom::element object, std::string_view key) {
    std::optional<simdjson::dom::element> found;
    const simdjson::dom::object members = object.get_object().value_unsafe();
    for (simdjson::dom::key_value_pair m : members)
        if (m.key == key)
            found = m.value;
    return found;
}

const Json *member(const Json *object, std::string_view key) {
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

simdjson::dom::element valueOf(const std::optional<simdjson::dom::element> &found) { return *found; }
const Json *valueOf(const Json *found) { return found; }

// The value under key, else under other; absent when neither key is there or the first one
// there holds JSON null.
template <class Src>
std::optional<typename Src::Value> headMember(typename Src::Value answer, std::string_view key, std::string_view other) {
    auto found = member(answer, key);
    if (!found)
        found = member(answer, other);
    if (!found)
        return std::nullopt;
    const typename Src::Value v = valueOf(found);
    if (Src::kind(v) == JsonValueKind::Null)
        return std::nullopt;
    return v;
}

template <class Src> bool readCode(typename Src::Value answer, JsonAnswerHead &head, QString *error) {
    const auto found = headMember<Src>(answer, "retCode", "code");
    if (!found)
        return true;
    const auto v = *found;
    const JsonValueKind k = Src::kind(v);
    const bool fits = k == JsonValueKind::Int || (k == JsonValueKind::UInt && Src::uint64(v) <= quint64(std::numeric_limits<qint64>::max()));
    if (!fits) {
        if (error)
            *error = QStringLiteral("type '%1' is not a subtype of type 'int?'").arg(QLatin1String(jsonSourceKindName<Src>(v)));
        return false;
    }
    head.code = k == JsonValueKind::Int ? Src::int64(v) : qint64(Src::uint64(v));
    return true;
}

template <class Src> bool readMessage(typename Src::Value answer, JsonAnswerHead &head, QString *error) {
    const auto found = headMember<Src>(answer, "msg", "message");
    if (!found)
        return true;
    const auto v = *found;
    const JsonValueKind k = Src::kind(v);
    if (k != JsonValueKind::Text) {
        if (error)
            *error = QStringLiteral("type '%1' is not a subtype of type 'String?'").arg(QLatin1String(jsonSourceKindName<Src>(v)));
        return false;
    }
    const std::string_view s = Src::text(v);
    head.message = QString::fromUtf8(s.data(), qsizetype(s.size()));
    return true;
}

template <class Src> void noteData(typename Src::Value answer, JsonAnswerHead &head) {
    const auto found = member(answer, "data");
    if (!found) {
        head.dataKind = nullptr;
        return;
    }
    const typename Src::Value v = valueOf(found);
    switch (Src::kind(v)) {
    case JsonValueKind::Null:
        head.dataKind = "null";
        break;
    case JsonValueKind::Bool:
        head.dataKind = "boolean";
        break;
    case JsonValueKind::Int:
    case JsonValueKind::UInt:
    case JsonValueKind::Real:
        head.dataKind = "number";
        break;
    case JsonValueKind::Text:
        head.dataKind = "string";
        break;
    case JsonValueKind::Array:
        head.dataKind = "array";
        head.dataEmpty = Src::arraySize(v) == 0;
        return;
    case JsonValueKind::Object: {
        head.dataKind = "object";
        bool empty = true;
        Src::forEachMember(v, [&empty](std::string_view, typename Src::Value) { empty = false; });
        head.dataEmpty = empty;
        return;
    }
    }
    head.dataEmpty = false;
}

template <class Src>
bool readAnswer(typename Src::Value answer, JsonAnswerHead &head, const JsonRecordDesc *desc, void *record,
                QString *error) {
    if (Src::kind(answer) != JsonValueKind::Object) {
        if (error)
            *error = jsonSourceNotAMap<Src>(answer);
        return false;
    }
    if (!readCode<Src>(answer, head, error) || !readMessage<Src>(answer, head, error))
        return false;
    noteData<Src>(answer, head);
    if (!desc)
        return true;
    QString failure;
    try {
        jsonReadRecordFrom(*desc, record, answer);
        return true;
    } catch (const JsonError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    jsonLogFailure(QString::fromLatin1(desc->typeName), failure);
    if (error)
        *error = failure;
    return false;
}

// One parser kept for the process, whose buffers (several times the text) fit the answers it
// reads: they grow for an answer that needs more, and an answer that needs less than a quarter
// of them gets fresh, small ones (the old ones go). So pages of one size reuse them, and a long
// report holds its buffers only until the next, shorter answer, on whichever thread it is read.
// An answer that comes while the kept parser is busy (read on another thread at the same time,
// or by a reader inside another answer) gets a parser of its own, freed when it is read.
constexpr std::size_t kSmallestBuffers = 64 * 1024;

// A long answer's structural index (4 bytes per byte of text) is given back once its tree is
// built, before the records are made from the tree, so it is not held beside them. Shorter
// answers keep it for the next one.
constexpr std::size_t kIndexKeptUpTo = 16 * 1024 * 1024;

struct KeptParser {
    std::mutex lock;
    simdjson::dom::parser parser;
    std::size_t treeSizedFor = 0; // the longest text its tree's buffers took (they stay when the index goes)
};

KeptParser &keptParser() {
    static KeptParser kept;
    return kept;
}

simdjson::dom::parser &fitted(KeptParser &kept, std::size_t size) {
    const std::size_t wanted = std::max(size, kSmallestBuffers);
    if (std::max(kept.parser.capacity(), kept.treeSizedFor) > 4 * wanted) {
        kept.parser = simdjson::dom::parser();
        kept.treeSizedFor = 0;
    }
    kept.treeSizedFor = std::max(kept.treeSizedFor, size);
    return kept.parser;
}

// Buffers of a long answer are asked for in large pages before the parse first touches them:
// a fresh process then takes a few dozen page faults for them instead of one per 4 KiB.
void adviseParserBuffers(simdjson::dom::parser &parser, std::size_t capacity, bool index, bool tree) {
    constexpr std::size_t kAdvisedFrom = 4 * 1024 * 1024;
    if (capacity < kAdvisedFrom / 4)
        return;
    const auto roundUp = [](std::size_t n) { return (n + 63) / 64 * 64; };
    if (index && parser.implementation && parser.implementation->structural_indexes)
        jsonrec::adviseLargeStorage(parser.implementation->structural_indexes.get(), (roundUp(capacity) + 9) * 4);
    if (tree && parser.doc.tape && parser.doc.string_buf) {
        jsonrec::adviseLargeStorage(parser.doc.tape.get(), roundUp(capacity + 3) * 8);
        jsonrec::adviseLargeStorage(parser.doc.string_buf.get(), roundUp(5 * capacity / 3 + simdjson::SIMDJSON_PADDING));
    }
}

simdjson::error_code prepare(simdjson::dom::parser &parser, std::size_t size) {
    const std::size_t wanted = std::max(size, kSmallestBuffers);
    bool index = false;
    if (parser.capacity() < size || parser.max_depth() != std::size_t(kJsonMaxDepth)) {
        if (const simdjson::error_code failed = parser.allocate(wanted, std::size_t(kJsonMaxDepth)))
            return failed;
        index = true;
    }
    // The tree's buffers too, which the parse would otherwise make (and fault in) itself.
    bool tree = false;
    if (parser.doc.capacity() < size) {
        if (const simdjson::error_code failed = parser.doc.allocate(wanted))
            return failed;
        tree = true;
    }
    adviseParserBuffers(parser, wanted, index, tree);
    return simdjson::SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// A long answer whose record reads a list under "data" is read in batches of that list's
// elements: the envelope without the list is parsed on its own, then each batch of elements,
// so no tree of the whole answer ever stands beside its records (and the parser's buffers stay
// small and warm). The text is cut by a light scan that only follows strings and brackets;
// every byte but the separators between elements is still parsed by simdjson, so what it
// refuses in one piece it would have refused in the whole, and the whole is then read again
// the usual way. The answer's bytes stay until the last piece is read (owner lets them go
// then): they are smaller than the tree they stand in for.

qsizetype s_piecesFrom = 1024 * 1024;
qsizetype s_batchBytes = 128 * 1024;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

const char *skipSpace(const char *p, const char *end) {
    while (p < end && isSpace(*p))
        ++p;
    return p;
}

// Past the closing quote of the string whose opening quote is at p; null when unterminated.
const char *skipString(const char *p, const char *end) {
    for (++p; p < end; ++p) {
        if (*p == '"')
            return p + 1;
        if (*p == '\\')
            ++p;
    }
    return nullptr;
}

// Past the value at p (a string, a list or map with what it holds, or a bare word); null when
// it does not end inside the text or is empty.
const char *skipValue(const char *p, const char *end) {
    if (p >= end)
        return nullptr;
    if (*p == '"')
        return skipString(p, end);
    if (*p == '{' || *p == '[') {
        std::size_t depth = 0;
        while (p < end) {
            const char c = *p;
            if (c == '"') {
                p = skipString(p, end);
                if (!p)
                    return nullptr;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return p + 1;
            }
            ++p;
        }
        return nullptr;
    }
    const char *from = p;
    while (p < end && !isSpace(*p) && *p != ',' && *p != '}' && *p != ']')
        ++p;
    return p == from ? nullptr : p;
}

// Where the one "data" list of an answer object lies, and where each of its elements begins
// and ends. False when the text is no plain object with one "data" key holding a list of at
// least one map and nothing but maps (the whole answer's reader then decides).
struct AnswerCut {
    std::size_t listBegin = 0, listEnd = 0; // the list's '[' and past its ']'
    std::vector<std::size_t> begins, ends;
};

// The list's scan goes by blocks of 64 bytes, as bit masks: the quotes that open or close a
// text (escaped ones taken out), the texts' extent by a running XOR of those, and the brackets
// and braces outside texts. Only these few marks are visited one by one: the commas between
// elements are checked in the short gaps between them.
struct Marks {
    quint64 quote = 0, backslash = 0, bracket = 0; // bracket: [ ] { }
    quint64 closing = 0;                            // ] or } (or another byte that is no bracket)
};

[[gnu::always_inline]] inline Marks marksOf(const char *p) {
    Marks m;
#if !defined(__SSE2__)
    for (int i = 0; i < 64; ++i) {
        const char c = p[i];
        const quint64 bit = quint64(1) << i;
        if (c == '"')
            m.quote |= bit;
        else if (c == '\\')
            m.backslash |= bit;
        else if (char(c | 0x20) == '{' || char(c | 0x20) == '}')
            m.bracket |= bit;
        if ((c & 0x06) == 0x04)
            m.closing |= bit;
    }
#else
    // Brackets and braces differ by 0x20 alone. (Unrolled: the shifts are then constants.)
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
        const auto bits = [](__m128i b) { return quint64(unsigned(_mm_movemask_epi8(b))); };
        m.quote |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))) << (16 * k);
        m.backslash |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))) << (16 * k);
        m.bracket |= bits(_mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')),
                                       _mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))))
                     << (16 * k);
        // Of the brackets, the closing ones have 0x04 set and 0x02 clear, the opening ones the reverse.
        m.closing |= bits(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(0x06)), _mm_set1_epi8(0x04))) << (16 * k);
    }
#endif
    return m;
}

// The bytes a backslash escapes (one past each backslash that is not itself escaped); carry:
// the first byte of the next block is escaped. Backslashes are rare: visited one by one.
quint64 escapedBy(quint64 backslash, bool &carry) {
    quint64 escaped = carry ? 1 : 0;
    carry = false;
    while (backslash) {
        const int i = std::countr_zero(backslash);
        backslash &= backslash - 1;
        if (escaped >> i & 1)
            continue;
        if (i == 63)
            carry = true;
        else
            escaped |= quint64(1) << (i + 1);
    }
    return escaped;
}

// Bit i set where an odd number of the bits 0..i are: inside a text, from its opening quote on.
[[gnu::always_inline]] inline quint64 prefixXor(quint64 x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// Only spaces in [p, end).
bool onlySpace(const char *p, const char *end) {
    return skipSpace(p, end) == end;
}

// Spaces, one comma, spaces in [p, end).
bool oneComma(const char *p, const char *end) {
    p = skipSpace(p, end);
    return p < end && *p == ',' && skipSpace(p + 1, end) == end;
}

// The list whose '[' is at open, a list of maps: each element's bounds into cut, past its ']'
// returned. Null when it does not end in the text, or an element is no map (the whole answer's
// reader then takes it), or what lies between elements is not one comma.
// (Also built for processors that count bits in one instruction, chosen when the library loads:
// the baseline's bit count is a call, made twice for every block. Not in a sanitized build: the
// loader runs the chooser before the sanitizer's runtime is up, and an instrumented chooser
// crashes there.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ERP_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ERP_SANITIZED_BUILD 1
#endif
#if defined(__x86_64__) && !defined(__POPCNT__) && !defined(ERP_SANITIZED_BUILD) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("popcnt", "default")))
#endif
#endif
const char *cutList(const char *start, const char *open, const char *end, AnswerCut &cut) {
    std::size_t depth = 0;
    bool inString = false;
    bool escapeCarry = false;
    const char *after = open + 1; // past the list's '[' or the last element's '}'
    const char *begin = nullptr;  // the current element's '{'
    for (const char *block = open; block < end; block += 64) {
        Marks m;
        if (block + 64 <= end) {
            m = marksOf(block);
        } else {
            char tail[64];
            std::memset(tail, ' ', sizeof tail);
            std::memcpy(tail, block, std::size_t(end - block));
            m = marksOf(tail);
        }
        if (m.backslash || escapeCarry)
            m.quote &= ~escapedBy(m.backslash, escapeCarry);
        const quint64 inside = prefixXor(m.quote) ^ (inString ? ~quint64(0) : 0);
        inString = inside >> 63;
        quint64 marks = m.bracket & ~inside;
        // Where the block's closing marks cannot bring the depth down to the list's elements, it
        // holds no element's bounds: only the depth changes (most blocks inside a row's lists).
        if (const int closing = std::popcount(marks & m.closing); marks && depth > std::size_t(closing) + 1) {
            depth = depth + std::size_t(std::popcount(marks)) - 2 * std::size_t(closing);
            continue;
        }
        while (marks) {
            const int i = std::countr_zero(marks);
            marks &= marks - 1;
            const char *q = block + i;
            const char c = *q;
            if (c == '[' || c == '{') {
                if (depth == 1) {
                    if (c != '{')
                        return nullptr;
                    if (!(cut.begins.empty() ? onlySpace(after, q) : oneComma(after, q)))
                        return nullptr;
                    begin = q;
                }
                ++depth;
                continue;
            }
            if (depth == 0)
                return nullptr;
            if (--depth == 1) {
                if (c != '}')
                    return nullptr;
                cut.begins.push_back(std::size_t(begin - start));
                cut.ends.push_back(std::size_t(q + 1 - start));
                after = q + 1;
            } else if (depth == 0) {
                if (c != ']' || !onlySpace(after, q))
                    return nullptr;
                return q + 1;
            }
        }
    }
    return nullptr;
}

bool cutAnswer(std::string_view text, AnswerCut &cut) {
    const char *const start = text.data();
    const char *const end = start + text.size();
    const char *p = skipSpace(start, end);
    if (p == end || *p != '{')
        return false;
    p = skipSpace(p + 1, end);
    bool found = false;
    while (p < end && *p != '}') {
        if (*p != '"')
            return false;
        const char *keyEnd = skipString(p, end);
        if (!keyEnd || std::find(p, keyEnd, '\\') != keyEnd)
            return false; // (a key spelt with escapes might be "data" too)
        const bool isData = std::string_view(p, std::size_t(keyEnd - p)) == "\"data\"";
        p = skipSpace(keyEnd, end);
        if (p == end || *p != ':')
            return false;
        p = skipSpace(p + 1, end);
        const char *valueEnd = nullptr;
        if (isData) {
            if (found || p == end || *p != '[')
                return false;
            found = true;
            valueEnd = cutList(start, p, end, cut);
            if (!valueEnd || cut.begins.empty())
                return false;
            cut.listBegin = std::size_t(p - start);
            cut.listEnd = std::size_t(valueEnd - start);
        } else {
            valueEnd = skipValue(p, end);
            if (!valueEnd)
                return false;
        }
        p = skipSpace(valueEnd, end);
        if (p < end && *p == ',') {
            p = skipSpace(p + 1, end);
            if (p < end && *p == '}')
                return false;
        } else if (p < end && *p != '}') {
            return false;
        }
    }
    return found && p < end && skipSpace(p + 1, end) == end;
}

// A piece of text as its own document, in a buffer with simdjson's padding: head, the bytes, tail.
void pieceText(std::string &out, std::string_view head, std::string_view bytes, std::string_view tail) {
    out.clear();
    out.reserve(head.size() + bytes.size() + tail.size() + simdjson::SIMDJSON_PADDING);
    out.append(head).append(bytes).append(tail);
}

// What a read in pieces makes for every answer, kept on its thread for the next one: the
// elements' bounds, the texts of the envelope and of a batch, and the envelope's parser. A read
// inside another on the same thread (a hand-written reader's) makes its own.
struct PieceScratch {
    AnswerCut cut;
    std::string skeletonText;
    std::string batch;
    simdjson::dom::parser skeletonParser;
    bool busy = false;

    // What one long answer left beyond what most answers need goes with it.
    void trim() {
        constexpr std::size_t kKeptBounds = 256 * 1024;
        constexpr std::size_t kKeptText = 1024 * 1024;
        if (cut.begins.capacity() > kKeptBounds) {
            cut.begins = {};
            cut.ends = {};
        }
        if (skeletonText.capacity() > kKeptText) {
            skeletonText = {};
            skeletonParser = simdjson::dom::parser();
        }
        if (batch.capacity() > std::size_t(s_batchBytes) * 2 + kKeptText)
            batch = {};
    }
};

enum class PieceOutcome { Read, NotCut, Refused };

// Reads the answer in pieces (see above). NotCut: nothing was read, the whole answer's reader
// takes it; Refused: some piece is no JSON for either parser, the text is then no JSON either
// (the record may hold part of the rows). Read: the answer was read, result and *error as the
// whole answer's reader gives them.
PieceOutcome readInPieces(std::string_view body, JsonAnswerHead &head, const JsonRecordDesc &desc, void *record,
                          QString *error, simdjson::dom::parser &parser, bool &result) {
    const JsonFieldDesc *line = JsonListInPieces::dataLine(desc);
    if (!line)
        return PieceOutcome::NotCut;
    thread_local PieceScratch kept;
    std::optional<PieceScratch> own;
    PieceScratch &scratch = kept.busy ? own.emplace() : kept;
    scratch.busy = true;
    const auto release = qScopeGuard([&scratch] {
        scratch.busy = false;
        scratch.trim();
    });
    AnswerCut &cut = scratch.cut;
    cut.begins.clear();
    cut.ends.clear();
    if (!cutAnswer(body, cut))
        return PieceOutcome::NotCut;
    // The envelope with null for its list: its other keys, checked and read as the whole one's.
    std::string &skeletonText = scratch.skeletonText;
    pieceText(skeletonText, body.substr(0, cut.listBegin), "null", body.substr(cut.listEnd));
    simdjson::dom::parser &skeletonParser = scratch.skeletonParser;
    if (skeletonParser.capacity() < skeletonText.size() || skeletonParser.max_depth() != std::size_t(kJsonMaxDepth)) {
        if (skeletonParser.allocate(std::max<std::size_t>(skeletonText.size(), 4096), std::size_t(kJsonMaxDepth)))
            return PieceOutcome::NotCut;
    }
    simdjson::dom::element skeleton;
    if (skeletonParser.parse(skeletonText.data(), skeletonText.size(), false).get(skeleton))
        return PieceOutcome::NotCut;
    if (!readCode<SimdSource>(skeleton, head, error) || !readMessage<SimdSource>(skeleton, head, error)) {
        result = false;
        return PieceOutcome::Read;
    }
    head.dataKind = "array";
    head.dataEmpty = false;

    // Each batch as "[[...]]": its elements sit as deep as in the answer.
    std::string &batch = scratch.batch;
    const std::size_t count = cut.begins.size();
    auto batchEnd = [&](std::size_t from) {
        std::size_t to = from + 1;
        while (to < count && cut.ends[to] - cut.begins[from] <= std::size_t(s_batchBytes))
            ++to;
        return to;
    };
    // A batch simdjson refuses may still be JSON to nlohmann (integers beyond 64 bits), as the
    // whole answer then would be: read from nlohmann's tree. False when neither takes it.
    auto withBatch = [&](std::size_t from, std::size_t to, auto &&simd, auto &&tree) {
        pieceText(batch, "[[", body.substr(cut.begins[from], cut.ends[to - 1] - cut.begins[from]), "]]");
        simdjson::dom::element root;
        if (!parser.parse(batch.data(), batch.size(), false).get(root)) {
            simd(root.at(0).value_unsafe());
            return true;
        }
        const Json parsed = parseJson(std::string_view(batch));
        if (parsed.is_discarded())
            return false;
        tree(parsed.at(0));
        return true;
    };
    const auto ignore = [](auto &&) {};
    // After a failed read: the whole answer's reader would have found a text no parser takes first.
    auto restIsJson = [&](std::size_t from) {
        for (std::size_t to; from < count; from = to) {
            to = batchEnd(from);
            if (!withBatch(from, to, ignore, ignore))
                return false;
        }
        return true;
    };

    QString failure;
    std::size_t reached = 0;
    JsonLogHold held;
    try {
        {
            JsonListInPieces list(desc, *line, record, count);
            for (std::size_t from = 0, to; from < count; from = to) {
                to = batchEnd(from);
                reached = to;
                if (!withBatch(from, to, [&](simdjson::dom::element a) { list.read(a); },
                               [&](const Json &a) { list.read(a); }))
                    return PieceOutcome::Refused;
            }
        }
        jsonReadRecordFrom(desc, record, skeleton); // "data" is null there: the other keys
        held.release();
        result = true;
        return PieceOutcome::Read;
    } catch (const JsonError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (const JsonBudgetExceeded &) {
        if (!restIsJson(reached))
            return PieceOutcome::Refused;
        held.release();
        throw;
    }
    if (!restIsJson(reached))
        return PieceOutcome::Refused;
    held.release();
    jsonLogFailure(QString::fromLatin1(desc.typeName), failure);
    if (error)
        *error = failure;
    result = false;
    return PieceOutcome::Read;
}

} // namespace

void jsonSetAnswerPieces(qsizetype from, qsizetype batchBytes) {
    s_piecesFrom = from;
    s_batchBytes = std::max<qsizetype>(batchBytes, 1);
}

bool jsonReadAnswerHead(const Json &answer, JsonAnswerHead &head, QString *error) {
    return readCode<NlohmannSource>(&answer, head, error) && readMessage<NlohmannSource>(&answer, head, error);
}

static_assert(std::size_t(kJsonAnswerRoom) >= simdjson::SIMDJSON_PADDING);

bool jsonReadAnswer(QByteArrayView bytes, JsonAnswerHead &head, const JsonRecordDesc *desc, void *record, Json *rawMap,
                    QString *error, qsizetype room, QByteArray *owner) {
    std::string_view text(bytes.data(), std::size_t(bytes.size()));
    // nlohmann's reader skips a byte-order mark; simdjson's takes it for a syntax error.
    std::string_view body = text;
    if (body.substr(0, 3) == "\xEF\xBB\xBF")
        body.remove_prefix(3);

    // (This thread may hold the kept parser already: a reader that decodes an answer of its own.)
    thread_local bool holding = false;
    std::unique_lock<std::mutex> kept;
    if (!holding)
        kept = std::unique_lock(keptParser().lock, std::try_to_lock);
    std::optional<simdjson::dom::parser> own;
    simdjson::dom::parser &parser = kept.owns_lock() ? fitted(keptParser(), body.size()) : own.emplace();
    const bool held = kept.owns_lock();
    if (held)
        holding = true;
    const auto done = qScopeGuard([held] {
        if (held)
            holding = false;
    });
    JsonReadBudget budget(qsizetype(body.size()));
    const auto overBudget = [&] {
        head.overBudget = true;
        if (error)
            *error = QStringLiteral("the answer builds more than its budget of %1 bytes").arg(budget.limit());
        return false;
    };
    try {
        if (desc && !rawMap && qsizetype(body.size()) >= s_piecesFrom) {
            bool result = false;
            const std::size_t batch = std::size_t(s_batchBytes) + 64;
            const simdjson::error_code failed = prepare(parser, batch);
            const PieceOutcome outcome = failed ? PieceOutcome::NotCut
                                                : readInPieces(body, head, *desc, record, error, parser, result);
            if (outcome == PieceOutcome::Read) {
                if (owner)
                    *owner = QByteArray();
                if (budget.exceeded())
                    return overBudget();
                return result;
            }
            if (outcome == PieceOutcome::Refused) {
                // No JSON: worded as the whole text's reader words it.
                QString why;
                JsonReadBudget again(qsizetype(body.size()));
                const Json tree = parseJson(text, &why);
                if (again.exceeded())
                    return overBudget();
                if (error)
                    *error = why.isEmpty() ? QStringLiteral("malformed answer") : why;
                return false;
            }
        }
        simdjson::dom::element root;
        simdjson::error_code failed = body.empty() ? simdjson::EMPTY : prepare(parser, body.size());
        if (!failed)
            failed = parser.parse(body.data(), body.size(), room < kJsonAnswerRoom).get(root);
        if (!failed) {
            // The tree holds its own copy of every text: the bytes are not read again.
            if (owner)
                *owner = QByteArray();
            if (body.size() > kIndexKeptUpTo) {
                // The tree stays; should the small index fail, the next answer's prepare asks again.
                [[maybe_unused]] const simdjson::error_code given =
                    parser.allocate(kSmallestBuffers, std::size_t(kJsonMaxDepth));
            }
            const bool read = readAnswer<SimdSource>(root, head, desc, record, error);
            if (budget.exceeded())
                return overBudget();
            if (!read)
                return false;
            if (rawMap)
                *rawMap = SimdSource::toJson(root);
            return true;
        }
        // What simdjson refuses, nlohmann decides: it also takes integers beyond 64 bits (as
        // reals), and it words the reason with line and column ("parse error at line 1, ...").
        QString why;
        Json tree = parseJson(text, &why);
        if (budget.exceeded())
            return overBudget();
        if (tree.is_discarded()) {
            if (error)
                *error = why.isEmpty() ? QString::fromLatin1(simdjson::error_message(failed)) : why;
            return false;
        }
        const bool read = readAnswer<NlohmannSource>(&tree, head, desc, record, error);
        if (budget.exceeded())
            return overBudget();
        if (!read)
            return false;
        if (rawMap)
            *rawMap = std::move(tree);
        return true;
    } catch (const JsonBudgetExceeded &) {
        return overBudget();
    }
}
