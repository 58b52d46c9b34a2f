#pragma once
// The figures of an answer-decoding benchmark, shared by bench_goods_list_decode and
// bench_stock_report_decode. Run pinned to one core, the way the figures are quoted:
//   taskset -c 0 build/release/bin/bench_goods_list_decode
// In one run, for the same bytes (held as the transport hands them, with room after them):
// BaseEntity<Entity>::decode beside simdjson's own DOM parse, each measured the same two ways:
// the best of several in one process (parser reused, as simdjson advises) and the first in a
// fresh process (a new parser, parsing the bytes where they lie, as the decoder does), which
// pays the first touch of every page it fills. Neither side's time counts the freeing of what it
// made (the records, the parser with its tree). A fresh process is started several times for each
// and the median is given. Also "data" first and last in the envelope, the growth from 20,000 to
// 80,000 rows, and the peak RSS of a fresh process decoding 100,000 rows beside the heap its
// records hold. The answers are made by a child of their own (with nlohmann trees, whose freed
// blocks would slow every small allocation after them) and written to files; the measuring
// process only reads the files, so its heap is the one a client has after start-up, and both
// sides are timed on the same bytes in that heap. Every time is given as wall time and as the process's CPU time: on a shared
// machine the wall time also counts the time slices of other programs on the same core, the CPU
// time does not. Goals (CPU times, the anchor measured in the same run, each like against like):
// the best decode of 20k rows within 3 x simdjson's best parse, the first decode in a fresh
// process within 1.2 x simdjson's first parse in a fresh process, and peak RSS of the 100,000
// rows within 2 x their records; exits 1 past a goal or bound, or when any decode or parse fails.
#include "bench_verdict.h"
#include "network/base_entity.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <malloc.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#ifdef ERP_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace decodebench {

inline double bestMs(int runs, const std::function<void()> &fn) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

inline double cpuNowMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Wall and CPU milliseconds of one or the best of several runs (each minimum on its own), and
// the page faults of the run with the least CPU time (first touches of fresh heap: cheap on bare
// metal, dear in some virtual machines).
struct Timing {
    double wall = 0;
    double cpu = 0;
    long faults = 0;
};

// The heap finishes what the frees before asked of it: blocks freed into its fast lists are
// merged only by the next request of 1 KiB or more, which would otherwise be the next timed run's
// (the freeing of the run before counted against it).
inline void settleHeap() {
    void *volatile block = std::malloc(4096);
    std::free(block);
}

// after (when given) runs once the clocks stopped: it lets go of what fn made (the records, a
// parser with its tree), so that neither side counts the freeing of its own result.
inline Timing bestTiming(int runs, const std::function<void()> &fn, const std::function<void()> &after = {}) {
    Timing best{1e300, 1e300};
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const long faults0 = minorFaults();
        const double cpu0 = cpuNowMs();
        t.start();
        fn();
        best.wall = std::min(best.wall, double(t.nsecsElapsed()) / 1e6);
        const double cpu = cpuNowMs() - cpu0;
        if (cpu < best.cpu) {
            best.cpu = cpu;
            best.faults = minorFaults() - faults0;
        }
        if (after)
            after();
        settleHeap();
    }
    return best;
}

inline std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

inline long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

inline std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An answer's bytes as the transport hands them to the decoder: zeroed room after them
// (kJsonAnswerRoom), so they are parsed in place.
inline QByteArray withRoom(std::string_view text) {
    QByteArray bytes(qsizetype(text.size()) + kJsonAnswerRoom, Qt::Uninitialized);
    std::memcpy(bytes.data(), text.data(), text.size());
    std::memset(bytes.data() + text.size(), 0, std::size_t(kJsonAnswerRoom));
    bytes.resize(qsizetype(text.size()));
    return bytes;
}

// A file read straight into such bytes (one buffer, no second copy of the text).
inline QByteArray readAnswerFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = std::max<std::streamoff>(in.tellg(), 0);
    in.seekg(0);
    QByteArray bytes(qsizetype(size) + kJsonAnswerRoom, '\0');
    in.read(bytes.data(), size);
    bytes.resize(qsizetype(in.gcount()));
    return bytes;
}

// This program again with args (same core pinning), its first output line.
inline std::string child(const std::string &args) {
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return "?";
    const std::string command = "'" + std::string(exe, std::size_t(n)) + "' " + args;
    FILE *p = popen(command.c_str(), "r");
    if (!p)
        return "?";
    char line[512] = {};
    const bool got = std::fgets(line, sizeof line, p) != nullptr;
    pclose(p);
    std::string out = got ? line : "?";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

inline int coresAllowed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return -1;
    return CPU_COUNT(&set);
}

template <class Entity> struct Bench {
    const char *title;
    std::function<std::string(int rows, bool dataFirst)> makeAnswer;
    std::function<qsizetype(const Entity &)> rowsOf;

    // The decode of text timed, its rows counted and its records let go after the clocks stopped.
    Timing timedDecode(const QByteArray &text, int runs, qsizetype &rows) const {
        std::optional<BaseEntity<Entity>> decoded;
        return bestTiming(
            runs, [&] { decoded.emplace(BaseEntity<Entity>::decode(text)); },
            [&] {
                rows = decoded->data ? rowsOf(*decoded->data) : -1;
                decoded.reset();
            });
    }

    // An answer of rows made by a child into a temporary file, its path; empty when it failed.
    std::string madeAnswer(const std::string &name, int rows, bool dataFirst) const {
        const char *dir = std::getenv("TMPDIR");
        const std::string path =
            std::string(dir && *dir ? dir : "/tmp") + "/" + name + "." + std::to_string(getpid()) + ".json";
        const std::string size = child("--make '" + path + "' " + std::to_string(rows) + (dataFirst ? " first" : " last"));
        return std::atoll(size.c_str()) > 0 ? path : std::string();
    }

    Timing decodeMs(const std::string &answer, int runs, qsizetype expected) const {
        const QByteArray text = withRoom(answer);
        qsizetype rows = 0;
        const Timing ms = timedDecode(text, runs, rows);
        if (rows != expected) {
            std::printf("decode failed (%lld rows, %lld expected)\n", qlonglong(rows), qlonglong(expected));
            std::exit(1);
        }
        return ms;
    }

    Timing simdjsonMs(const std::string &text, int runs) const {
#ifdef ERP_HAVE_SIMDJSON
        simdjson::dom::parser parser;
        const simdjson::padded_string padded(text);
        return bestTiming(runs, [&] {
            simdjson::dom::element root;
            if (parser.parse(padded).get(root))
                std::abort();
        });
#else
        (void)text;
        (void)runs;
        return {};
#endif
    }

    // In a child: "--first FILE" prints the first decode's wall and CPU ms and its page faults;
    // "--simdjson-first FILE" the same of a new simdjson parser's first parse; "--rss FILE ROWS"
    // prints the peak RSS (kB) and the heap the records hold (kB); "--repeat FILE N" the best of N
    // decodes, for a profiler.
    int runChild(int argc, char **argv) const {
        const std::string mode = argv[1];
        if (mode == "--make" && argc > 4) {
            // "--make FILE ROWS first|last": writes the answer, prints its size.
            const std::string text = makeAnswer(std::atoi(argv[3]), std::string(argv[4]) == "first");
            std::ofstream(argv[2], std::ios::binary) << text;
            std::printf("%zu\n", text.size());
            return 0;
        }
        const std::size_t heapBefore = heapInUse();
        QByteArray text = readAnswerFile(argv[2]);
        if (mode == "--first") {
            qsizetype rows = 0;
            const Timing ms = timedDecode(text, 1, rows);
            std::printf("%.2f %.2f %ld %lld\n", ms.wall, ms.cpu, ms.faults, qlonglong(rows));
            return 0;
        }
        if (mode == "--simdjson-first") {
#ifdef ERP_HAVE_SIMDJSON
            std::optional<simdjson::dom::parser> parser;
            const Timing ms = bestTiming(
                1,
                [&] {
                    simdjson::dom::element root;
                    if (parser.emplace().parse(text.data(), std::size_t(text.size()), false).get(root))
                        std::abort();
                },
                [&] { parser.reset(); });
            std::printf("%.2f %.2f %ld\n", ms.wall, ms.cpu, ms.faults);
#else
            std::printf("0 0 0\n");
#endif
            return 0;
        }
        if (mode == "--repeat" && argc > 3) {
            // For a profiler: the decode alone, again and again (perf record ... --repeat FILE N).
            qsizetype rows = 0;
            const Timing ms = timedDecode(text, std::max(1, std::atoi(argv[3])), rows);
            std::printf("%.2f %.2f %ld %lld\n", ms.wall, ms.cpu, ms.faults, qlonglong(rows));
            return 0;
        }
        if (mode == "--rss" && argc > 3) {
            // The bytes handed over, as the transport's reader does: they go once parsed.
            const auto e = BaseEntity<Entity>::decode(std::move(text));
            // A short answer after it: the parser gives back its buffers, and what the heap
            // holds beyond the text is the records.
            (void)BaseEntity<Entity>::decode(QByteArrayView("{}"));
            const std::size_t records = heapInUse() - heapBefore + sizeof(e);
            const long peak = peakRssKb();
            std::printf("%ld %zu %lld\n", peak, records / 1024, qlonglong(e.data ? rowsOf(*e.data) : -1));
            return 0;
        }
        return 2;
    }

    int run(int argc, char **argv) const {
        QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
        if (argc > 2)
            return runChild(argc, argv);
        const int cores = coresAllowed();
        std::printf("%s\n", title);
        std::printf("cores this process may run on: %d%s\n", cores,
                    cores == 1 ? "" : "  (quote figures from: taskset -c 0 <this program>)");
        constexpr int kRuns = 7;
        // Against simdjson's best DOM parse of the same bytes in this run (CPU times, which a
        // shared machine's time slices do not inflate), and peak RSS against the records.
        constexpr double kGoalBest = 3;
        constexpr double kGoalFirst = 1.2;
        constexpr double kGoalMemory = 2;
        constexpr double kBoundGrowth = 4.5;
        std::vector<std::string> failed;
        // The answers are made by a child and read back from their files: the trees that make
        // them leave a heap behind them (thousands of freed small blocks) which is no part of
        // decoding an answer the transport received.
        const std::string file20 = madeAnswer("decode20k", 20000, false);
        const std::string file20first = madeAnswer("decode20kfirst", 20000, true);
        const std::string file80 = madeAnswer("decode80k", 80000, false);
        const std::string file100 = madeAnswer("decode100k", 100000, false);
        if (file20.empty() || file20first.empty() || file80.empty() || file100.empty()) {
            std::printf("FAILED: the answers could not be made\n");
            return 1;
        }
        const std::string last20 = readFile(file20);
        const std::string first20 = readFile(file20first);
        const std::string last80 = readFile(file80);
        const double mb20 = double(last20.size()) / (1024.0 * 1024.0);
        const double mb80 = double(last80.size()) / (1024.0 * 1024.0);
        std::printf("answers: 20000 rows %.2f MB, 80000 rows %.2f MB\n\n", mb20, mb80);
        // The median of kFresh fresh processes (each figure on its own), the two kinds taking turns.
        constexpr int kFresh = 5;
        auto median = [](std::vector<Timing> runs) {
            auto mid = [&runs](auto key) {
                std::sort(runs.begin(), runs.end(), [&](const Timing &a, const Timing &b) { return key(a) < key(b); });
                return key(runs[runs.size() / 2]);
            };
            Timing m;
            m.wall = mid([](const Timing &t) { return t.wall; });
            m.cpu = mid([](const Timing &t) { return t.cpu; });
            m.faults = long(mid([](const Timing &t) { return double(t.faults); }));
            return m;
        };
        auto freshOf = [&](const std::string &file, long long expected, Timing &decoded, Timing &parsed) {
            std::vector<Timing> ours, theirs;
            for (int i = 0; i < kFresh; ++i) {
                Timing a{-1, -1}, b{-1, -1};
                long long rows = -1;
                std::istringstream(child("--first '" + file + "'")) >> a.wall >> a.cpu >> a.faults >> rows;
                std::istringstream(child("--simdjson-first '" + file + "'")) >> b.wall >> b.cpu >> b.faults;
                if (rows != expected || a.cpu < 0)
                    failed.push_back("a first decode in a fresh process failed (" + std::to_string(rows) + " rows)");
                if (b.cpu < 0)
                    failed.push_back("a first simdjson parse in a fresh process failed");
                ours.push_back(a);
                theirs.push_back(b);
            }
            decoded = median(ours);
            parsed = median(theirs);
        };
        Timing firstMs, first80Ms, simdFirst20, simdFirst80;
        freshOf(file20, 20000, firstMs, simdFirst20);
        freshOf(file80, 80000, first80Ms, simdFirst80);

        const Timing best20 = decodeMs(last20, kRuns, 20000);
        const Timing best20first = decodeMs(first20, kRuns, 20000);
        const Timing best80 = decodeMs(last80, kRuns, 80000);
        const Timing simd20 = simdjsonMs(last20, kRuns);
        const Timing simd80 = simdjsonMs(last80, kRuns);

        std::printf("%-46s %12s %12s %13s %12s\n", "", "wall", "CPU", "MB/s (wall)", "page faults");
        auto line = [](const char *what, Timing ms, double mb) {
            std::printf("%-46s %9.2f ms %9.2f ms %8.1f MB/s %12ld\n", what, ms.wall, ms.cpu, mb / (ms.wall / 1000.0),
                        ms.faults);
        };
        // A ratio of wall times and the same of CPU times.
        auto ratio = [](Timing a, Timing b) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f (CPU %.2f)", a.wall / b.wall, a.cpu / b.cpu);
            return std::string(text);
        };
        line("decode 20k, first in a fresh process (median)", firstMs, mb20);
        line("decode 80k, first in a fresh process (median)", first80Ms, mb80);
        line("decode 20k, best of 7 (\"data\" last)", best20, mb20);
        line("decode 20k, best of 7 (\"data\" first)", best20first, mb20);
        line("decode 80k, best of 7", best80, mb80);
#ifdef ERP_HAVE_SIMDJSON
        line("simdjson DOM parse 20k, first in a fresh process (median)", simdFirst20, mb20);
        line("simdjson DOM parse 80k, first in a fresh process (median)", simdFirst80, mb80);
        line("simdjson DOM parse 20k, best of 7", simd20, mb20);
        line("simdjson DOM parse 80k, best of 7", simd80, mb80);
        const double bestRatio = BenchVerdict::ratio(best20.cpu, simd20.cpu);
        const double firstRatio = BenchVerdict::ratio(firstMs.cpu, simdFirst20.cpu);
        std::printf("\nratio decode / simdjson, both best of 7: 20k %s (goal <= %g, of CPU times), 80k %s\n",
                    ratio(best20, simd20).c_str(), kGoalBest, ratio(best80, simd80).c_str());
        std::printf("ratio decode / simdjson, both first in a fresh process: 20k %s (goal <= %g, of CPU times), "
                    "80k %s\n",
                    ratio(firstMs, simdFirst20).c_str(), kGoalFirst, ratio(first80Ms, simdFirst80).c_str());
        BenchVerdict verdict;
        if (!verdict.within("decode 20k best of 7 / simdjson's best parse", bestRatio, kGoalBest))
            failed.push_back("decode 20k best of 7 past its goal");
        if (!verdict.within("first decode 20k / simdjson's first parse", firstRatio, kGoalFirst))
            failed.push_back("first decode 20k past its goal");
#else
        std::printf("\nsimdjson not found: no ratio\n");
        failed.push_back("no simdjson to measure against");
#endif
        std::printf("\"data\" first / \"data\" last: %s\n", ratio(best20first, best20).c_str());
        std::printf("growth 20k -> 80k rows: %s best of 7, %s first decodes (bound <= %.1f)\n",
                    ratio(best80, best20).c_str(), ratio(first80Ms, firstMs).c_str(), kBoundGrowth);
        if (best80.cpu / best20.cpu > kBoundGrowth)
            failed.push_back("growth 20k -> 80k past its bound");

        const std::string rss = child("--rss '" + file100 + "' 100000");
        long peakKb = 0;
        long recordsKb = 0;
        long long rows = 0;
        std::istringstream(rss) >> peakKb >> recordsKb >> rows;
        const double memoryRatio = recordsKb ? double(peakKb) / double(recordsKb) : 1e9;
        std::printf(
            "\n100000 rows in a fresh process: peak RSS %.1f MB, records hold %.1f MB, ratio %.2f (goal <= %.0f)\n",
            double(peakKb) / 1024.0, double(recordsKb) / 1024.0, memoryRatio, kGoalMemory);
        std::printf("  (peak RSS counts the process with Qt, the %.1f MB answer text until it is parsed)\n",
                    double(readFile(file100).size()) / (1024.0 * 1024.0));
        if (rows != 100000)
            failed.push_back("the 100000 rows did not decode");
        else if (memoryRatio > kGoalMemory)
            failed.push_back("peak memory past its goal");
        std::remove(file20.c_str());
        std::remove(file80.c_str());
        std::remove(file20first.c_str());
        std::remove(file100.c_str());
        for (const std::string &f : failed)
            std::printf("FAILED: %s\n", f.c_str());
        return failed.empty() ? 0 : 1;
    }
};

} // namespace decodebench
