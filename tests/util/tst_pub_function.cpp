// Number reading and writing: the firm's seven styles, decimals, masks and rounding.
#include "util/currency.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/worker.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace tst_pub_function {

using Json = nlohmann::ordered_json;
} // namespace tst_pub_function
Q_DECLARE_METATYPE(NumValue)
namespace tst_pub_function {

namespace {
const QString nb = QString(QChar(0x00A0));
const QString minus = QString(QChar(0x2212));
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double inf_ = std::numeric_limits<double>::infinity();

void useStyle(int style, bool padding) {
    firmFormat().currencyStyle = style;
    firmFormat().zeroPadding = padding;
    Currency::init();
}

QString bits(double v) { return QString::number(v, 'g', 17); }
} // namespace

class TstPubFunction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        firmFormat() = FirmFormat{};
        Currency::reset();
    }

    void numToStr_data() {
        QTest::addColumn<NumValue>("value");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("padding");
        QTest::addColumn<int>("len"); // -1: none
        QTest::addColumn<QString>("def");
        QTest::addColumn<bool>("emptyZero");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, NumValue v, int style, bool pad, int len, QString expected,
                      QString def = {}, bool emptyZero = false, bool mask = false, bool sign = false) {
            QTest::newRow(name) << v << style << pad << len << def << emptyZero << mask << sign << expected;
        };
        // What is not a number to show.
        row("text passes", QStringLiteral("12.30"), 1, true, 2, "12.30");
        row("text passes mask", QStringLiteral("5"), 0, false, 2, "5", {}, false, true);
        row("mask", 5, 0, false, 2, "***", {}, false, true);
        row("mask null", NumValue(), 0, false, 2, "***", {}, false, true);
        row("null", NumValue(), 0, false, 2, "-", "-");
        row("NaN", nan_, 0, false, 2, "-", "-");
        row("inf", inf_, 1, false, -1, "", "");
        row("-inf", -inf_, 1, false, 2, "x", "x");
        row("flag", true, 0, false, 2, "d", "d");
        row("emptyZero", 0, 0, false, 2, "", {}, true);
        row("emptyZero def", 0.0, 0, false, 2, "none", "none", true);
        row("emptyZero -0", -0.0, 0, false, 2, "", {}, true);
        row("zero kept", 0, 0, false, 2, "0");
        row("zero padded", 0, 0, true, 2, "0.00");
        // Shortest text without len.
        row("3.0", 3.0, 1, true, -1, "3");
        row("2.5", 2.5, 1, true, -1, "2.5");
        row("whole", qint64(1234567), 1, true, -1, "1234567");
        row("0.1+0.2", 0.1 + 0.2, 0, false, -1, "0.30000000000000004");
        row("1e21", 1e21, 0, false, -1, "1e+21");
        row("1e-7", 1e-7, 0, false, -1, "1e-7");
        row("-0 plain", -0.0, 0, false, -1, "0");
        // Rounding at the last decimal: half away from zero on the decimal value, as the bill rounds.
        row("2.5 len 0", 2.5, 0, false, 0, "3");
        row("-2.5 len 0", -2.5, 0, false, 0, "-3");
        row("0.5 len 0", 0.5, 0, false, 0, "1");
        row("below half", 0.49999999999999994, 0, false, 0, "0");
        row("0.125", 0.125, 0, false, 2, "0.13");
        row("-0.125", -0.125, 0, false, 2, "-0.13");
        row("2.675 tie", 2.675, 0, false, 2, "2.68");
        row("1.005 tie", 1.005, 0, false, 2, "1.01");
        row("1.005 padded", 1.005, 0, true, 2, "1.01");
        row("carry", 9.995, 0, false, 2, "10"); // stored 9.99499..., read as 9.995
        row("carry up", 9.9951, 1, false, 2, "10");
        row("tiny negative", -0.001, 0, false, 2, "0");
        row("huge", 1e20, 1, false, 2, "100,000,000,000,000,000,000");
        row("negative len", 1.5, 0, false, -2, "d", "d");
        row("-2.675 tie", -2.675, 1, false, 2, "-2.68");
        row("-0.005 tie", -0.005, 0, false, 2, "-0.01");
        row("below a tie", 0.0049999999, 0, false, 2, "0");
        row("tie at 3", 1234.0005, 1, true, 3, "1,234.001");
        row("long tie", 123456789012.345, 1, false, 2, "123,456,789,012.35");
        row("cents near 2^53", 90071992547409.94, 1, false, 2, "90,071,992,547,409.94");
        row("whole past 2^53", 12345678901234567890.0, 0, false, 2, "12345678901234567168");
        row("tiny", 5e-324, 0, true, 2, "0.00");
        row("tiny negative padded", -1e-300, 0, true, 2, "0.00");
        row("15 decimals", 0.1 + 0.2, 0, false, 15, "0.3");
        row("15 decimals up", 1.0000000000000016, 0, false, 15, "1.000000000000002");
        row("16 decimals", 0.1 + 0.2, 0, false, 16, "0.3");
        row("20 decimals", 0.1, 0, false, 20, "0.10000000000000000555");
        row("len 0 grouped", -1234567.5, 6, false, 0, "-12,34,568");
        // The seven styles, the Part's example, zero padding off.
        row("style 0", 12345678.55555, 0, false, 2, "12345678.56");
        row("style 1", 12345678.55555, 1, false, 2, "12,345,678.56");
        row("style 2", 12345678.55555, 2, false, 2, "1234,5678.56");
        row("style 3", 12345678.55555, 3, false, 2, "12.345.678,56");
        row("style 4", 12345678.55555, 4, false, 2, "12" + nb + "345" + nb + "678,56");
        row("style 5", 12345678.55555, 5, false, 2, "12’345’678.56");
        row("style 6", 12345678.55555, 6, false, 2, "1,23,45,678.56");
        // ... with padding and a trailing zero.
        row("style 0 pad", 1234567.5, 0, true, 2, "1234567.50");
        row("style 1 pad", 1234567.5, 1, true, 2, "1,234,567.50");
        row("style 2 pad", 1234567.5, 2, true, 2, "123,4567.50");
        row("style 3 pad", 1234567.5, 3, true, 2, "1.234.567,50");
        row("style 4 pad", 1234567.5, 4, true, 2, "1" + nb + "234" + nb + "567,50");
        row("style 5 pad", 1234567.5, 5, true, 2, "1’234’567.50");
        row("style 6 pad", 1234567.5, 6, true, 2, "12,34,567.50");
        row("style 1 unpadded", 1234.5, 1, false, 2, "1,234.5");
        row("style 1 padded", 1234.5, 1, true, 2, "1,234.50");
        row("short groups", 999.0, 1, false, 2, "999");
        row("style 6 short", 12345.0, 6, false, 0, "12,345");
        // Minus signs.
        row("style 4 minus", -1234.5, 4, false, 2, minus + "1" + nb + "234,5");
        row("style 3 minus", -1234.5, 3, false, 2, "-1.234,5");
        // "+" for values above 0 only.
        row("sign +", 2, 0, false, 0, "+2", {}, false, false, true);
        row("sign -", -2, 0, false, 0, "-2", {}, false, false, true);
        row("sign 0", 0, 0, false, 0, "0", {}, false, false, true);
        row("sign plain", 2.5, 1, false, -1, "+2.5", {}, false, false, true);
    }
    void numToStr() {
        QFETCH(NumValue, value);
        QFETCH(int, style);
        QFETCH(bool, padding);
        QFETCH(int, len);
        QFETCH(QString, def);
        QFETCH(bool, emptyZero);
        QFETCH(bool, mask);
        QFETCH(bool, sign);
        QFETCH(QString, expected);
        useStyle(style, padding);
        NumToStrOptions o{.def = def, .emptyZero = emptyZero, .mask = mask, .sign = sign};
        if (len != -1)
            o.len = len;
        QCOMPARE(::numToStr(value, o), expected);
    }

    void wrappers() {
        useStyle(1, false);
        firmFormat().decimalQty = 3;
        firmFormat().decimalPrice = 4;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 1;
        QCOMPARE(toIntStr(2.5), QStringLiteral("3"));
        QCOMPARE(toIntStr(0, {.def = "-", .emptyZero = true}), QStringLiteral("-"));
        QCOMPARE(roundToQty(2, {.sign = true}), QStringLiteral("+2"));
        QCOMPARE(roundToQty(-2, {.sign = true}), QStringLiteral("-2"));
        QCOMPARE(roundToQty(1.23456), QStringLiteral("1.235"));
        QCOMPARE(roundToPrice(1234.56789, {.mask = true, .sign = true}), QStringLiteral("1,234.5679")); // neither passed
        QCOMPARE(roundToTotal(1234.5, {.mask = true}), QStringLiteral("***"));
        QCOMPARE(roundToDiscount(0.96, {.def = "x"}), QStringLiteral("1"));
        QCOMPARE(roundToDiscount(NumValue(), {.def = "x"}), QString()); // its def is always empty
        firmFormat().decimalTotal.reset();
        QCOMPARE(roundToTotal(1234.5), QStringLiteral("1234.5")); // unset decimals: shortest text
    }

    void currency_data() {
        QTest::addColumn<NumValue>("value");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("emptyZero");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("before") << NumValue(1234.5) << 0 << false << false << "¥1,234.50";
        QTest::newRow("after") << NumValue(1234.5) << 1 << false << false << "1,234.50¥";
        QTest::newRow("after 2") << NumValue(-3) << 2 << false << false << "-3.00¥";
        QTest::newRow("null") << NumValue() << 0 << false << false << "¥";
        QTest::newRow("masked") << NumValue(5) << 0 << false << true << "¥***";
        QTest::newRow("empty zero") << NumValue(0) << 0 << true << false << "";
        QTest::newRow("text") << NumValue("n/a") << 1 << true << false << "n/a¥";
    }
    void currency() {
        QFETCH(NumValue, value);
        QFETCH(int, position);
        QFETCH(bool, emptyZero);
        QFETCH(bool, mask);
        QFETCH(QString, expected);
        useStyle(1, true);
        firmFormat().decimalTotal = 2;
        firmFormat().currency = QStringLiteral("¥");
        firmFormat().currencyPosition = position;
        QCOMPARE(roundToCurrency(value, {.emptyZero = emptyZero, .mask = mask}), expected);
    }

    void styles() {
        QVERIFY(!NumberFormat::forStyle(7, 2, false));
        QVERIFY(!Currency::getFormat(-1, 2));
        // An unknown style keeps the format in use.
        useStyle(3, false);
        firmFormat().currencyStyle = 9;
        QTest::ignoreMessage(QtWarningMsg, "Unexpected currencyStyle 9");
        Currency::init();
        QCOMPARE(Currency::format().style(), 3);
        QCOMPARE(Currency::decimalChar(), QStringLiteral(".")); // follows the setting
        firmFormat().currencyStyle = 4;
        QCOMPARE(Currency::decimalChar(), QStringLiteral(","));
        // The settings screen's example of each style.
        auto f = Currency::getFormat(2, 2);
        QVERIFY(f);
        QCOMPARE(f->format(12345678.55555), QStringLiteral("1234,5678.56"));
        firmFormat().zeroPadding = true;
        QCOMPARE(Currency::getFormat(0, 0)->format(2.5), QStringLiteral("3"));
        QCOMPARE(Currency::getFormat(0, 3)->format(2.5), QStringLiteral("2.500"));
        // Before the firm's configuration: "#0.##".
        Currency::reset();
        QCOMPARE(Currency::format().format(1234.5678), QStringLiteral("1234.57"));
    }

    void parse_data() {
        QTest::addColumn<QString>("fn");
        QTest::addColumn<int>("style");
        QTest::addColumn<NumValue>("value");
        QTest::addColumn<double>("expected");
        auto row = [](const char *name, const char *fn, int style, NumValue v, double e) {
            QTest::newRow(name) << QString::fromLatin1(fn) << style << v << e;
        };
        row("int truncates", "strToInt", 0, "12.9", 12);
        row("int truncates neg", "strToInt", 0, "-12.9", -12);
        row("int null", "strToInt", 0, NumValue(), 0);
        row("int empty", "strToInt", 0, "", 0);
        row("int bad", "strToInt", 0, "abc", 0);
        row("int overflow", "strToInt", 0, "1e400", 0);
        row("int grouped", "strToInt", 1, "1,234", 1234);
        row("double null", "strToDouble", 0, NumValue(), 0);
        row("double int", "strToDouble", 0, 5, 5);
        row("double real", "strToDouble", 0, 2.5, 2.5);
        row("double text", "strToDouble", 0, " 2.5 ", 2.5);
        row("double bad", "strToDouble", 0, "2.5x", 0);
        row("double NaN text", "strToDouble", 0, "NaN", 0);
        row("double inf text", "strToDouble", 0, "Infinity", 0);
        row("num mask", "strToNum", 1, "***", 0);
        row("num null", "strToNum", 1, NumValue(), 0);
        row("num real", "strToNum", 3, 1.5, 1.5);
        row("num style 1", "strToNum", 1, "1,234.5", 1234.5);
        row("num style 3", "strToNum", 3, "1.234,5", 1234.5);
        row("num style 3 bare", "strToNum", 3, "1234,5", 1234.5);
        row("num style 3 dot is group", "strToNum", 3, "1.5", 15);
        row("num style 4", "strToNum", 4, "1" + nb + "234,5", 1234.5);
        row("num style 4 space", "strToNum", 4, "-1 234,5", -1234.5);
        row("num style 4 minus", "strToNum", 4, minus + "5", -5);
        row("num style 5", "strToNum", 5, "1’234.5", 1234.5);
        row("num style 6", "strToNum", 6, "1,23,456.5", 123456.5);
        row("num plain before config", "strToNum", 0, "1234.56", 1234.56);
        row("num plus", "strToNum", 0, "+7", 7);
        row("num exponent", "strToNum", 0, "1e3", 1000);
        row("num leading point", "strToNum", 0, ".5", 0.5);
        row("num two points", "strToNum", 0, "1.2.3", 0);
        row("num only sign", "strToNum", 0, "-", 0);
        row("num group first", "strToNum", 1, ",5", 0);
        row("num group after point", "strToNum", 1, "1.2,3", 0);
        row("dyn empty", "dynamicToNum", 0, "", 0);
        row("dyn null", "dynamicToNum", 0, NumValue(), 0);
        row("dyn int", "dynamicToNum", 0, 7, 7);
        row("dyn flag", "dynamicToNum", 0, true, 0);
        row("dyn json text", "dynamicToNum", 0, NumValue(Json("3.5")), 3.5);
        row("dyn json list", "dynamicToNum", 0, NumValue(Json::array({1})), 0);
        row("dyn mask", "dynamicToNum", 0, "***", 0);
        row("dbl null", "dynamicToDouble", 0, NumValue(), 0);
        row("dbl empty", "dynamicToDouble", 0, "", 0);
        row("dbl int", "dynamicToDouble", 1, qint64(1234), 1234);
        row("dbl text", "dynamicToDouble", 3, "2,5", 2.5);
        row("dbl json", "dynamicToDouble", 0, NumValue(Json(2.25)), 2.25);
    }
    void parse() {
        QFETCH(QString, fn);
        QFETCH(int, style);
        QFETCH(NumValue, value);
        QFETCH(double, expected);
        useStyle(style, false);
        double got = 0;
        if (fn == u"strToInt")
            got = double(strToInt(value.isNull() ? std::optional<QString>() : value.textForm()));
        else if (fn == u"strToDouble")
            got = strToDouble(value);
        else if (fn == u"strToNum")
            got = strToNum(value);
        else if (fn == u"dynamicToNum")
            got = dynamicToNum(value);
        else
            got = dynamicToDouble(value);
        QVERIFY2(got == expected, qPrintable(bits(got)));
    }

    void roundTo_data() {
        QTest::addColumn<NumValue>("value");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.125") << NumValue(0.125) << 2 << 0.13;
        QTest::newRow("-0.125") << NumValue(-0.125) << 2 << -0.13;
        QTest::newRow("2.5") << NumValue(2.5) << 0 << 3.0;
        QTest::newRow("-2.5") << NumValue(-2.5) << 0 << -3.0;
        QTest::newRow("3.5") << NumValue(3.5) << 0 << 4.0;
        QTest::newRow("2.675") << NumValue(2.675) << 2 << 2.68;
        QTest::newRow("1.005") << NumValue(1.005) << 2 << 1.01;
        QTest::newRow("1.45") << NumValue(1.45) << 1 << 1.5;   // stored below the tie, read as 1.45
        QTest::newRow("1.55") << NumValue(1.55) << 1 << 1.6;   // stored above it
        QTest::newRow("8.345") << NumValue(8.345) << 2 << 8.35;  // stored above it
        QTest::newRow("1.0000005") << NumValue(1.0000005) << 6 << 1.000001;
        QTest::newRow("whole") << NumValue(7) << 2 << 7.0;
        QTest::newRow("null") << NumValue() << 2 << 0.0;
        QTest::newRow("huge") << NumValue(1e20) << 2 << 1e20;
        QTest::newRow("negative n") << NumValue(2.5) << -1 << 3.0;
        QTest::newRow("0.1+0.2") << NumValue(0.1 + 0.2) << 2 << 0.3;
        QTest::newRow("-0") << NumValue(-0.0) << 2 << 0.0;
        QTest::newRow("to zero negative") << NumValue(-0.004) << 2 << 0.0;
        QTest::newRow("20 places") << NumValue(0.1 + 0.2) << 20 << 0.30000000000000004;
        QTest::newRow("cents near 2^53") << NumValue(90071992547409.94) << 2 << 90071992547409.94;
    }
    void roundTo() {
        QFETCH(NumValue, value);
        QFETCH(int, n);
        QFETCH(double, expected);
        const double got = ::roundTo(value, n);
        QVERIFY2(got == expected && std::signbit(got) == std::signbit(expected), qPrintable(bits(got)));
    }

    // Amounts are rounded on their decimal value without a big integer where 64 bits decide it.
    // Against the exact path (the decimal read of the real, rounded, read back, then the
    // binary value's digits), over cents, ties, every magnitude and raw bit patterns.
    void roundingMatchesExactDecimal() {
        useStyle(1, false);
        std::mt19937_64 rng(20261229);
        std::uniform_int_distribution<int> places(0, 15), placesRound(0, 20), exp10(-14, 22);
        std::uniform_real_distribution<double> unit(1, 10), cents(-1e6, 1e7);
        std::uniform_int_distribution<std::int64_t> whole(-1000000000, 1000000000);
        int tiePlaces = 0;
        auto value = [&](int kind) -> double {
            switch (kind) {
            case 0:
                return std::round(cents(rng) * 100) / 100;
            case 1: { // a tie at the decimals asked, its text as a user types it
                tiePlaces = int(rng() % 9);
                return (double(whole(rng)) + 0.5) / std::pow(10.0, tiePlaces);
            }
            case 2:
                return (rng() % 2 ? -1 : 1) * unit(rng) * std::pow(10.0, exp10(rng));
            case 3: { // next to 2^53 scaled down by a power of ten
                const double edge = 9007199254740992.0 / std::pow(10.0, int(rng() % 16));
                return std::nextafter(edge, rng() % 2 ? 0.0 : 1e300) * (rng() % 2 ? -1 : 1);
            }
            default: {
                double d = 0;
                const std::uint64_t b = rng();
                std::memcpy(&d, &b, sizeof d);
                return std::isfinite(d) ? d : 1.5;
            }
            }
        };
        // The binary value's digits at n decimals, at least minFrac kept, grouped by three.
        auto exactText = [](double d, int n, int minFrac) {
            std::string digits = fixedDigitsHalfAway(d, n);
            const size_t point = digits.find('.');
            std::string whole = digits.substr(0, point);
            std::string frac = point == std::string::npos ? std::string() : digits.substr(point + 1);
            const bool zero = digits.find_first_not_of("0.") == std::string::npos;
            while (int(frac.size()) > minFrac && frac.back() == '0')
                frac.pop_back();
            for (int at = int(whole.size()) - 3; at > 0; at -= 3)
                whole.insert(size_t(at), ",");
            QString out = QString::fromStdString(whole);
            if (!frac.empty())
                out += u'.' + QString::fromStdString(frac);
            return d < 0 && !zero ? u'-' + out : out;
        };
        auto exactRound = [](double v, int n) { return Decimal::fromDouble(v).rounded(n).toDouble(); };
        int wrong = 0;
        for (int i = 0; i < 100000 && wrong < 10; ++i) {
            const double v = value(i % 5);
            const int n = i % 5 == 1 ? tiePlaces : places(rng);
            const bool pad = i % 3 == 0;
            firmFormat().zeroPadding = pad;
            const QString want = exactText(exactRound(v + 0.0, n), n, pad ? n : 0);
            const QString got = ::numToStr(v, {.len = n});
            firmFormat().decimalTotal = n;
            const QString total = fixedTotalText(v);
            const QString totalWant = exactText(exactRound(v, n), n, n);
            const int m = placesRound(rng);
            const double r = ::roundTo(v, m), rWant = exactRound(v, m);
            auto f = *Currency::getFormat(1, m);
            const QString direct = f.format(v), directWant = exactText(v, m, pad ? m : 0);
            if (got != want || total != totalWant || !(r == rWant && std::signbit(r) == std::signbit(rWant)) ||
                direct != directWant) {
                ++wrong;
                qWarning("%s at %d: %s / %s, total %s / %s, roundTo %d: %s / %s, format %s / %s", qPrintable(bits(v)), n,
                         qPrintable(got), qPrintable(want), qPrintable(total), qPrintable(totalWant), m,
                         qPrintable(bits(r)), qPrintable(bits(rWant)), qPrintable(direct), qPrintable(directWant));
            }
        }
        QCOMPARE(wrong, 0);
    }

    void digitLen_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("3.0") << 3.0 << 0;
        QTest::newRow("2.5") << 2.5 << 1;
        QTest::newRow("0.001") << 0.001 << 3;
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << 17;
        QTest::newRow("1e-7") << 1e-7 << 0;
        QTest::newRow("1e21") << 1e21 << 0;
    }
    void digitLen() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(::digitLen(value), expected);
    }

    void multiRate_data() {
        QTest::addColumn<QString>("units");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("divider");
        QTest::addColumn<QString>("expected");
        const QString boxes = R"([{"unit_rate":1,"name":"个"},{"unit_rate":12,"name":"箱"}])";
        QTest::newRow("27") << boxes << 27.0 << "" << "2箱3个";
        QTest::newRow("-27") << boxes << -27.0 << "" << "-2箱3个";
        QTest::newRow("30") << boxes << 30.0 << "" << "2箱6个";
        QTest::newRow("divider") << boxes << 27.0 << " " << "2 箱 3 个 ";
        QTest::newRow("less than a box") << boxes << 5.0 << "" << "5个";
        QTest::newRow("whole boxes") << boxes << 24.0 << "" << "2箱";
        QTest::newRow("zero") << boxes << 0.0 << "" << "";
        QTest::newRow("no units") << "[]" << 27.0 << "" << "";
        QTest::newRow("fraction left") << R"([{"unit_rate":"0.5","name":"kg"},{"unit_rate":1.5,"name":"bag"}])"
                                       << 3.7 << "" << "2bag1.4kg";
    }
    void multiRate() {
        QFETCH(QString, units);
        QFETCH(double, qty);
        QFETCH(QString, divider);
        QFETCH(QString, expected);
        firmFormat().decimalQty = 2;
        QList<Json> list;
        for (const auto &u : Json::parse(units.toStdString()))
            list.append(u);
        QCOMPARE(getMultiRateStr(list, qty, divider), expected);
    }

    void helpers() {
        QCOMPARE(repeatChar(3, QStringLiteral("ab")), QStringLiteral("ababab"));
        QCOMPARE(repeatChar(0, QStringLiteral("ab")), QString());
        QCOMPARE(repeatChar(-2, QStringLiteral("ab")), QString());
        QCOMPARE(clearEnterChar(QStringLiteral("a\r\nb\r")), QStringLiteral("a\nb"));
        const QString r = randomNumStr();
        QCOMPARE(r.size(), 6);
        QVERIFY(std::all_of(r.begin(), r.end(), [](QChar c) { return c.isDigit(); }));

        Json empty = Json::object();
        QCOMPARE(QString::fromStdString(expandMap(empty).dump()), QStringLiteral(R"({"0":"","2":"","1":""})"));
        Json ids = {{"1", 7}};
        QCOMPARE(QString::fromStdString(expandMap(ids).dump()), QStringLiteral(R"({"1":7,"0":0,"2":0})"));
        Json forced = Json::object();
        QCOMPARE(QString::fromStdString(expandMap(forced, true).dump()), QStringLiteral(R"({"0":0,"2":0,"1":0})"));

        QVERIFY(compareMap(Json{{"0", 1}, {"1", "a"}}, Json{{"1", "a"}, {"0", 1.0}}));
        QVERIFY(!compareMap(Json{{"0", 1}}, Json{{"0", 1}, {"1", 2}}));
        QVERIFY(!compareMap(Json{{"0", 1}}, Json{{"1", 1}}));
        QVERIFY(compareMap(Json{{"0", nullptr}}, Json{{"0", nullptr}}));
        QVERIFY(!compareMap(Json::array(), Json::array()));
    }

    // Workers and the window's thread format at once, each with its own decimals: none gets
    // another's digits.
    void formatsOnWorkersAtOnce() {
        useStyle(1, false);
        const double value = 1234.56789012;
        // By decimals; no zero padding, so 6 ends with the 9.
        const QStringList expected{"1,235", "1,234.6", "1,234.57", "1,234.568", "1,234.5679", "1,234.56789",
                                   "1,234.56789", "1,234.5678901", "1,234.56789012"};
        auto work = [value, expected](int seed) {
            return [value, expected, seed] {
                int wrong = 0;
                for (int i = 0; i < 4000; ++i) {
                    const int len = 1 + (i + seed) % 7;
                    if (::numToStr(value, {.len = len}) != expected[len] || fixedTotalText(value, false) != expected[2])
                        ++wrong;
                }
                return wrong;
            };
        };
        firmFormat().decimalTotal = 2;
        std::vector<WorkerJob<int>> jobs;
        for (int seed = 0; seed < 4; ++seed)
            jobs.push_back(startOnWorker(work(seed)));
        int wrongHere = 0;
        const auto running = [&jobs] {
            return std::any_of(jobs.begin(), jobs.end(), [](const WorkerJob<int> &j) { return !j.finished(); });
        };
        while (running()) {
            for (int i = 0; i < 200; ++i) {
                const int len = i % 2 ? 0 : 8;
                if (::numToStr(value, {.len = len}) != expected[len])
                    ++wrongHere;
            }
            QCoreApplication::processEvents();
        }
        QCOMPARE(wrongHere, 0);
        for (const WorkerJob<int> &job : jobs) {
            const WorkOutcome<int> out = QCoro::waitFor(job.take());
            QVERIFY(out.done());
            QCOMPARE(*out, 0);
        }
    }
};

QTEST_GUILESS_MAIN(TstPubFunction)

#include "tst_pub_function.moc"

} // namespace tst_pub_function
