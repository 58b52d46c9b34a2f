#pragma once
// The application frame for widget tests: fresh preferences, the frame shown offscreen.
#include "main/my_app.h"
#include "util/startup_hooks.h"
#include "test_env.h"
#include "util/env.h"
#include "util/sp_util.h"
#include "ui/util/theme_provider.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QtTest>
#include <memory>

namespace widgettest {

// The frame starts on a bare placeholder, not the sign-in form (whose region question and
// account search would stand over every test); tests of the sign-in form open it themselves.
struct Frame {
    testenv::PrefsFixture prefs;
    std::function<QWidget *(QWidget *)> savedFirstScreen = std::exchange(startupHooks().firstScreen, nullptr);
    std::unique_ptr<MyApp> app;
    ~Frame() {
        app.reset();
        startupHooks().firstScreen = savedFirstScreen;
    }
    explicit Frame(QSize size = QSize(1200, 800)) {
        ENV::isDesktop = true;
        app = std::make_unique<MyApp>();
        app->resize(size);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    }
};

// Switches the stored theme mode as the settings do (needs open preferences).
inline void setDark(bool dark) {
    SpUtil::putInt(QStringLiteral("sysThemeMode"), dark ? 2 : 1);
    ENV::resetDarkValue();
}

// Counts pixels of `img` close to `c` (each channel within `tol`).
inline int countColor(const QImage &img, const QColor &c, int tol = 8) {
    const QImage im = img.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < im.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(im.constScanLine(y));
        for (int x = 0; x < im.width(); ++x) {
            const QRgb p = line[x];
            if (std::abs(qRed(p) - c.red()) <= tol && std::abs(qGreen(p) - c.green()) <= tol &&
                std::abs(qBlue(p) - c.blue()) <= tol)
                ++n;
        }
    }
    return n;
}

// The colour of the pixel at `pos` of a widget as drawn.
inline QColor pixel(QWidget *w, QPoint pos) { return w->grab().toImage().pixelColor(pos * w->devicePixelRatioF()); }

// A left-button drag on a widget from `from` by `by` (press, one move, release).
inline void dragBy(QWidget *w, QPoint from, QPoint by) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), w->mapToGlobal(QPointF(from + by)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + by);
}

} // namespace widgettest
