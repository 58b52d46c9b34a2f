// labels: gui
// Dates in the firm's formats, periods across month ends and summer time, relative texts.
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "scripted_dialogs.h"
#include "util/toast.h"
#include "util/worker.h"
#include "test_env.h"

#include <QtTest>
#include <ctime>

namespace tst_time_utils {

namespace {
// Every case runs in a zone with summer time; set before Qt reads the zone.
const bool s_zone = [] {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

QDateTime dt(int y, int M, int d, int h = 0, int m = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, M, d), QTime(h, m, s, ms));
}
const QDateTime kNow = dt(2024, 9, 15, 10, 0, 0);

void firm(const QString &date, const QString &time = QStringLiteral("HH:mm")) {
    firmFormat().dateFormat = date;
    firmFormat().timeFormat = time;
    testenv::wait(TimeUtils::init());
}
} // namespace

class TstTimeUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TimeUtils::clock = [] { return kNow; };
        TimeUtils::assetReader = nullptr;
    }
    void cleanup() {
        TimeUtils::reset();
        TimeUtils::clock = nullptr;
        TimeUtils::assetReader = nullptr;
        firmFormat() = FirmFormat{};
    }

    void zone() { QCOMPARE(dt(2024, 7, 1).offsetFromUtc(), 7200); }

    // Each built-in format writes its own example and reads it back; a date with one-digit
    // fields round-trips too.
    void dateFormats_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("pattern");
        for (const auto &[example, pattern] : TimeUtils::builtInDateFormats())
            QTest::newRow(qPrintable(pattern)) << example << pattern;
    }
    void dateFormats() {
        QFETCH(QString, example);
        QFETCH(QString, pattern);
        QCOMPARE(formatDate(dt(2024, 8, 31, 13, 45), pattern), example);
        QCOMPARE(parseDate(example, pattern), dt(2024, 8, 31));
        const QDateTime early = dt(2009, 3, 5);
        QCOMPARE(parseDate(formatDate(early, pattern), pattern), early);
        firm(pattern);
        QCOMPARE(timeStrToDate(QStringLiteral("2024-08-31")), example);
        QCOMPARE(strToDate(example), dt(2024, 8, 31));
    }

    void timeFormats_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("pattern");
        for (const auto &[example, pattern] : TimeUtils::builtInTimeFormats())
            QTest::newRow(qPrintable(pattern)) << example << pattern;
    }
    void timeFormats() {
        QFETCH(QString, example);
        QFETCH(QString, pattern);
        QCOMPARE(formatDate(dt(2024, 8, 31, 23, 59, 59), pattern), example);
        QCOMPARE(parseDate(example, pattern)->time(), QTime(23, 59, pattern.contains(u's') ? 59 : 0));
    }

    void parsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("expected"); // invalid: not read
        QTest::newRow("no leading zeros") << "2024-8-1" << "yyyy-MM-dd" << dt(2024, 8, 1);
        QTest::newRow("blanks around") << " 2024-08-01 " << "yyyy-MM-dd" << dt(2024, 8, 1);
        QTest::newRow("trailing text") << "2024-08-01x" << "yyyy-MM-dd" << QDateTime();
        QTest::newRow("30 February") << "2024-02-30" << "yyyy-MM-dd" << QDateTime();
        QTest::newRow("29 February leap") << "29/02/2024" << "dd/MM/yyyy" << dt(2024, 2, 29);
        QTest::newRow("29 February common") << "29/02/2025" << "dd/MM/yyyy" << QDateTime();
        QTest::newRow("month 31") << "31/08/2024" << "MM/dd/yyyy" << QDateTime();
        QTest::newRow("wrong separator") << "2024/08/01" << "yyyy-MM-dd" << QDateTime();
        QTest::newRow("empty") << "" << "yyyy-MM-dd" << QDateTime();
        QTest::newRow("minute 60") << "2024-08-01 13:60" << "yyyy-MM-dd HH:mm" << QDateTime();
        QTest::newRow("hour 24") << "2024-08-01 24:00" << "yyyy-MM-dd HH:mm" << QDateTime();
        QTest::newRow("12 PM") << "2024-08-01 12:30 pm" << "yyyy-MM-dd hh:mm a" << dt(2024, 8, 1, 12, 30);
        QTest::newRow("12 AM") << "2024-08-01 12:30 AM" << "yyyy-MM-dd hh:mm a" << dt(2024, 8, 1, 0, 30);
        QTest::newRow("hour 0 of 12") << "2024-08-01 00:30 AM" << "yyyy-MM-dd hh:mm a" << QDateTime();
        QTest::newRow("no AM/PM") << "2024-08-01 11:30" << "yyyy-MM-dd hh:mm a" << QDateTime();
        QTest::newRow("yy this century") << "24/8/31" << "yy/M/d" << dt(2024, 8, 31);
        QTest::newRow("yy last century") << "99/1/2" << "yy/M/d" << dt(1999, 1, 2);
        QTest::newRow("yy four digits") << "1999/1/2" << "yy/M/d" << dt(1999, 1, 2);
        QTest::newRow("adjacent fields") << "20240801" << "yyyyMMdd" << dt(2024, 8, 1);
        QTest::newRow("quoted literal") << "2024 at 13" << "yyyy 'at' HH" << dt(2024, 1, 1, 13);
    }
    void parsing() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QDateTime, expected);
        const auto got = parseDate(text, pattern);
        QCOMPARE(got.value_or(QDateTime()), expected);
    }

    void iso_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("date") << "2024-08-31" << dt(2024, 8, 31);
        QTest::newRow("date time") << "2024-08-31 13:45" << dt(2024, 8, 31, 13, 45);
        QTest::newRow("T seconds fraction") << "2024-08-31T13:45:10.5" << dt(2024, 8, 31, 13, 45, 10, 500);
        QTest::newRow("compact") << "20240831T134510" << dt(2024, 8, 31, 13, 45, 10);
        QTest::newRow("UTC to local") << "2024-08-31T12:00:00Z" << dt(2024, 8, 31, 14, 0);
        QTest::newRow("offset to local") << "2024-01-31 12:00+08:00" << dt(2024, 1, 31, 5, 0);
        QTest::newRow("month 13") << "2024-13-01" << QDateTime();
        QTest::newRow("firm form") << "31/08/2024" << QDateTime();
        QTest::newRow("short year") << "24-08-31" << QDateTime();
    }
    void iso() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(parseIsoDate(text).value_or(QDateTime()), expected);
    }

    void firmConversions() {
        firm(QStringLiteral("dd/MM/yyyy"));
        const QDateTime d = dt(2024, 8, 31, 13, 45);
        QCOMPARE(timeToDate(d), QStringLiteral("31/08/2024"));
        QCOMPARE(timeToDate(std::nullopt), QString());
        QCOMPARE(timeToDate(d, QStringLiteral("yyyy-MM-dd")), QStringLiteral("2024-08-31"));
        QCOMPARE(timeToDateTime(d), QStringLiteral("31/08/2024 13:45"));
        QCOMPARE(timeToTime(d), QStringLiteral("13:45"));
        QCOMPARE(TimeUtils::dateTimeFormat(), QStringLiteral("dd/MM/yyyy HH:mm"));
        QCOMPARE(strToDate(QStringLiteral("2024-08-31")), dt(2024, 8, 31));
        QCOMPARE(strToDate(QStringLiteral("31/08/2024")), dt(2024, 8, 31));
        QVERIFY(!strToDate(QStringLiteral("")));
        QVERIFY(!strToDate(std::nullopt));
        QCOMPARE(strToTime(QStringLiteral("31/08/2024 13:45")), d);
        QCOMPARE(timeStrToDate(QStringLiteral("no date")), QString());
        QCOMPARE(timeStrToDate(QStringLiteral("2024-08-31 13:45"), QStringLiteral("yyyy年MM月dd日")),
                 QStringLiteral("2024年08月31日"));
        QCOMPARE(timeStrToDateTime(QStringLiteral("2024-08-31T13:45")), QStringLiteral("31/08/2024 13:45"));
        QCOMPARE(TimeUtils::checkToDate(QStringLiteral("x")), std::nullopt);
        QCOMPARE(TimeUtils::checkToDate(QStringLiteral("08.31.2024"), QStringLiteral("MM.dd.yyyy")), dt(2024, 8, 31));
        firm(QStringLiteral("yy年M月d日"));
        QCOMPARE(birthdayToStr(d), QStringLiteral("8月31日"));
        QCOMPARE(birthdayToStr(std::nullopt), QString());
        // The service's formats.
        QCOMPARE(timeToDateTime(d, TimeUtils::serverDateTimeFormat), QStringLiteral("2024-08-31 13:45"));
        QCOMPARE(timeToDate(d, TimeUtils::serverDateFormat), QStringLiteral("2024-08-31"));
        // A firm without formats yet shows the service's ones.
        firmFormat() = FirmFormat{};
        QCOMPARE(timeToDateTime(d), QStringLiteral("2024-08-31 13:45"));
    }

    void timeOfDay_data() {
        QTest::addColumn<QString>("firmTime");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("24h to 12h") << "hh:mm a" << "23:59" << "11:59 PM";
        QTest::newRow("12h to 24h") << "HH:mm" << "11:59 pm" << "23:59";
        QTest::newRow("seconds dropped") << "HH:mm" << "23:59:59" << "23:59";
        QTest::newRow("seconds kept") << "hh:mm:ss a" << "08:05:09" << "08:05:09 AM";
        QTest::newRow("no zeros") << "HH:mm" << "8:5" << "08:05";
        QTest::newRow("empty") << "HH:mm" << "" << "";
        QTest::newRow("bad hour") << "HH:mm" << "25:00" << "";
        QTest::newRow("words") << "HH:mm" << "noon" << "";
    }
    void timeOfDay() {
        QFETCH(QString, firmTime);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        for (const QString &date : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy")}) {
            firm(date, firmTime);
            QCOMPARE(timeStrToTime(text), expected);
        }
    }

    void derived_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("monthDay");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("sample");
        QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd" << "MM-dd" << "9999-99-99" << "2024-09-15";
        QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy" << "MM/dd" << "99/99/9999" << "09/15/2024";
        QTest::newRow("yyyy年MM月dd日") << "yyyy年MM月dd日" << "MM月dd日" << "9999年99月99日" << "2024年09月15日";
        QTest::newRow("d/M/yy") << "d/M/yy" << "d/M" << "99/99/99" << "15/9/24";
        QTest::newRow("yy年M月d日") << "yy年M月d日" << "M月d日" << "99年99月99日" << "24年9月15日";
    }
    void derived() {
        QFETCH(QString, format);
        QFETCH(QString, monthDay);
        QFETCH(QString, mask);
        QFETCH(QString, sample);
        firm(format);
        QCOMPARE(TimeUtils::monthDayFormat(), monthDay);
        QCOMPARE(TimeUtils::dateInputMask(), mask);
        QCOMPARE(TimeUtils::dateSample(), sample);
    }

    void formatAssets() {
        testenv::ScriptedDialogs dialogs;
        firm(QStringLiteral("yyyy-MM-dd"));
        QVERIFY(!dialogs.current);
        QCOMPARE(TimeUtils::dateFormatMap(), TimeUtils::builtInDateFormats()); // the shipped lists
        QCOMPARE(TimeUtils::timeFormatMap(), TimeUtils::builtInTimeFormats());

        for (const QString &broken : {QString(), QStringLiteral("{"), QStringLiteral(R"({"23:59":5})")}) {
            TimeUtils::reset();
            TimeUtils::assetReader = [broken](const QString &path) -> std::optional<QString> {
                if (path.endsWith(u"time_format.json") && !broken.isNull())
                    return broken;
                if (path.endsWith(u"date_format.json"))
                    return QStringLiteral(R"({"2024-08-31":"yyyy-MM-dd"})");
                return std::nullopt;
            };
            firm(QStringLiteral("yyyy-MM-dd"));
            QVERIFY(dialogs.current);
            QCOMPARE(dialogs.currentText(), QStringLiteral("日期时间格式文件加载失败，将按照默认格式处理"));
            QCOMPARE(TimeUtils::dateFormatMap().size(), 18);
            QCOMPARE(TimeUtils::timeFormatMap().size(), 4);
            Toast::dismissAll();
        }
    }

    void periods() {
        const QDateTime feb = dt(2024, 2, 10, 15, 30, 20, 123);
        QCOMPARE(TimeUtils::monthEnd(feb), dt(2024, 2, 29, 23, 59, 59));
        QCOMPARE(TimeUtils::monthEnd(dt(2025, 2, 1)), dt(2025, 2, 28, 23, 59, 59));
        QCOMPARE(TimeUtils::monthEnd(dt(2100, 2, 1)), dt(2100, 2, 28, 23, 59, 59));
        QCOMPARE(TimeUtils::monthEnd(dt(2000, 2, 1)), dt(2000, 2, 29, 23, 59, 59));
        // Summer time begins on 31 March 2024 and ends on 27 October 2024.
        const QDateTime marchEnd = TimeUtils::monthEnd(dt(2024, 3, 5));
        QCOMPARE(marchEnd, dt(2024, 3, 31, 23, 59, 59));
        QCOMPARE(marchEnd.offsetFromUtc(), 7200);
        QCOMPARE(TimeUtils::monthStart(dt(2024, 3, 31, 12)).offsetFromUtc(), 3600);
        QCOMPARE(TimeUtils::dayStart(dt(2024, 3, 31, 12)), dt(2024, 3, 31));
        QCOMPARE(TimeUtils::dayEnd(dt(2024, 10, 27, 1)), dt(2024, 10, 27, 23, 59, 59));
        QCOMPARE(TimeUtils::dayStart(dt(2024, 10, 27, 23)).secsTo(TimeUtils::dayEnd(dt(2024, 10, 27))), 25 * 3600 - 1);
        QCOMPARE(TimeUtils::monthStart(dt(2024, 10, 27, 5)), dt(2024, 10, 1));
        QCOMPARE(TimeUtils::quarterStart(dt(2024, 5, 15)), dt(2024, 4, 1));
        QCOMPARE(TimeUtils::quarterEnd(dt(2024, 5, 15)), dt(2024, 6, 30, 23, 59, 59));
        QCOMPARE(TimeUtils::quarterEnd(dt(2024, 2, 1)), dt(2024, 3, 31, 23, 59, 59));
        QCOMPARE(TimeUtils::quarterEnd(dt(2024, 12, 31, 23, 59)), dt(2024, 12, 31, 23, 59, 59));
        QCOMPARE(TimeUtils::yearStart(dt(2024, 5, 15)), dt(2024, 1, 1));
        QCOMPARE(TimeUtils::yearEnd(dt(2024, 5, 15)), dt(2024, 12, 31, 23, 59, 59));
        QCOMPARE(TimeUtils::dayEnd(feb).time().msec(), 0);
        // Without a date: now.
        QCOMPARE(TimeUtils::monthEnd(), dt(2024, 9, 30, 23, 59, 59));
        QCOMPARE(TimeUtils::quarterStart(), dt(2024, 7, 1));
        QCOMPARE(TimeUtils::monthDays(2024, 2), 29);
        QCOMPARE(TimeUtils::monthDays(2023, 2), 28);
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(TimeUtils::quarterStartMonth(dt(2024, m, 1)), (m - 1) / 3 * 3 + 1);
    }

    void monthDiff_data() {
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<int>("months");
        QTest::newRow("31 Jan to 28 Feb") << dt(2024, 1, 31) << dt(2024, 2, 28) << 0;
        QTest::newRow("15 Jan to 15 Mar") << dt(2024, 1, 15) << dt(2024, 3, 15) << 2;
        QTest::newRow("reversed") << dt(2024, 3, 15) << dt(2024, 1, 15) << -2;
        QTest::newRow("one day short") << dt(2024, 1, 15) << dt(2024, 3, 14) << 1;
        QTest::newRow("over a year") << dt(2023, 11, 30) << dt(2025, 1, 30) << 14;
        QTest::newRow("same day") << dt(2024, 1, 15, 10) << dt(2024, 1, 15, 9) << 0;
    }
    void monthDiff() {
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(int, months);
        QCOMPARE(TimeUtils::monthDiff(a, b), months);
    }

    void pastFormat_data() {
        QTest::addColumn<qint64>("ago"); // ms
        QTest::addColumn<QString>("expected");
        const qint64 s = 1000, h = 3600 * s, day = 24 * h;
        QTest::newRow("now") << qint64(0) << "1秒前";
        QTest::newRow("half a second") << qint64(500) << "0秒前";
        QTest::newRow("59.9 s") << qint64(59900) << "59秒前";
        QTest::newRow("future") << qint64(-5000) << "1秒前";
        QTest::newRow("1 min") << 60 * s << "1分钟前";
        QTest::newRow("59.99 min") << h - 1 << "59分钟前";
        QTest::newRow("1 h") << h << "1小时前";
        QTest::newRow("23.9 h") << day - 1 << "23小时前";
        QTest::newRow("30 h") << 30 * h << "昨天";
        QTest::newRow("just under 2 days") << 2 * day - 1 << "昨天";
        QTest::newRow("2 days") << 2 * day << "2天前";
        QTest::newRow("29 days") << 29 * day << "29天前";
        QTest::newRow("30 days") << 30 * day << "1月前";
        QTest::newRow("364 days") << 364 * day << "12月前";
        QTest::newRow("365 days") << 365 * day << "1年前";
        QTest::newRow("400 days") << 400 * day << "1年前";
        QTest::newRow("800 days") << 800 * day << "2年前";
    }
    void pastFormat() {
        QFETCH(qint64, ago);
        QFETCH(QString, expected);
        QCOMPARE(TimeUtils::pastFormat(kNow.addMSecs(-ago)), expected);
    }

    void durations() {
        QCOMPARE(TimeUtils::toMinutes(90000), 1.5);
        QCOMPARE(TimeUtils::toHours(5400000), 1.5);
        QCOMPARE(TimeUtils::toDays(129600000), 1.5);
        QCOMPARE(TimeUtils::toMonths(30LL * 86400000), 1.0);
        QCOMPARE(TimeUtils::toYears(365LL * 86400000), 1.0);
    }

    void billDates() {
        firm(QStringLiteral("dd/MM/yyyy"));
        QVERIFY(!TimeUtils::getBillMinDate({}));
        QVERIFY(!TimeUtils::getBillMaxDate({}));
        QCOMPARE(TimeUtils::getBillMinDate({QString()}), kNow);
        const QStringList dates = {"2024-08-01", "05/08/2024", "2024-07-31 18:00", "unreadable"};
        QCOMPARE(TimeUtils::getBillMinDate(dates), dt(2024, 7, 31, 18));
        QCOMPARE(TimeUtils::getBillMaxDate(dates), kNow);
        QCOMPARE(TimeUtils::getBillMaxDate({"2024-08-01", "05/08/2024"}), dt(2024, 8, 5));
    }

    // Print workers format dates side by side; enough patterns that the kept ones are dropped
    // and made again while another worker is using them.
    void formatsOnWorkersAtOnce() {
        const QDateTime when = dt(2024, 8, 31, 13, 45);
        auto work = [when](int seed) {
            return [when, seed] {
                int wrong = 0;
                for (int i = 0; i < 3000; ++i) {
                    const int n = (i * 7 + seed) % 200;
                    const QString pattern = QStringLiteral("yyyy-MM-dd '%1' HH:mm").arg(n);
                    if (formatDate(when, pattern) != QStringLiteral("2024-08-31 %1 13:45").arg(n))
                        ++wrong;
                }
                return wrong;
            };
        };
        std::vector<QCoro::Task<WorkOutcome<int>>> runs;
        for (int seed = 0; seed < 4; ++seed)
            runs.push_back(runOnWorker(work(seed)));
        for (auto &run : runs) {
            const WorkOutcome<int> out = testenv::wait(std::move(run));
            QVERIFY(out.done());
            QCOMPARE(*out, 0);
        }
    }

    // Workers convert with a pattern of their own while the window's thread changes the firm's
    // date format: the given pattern is all they read.
    void givenPatternsOnWorkersWhileTheFirmChanges() {
        const QDateTime when = dt(2024, 8, 31, 13, 45);
        auto work = [when](int seed) {
            return [when, seed] {
                int wrong = 0;
                for (int i = 0; i < 20000; ++i) {
                    const QString pattern = (i + seed) % 2 ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("dd.MM.yyyy");
                    const QString date = timeToDate(when, pattern);
                    if (date != formatDate(when, pattern) || timeToDateTime(when, pattern + QStringLiteral(" HH:mm")) !=
                                                                 date + QStringLiteral(" 13:45"))
                        ++wrong;
                    if (strToDate(date, pattern) != dt(2024, 8, 31))
                        ++wrong;
                }
                return wrong;
            };
        };
        std::vector<WorkerJob<int>> jobs;
        for (int seed = 0; seed < 4; ++seed)
            jobs.push_back(startOnWorker(work(seed)));
        const auto running = [&jobs] {
            return std::any_of(jobs.begin(), jobs.end(), [](const WorkerJob<int> &j) { return !j.finished(); });
        };
        // Each text made anew, so every change frees the one before it.
        for (int i = 0; running(); ++i) {
            firm(QString::fromLatin1(i % 2 ? "dd/MM/yyyy" : "yyyy-MM-dd"), QString::fromLatin1("HH:mm"));
            if (i % 64 == 0)
                QCoreApplication::processEvents();
        }
        for (const WorkerJob<int> &job : jobs) {
            const WorkOutcome<int> out = QCoro::waitFor(job.take());
            QVERIFY(out.done());
            QCOMPARE(*out, 0);
        }
    }
};

QTEST_GUILESS_MAIN(TstTimeUtils)

#include "tst_time_utils.moc"

} // namespace tst_time_utils
