// Exact decimal sums and differences of money, and typed numbers in every currency style.
#include "util/decimal.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/num_util.h"

#include <QRandomGenerator>

#include <QtTest>
#include <cmath>
#include <limits>

namespace tst_num_util {

namespace {
QString bits(double v) { return QString::number(v, 'g', 17); }
}

class TstNumUtil : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reals_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<double>("real");
        QTest::newRow("0.1+0.2") << "add" << 0.1 << 0.2 << "0.3" << 0.3;
        QTest::newRow("1e-7+1") << "add" << 1e-7 << 1.0 << "1.0000001" << 1.0000001;
        QTest::newRow("0.3-0.1") << "sub" << 0.3 << 0.1 << "0.2" << 0.2;
        QTest::newRow("1.1-1") << "sub" << 1.1 << 1.0 << "0.1" << 0.1;
        QTest::newRow("to zero") << "sub" << 19.99 << 19.99 << "0" << 0.0;
        QTest::newRow("negative") << "add" << -0.7 << 0.2 << "-0.5" << -0.5;
        QTest::newRow("wide apart") << "add" << 1e20 << 0.01 << "100000000000000000000.01" << 1e20;
        QTest::newRow("tiny") << "add" << 1e-300 << 2e-300 << QString("0.") + QString(299, '0') + "3" << 3e-300;
        QTest::newRow("whole") << "sub" << 5.0 << 12.0 << "-7" << -7.0;
        QTest::newRow("NaN") << "add" << std::numeric_limits<double>::quiet_NaN() << 1.0 << "NaN"
                             << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inf") << "sub" << 1.0 << std::numeric_limits<double>::infinity() << "NaN"
                             << std::numeric_limits<double>::quiet_NaN();
    }
    void reals() {
        QFETCH(QString, op);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QString, exact);
        QFETCH(double, real);
        const Decimal d = op == u"add" ? NumUtil::addDec(a, b) : NumUtil::subtractDec(a, b);
        const double r = op == u"add" ? NumUtil::add(a, b) : NumUtil::subtract(a, b);
        QCOMPARE(d.toString(), exact);
        QCOMPARE(d.isValid(), !std::isnan(real));
        QVERIFY2(std::isnan(real) ? std::isnan(r) : r == real, qPrintable(bits(r)));
    }

    void texts_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("exact");
        QTest::newRow("trailing zeros") << "add" << "12.30" << "0.70" << "13";
        QTest::newRow("signs") << "sub" << "-1.5" << "+2.25" << "-3.75";
        QTest::newRow("exponent") << "add" << "1.5E+3" << "1e-2" << "1500.01";
        QTest::newRow("leading point") << "add" << ".5" << "5." << "5.5";
        QTest::newRow("blanks") << "add" << " 1 " << "2" << "3";
        QTest::newRow("long") << "add" << "123456789012345678901234567890.123456789" << "0.000000001"
                              << "123456789012345678901234567890.12345679";
        QTest::newRow("bad") << "add" << "abc" << "1" << "NaN";
        QTest::newRow("empty") << "sub" << "" << "1" << "NaN";
        QTest::newRow("comma") << "add" << "1,5" << "1" << "NaN";
        QTest::newRow("lone exponent") << "add" << "1e" << "1" << "NaN";
        QTest::newRow("absurd exponent") << "add" << "1e999999" << "1" << "NaN";
    }
    void texts() {
        QFETCH(QString, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, exact);
        const Decimal d = op == u"add" ? NumUtil::addDecStr(a, b) : NumUtil::subtractDecStr(a, b);
        QCOMPARE(d.toString(), exact);
    }

    // Long columns of money: the exact sum, where adding the reals drifts.
    void columns_data() {
        QTest::addColumn<QList<double>>("column");
        QTest::addColumn<double>("sum");
        QList<double> cents(10000, 0.01);
        QTest::newRow("10000 cents") << cents << 100.0;
        QList<double> prices;
        for (int i = 0; i < 3000; ++i)
            prices << 19.99 << 0.07 << 1234.56;
        QTest::newRow("prices") << prices << 3763860.0;
        QList<double> back;
        for (int i = 0; i < 5000; ++i)
            back << 0.1 << -0.3 << 0.2;
        QTest::newRow("to zero") << back << 0.0;
    }
    void columns() {
        QFETCH(QList<double>, column);
        QFETCH(double, sum);
        Decimal total;
        double naive = 0;
        for (double v : column) {
            total += Decimal::fromDouble(v);
            naive += v;
        }
        QVERIFY2(total.toDouble() == sum, qPrintable(total.toString()));
        QVERIFY(naive != sum); // the column is one that shows the drift
        // The real-returning form, folded row by row, stays exact too.
        double folded = 0;
        for (double v : column)
            folded = NumUtil::add(folded, v);
        QVERIFY2(folded == sum, qPrintable(bits(folded)));
    }

    // A real reads as its shortest round-trip text would: the same value and the same scale.
    void decimalOfReal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("drifted sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("negative half") << -2.5 << "-2.5";
        QTest::newRow("hundred") << 100.0 << "100";
        QTest::newRow("amount") << 1234.5678 << "1234.5678";
        QTest::newRow("seventeen digits") << 12345678901234567.0 << "12345678901234568";
        QTest::newRow("large") << -1e21 << "-1e21";
        QTest::newRow("tiny") << 1.5e-7 << "1.5e-7";
        QTest::newRow("smallest") << 5e-324 << "5e-324";
        QTest::newRow("largest") << 1.7976931348623157e308 << "1.7976931348623157e308";
    }
    void decimalOfReal() {
        QFETCH(double, value);
        QFETCH(QString, text);
        const Decimal d = Decimal::fromDouble(value);
        const Decimal want = Decimal::parse(text);
        QCOMPARE(d, want);
        QCOMPARE(d.scale(), want.scale());
        QCOMPARE(d.toString(), want.toString());
        QCOMPARE(d.toDouble(), value);
        QVERIFY(!Decimal::fromDouble(std::nan("")).isValid());
        QVERIFY(!Decimal::fromDouble(-HUGE_VAL).isValid());
    }

    void decimal() {
        QCOMPARE(Decimal::parse(u"1.50"), Decimal::parse(u"1.5"));
        QCOMPARE(Decimal::parse(u"-0"), Decimal());
        QVERIFY(Decimal::parse(u"0.1") < Decimal::parse(u"0.11"));
        QVERIFY(Decimal::parse(u"-2") < Decimal(1));
        QVERIFY(!(Decimal::invalid() < Decimal(1)) && !(Decimal(1) < Decimal::invalid()));
        QVERIFY(Decimal::invalid() != Decimal(0));
        QCOMPARE(Decimal(qint64(-1200)).toString(), QStringLiteral("-1200"));
        QCOMPARE(Decimal::parse(u"0.0012").scale(), 4);
        QCOMPARE(Decimal::fromDouble(0.1).toString(), QStringLiteral("0.1"));
        QCOMPARE(Decimal::fromDouble(-1e21).toString(), QStringLiteral("-1000000000000000000000"));
        QCOMPARE(Decimal::fromDouble(5e-324).toDouble(), 5e-324);
        QCOMPARE(Decimal::parse(u"1e-400").toDouble(), 0.0);
        QVERIFY(std::isinf(Decimal::parse(u"1e400").toDouble()));
        QCOMPARE(Decimal::fromDouble(1.7976931348623157e308).toDouble(), 1.7976931348623157e308);
        QCOMPARE(shortestDoubleText(0.000001), QStringLiteral("0.000001"));
        QCOMPARE(shortestDoubleText(1.5e-7), QStringLiteral("1.5e-7"));
        QCOMPARE(shortestDoubleText(123456789012345680000.0), QStringLiteral("123456789012345680000.0"));
        QCOMPARE(shortestDoubleText(-2.5), QStringLiteral("-2.5"));
    }

    // Products and quotients cut once, exactly: no binary drift on the tie.
    void decimalArithmetic_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("mode"); // Decimal::Rounding
        QTest::addColumn<QString>("expected");
        const int half = int(Decimal::Rounding::HalfAwayFromZero), down = int(Decimal::Rounding::Down),
                  up = int(Decimal::Rounding::Up);
        QTest::newRow("2.5 x 0.41 tie up") << "2.5" << "*" << "0.41" << 2 << half << "1.03";
        QTest::newRow("negative tie away") << "-2.5" << "*" << "0.41" << 2 << half << "-1.03";
        QTest::newRow("12.5 x 0.9") << "12.5" << "*" << "0.9" << 2 << half << "11.25";
        QTest::newRow("below tie") << "1.0249" << "*" << "1" << 2 << half << "1.02";
        QTest::newRow("down keeps sign") << "-1.239" << "*" << "1" << 2 << down << "-1.23";
        QTest::newRow("up away from zero") << "-1.231" << "*" << "1" << 2 << up << "-1.24";
        QTest::newRow("up exact stays") << "1.23" << "*" << "1" << 2 << up << "1.23";
        QTest::newRow("whole yuan down") << "12.99" << "*" << "1" << 0 << down << "12";
        QTest::newRow("to tens") << "15" << "*" << "1" << -1 << half << "20";
        QTest::newRow("share 100 x 1 / 3") << "100" << "/" << "3" << 2 << half << "33.33";
        QTest::newRow("2 / 3") << "2" << "/" << "3" << 2 << half << "0.67";
        QTest::newRow("-2 / 3") << "-2" << "/" << "3" << 2 << half << "-0.67";
        QTest::newRow("1 / -8 tie") << "1" << "/" << "-8" << 2 << half << "-0.13";
        QTest::newRow("1 / 8 down") << "1" << "/" << "8" << 2 << down << "0.12";
        QTest::newRow("0.5 / 0.25") << "0.5" << "/" << "0.25" << 4 << half << "2";
        QTest::newRow("by zero") << "1" << "/" << "0" << 2 << half << "NaN";
        QTest::newRow("invalid stays") << "x" << "*" << "2" << 2 << half << "NaN";
    }
    void decimalArithmetic() {
        QFETCH(QString, a);
        QFETCH(QString, op);
        QFETCH(QString, b);
        QFETCH(int, places);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        const Decimal x = Decimal::parse(a), y = Decimal::parse(b);
        const auto m = Decimal::Rounding(mode);
        const Decimal r = op == u"*" ? (x * y).rounded(places, m) : x.divided(y, places, m);
        QCOMPARE(r.toString(), expected);
    }

    // ---- typed numbers ----

    // What a field's text reads as in each currency style; "NaN" for no number.
    void typedParse_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QString>("value");
        const QString nbsp(QChar(0x00A0));
        struct Case {
            const char *name;
            QString text;
            QList<QPair<int, QString>> styles; // style, value
        };
        const QList<Case> cases = {
            {"0,8", "0,8", {{0, "NaN"}, {1, "NaN"}, {2, "NaN"}, {3, "0.8"}, {4, "0.8"}, {5, "NaN"}, {6, "NaN"}}},
            {"1.234,56", "1.234,56", {{0, "NaN"}, {1, "NaN"}, {3, "1234.56"}, {4, "NaN"}, {5, "NaN"}}},
            {"1,234.56", "1,234.56", {{0, "NaN"}, {1, "1234.56"}, {2, "NaN"}, {3, "NaN"}, {5, "NaN"}, {6, "1234.56"}}},
            {"5.5 where . groups", "5.5", {{0, "5.5"}, {3, "NaN"}}},
            {"-0", "-0", {{0, "0"}, {3, "0"}}},
            {"blanks", "  12 ", {{0, "12"}, {1, "12"}, {2, "12"}, {3, "12"}, {4, "12"}, {5, "12"}, {6, "12"}}},
            {"exponent", "1e3", {{0, "NaN"}, {1, "NaN"}, {3, "NaN"}}},
            {"empty", "", {{0, "NaN"}, {3, "NaN"}}},
            {"letters", "abc", {{0, "NaN"}, {4, "NaN"}}},
            {"over the largest total", "99999999999.99", {{0, "99999999999.99"}, {1, "99999999999.99"}}},
            {"over the largest total, comma", "99.999.999.999,99", {{3, "99999999999.99"}}},
            {"no-break space groups", "1" + nbsp + "234,5", {{4, "1234.5"}}},
            {"typed space groups", "12 345 678,9", {{4, "12345678.9"}}},
            {"apostrophes", QString::fromUtf8("1’234.5"), {{5, "1234.5"}}},
            {"plain apostrophe", "1'234.5", {{5, "1234.5"}}},
            {"lakh groups", "12,34,567.8", {{6, "1234567.8"}, {1, "NaN"}}},
            {"myriad groups", "1234,5678.9", {{2, "12345678.9"}, {1, "NaN"}}},
            {"misplaced group", "1,23,4", {{1, "NaN"}}},
            {"group after the mark", "1.234,567.8", {{3, "NaN"}}},
            {"leading mark", ",5", {{3, "0.5"}, {1, "NaN"}}},
            {"trailing mark", "5,", {{3, "5"}}},
            {"minus sign", QString::fromUtf8("−5,5"), {{4, "-5.5"}}},
            {"plus", "+7", {{0, "7"}}},
            {"sign behind", "5-", {{0, "NaN"}}},
            {"two marks", "1.2.3", {{0, "NaN"}}},
            {"wide digits", QString::fromUtf8("１２"), {{0, "NaN"}}},
            // A first group of a lone "0" is no grouped number: "0.123" is not 123 where "." groups.
            {"0.123", "0.123", {{0, "0.123"}, {1, "0.123"}, {3, "NaN"}, {4, "NaN"}}},
            {"0,123", "0,123", {{1, "NaN"}, {3, "0.123"}, {4, "0.123"}}},
            {"0 123", "0 123", {{4, "NaN"}}},
            {"10.123", "10.123", {{3, "10123"}}},
        };
        for (const Case &c : cases)
            for (const auto &[style, value] : c.styles)
                QTest::addRow("%s, style %d", c.name, style) << style << c.text << true << value;
        // Unsigned fields refuse any sign.
        QTest::newRow("unsigned minus") << 3 << "-0,8" << false << "NaN";
        QTest::newRow("unsigned -0") << 0 << "-0" << false << "NaN";
        QTest::newRow("unsigned plus") << 0 << "+1" << false << "NaN";
        QTest::newRow("unsigned plain") << 3 << "0,8" << false << "0.8";
    }
    void typedParse() {
        QFETCH(int, style);
        QFETCH(QString, text);
        QFETCH(bool, sign);
        QFETCH(QString, value);
        const Decimal d = TypedNumber::parse(text, style, sign);
        QCOMPARE(d.toString(), value);
        QCOMPARE(d.isValid(), value != u"NaN");
    }

    void typedEditText_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("comma mark") << 3 << 1234.565 << 2 << "1234,57";
        QTest::newRow("comma, negative tie") << 4 << -0.125 << 2 << "-0,13";
        QTest::newRow("no group marks") << 1 << 1234567.891 << 2 << "1234567.89";
        QTest::newRow("decimal tie 2.675") << 0 << 2.675 << 2 << "2.68";
        QTest::newRow("decimal tie 1.005") << 0 << 1.005 << 2 << "1.01";
        QTest::newRow("no trailing zeros") << 3 << 0.8 << 4 << "0,8";
        QTest::newRow("to zero, no sign") << 0 << -0.001 << 2 << "0";
        QTest::newRow("whole") << 6 << 12345678.0 << 0 << "12345678";
        QTest::newRow("largest total, not cut") << 3 << 9999999999.99 << 2 << "9999999999,99";
        QTest::newRow("not rounded") << 0 << 0.123456789 << -1 << "0.123456789";
        QTest::newRow("NaN") << 0 << std::numeric_limits<double>::quiet_NaN() << 2 << "";
    }
    void typedEditText() {
        QFETCH(int, style);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(TypedNumber::editText(Decimal::fromDouble(value), decimals, style), text);
    }

    // A shown figure put into a field loses its group marks and keeps its digits and padding.
    void typedUngrouped() {
        QCOMPARE(TypedNumber::ungrouped(QStringLiteral("12,345.60"), 1), QStringLiteral("12345.60"));
        QCOMPARE(TypedNumber::ungrouped(QStringLiteral("12.345,60"), 3), QStringLiteral("12345,60"));
        QCOMPARE(TypedNumber::ungrouped(QString::fromUtf8("−12 345,6"), 4), QStringLiteral("-12345,6"));
        QCOMPARE(TypedNumber::ungrouped(QStringLiteral("12.5"), 0), QStringLiteral("12.5"));
        QCOMPARE(TypedNumber::parse(TypedNumber::ungrouped(QStringLiteral("1,23,456.7"), 6), 6, true).toString(),
                 QStringLiteral("123456.7"));
    }

    // Format for editing, and the shown format, read back as the value rounded at the decimals:
    // 10,000 values in each style.
    void typedRoundTrips() {
        QRandomGenerator rng(121);
        for (int style = 0; style <= 6; ++style) {
            for (int i = 0; i < 10000; ++i) {
                const int decimals = int(rng.bounded(5));
                const double magnitude = std::pow(10.0, rng.bounded(11)); // up to the largest total
                double v = rng.generateDouble() * magnitude;
                if (rng.bounded(2))
                    v = -v;
                const Decimal rounded = Decimal::fromDouble(v).rounded(decimals);
                const QString edit = TypedNumber::editText(Decimal::fromDouble(v), decimals, style);
                const Decimal back = TypedNumber::parse(edit, style, true);
                QVERIFY2(back == rounded, qPrintable(QStringLiteral("style %1: %2 -> %3 -> %4")
                                                         .arg(style).arg(bits(v), edit, back.toString())));
                // The unsigned filter keeps a non-negative edit text whole.
                if (rounded.signum() >= 0)
                    QCOMPARE(TypedNumber::filter(edit, decimals, false, style), edit);
                // A grouped text as the screens show it (pasted back, say) reads the same.
                auto shown = NumberFormat::forStyle(style, decimals, false);
                QVERIFY(shown);
                const QString grouped = shown->format(rounded.toDouble());
                QVERIFY2(TypedNumber::parse(grouped, style, true) == rounded,
                         qPrintable(QStringLiteral("style %1: %2 -> %3").arg(style).arg(bits(v), grouped)));
            }
        }
    }

    // A field keeps only what its parser reads: the style's decimal mark, a sign only when signed.
    void typedFilter_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("comma kept") << 3 << false << "0,8" << "0,8";
        QTest::newRow("full stop dropped in style 3") << 3 << false << "0.8" << "0";
        QTest::newRow("unsigned refuses minus") << 4 << false << "-0,8" << "";
        QTest::newRow("signed keeps minus") << 4 << true << "-1,25" << "-1,25";
        QTest::newRow("minus while typing") << 0 << true << "-" << "-";
        QTest::newRow("decimals cut") << 0 << false << "1.23456" << "1.23";
        QTest::newRow("group marks dropped") << 1 << false << "1,234.5" << "1";
    }
    void typedFilter() {
        QFETCH(int, style);
        QFETCH(bool, sign);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const QString out = TypedNumber::filter(typed, 2, sign, style);
        QCOMPARE(out, kept);
        // What the filter keeps (beyond a lone sign) reads as a number.
        if (!out.isEmpty() && out != u"-")
            QVERIFY(TypedNumber::parse(out, style, sign).isValid());
    }

    // Keys typed one by one into a number field, as its typedMark and its filter take them: a
    // plain field (no group marks) or the grid's editor, which keeps the style's group marks
    // where "." groups. The one reading of a "." typed by habit under a comma firm.
    void typedKeys_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("value"); // as parse reads what is shown
        struct Case {
            const char *name;
            int style, decimals;
            bool groups;
            QString keys, shown, value;
        };
        const QList<Case> cases = {
            {"point by habit", 3, 2, false, "0.8", "0,8", "0.8"},
            {"point by habit", 3, 2, true, "12.5", "12,5", "12.5"},
            {"point by habit", 4, 2, false, "12.25", "12,25", "12.25"},
            {"grouped as the firm writes", 3, 2, false, "1.234,5", "1234,5", "1234.5"},
            {"grouped as the firm writes", 3, 2, true, "1.234,5", "1.234,5", "1234.5"},
            {"grouped as the firm writes", 3, 4, false, "1.234,5", "1234,5", "1234.5"},
            {"grouped as the firm writes", 3, 4, true, "1.234,5", "1.234,5", "1234.5"},
            {"grouped by habit", 4, 2, false, "1.234,5", "1234,5", "1234.5"},
            {"grouped, negative", 3, 2, false, "-1.234,5", "-1234,5", "-1234.5"},
            {"millions", 3, 2, true, "1.234.567,5", "1.234.567,5", "1234567.5"},
            {"millions", 3, 4, true, "1.234.567,5", "1.234.567,5", "1234567.5"},
            // A field with no group marks has dropped the first one before the second comes.
            {"millions", 3, 2, false, "1.234.567,5", "1234567,5", "1234567.5"},
            {"millions", 3, 4, false, "1.234.567,5", "1234567,5", "1234567.5"},
            // A group after a "." the field cannot hold as decimals: the firm's thousand.
            {"thousand by point", 3, 2, false, "1.234", "1234", "1234"},
            {"thousand by point", 3, 2, true, "1.234", "1.234", "1234"},
            {"thousand by point, room for decimals", 3, 4, false, "1.234", "1,234", "1.234"},
            // The firm's own decimal mark, typed: a third decimal is refused, never a group.
            {"comma, places", 3, 2, false, "12,345", "12,34", "12.34"},
            {"comma, places", 3, 2, true, "12,345", "12,34", "12.34"},
            {"second mark, no group", 3, 4, false, "1,25,", "1,25", "1.25"},
            {"second mark after a long whole", 3, 4, false, "1234,567,", "1234,567", "1234.567"},
            {"lone zero is no group", 3, 4, false, "0,123,", "0,123", "0.123"},
            {"lone zero is no group", 3, 2, false, "0.123", "0,12", "0.12"},
            {"space by habit", 4, 2, false, "1 234,5", "1234,5", "1234.5"},
            // Where "." is the decimal mark nothing is read otherwise.
            {"point firm", 1, 2, false, "0.8", "0.8", "0.8"},
            {"point firm", 1, 2, false, "1.234.", "1.23", "1.23"},
            {"point firm", 1, 4, false, "1.234.5", "1.2345", "1.2345"},
            {"point firm", 0, 2, false, "12.5", "12.5", "12.5"},
        };
        for (const Case &c : cases)
            QTest::addRow("%s, style %d, %d places%s", c.name, c.style, c.decimals, c.groups ? ", grid" : "")
                << c.style << c.decimals << c.groups << c.keys << c.shown << c.value;
    }
    void typedKeys() {
        QFETCH(int, style);
        QFETCH(int, decimals);
        QFETCH(bool, groups);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, value);
        // A key the field's filter does not keep whole is refused (the grid's filter lets the
        // group marks through).
        const auto takes = [&](const QString &t) {
            const QString plain = groups ? TypedNumber::ungrouped(t, style) : t;
            return TypedNumber::filter(plain, decimals, true, style) == plain;
        };
        QString text;
        bool pointMark = false;
        for (const QChar key : keys) {
            const TypedNumber::Keyed keyed =
                TypedNumber::typedMark(text, text + key, {decimals, groups, pointMark}, style);
            if (takes(keyed.text)) {
                text = keyed.text;
                pointMark = keyed.pointMark;
            }
        }
        QCOMPARE(text, shown);
        QCOMPARE(TypedNumber::parse(text, style, true).toString(), value);
    }

    // Edits other than a key at the end: over a selection, in the middle, a deletion.
    void typedMarkEdits_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("pointMark");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("pointAfter");
        QTest::newRow("point over a selection") << 3 << "12,5" << "12." << false << "12," << true;
        QTest::newRow("point over the whole text") << 3 << "12,5" << "." << false << "," << true;
        QTest::newRow("point before the mark") << 3 << "12,5" << "1.2,5" << false << "1.2,5" << false;
        QTest::newRow("digit deleted after a point mark") << 3 << "1,25" << "1,2" << true << "1,2" << true;
        QTest::newRow("point mark deleted") << 3 << "1,25" << "125" << true << "125" << false;
        QTest::newRow("group digit in the middle") << 3 << "1,23" << "1,243" << true << "1243" << false;
        QTest::newRow("mark typed after a group, digits behind") << 3 << "1,23456" << "1,234,56" << false << "1234,56"
                                                                 << false;
        QTest::newRow("paste is no key") << 3 << "" << "1.5" << false << "1.5" << false;
    }
    void typedMarkEdits() {
        QFETCH(int, style);
        QFETCH(QString, before);
        QFETCH(QString, edited);
        QFETCH(bool, pointMark);
        QFETCH(QString, after);
        QFETCH(bool, pointAfter);
        const TypedNumber::Keyed keyed = TypedNumber::typedMark(before, edited, {2, false, pointMark}, style);
        QCOMPARE(keyed.text, after);
        QCOMPARE(keyed.pointMark, pointAfter);
    }

    // A paste into a plain number field: whole as it reads, or nothing; never the prefix.
    void typedPasted_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QString>("after"); // "-": refused
        QTest::newRow("grouped, comma firm") << 3 << "" << "1.234,56" << false << "1234,56";
        QTest::newRow("grouped, point firm") << 1 << "" << "1,234.5" << false << "1234.5";
        QTest::newRow("spaced") << 4 << "" << "1 234,5" << false << "1234,5";
        QTest::newRow("blanks around") << 0 << "" << "  12 " << false << "12";
        QTest::newRow("trailing zeros") << 3 << "" << "1.234,50" << false << "1234,5";
        QTest::newRow("zeros past the places") << 3 << "" << "1.234,500" << false << "1234,5";
        QTest::newRow("too many decimals") << 3 << "" << "1.234,567" << false << "-";
        QTest::newRow("point where it groups") << 3 << "" << "1.5" << false << "-";
        QTest::newRow("lone zero group") << 3 << "" << "0.123" << false << "-";
        QTest::newRow("unsigned minus") << 0 << "" << "-5" << false << "-";
        QTest::newRow("signed minus") << 3 << "" << "-1.234,5" << true << "-1234,5";
        QTest::newRow("letters inside") << 0 << "15" << "12a5" << false << "-";
        QTest::newRow("digits into the middle") << 0 << "15" << "1235" << false << "1235";
        QTest::newRow("a key") << 3 << "1" << "1." << false << "1.";
        QTest::newRow("a deletion") << 3 << "1,25" << ",25" << false << ",25";
    }
    void typedPasted() {
        QFETCH(int, style);
        QFETCH(QString, before);
        QFETCH(QString, edited);
        QFETCH(bool, sign);
        QFETCH(QString, after);
        const std::optional<QString> got = TypedNumber::pasted(before, edited, 2, sign, style);
        QCOMPARE(got.value_or(QStringLiteral("-")), after);
    }

    // A confirmed field: blank is 0, a text that is no number is nothing (never a quiet 0);
    // stored and service texts are read in the C form whatever the firm writes.
    void typedRead_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<double>("value"); // NaN: nothing
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("blank") << 3 << "  " << false << 0.0;
        QTest::newRow("comma firm") << 3 << "0,8" << false << 0.8;
        QTest::newRow("full stop where it groups") << 3 << "5.5" << false << none;
        QTest::newRow("unsigned minus") << 0 << "-2" << false << none;
        QTest::newRow("signed minus") << 4 << "-2,5" << true << -2.5;
        QTest::newRow("lone minus") << 0 << "-" << true << none;
        QTest::newRow("exponent") << 0 << "1e3" << true << none;
    }
    void typedRead() {
        QFETCH(int, style);
        QFETCH(QString, text);
        QFETCH(bool, sign);
        QFETCH(double, value);
        const int kept = firmFormat().currencyStyle;
        firmFormat().currencyStyle = style;
        const std::optional<double> v = TypedNumber::read(text, sign);
        const bool readable = TypedNumber::readable(text, sign);
        firmFormat().currencyStyle = kept;
        QCOMPARE(v.has_value(), !std::isnan(value));
        QCOMPARE(readable, v.has_value());
        if (v)
            QCOMPARE(*v, value);
    }

    // The widest total a field must hold, in the firm's format.
    void largestTotalText_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << 0 << 2 << "-9999999999.99";
        QTest::newRow("thousands") << 1 << 2 << "-9,999,999,999.99";
        QTest::newRow("comma decimal") << 3 << 2 << "-9.999.999.999,99";
        QTest::newRow("no decimals") << 1 << 0 << "-9,999,999,999";
    }
    void largestTotalText() {
        QFETCH(int, style);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        firmFormat().currencyStyle = style;
        firmFormat().decimalTotal = decimals;
        Currency::init();
        const QString shown = TypedNumber::largestTotalText();
        firmFormat().currencyStyle = 0;
        firmFormat().decimalTotal = 2;
        Currency::init();
        QCOMPARE(shown, text);
    }

    void plainReal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << "1.5" << 1.5;
        QTest::newRow("negative") << "-12.25" << -12.25;
        QTest::newRow("exponent") << "1e-3" << 0.001;
        QTest::newRow("comma") << "1,5" << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("empty") << "" << std::numeric_limits<double>::quiet_NaN();
    }
    void plainReal() {
        QFETCH(QString, text);
        QFETCH(double, value);
        for (int style : {0, 3, 4}) {
            firmFormat().currencyStyle = style;
            const double v = NumUtil::plainReal(text);
            QCOMPARE(std::isnan(v), std::isnan(value));
            if (!std::isnan(value))
                QCOMPARE(v, value);
        }
        firmFormat().currencyStyle = 0;
    }

    // A typed number in the service's "." form: the typed digits kept, group marks and blanks
    // around gone, the style's decimal mark as "."; nothing for a text the style cannot read.
    void plainText_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("plain"); // "-": none
        QTest::newRow("0 decimal") << 0 << " 12.50 " << "12.50";
        QTest::newRow("0 comma is no decimal") << 0 << "0,8" << "-";
        QTest::newRow("1 grouped") << 1 << "1,234.5" << "1234.5";
        QTest::newRow("3 comma") << 3 << "0,8" << "0.8";
        QTest::newRow("3 grouped") << 3 << "-1.234,5" << "-1234.5";
        QTest::newRow("3 misplaced group") << 3 << "5.5" << "-";
        QTest::newRow("4 spaced") << 4 << "1 234,5" << "1234.5";
        QTest::newRow("4 leading zeros") << 4 << "007" << "007";
        QTest::newRow("4 text") << 4 << "A-7" << "-";
    }
    void plainText() {
        QFETCH(int, style);
        QFETCH(QString, typed);
        QFETCH(QString, plain);
        const std::optional<QString> got = TypedNumber::plainText(typed, style, true);
        QCOMPARE(got.value_or(QStringLiteral("-")), plain);
        if (got)
            QCOMPARE(NumUtil::plainReal(*got), TypedNumber::parse(typed, style, true).toDouble());
        // The kept form is shown in the style's notation, which reads back to it.
        if (got)
            QCOMPARE(TypedNumber::plainText(TypedNumber::shownPlain(*got, style), style, true), got);
    }
};

QTEST_GUILESS_MAIN(TstNumUtil)

#include "tst_num_util.moc"

} // namespace tst_num_util
