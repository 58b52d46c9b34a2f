#include "widget_test_main.h"
#include "test_env.h"
#include "util/env.h"
#include "util/state_notify.h"
#include "ui/util/theme_provider.h"

#include <QtTest>

namespace tst_theme_provider {

namespace {
QColor argb(QRgb v) { return QColor::fromRgba(v); }
QColor at(QRgb rgb, double opacity) {
    QColor c = argb(rgb);
    c.setAlphaF(opacity);
    return c;
}
} // namespace

class TstThemeProvider : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Must run first: the least style takes the colour of its first use in the process.
    void leastPrimaryKeepsFirstColour() {
        testenv::PrefsFixture prefs;
        SpUtil::putInt(QStringLiteral("sysThemeColor"), 0);
        ENV::resetDarkValue();
        QCOMPARE(TST::leastPrimary().color, argb(0xFF4F4991));
        SpUtil::putInt(QStringLiteral("sysThemeColor"), 2);
        ENV::resetDarkValue();
        QCOMPARE(TST::smallPrimary().color, argb(0xFF604D55));
        QCOMPARE(TST::hugePrimaryBold().color, argb(0xFF604D55));
        QCOMPARE(TST::leastPrimary().color, argb(0xFF4F4991));
        QCOMPARE(TST::leastPrimary().size, 10.0);
        QCOMPARE(TST::normalPrimaryBold().size, 13.6);
        QCOMPARE(TST::normalPrimaryBold().weight, 700);
    }

    void themeTable_data() {
        QTest::addColumn<int>("mode");  // -1: nothing stored
        QTest::addColumn<int>("set");   // -1: nothing stored
        QTest::addColumn<bool>("open"); // the preferences store is open
        QTest::addColumn<int>("themeMode");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QColor>("deep");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("scaffold");
        QTest::addColumn<QColor>("card");

        const QColor lightScaffold = argb(0xFFF3F3F3), darkScaffold = argb(0xFF272727);
        const QColor white = argb(0xFFFFFFFF), darkCard = argb(0xFF353535);
        QTest::newRow("nothing stored") << -1 << -1 << true << 0 << false << argb(0xFF4F4991)
                                        << argb(0xFF3A347C) << argb(0xFFDCF4FF) << lightScaffold << white;
        QTest::newRow("system never dark") << 0 << 2 << true << 0 << false << argb(0xFF604D55)
                                           << argb(0xFF4A383E) << argb(0xFFFFF7DC) << lightScaffold << white;
        QTest::newRow("light set 1") << 1 << 1 << true << 1 << false << argb(0xFF1472C8) << argb(0xFF225BCA)
                                     << argb(0xFFDCF4FF) << lightScaffold << white;
        QTest::newRow("dark set 0") << 2 << 0 << true << 2 << true << argb(0xFF8FA0DA) << argb(0xFF646E9E)
                                    << argb(0xC1DCE3F8) << darkScaffold << darkCard;
        QTest::newRow("dark set 1") << 2 << 1 << true << 2 << true << argb(0xFF6C8FD4) << argb(0xFF273F67)
                                    << argb(0xFFD0ECFD) << darkScaffold << darkCard;
        QTest::newRow("dark set 2") << 2 << 2 << true << 2 << true << argb(0xFFC98065) << argb(0xFF805D54)
                                    << argb(0xB1B4A1A9) << darkScaffold << darkCard;
        QTest::newRow("unknown set is set 0") << 1 << 7 << true << 1 << false << argb(0xFF4F4991)
                                              << argb(0xFF3A347C) << argb(0xFFDCF4FF) << lightScaffold << white;
        QTest::newRow("unknown mode follows system") << 5 << 1 << true << 0 << false << argb(0xFF1472C8)
                                                     << argb(0xFF225BCA) << argb(0xFFDCF4FF) << lightScaffold
                                                     << white;
        QTest::newRow("store closed") << 2 << 1 << false << 0 << false << argb(0xFF4F4991) << argb(0xFF3A347C)
                                      << argb(0xFFDCF4FF) << lightScaffold << white;
    }
    void themeTable() {
        QFETCH(int, mode);
        QFETCH(int, set);
        QFETCH(bool, open);
        QFETCH(int, themeMode);
        QFETCH(bool, dark);
        QFETCH(QColor, primary);
        QFETCH(QColor, deep);
        QFETCH(QColor, light);
        QFETCH(QColor, scaffold);
        QFETCH(QColor, card);
        testenv::PrefsFixture prefs;
        if (mode >= 0)
            SpUtil::putInt(QStringLiteral("sysThemeMode"), mode);
        if (set >= 0)
            SpUtil::putInt(QStringLiteral("sysThemeColor"), set);
        if (!open)
            SpUtil::reset();

        QCOMPARE(int(ThemeProvider::getThemeMode()), themeMode);
        const ThemeData t = ThemeProvider::getTheme();
        QCOMPARE(ENV::isDarkMode, dark);
        QCOMPARE(t.dark, dark);
        QCOMPARE(RGB::primary, primary);
        QCOMPARE(RGB::deepPrimary, deep);
        QCOMPARE(RGB::lightPrimary, light);
        QCOMPARE(t.scaffoldBackground, scaffold);
        QCOMPARE(t.cardColor, card);
        QCOMPARE(TST::primary().color, primary);
        QCOMPARE(t.primaryColor, dark ? at(deep.rgba(), 0.5) : primary);
        QCOMPARE(t.scheme.primary, dark ? deep : primary);
        QCOMPARE(t.scheme.onSurface, argb(dark ? 0xFFC9C9C9 : 0xFF333333));
        QCOMPARE(t.textTheme.bodyMedium.color, argb(dark ? 0xFFC9C9C9 : 0xFF272727));
        QCOMPARE(t.fontFamily, QStringLiteral("sysFamily"));
    }

    // The palette and style sheet carry the colour set, so a user sees it on standard controls.
    void paletteFollowsTheme() {
        testenv::PrefsFixture prefs;
        SpUtil::putInt(QStringLiteral("sysThemeMode"), 2);
        SpUtil::putInt(QStringLiteral("sysThemeColor"), 1);
        const ThemeData t = ThemeProvider::getTheme();
        const QPalette p = ThemeProvider::palette(t);
        QCOMPARE(p.color(QPalette::Window), argb(0xFF272727));
        QCOMPARE(p.color(QPalette::Base), argb(0xFF353535));
        QCOMPARE(p.color(QPalette::Text), argb(0xFFC9C9C9));
        QCOMPARE(p.color(QPalette::Highlight), argb(0xFF273F67));
        QCOMPARE(p.color(QPalette::PlaceholderText), argb(0xFF808080));
        const QString sheet = ThemeProvider::styleSheet(t);
        QVERIFY(sheet.contains(QStringLiteral("QTabBar::tab:selected{color:rgba(201,201,201,255);}")));
        QVERIFY(sheet.contains(QStringLiteral("QToolTip{color:#ffffff;background-color:rgba(0,0,0,138)")));
    }

    void typeColors_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("0 light") << 0 << false << argb(0xFF333333);
        QTest::newRow("0 dark") << 0 << true << argb(0xFFC9C9C9);
        QTest::newRow("2 light") << 2 << false << argb(0xFF2C9CFE);
        QTest::newRow("1 dark") << 1 << true << at(0xFF2C9CFE, 0.8);
        QTest::newRow("3 light") << 3 << false << at(0xFF2C9CFE, 0.6);
        QTest::newRow("3 dark") << 3 << true << at(0xFF2C9CFE, 0.6);
        QTest::newRow("4 light") << 4 << false << argb(0xFFFF719F);
        QTest::newRow("5 dark") << 5 << true << at(0xFFFF719F, 0.8);
        QTest::newRow("6 light") << 6 << false << at(0xFFFF719F, 0.8);
        QTest::newRow("6 dark") << 6 << true << at(0xFFFF719F, 0.6);
        QTest::newRow("12 dark") << 12 << true << argb(0xFFC9C9C9);
        QTest::newRow("13 light") << 13 << false << argb(0xFFEEA300);
        QTest::newRow("13 dark") << 13 << true << argb(0xFFEEA300);
        QTest::newRow("18 dark") << 18 << true << argb(0xFFEEA300);
        QTest::newRow("19 reads as text") << 19 << false << argb(0xFF333333);
        QTest::newRow("-1 reads as text") << -1 << true << argb(0xFFC9C9C9);
    }
    void typeColors() {
        QFETCH(int, type);
        QFETCH(bool, dark);
        QFETCH(QColor, colour);
        testenv::PrefsFixture prefs;
        SpUtil::putInt(QStringLiteral("sysThemeMode"), dark ? 2 : 1);
        ENV::resetDarkValue();
        QCOMPARE(RGB::typeColors(BillType{type}).rgba(), colour.rgba());
    }

    // The frame is told first; the home screen's event follows 300 ms later.
    void setThemeNotifiesThenPublishes() {
        testenv::PrefsFixture prefs;
        SpUtil::putInt(QStringLiteral("sysThemeColor"), 1);
        ThemeProvider provider;
        QList<std::pair<int, std::function<void()>>> scheduled;
        QStringList events;
        provider.setScheduler([&](int ms, std::function<void()> run) { scheduled.append({ms, std::move(run)}); });
        provider.setPublisher([&](const QString &e) { events << e; });
        int publishedAtNotify = -1;
        QList<ThemeMode> modesSeen;
        connect(&provider, &ThemeProvider::changed, this, [&] {
            publishedAtNotify = int(events.size());
            // The frame rebuilds from the new values.
            modesSeen << ThemeProvider::getThemeMode();
        });

        provider.setTheme(ThemeMode::dark);
        QCOMPARE(SpUtil::getInt(QStringLiteral("sysThemeMode")), std::optional<qint64>(2));
        QVERIFY(ENV::isDarkMode);
        QCOMPARE(RGB::primary, argb(0xFF6C8FD4));
        QCOMPARE(publishedAtNotify, 0);
        QCOMPARE(modesSeen, QList<ThemeMode>{ThemeMode::dark});
        QCOMPARE(scheduled.size(), 1);
        QCOMPARE(scheduled.first().first, 300);
        QVERIFY(events.isEmpty());
        scheduled.first().second();
        QCOMPARE(events, QStringList{QStringLiteral("refreshHomePage")});

        provider.setTheme(ThemeMode::system);
        QCOMPARE(SpUtil::getInt(QStringLiteral("sysThemeMode")), std::optional<qint64>(0));
        QVERIFY(!ENV::isDarkMode);
        QCOMPARE(RGB::primary, argb(0xFF1472C8));
    }

    // Without seams of its own the provider publishes on the event bus after a timer.
    void defaultTimerPublishesOnBus() {
        testenv::PrefsFixture prefs;
        QObject home;
        int refreshed = 0;
        StateNotify::inst().listen(QStringLiteral("refreshHomePage"), &home, [&](const QVariant &) { ++refreshed; });
        ThemeProvider provider;
        provider.setTheme(ThemeMode::light);
        QCOMPARE(refreshed, 0);
        QTRY_COMPARE(refreshed, 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstThemeProvider)

#include "tst_theme_provider.moc"

} // namespace tst_theme_provider
