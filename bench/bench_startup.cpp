// Cold start to the first painted frame, in fresh processes (whole process, offscreen): the
// program's own start-up (bench_startup_app: what host/main.cpp does, linked as the program is,
// up to the sign-in form's first frame) against bench_startup_bare, a bare Qt window program of
// its own that paints one CJK label. Both are started in pairs, one after the other, against an
// in-process stand-in; prints the median of each, the median of the pairs' ratios, and what the
// dynamic loader costs each (shared objects loaded, relocations, the loader's own time). Goal:
// ratio <= 2; exits 1 past it or when a run does not paint.
//   QT_QPA_PLATFORM=offscreen taskset -c 9 build/release/bin/bench_startup
//   BENCH_RUNS (default 7) pairs.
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

// Milliseconds from starting the process to its first painted frame; -1 on failure. With
// loaderInfo, the child's error output (the loader's statistics) is kept in *errors instead.
double timeOne(const QString &mode, const QProcessEnvironment &base, QByteArray *errors = nullptr) {
    QProcess p;
    QProcessEnvironment env = base;
    if (errors) {
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("statistics"));
        env.insert(QStringLiteral("BENCH_LOADER_INFO"), QStringLiteral("1"));
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(errors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    double ms = -1;
    QElapsedTimer t;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (p.readAllStandardOutput().contains("painted") && ms < 0) {
            ms = double(t.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    t.start();
    p.start(mode == QLatin1String("app") ? appProgram() : bareProgram(), QStringList());
    loop.exec(); // the stand-in answers the child meanwhile
    p.waitForFinished(10000);
    if (p.state() != QProcess::NotRunning)
        p.kill();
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
    if (timeOne(mode, env, &errors) < 0)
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
    QList<double> bare, full, ratios;
    // The first starts fill the caches of the system.
    timeOne(QStringLiteral("bare"), env);
    timeOne(QStringLiteral("app"), env);
    for (int i = 0; i < runs; ++i) {
        const double b = timeOne(QStringLiteral("bare"), env);
        const double a = timeOne(QStringLiteral("app"), env);
        bare << b;
        full << a;
        if (a > 0 && b > 0)
            ratios << a / b;
    }
    if (bare.contains(-1) || full.contains(-1)) {
        std::fprintf(stderr, "bench_startup: a run did not paint\n");
        return 1;
    }
    const LoaderCost bareLoader = loaderCost(QStringLiteral("bare"), env);
    const LoaderCost appLoader = loaderCost(QStringLiteral("app"), env);
    const double b = median(bare), a = median(full), r = median(ratios);
    std::printf("bare Qt window (own binary), first frame: %8.1f ms (median of %d)\n", b, runs);
    std::printf("sign-in window, first frame:              %8.1f ms (median of %d)\n", a, runs);
    const double perMs = cyclesPerMs();
    std::printf("dynamic loader, bare / program: %ld / %ld shared objects, %ld / %ld relocations "
                "(+%ld / %ld from cache), %.1f / %.1f ms in the loader before main\n",
                bareLoader.objects, appLoader.objects, bareLoader.relocations, appLoader.relocations,
                bareLoader.cachedRelocations, appLoader.cachedRelocations, bareLoader.loaderCycles / perMs,
                appLoader.loaderCycles / perMs);
    constexpr double kGoal = 2.0;
    std::printf("ratio sign-in / bare window: %.2f (median of the %lld pairs; of the medians %.2f; goal <= %.1f)\n", r,
                qlonglong(ratios.size()), a / b, kGoal);
    return r <= kGoal ? 0 : 1;
}
