// labels: gui
#include "widget_test_main.h"
#include "util/startup_hooks.h"
#include "test_env.h"
#include "util/env.h"
#include "ui/util/theme_provider.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_theme_render {

namespace {
int luminance(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// The darkest and the brightest pixel inside a rectangle of an image.
std::pair<int, int> lumRange(const QImage &img, const QRect &r) {
    int lo = 255, hi = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int l = luminance(img.pixel(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    return {lo, hi};
}
} // namespace

class TstThemeRender : public QObject {
    Q_OBJECT
    const QString m_caption = QStringLiteral("进销存管理：销售单据已保存");

private Q_SLOTS:
    void labelInBothThemes() {
        testenv::PrefsFixture prefs;
        QWidget frame;
        frame.resize(420, 160);
        auto *lay = new QVBoxLayout(&frame);
        auto *label = new QLabel(m_caption, &frame);
        lay->addWidget(label);
        auto *field = new QLineEdit(&frame);
        field->setPlaceholderText(QStringLiteral("输入货品名称"));
        lay->addWidget(field);
        lay->addStretch();
        startupHooks().applyTheme(&frame);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        auto shot = [&] {
            QCoreApplication::processEvents();
            return frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage light = shot();
        const QColor lightScaffold = ThemeProvider::getTheme().scaffoldBackground;
        QCOMPARE(QColor(light.pixel(2, 2)), lightScaffold);
        const QRect textBox = label->geometry();
        const auto [lightLo, lightHi] = lumRange(light, textBox);
        QVERIFY2(lightLo < 90, "dark text on the light scaffold");

        // What the user sees: a CJK font that holds every character, and the whole caption.
        const QFont font = label->font();
        QVERIFY2(QFontInfo(font).family().contains(QStringLiteral("CJK")), qPrintable(QFontInfo(font).family()));
        const QFontMetrics fm(font);
        for (const QChar ch : m_caption)
            QVERIFY(fm.inFont(ch));
        QVERIFY(label->width() >= fm.horizontalAdvance(m_caption));
        QVERIFY(label->height() >= fm.height());
        QVERIFY(label->sizeHint().width() >= fm.horizontalAdvance(m_caption));

        // Switching to dark repaints the frame in the dark scaffold with light text.
        ThemeProvider *provider = ThemeProvider::instance();
        QVERIFY(provider);
        provider->setScheduler([](int, std::function<void()>) {});
        provider->setTheme(ThemeMode::dark);
        const QImage dark = shot();
        const QColor darkScaffold = ThemeProvider::getTheme().scaffoldBackground;
        QCOMPARE(QColor(dark.pixel(2, 2)), darkScaffold);
        QVERIFY(QColor(dark.pixel(2, 2)) != QColor(light.pixel(2, 2)));
        const auto [darkLo, darkHi] = lumRange(dark, textBox);
        QVERIFY2(darkHi > 150, "light text on the dark scaffold");
        QVERIFY(darkLo < 60);
        // The field stands out from the scaffold in both themes.
        QVERIFY(QColor(dark.pixel(field->geometry().center())) != darkScaffold);
        QVERIFY(QColor(light.pixel(field->geometry().center())) != lightScaffold);
    }

    // The text scale reaches every size the theme hands out.
    void textScaleApplies() {
        testenv::PrefsFixture prefs;
        const double saved = ENV::fontScaleFactor;
        ENV::fontScaleFactor = 1.0;
        const double base = TST::primary().font().pointSizeF();
        ENV::fontScaleFactor = 14.0 / 15.0;
        QCOMPARE(TST::primary().font().pointSizeF(), base * 14.0 / 15.0);
        const ThemeData t = ThemeProvider::getTheme();
        QCOMPARE(ThemeProvider::appFont(t).pointSizeF(), 13 * 0.75 * 14.0 / 15.0);
        ENV::fontScaleFactor = saved;
    }
};

ERP_WIDGET_TEST_MAIN(TstThemeRender)

#include "tst_theme_render.moc"

} // namespace tst_theme_render
