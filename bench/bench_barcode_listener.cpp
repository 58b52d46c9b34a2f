// Replays 100 scanned codes of 13 digits at 2 ms per key, through the window system's key
// delivery, into a shown window with the barcode listener. Prints the time from the last key
// (the Enter release) to the scanned-text callback (target under 1 ms) and whether every code
// arrived whole and in order.
#include "widgets/editor/barcode_listener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdio>

// The window system's synchronous key entry (exported by Qt GUI for input simulation).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString &text = QString(), bool autorep = false, ushort count = 1);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    constexpr int kCodes = 100;
    constexpr int kKeyGapMs = 2;

    QStringList sent;
    for (int i = 0; i < kCodes; ++i)
        sent << QStringLiteral("69%1").arg(1000000000LL + i * 7919LL, 11, 10, QLatin1Char('0'));

    QElapsedTimer clock;
    clock.start();
    qint64 enterAtNs = 0;
    QList<qint64> latencyNs;
    QStringList got;

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *listener = new BarcodeKeyboardListener(new QLabel(QStringLiteral("goods")), [&](const QString &text) {
        latencyNs.append(clock.nsecsElapsed() - enterAtNs);
        got.append(text);
    });
    layout->addWidget(listener);
    window.resize(300, 100);
    window.show();
    window.activateWindow();
    QWindow *handle = window.windowHandle();

    // One key per tick: press and release of a digit, then of Enter after the 13th.
    int code = 0, pos = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kKeyGapMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (code >= kCodes) {
            ticker.stop();
            QTimer::singleShot(50, &app, &QApplication::quit);
            return;
        }
        const QString &c = sent[code];
        if (pos < c.size()) {
            const QChar ch = c[pos++];
            qt_handleKeyEvent(handle, QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
            qt_handleKeyEvent(handle, QEvent::KeyRelease, ch.unicode(), Qt::NoModifier, QString(ch));
            return;
        }
        qt_handleKeyEvent(handle, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        enterAtNs = clock.nsecsElapsed();
        qt_handleKeyEvent(handle, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        ++code;
        pos = 0;
    });
    QTimer::singleShot(200, [&] { ticker.start(); });
    const qint64 start = clock.elapsed();
    app.exec();
    const qint64 wall = clock.elapsed() - start;

    int whole = 0;
    for (int i = 0; i < std::min(got.size(), sent.size()); ++i)
        whole += got[i] == sent[i];
    std::sort(latencyNs.begin(), latencyNs.end());
    auto us = [](qint64 ns) { return double(ns) / 1000.0; };
    const double median = latencyNs.isEmpty() ? 0 : us(latencyNs[latencyNs.size() / 2]);
    const double p99 = latencyNs.isEmpty() ? 0 : us(latencyNs[std::min<qsizetype>(latencyNs.size() - 1, latencyNs.size() * 99 / 100)]);
    const double worst = latencyNs.isEmpty() ? 0 : us(latencyNs.last());
    std::printf("barcode listener: %d codes of 13 digits at %d ms per key, %lld ms\n", kCodes, kKeyGapMs,
                static_cast<long long>(wall));
    std::printf("  received %lld, whole and in order %d, dropped %lld\n", static_cast<long long>(got.size()), whole,
                static_cast<long long>(kCodes - whole));
    std::printf("  last key -> code: median %.1f us, p99 %.1f us, max %.1f us (target < 1000 us)\n", median, p99,
                worst);
    return whole == kCodes && worst < 1000.0 ? 0 : 1;
}
