// Cold start to the first painted frame and on to the end of the process, in fresh processes
// (whole process, offscreen): the program's own start-up (bench_startup_app: what host/main.cpp
// does, linked as the program is, up to the sign-in form's first frame, then the program's own
// way out) against bench_startup_bare, a bare Qt window program of its own that paints one CJK
// label and ends. Both are started in pairs, one after the other, against an in-process
// stand-in; prints the median of each, the median of the pairs' ratios, and what the dynamic
// loader costs each (shared objects loaded, relocations, the loader's own time). Goals: to the
// first frame ratio <= 1.8, to the end of the process ratio <= 2; exits 1 past either or when a
// run does not paint or end.
//   QT_QPA_PLATFORM=offscreen taskset -c 9 build/release/bin/bench_startup
//   BENCH_RUNS (default 7) pairs.
#include "bench_verdict.h"
#include "standin_server.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <link.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {
QString bareProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_bare"); }
QString appProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_app"); }

// Milliseconds from starting the process to its first painted frame and to its end; -1 on
// failure. With loaderInfo, the child's error output (the loader's statistics) is kept in
// *errors instead.
struct StartTimes {
    double paint = -1;
    double exit = -1;
};

StartTimes timeOne(const QString &mode, const QProcessEnvironment &base, QByteArray *errors = nullptr) {
    QProcess p;
    QProcessEnvironment env = base;
    if (errors) {
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("statistics"));
        env.insert(QStringLiteral("BENCH_LOADER_INFO"), QStringLiteral("1"));
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(errors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    StartTimes ms;
    QElapsedTimer t;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (p.readAllStandardOutput().contains("painted") && ms.paint < 0)
            ms.paint = double(t.nsecsElapsed()) / 1e6;
    });
    QObject::connect(&p, &QProcess::finished, &loop, [&](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0)
            ms.exit = double(t.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    t.start();
    p.start(mode == QLatin1String("app") ? appProgram() : bareProgram(), QStringList());
    loop.exec(); // the stand-in answers the child meanwhile
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(10000);
        ms.exit = -1;
    }
    if (ms.paint < 0)
        ms.exit = -1;
    if (errors)
        *errors = p.readAllStandardError();
    return ms;
}

// What the loader's statistics (LD_DEBUG=statistics) and the child say of one start.
struct LoaderCost {
    double loaderCycles = -1;
    long relocations = -1;
    long cachedRelocations = -1;
    long objects = -1;
};

LoaderCost loaderCost(const QString &mode, const QProcessEnvironment &env) {
    QByteArray errors;
    LoaderCost c;
    if (timeOne(mode, env, &errors).paint < 0)
        return c;
    long cycles = -1;
    for (const QByteArray &raw : errors.split('\n')) {
        const QByteArray line = raw.simplified();
        const auto numberAfter = [&line](const char *what) -> long {
            const qsizetype at = line.indexOf(what);
            if (at < 0)
                return -1;
            QByteArray digits;
            for (qsizetype i = at + qsizetype(qstrlen(what)); i < line.size(); ++i) {
                const char ch = line.at(i);
                if (ch >= '0' && ch <= '9')
                    digits += ch;
                else if (!digits.isEmpty() || (ch != ' ' && ch != ':'))
                    break;
            }
            return digits.isEmpty() ? -1 : digits.toLong();
        };
        if (long v = numberAfter("total startup time in dynamic loader:"); v >= 0)
            cycles = v;
        // (The last count, at the end of the run, also has the plugins Qt loaded.)
        if (long v = numberAfter("number of relocations from cache:"); v >= 0)
            c.cachedRelocations = v;
        else if (long v = numberAfter("number of relocations:"); v >= 0)
            c.relocations = v;
        if (line.startsWith("objects "))
            c.objects = line.mid(8).toLong();
    }
    c.loaderCycles = double(cycles);
    return c;
}

// The loader's clock (the time-stamp counter) against wall time.
double cyclesPerMs() {
#if defined(__x86_64__) || defined(__i386__)
    QElapsedTimer t;
    t.start();
    const quint64 c0 = __rdtsc();
    QThread::msleep(100);
    const quint64 c1 = __rdtsc();
    return double(c1 - c0) / (double(t.nsecsElapsed()) / 1e6);
#else
    return 1e6;
#endif
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}
} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    standin::Server server{standin::Config{}};
    if (!server.start(0))
        return 1;
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config.json"));
    if (!server.writeClientConfig(config))
        return 1;
    // A region chosen before, as on every start after the first.
    const QString prefsDir = home.filePath(QStringLiteral("config/Quenlo/QuenloErp"));
    QDir().mkpath(prefsDir);
    QFile prefs(prefsDir + QStringLiteral("/preferences.json"));
    if (prefs.open(QIODevice::WriteOnly))
        prefs.write(R"({"serverAreaKey": "china"})");
    prefs.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ERP_CONFIG"), config);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

    for (const QString &program : {bareProgram(), appProgram()}) {
        if (!QFile::exists(program)) {
            std::fprintf(stderr, "bench_startup: %s is not built\n", qPrintable(program));
            return 1;
        }
    }
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 7;
    QList<double> bare, full, ratios, bareExit, fullExit, exitRatios;
    // The first starts fill the caches of the system.
    timeOne(QStringLiteral("bare"), env);
    timeOne(QStringLiteral("app"), env);
    BenchVerdict verdict;
    for (int i = 0; i < runs; ++i) {
        const StartTimes b = timeOne(QStringLiteral("bare"), env);
        const StartTimes a = timeOne(QStringLiteral("app"), env);
        if (!verdict.step("a run painted its first frame and ended", a.exit > 0 && b.exit > 0))
            continue;
        bare << b.paint;
        full << a.paint;
        ratios << a.paint / b.paint;
        bareExit << b.exit;
        fullExit << a.exit;
        exitRatios << a.exit / b.exit;
    }
    if (ratios.isEmpty())
        return 1;
    const LoaderCost bareLoader = loaderCost(QStringLiteral("bare"), env);
    const LoaderCost appLoader = loaderCost(QStringLiteral("app"), env);
    const double b = median(bare), a = median(full), r = median(ratios);
    const double be = median(bareExit), ae = median(fullExit), re = median(exitRatios);
    std::printf("bare Qt window (own binary), first frame: %8.1f ms, end of process %8.1f ms (median of %lld)\n", b,
                be, qlonglong(ratios.size()));
    std::printf("sign-in window, first frame:              %8.1f ms, end of process %8.1f ms (median of %lld)\n", a,
                ae, qlonglong(ratios.size()));
    std::printf("from the first frame to the end: bare %.1f ms, program %.1f ms (medians)\n", be - b, ae - a);
    const double perMs = cyclesPerMs();
    std::printf("dynamic loader, bare / program: %ld / %ld shared objects, %ld / %ld relocations "
                "(+%ld / %ld from cache), %.1f / %.1f ms in the loader before main\n",
                bareLoader.objects, appLoader.objects, bareLoader.relocations, appLoader.relocations,
                bareLoader.cachedRelocations, appLoader.cachedRelocations, bareLoader.loaderCycles / perMs,
                appLoader.loaderCycles / perMs);
    constexpr double kGoalPaint = 1.8;
    constexpr double kGoalExit = 2.0;
    std::printf("ratio sign-in / bare window, to the first frame: %.2f (median of the %lld pairs; of the medians "
                "%.2f; goal <= %.1f)\n",
                r, qlonglong(ratios.size()), a / b, kGoalPaint);
    std::printf("ratio sign-in / bare window, to the end of the process: %.2f (median of the %lld pairs; of the "
                "medians %.2f; goal <= %.1f)\n",
                re, qlonglong(exitRatios.size()), ae / be, kGoalExit);
    verdict.within("to the first frame, program / bare window", r, kGoalPaint);
    verdict.within("to the end of the process, program / bare window", re, kGoalExit);
    return verdict.exitCode();
}
