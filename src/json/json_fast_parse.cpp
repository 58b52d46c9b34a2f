#include "json/json_fast_parse.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline void appendUtf8(std::string &s, std::uint32_t cp) {
    if (cp < 0x80) {
        s.push_back(char(cp));
    } else if (cp < 0x800) {
        s.push_back(char(0xC0 | (cp >> 6)));
        s.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        s.push_back(char(0xE0 | (cp >> 12)));
        s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(char(0xF0 | (cp >> 18)));
        s.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Which bit of a small filter a key sets: a repeated key always lands on a bit already set, so
// the search for an earlier copy runs only when one may exist.
inline std::uint64_t keyBit(const std::string &key) {
    if (key.empty())
        return 1;
    const auto h = key.size() * 0x9E37u + std::uint8_t(key.front()) * 131u + std::uint8_t(key.back());
    return std::uint64_t(1) << (h & 63);
}

// A long list of rows is read in parts on several threads. Each part but the first starts at a
// guessed seam "},{"key": (the rows' own opening), which may lie inside a text; a part's
// rows count only once the part before it, read from proven ground, stops exactly there.
constexpr std::ptrdiff_t kPartTextMinimum = 512 * 1024;
constexpr std::ptrdiff_t kPartTextEach = 256 * 1024;
constexpr int kMaxTextParts = 8;

class FastParser;

// What one part read: its rows, where it stopped, and how.
struct TextPart {
    const char *start = nullptr;
    const char *seam = nullptr; // where the next part starts (none for the last)
    std::vector<Json> rows;
    const char *stop = nullptr; // the next row's start, or just past the list's ']'
    bool closed = false;        // reached the list's ']'
    bool failed = false;
};

class FastParser {
public:
    FastParser(const char *begin, const char *end, bool mayUseParts = false)
        : m_p(begin), m_end(end), m_mayUseParts(mayUseParts) {}

    // Rows of a list from m_p (a row's start) until the part's seam or the list's end.
    void readPart(TextPart &part, int depth) {
        for (;;) {
            skipSpace();
            if (part.seam && m_p >= part.seam) {
                part.stop = m_p;
                return;
            }
            part.rows.emplace_back();
            if (!value(part.rows.back(), depth)) {
                part.failed = true;
                return;
            }
            skipSpace();
            if (m_p == m_end) {
                part.failed = true;
                return;
            }
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == ']') {
                ++m_p;
                part.stop = m_p;
                part.closed = true;
                return;
            }
            part.failed = true;
            return;
        }
    }

    bool document(Json &out) {
        skipSpace();
        // A byte-order mark is nlohmann's to judge.
        if (m_p == m_end || std::uint8_t(*m_p) == 0xEF)
            return false;
        if (!value(out, 0))
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    void skipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool literal(const char *word, std::size_t n) {
        if (std::size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
            return false;
        m_p += n;
        return true;
    }

    bool value(Json &out, int depth) {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            std::string s;
            if (!string(s))
                return false;
            out = Json(std::move(s));
            return true;
        }
        case 't':
            if (!literal("true", 4))
                return false;
            out = true;
            return true;
        case 'f':
            if (!literal("false", 5))
                return false;
            out = false;
            return true;
        case 'n':
            if (!literal("null", 4))
                return false;
            out = nullptr;
            return true;
        default:
            return number(out);
        }
    }

    bool object(Json &out, int depth) {
        if (depth > kJsonMaxDepth)
            return false;
        ++m_p;
        out = Json(Json::value_t::object);
        auto &vec = static_cast<Json::object_t::Container &>(out.get_ref<Json::object_t &>());
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        // Rows of a list share their shape: room for as many members as the last object at this
        // depth had saves the growing (which copies the const keys) for every row.
        std::uint32_t &shape = m_shape[std::size_t(depth)];
        if (shape)
            vec.reserve(shape);
        std::uint64_t seen = 0;
        for (;;) {
            skipSpace();
            if (m_p == m_end || *m_p != '"')
                return false;
            std::string key;
            if (!string(key))
                return false;
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
            skipSpace();
            // A repeated key keeps its first place and takes the later value, as nlohmann does.
            Json *slot = nullptr;
            const std::uint64_t bit = keyBit(key);
            if (seen & bit) {
                for (auto &entry : vec) {
                    if (entry.first == key) {
                        slot = &entry.second;
                        break;
                    }
                }
            }
            seen |= bit;
            if (!slot) {
                vec.emplace_back(std::move(key), nullptr);
                slot = &vec.back().second;
            }
            if (!value(*slot, depth))
                return false;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == '}') {
                ++m_p;
                shape = vec.size() <= kShapeMax ? std::uint32_t(vec.size()) : 0;
                return true;
            }
            return false;
        }
    }

    bool array(Json &out, int depth) {
        if (depth > kJsonMaxDepth)
            return false;
        ++m_p;
        out = Json(Json::value_t::array);
        auto &arr = out.get_ref<Json::array_t &>();
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        if (m_mayUseParts && m_p < m_end && *m_p == '{' && m_end - m_p >= kPartTextMinimum) {
            m_mayUseParts = false; // one list per text; rows read their own lists plainly
            switch (arrayInParts(arr, depth)) {
            case Parts::done:
                return true;
            case Parts::bad:
                return false;
            case Parts::goOn:
                break; // m_p is at the next row's start
            }
        }
        for (;;) {
            skipSpace();
            arr.emplace_back();
            if (!value(arr.back(), depth))
                return false;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == ']') {
                ++m_p;
                return true;
            }
            return false;
        }
    }

    enum class Parts { done, bad, goOn };

    // The seams of the list whose first row starts at m_p: "},{"key": with the first row's own
    // first key, about evenly apart. None when the row does not open that plainly.
    std::vector<const char *> seams() const {
        const char *p = m_p + 1;
        if (p >= m_end || *p != '"')
            return {};
        const char *keyEnd = p + 1;
        while (keyEnd < m_end && *keyEnd != '"' && *keyEnd != '\\' && keyEnd - p < 64)
            ++keyEnd;
        if (keyEnd + 1 >= m_end || *keyEnd != '"' || keyEnd[1] != ':')
            return {};
        std::string pattern = "},";
        pattern.append(m_p, keyEnd + 2);
        const std::string_view rest(m_p, std::size_t(m_end - m_p));
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        const int parts = int(std::min<std::ptrdiff_t>({kMaxTextParts, cores, (m_end - m_p) / kPartTextEach}));
        std::vector<const char *> out;
        for (int k = 1; k < parts; ++k) {
            const std::size_t from = rest.size() * std::size_t(k) / std::size_t(parts);
            const std::size_t at = rest.find(pattern, from);
            if (at == std::string_view::npos)
                break;
            const char *seam = m_p + at + 2; // the row's '{'
            if (out.empty() ? seam > m_p : seam > out.back())
                out.push_back(seam);
        }
        return out;
    }

    Parts arrayInParts(Json::array_t &arr, int depth) {
        const std::vector<const char *> cuts = seams();
        if (cuts.empty())
            return Parts::goOn;
        std::vector<TextPart> parts(cuts.size() + 1);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            parts[k].start = k == 0 ? m_p : cuts[k - 1];
            parts[k].seam = k < cuts.size() ? cuts[k] : nullptr;
        }
        const auto read = [this, depth](TextPart &part) { FastParser(part.start, m_end).readPart(part, depth); };
        std::vector<std::thread> threads;
        threads.reserve(parts.size() - 1);
        for (std::size_t k = 1; k < parts.size(); ++k) {
            try {
                threads.emplace_back(read, std::ref(parts[k]));
            } catch (const std::system_error &) {
                read(parts[k]); // no thread to be had: read it here
            }
        }
        read(parts[0]);
        for (auto &t : threads)
            t.join();

        // In order, from proven ground: a part's rows count, and the next part's start is
        // proven when the part stopped exactly at it.
        std::size_t total = 0;
        std::size_t used = 0;
        Parts outcome = Parts::goOn;
        for (; used < parts.size(); ++used) {
            const TextPart &part = parts[used];
            if (part.failed)
                return Parts::bad; // read from proven ground: the text is bad there
            total += part.rows.size();
            if (part.closed) {
                outcome = Parts::done;
                ++used;
                break;
            }
            if (part.stop != part.seam) {
                ++used; // the seam lay inside a row: go on plainly from where the part stopped
                break;
            }
        }
        arr.reserve(total);
        for (std::size_t k = 0; k < used; ++k)
            for (auto &row : parts[k].rows)
                arr.push_back(std::move(row));
        m_p = parts[used - 1].stop;
        return outcome;
    }

    // Length of the well-formed UTF-8 sequence at m_p (RFC 3629, as nlohmann checks it), or 0.
    int utf8Length() const {
        const auto avail = m_end - m_p;
        const auto b = [&](int i) { return std::uint8_t(m_p[i]); };
        const auto cont = [&](int i, std::uint8_t lo = 0x80, std::uint8_t hi = 0xBF) {
            return i < avail && b(i) >= lo && b(i) <= hi;
        };
        const std::uint8_t c = b(0);
        if (c >= 0xC2 && c <= 0xDF)
            return cont(1) ? 2 : 0;
        if (c == 0xE0)
            return cont(1, 0xA0) && cont(2) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            return cont(1) && cont(2) ? 3 : 0;
        if (c == 0xED)
            return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        if (c == 0xF0)
            return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3)
            return cont(1) && cont(2) && cont(3) ? 4 : 0;
        if (c == 0xF4)
            return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        return 0;
    }

    bool hex4(std::uint32_t &cp) {
        if (m_end - m_p < 4)
            return false;
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(m_p[i]);
            if (h < 0)
                return false;
            cp = (cp << 4) | std::uint32_t(h);
        }
        m_p += 4;
        return true;
    }

    bool escape(std::string &s) {
        ++m_p; // the backslash
        if (m_p == m_end)
            return false;
        const char c = *m_p++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            s.push_back(c);
            return true;
        case 'b':
            s.push_back('\b');
            return true;
        case 'f':
            s.push_back('\f');
            return true;
        case 'n':
            s.push_back('\n');
            return true;
        case 'r':
            s.push_back('\r');
            return true;
        case 't':
            s.push_back('\t');
            return true;
        case 'u': {
            std::uint32_t cp = 0;
            if (!hex4(cp))
                return false;
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return false;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                std::uint32_t low = 0;
                if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                    return false;
                m_p += 2;
                if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(s, cp);
            return true;
        }
        default:
            return false;
        }
    }

    bool string(std::string &s) {
        ++m_p; // the opening quote
        const char *run = m_p;
        for (;;) {
            if (m_p == m_end)
                return false;
            const auto c = std::uint8_t(*m_p);
            if (c == '"') {
                s.append(run, m_p);
                ++m_p;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                s.append(run, m_p);
                if (!escape(s))
                    return false;
                run = m_p;
            } else if (c < 0x80) {
                ++m_p;
            } else {
                const int n = utf8Length();
                if (n == 0)
                    return false;
                m_p += n;
            }
        }
    }

    bool number(Json &out) {
        const char *start = m_p;
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        if (m_p == m_end)
            return false;
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        } else {
            return false;
        }
        bool isFloat = false;
        if (m_p < m_end && *m_p == '.') {
            isFloat = true;
            ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return false;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            isFloat = true;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return false;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        // Out of range (an integer too long for 64 bits, a double that overflows) goes back to
        // nlohmann, which has its own rules for them.
        if (!isFloat) {
            if (negative) {
                Json::number_integer_t v = 0;
                const auto r = std::from_chars(start, m_p, v);
                if (r.ec != std::errc() || r.ptr != m_p)
                    return false;
                out = v;
            } else {
                Json::number_unsigned_t v = 0;
                const auto r = std::from_chars(start, m_p, v);
                if (r.ec != std::errc() || r.ptr != m_p)
                    return false;
                out = v;
            }
            return true;
        }
        Json::number_float_t v = 0;
        const auto r = std::from_chars(start, m_p, v);
        if (r.ec != std::errc() || r.ptr != m_p)
            return false;
        out = v;
        return true;
    }

    static constexpr std::size_t kShapeMax = 64;
    const char *m_p;
    const char *m_end;
    bool m_mayUseParts = false;
    std::array<std::uint32_t, kJsonMaxDepth + 2> m_shape{};
};

} // namespace

bool jsonFastParse(std::string_view text, Json &out) {
    FastParser parser(text.data(), text.data() + text.size(), true);
    Json result;
    if (!parser.document(result))
        return false;
    out = std::move(result);
    return true;
}
