// labels: gui
#include "widget_test_main.h"
#include "widgets/count_down/countdown.h"

#include <QLabel>
#include <QtTest>

namespace tst_countdown {

using namespace std::chrono;

namespace {
// Ticks only when the test says so.
class ManualTicker : public CountdownTicker {
public:
    bool running = false;
    int starts = 0;
    void start(milliseconds) override { running = true, ++starts; }
    void stop() override { running = false; }
    bool active() const override { return running; }
    void fire() {
        if (running)
            Q_EMIT tick();
    }
};

QLabel *secondsLabel(milliseconds d) { return new QLabel(QString::number(duration_cast<seconds>(d).count())); }
QString shown(const Countdown &c) { return qobject_cast<QLabel *>(c.shown())->text(); }
} // namespace

class TstCountdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countsDownAndStops() {
        auto *ticker = new ManualTicker;
        Countdown c(seconds(3), secondsLabel, seconds(1), ticker);
        QStringList seen{shown(c)};
        for (int i = 0; i < 3; ++i) {
            ticker->fire();
            seen << shown(c);
        }
        QCOMPARE(seen, QStringList({"3", "2", "1", "0"}));
        QVERIFY(c.running());
        ticker->fire(); // the tick after zero cancels the timer
        QVERIFY(!c.running());
        ticker->fire();
        QCOMPARE(shown(c), QStringLiteral("0"));
    }

    void fractionGoesAtTheFirstTick() {
        auto *ticker = new ManualTicker;
        Countdown c(milliseconds(10700), secondsLabel, seconds(1), ticker);
        QCOMPARE(shown(c), QStringLiteral("10"));
        ticker->fire();
        QCOMPARE(c.remaining(), seconds(9));
    }

    void zeroStopsAtTheFirstTick() {
        auto *ticker = new ManualTicker;
        Countdown c(seconds(0), secondsLabel, seconds(1), ticker);
        QCOMPARE(shown(c), QStringLiteral("0"));
        ticker->fire();
        QVERIFY(!c.running());
    }

    void newDurationFromTheOwner() {
        auto *ticker = new ManualTicker;
        Countdown c(seconds(5), secondsLabel, seconds(1), ticker);
        ticker->fire();
        c.setDuration(seconds(20));
        QCOMPARE(shown(c), QStringLiteral("20"));
        ticker->fire();
        QCOMPARE(shown(c), QStringLiteral("19"));
        QCOMPARE(ticker->starts, 1); // the timer was neither restarted nor stopped
        c.setDuration(seconds(20)); // the same duration changes nothing
        QCOMPARE(shown(c), QStringLiteral("19"));
    }

    void removalCancelsTheTimer() {
        auto *c = new Countdown(seconds(5), secondsLabel);
        QVERIFY(c->running());
        QPointer<QObject> ticker = c->findChild<CountdownTicker *>();
        delete c;
        QVERIFY(!ticker);
    }

    void formatted_data() {
        QTest::addColumn<qint64>("secs");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("1d 2h 3m 4s") << qint64(86400 + 2 * 3600 + 3 * 60 + 4) << QStringList({"01", "02", "03", "04"});
        QTest::newRow("100 days") << qint64(100 * 86400) << QStringList({"100", "00", "00", "00"});
        QTest::newRow("59 s") << qint64(59) << QStringList({"00", "00", "00", "59"});
        QTest::newRow("10 h") << qint64(36000) << QStringList({"00", "10", "00", "00"});
    }
    void formatted() {
        QFETCH(qint64, secs);
        QFETCH(QStringList, parts);
        QStringList got;
        auto *ticker = new ManualTicker;
        CountdownFormatted c(
            seconds(secs),
            [&](const QString &d, const QString &h, const QString &m, const QString &s) {
                got = {d, h, m, s};
                return new QLabel(got.join(':'));
            },
            seconds(1), ticker);
        QCOMPARE(got, parts);
    }
};

ERP_WIDGET_TEST_MAIN(TstCountdown)

#include "tst_countdown.moc"

} // namespace tst_countdown
