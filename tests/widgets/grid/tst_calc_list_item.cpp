// Column formulas: left-to-right evaluation, rounding per step, texts joined, failures.
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/grid/calc_list_item.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <QtTest>

namespace tst_calc_list_item {

namespace {

CalcListItem field(const QString &f) { return {f, CalcListType::value, f}; }
CalcListItem num(const QVariant &v) { return {QString(), CalcListType::value, v}; }
CalcListItem sign(const QString &s) { return {QString(), CalcListType::sign, s}; }

using Steps = QList<CalcListItem>;

LatticeColumnTypePtr kindOf(const QString &k) {
    if (k == "calc2") return LatticeColumnType::calc(2);
    if (k == "double2") return LatticeColumnType::doubleType({.decimalPoint = 2});
    if (k == "int") return LatticeColumnType::intType();
    return LatticeColumnType::text();
}

} // namespace

} // namespace tst_calc_list_item
Q_DECLARE_METATYPE(tst_calc_list_item::Steps)
namespace tst_calc_list_item {

class TstCalcListItem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        firmFormat() = FirmFormat{};
        Currency::reset();
    }

    void evaluate_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("padding");
        QTest::addColumn<QVariant>("expected");
        const Steps lw{field("len"), sign("*"), field("wid")};
        QTest::newRow("length * width") << lw << "calc2" << false << QVariant("10");
        QTest::newRow("padded") << lw << "calc2" << true << QVariant("10.00");
        QTest::newRow("no precedence") << Steps{num(1), sign("+"), num(2), sign("*"), num(3)} << "calc2" << false << QVariant("9");
        QTest::newRow("rounded each step") << Steps{num(1), sign("/"), num(3), sign("*"), num(3)} << "calc2" << false << QVariant("0.99");
        QTest::newRow("divide by zero") << Steps{field("len"), sign("/"), num(0)} << "calc2" << false << QVariant("");
        QTest::newRow("zero in decimal column") << Steps{num(2), sign("-"), num(2)} << "double2" << false << QVariant(0.0);
        QTest::newRow("decimal column") << Steps{field("len"), sign("/"), num(3)} << "double2" << false << QVariant(0.83);
        QTest::newRow("int column") << Steps{field("len"), sign("*"), num(3)} << "int" << false << QVariant(qint64(8));
        QTest::newRow("typed text number") << Steps{num("1.5"), sign("+"), field("wid")} << "calc2" << false << QVariant("5.5");
        QTest::newRow("missing cell is 0") << Steps{field("nothing"), sign("+"), num(2)} << "calc2" << false << QVariant("2");
        QTest::newRow("texts joined") << Steps{field("name"), sign("+"), num("-"), sign("+"), field("colour")} << "text"
                                      << false << QVariant("Shirt-Red");
        QTest::newRow("text then computed") << Steps{field("name"), sign("+"), num(2), sign("*"), num(3)} << "text" << false
                                            << QVariant("Shirt6");
        QTest::newRow("decimal tie") << Steps{num(2.675), sign("*"), num(1)} << "calc2" << false << QVariant("2.68");
        QTest::newRow("lone decimal tie") << Steps{num(2.675)} << "calc2" << false << QVariant("2.68");
        QTest::newRow("begins with sign") << Steps{sign("+"), num(2)} << "calc2" << false << QVariant("");
        QTest::newRow("ends with sign int") << Steps{num(2), sign("+")} << "int" << false << QVariant(qint64(0));
        QTest::newRow("masked stays masked") << Steps{field("cost"), sign("*"), num(2)} << "double2" << false << QVariant("***");
    }

    // A typed figure is read in the firm's notation, a cell's text in the "." form the service
    // writes; the result shows in the firm's notation.
    void evaluateByStyle_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("style 3, typed 1,5") << 3 << Steps{num("1,5"), sign("+"), field("wid")} << QVariant("5,5");
        QTest::newRow("style 3, typed grouped") << 3 << Steps{num("1.234,5"), sign("*"), num("2")} << QVariant("2.469");
        QTest::newRow("style 4, typed 0,8") << 4 << Steps{field("wid"), sign("*"), num("0,8")} << QVariant("3,2");
        QTest::newRow("style 3, cell text") << 3 << Steps{field("rate"), sign("*"), num("2")} << QVariant("5");
        QTest::newRow("style 1, typed grouped") << 1 << Steps{num("1,234.5"), sign("*"), num("2")} << QVariant("2,469");
        QTest::newRow("style 1, cell text") << 1 << Steps{field("rate"), sign("*"), field("wid")} << QVariant("10");
        // Not a number in the style: joined as text.
        QTest::newRow("style 3, typed 5.5") << 3 << Steps{num("5.5"), sign("+"), num("1")} << QVariant("5.51");
    }
    void evaluateByStyle() {
        QFETCH(int, style);
        QFETCH(Steps, steps);
        QFETCH(QVariant, expected);
        firmFormat().currencyStyle = style;
        Currency::init();
        LatticeColumn col("calc", "Calc", kindOf("calc2"), {.calcList = steps});
        auto row = LatticeRow::create({{"wid", 4}, {"rate", "2.5"}});
        QCOMPARE(getCalcColumnValue(col, *row), expected);
    }
    void evaluate() {
        QFETCH(Steps, steps);
        QFETCH(QString, kind);
        QFETCH(bool, padding);
        QFETCH(QVariant, expected);
        firmFormat().zeroPadding = padding;
        Currency::init();
        LatticeColumn col("calc", "Calc", kindOf(kind), {.calcList = steps});
        if (kind == "text")
            col.type->setDecimalLen(0);
        auto row = LatticeRow::create(
            {{"len", 2.5}, {"wid", 4}, {"name", "Shirt"}, {"colour", "Red"}, {"cost", "***"}});
        const QVariant first = getCalcColumnValue(col, *row);
        QCOMPARE(first.typeId(), expected.typeId());
        QCOMPARE(first, expected);
        // Evaluating again gives the same result and leaves the stored steps as they were.
        QCOMPARE(getCalcColumnValue(col, *row), expected);
        QCOMPARE(col.calcList.size(), steps.size());
        for (int i = 0; i < steps.size(); ++i) {
            QCOMPARE(col.calcList[i].field, steps[i].field);
            QCOMPARE(col.calcList[i].val, steps[i].val);
        }
    }

    void json() {
        const CalcListItem s{"qty", CalcListType::value, "数量"};
        QCOMPARE(QString::fromStdString(s.toJson().dump()), QString(R"({"field":"qty","type":0,"val":"数量"})"));
        const auto back = CalcListItem::fromJson(s.toJson());
        QCOMPARE(back.field, s.field);
        QCOMPARE(back.val, s.val);
        const auto sg = CalcListItem::fromJson(nlohmann::ordered_json::parse(R"({"type":1,"val":"*"})"));
        QCOMPARE(sg.type, CalcListType::sign);
        QCOMPARE(sg.field, QString());
        QCOMPARE(CalcListItem::fromJson(nlohmann::ordered_json::parse(R"({"field":5,"type":7,"val":2.5})")).type,
                 CalcListType::value);
        QCOMPARE(CalcListItem::fromJson(nlohmann::ordered_json::parse("[]")).val, QVariant());
    }
};

QTEST_GUILESS_MAIN(TstCalcListItem)

#include "tst_calc_list_item.moc"

} // namespace tst_calc_list_item
