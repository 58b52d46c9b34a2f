// Column kinds, columns, rows and cells of the grid: texts, sort values and comparisons.
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <QtTest>

namespace tst_lattice_model {

namespace {
LatticeColumnTypePtr kindByName(const QString &k) {
    if (k == "text") return LatticeColumnType::text();
    if (k == "int") return LatticeColumnType::intType();
    if (k == "intZero") return LatticeColumnType::intType(true);
    if (k == "double2") return LatticeColumnType::doubleType({.decimalPoint = 2});
    if (k == "double2kept") return LatticeColumnType::doubleType({.decimalPoint = 2, .emptyZero = false});
    if (k == "double1sign") return LatticeColumnType::doubleType({.decimalPoint = 1, .showSign = true});
    if (k == "calc") return LatticeColumnType::calc();
    if (k == "custom") return LatticeColumnType::custom();
    if (k == "date") return LatticeColumnType::date();
    if (k == "time") return LatticeColumnType::time();
    if (k == "dateTime") return LatticeColumnType::dateTime();
    if (k == "select") return LatticeColumnType::select();
    if (k == "dynamic") return LatticeColumnType::dynamic();
    return {};
}
} // namespace

class TstLatticeModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        firmFormat().currencyStyle = 1; // 1,234.5
        firmFormat().dateFormat = QStringLiteral("dd/MM/yyyy");
        Currency::init();
    }
    void cleanup() {
        firmFormat() = FirmFormat{};
        Currency::reset();
    }

    // What a cell of each kind shows for a value (formattedValueForType).
    void shownText_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("double grouping") << "double2" << QVariant(1234.567) << "1,234.57";
        QTest::newRow("double zero empty") << "double2" << QVariant(0.0) << "";
        QTest::newRow("double no number empty") << "double2" << QVariant("abc") << "";
        QTest::newRow("double text number") << "double2" << QVariant("12.5") << "12.5";
        QTest::newRow("double zero kept") << "double2kept" << QVariant(0) << "0";
        QTest::newRow("double sign") << "double1sign" << QVariant(1.25) << "+1.3";
        QTest::newRow("double sign negative") << "double1sign" << QVariant(-1.25) << "-1.3";
        QTest::newRow("double masked") << "double2" << QVariant("***") << "***";
        QTest::newRow("int text kept") << "int" << QVariant("12a") << "12a";
        QTest::newRow("int grouping") << "int" << QVariant(1234) << "1,234";
        QTest::newRow("int zero empty") << "int" << QVariant(0) << "";
        QTest::newRow("int showZero") << "intZero" << QVariant(0) << "0";
        QTest::newRow("text whole real") << "text" << QVariant(12.0) << "12.0";
        QTest::newRow("text none") << "text" << QVariant() << "";
        QTest::newRow("text int") << "text" << QVariant(7) << "7";
        QTest::newRow("date iso") << "date" << QVariant("2024-01-31") << "31/01/2024";
        QTest::newRow("date own format") << "date" << QVariant("05/02/2024") << "05/02/2024";
        QTest::newRow("date bad") << "date" << QVariant("yesterday") << "";
        QTest::newRow("date none") << "date" << QVariant() << "";
        QTest::newRow("calc plain") << "calc" << QVariant(2.5) << "2.5";
    }
    void shownText() {
        QFETCH(QString, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        LatticeColumn col("f", "F", kindByName(kind));
        QCOMPARE(col.formattedValueForType(value), shown);
    }

    void applyFormat_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("calc 2 decimals") << "calc" << QVariant(1234.567) << "1,234.57";
        QTest::newRow("calc text number") << "calc" << QVariant("3") << "3";
        QTest::newRow("calc masked") << "calc" << QVariant("***") << "***";
        QTest::newRow("custom number") << "custom" << QVariant(2.345) << "2.35";
        QTest::newRow("custom text") << "custom" << QVariant("abc") << "abc";
        QTest::newRow("int") << "int" << QVariant(5) << "5";
        QTest::newRow("time padded") << "time" << QVariant("9:05") << "09:05";
        QTest::newRow("time bad") << "time" << QVariant("25:00") << "";
        QTest::newRow("time none") << "time" << QVariant() << "";
        QTest::newRow("date-time iso") << "dateTime" << QVariant("2024-01-31 13:45") << "31/01/2024 13:45";
        QTest::newRow("date-time bad") << "dateTime" << QVariant("later") << "";
    }
    void applyFormat() {
        QFETCH(QString, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, formatted);
        auto type = kindByName(kind);
        QVERIFY(type->hasFormat());
        QCOMPARE(type->applyFormat(value), formatted);
    }

    // Sort order of two stored values under a kind (via makeCompareValue and compare).
    void compare_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("text") << "text" << QVariant("apple") << QVariant("banana") << -1;
        QTest::newRow("text code order") << "text" << QVariant("Z") << QVariant("a") << -1;
        QTest::newRow("none first") << "text" << QVariant() << QVariant("a") << -1;
        QTest::newRow("both none") << "int" << QVariant() << QVariant() << 0;
        QTest::newRow("int numeric") << "int" << QVariant(9) << QVariant(10) << -1;
        QTest::newRow("int text") << "int" << QVariant("9") << QVariant("10") << -1;
        QTest::newRow("int bad text is 0") << "int" << QVariant("x") << QVariant(1) << -1;
        QTest::newRow("double") << "double2" << QVariant(2.5) << QVariant(2.25) << 1;
        QTest::newRow("double masked first") << "double2" << QVariant("***") << QVariant(-5.0) << -1;
        QTest::newRow("double masks equal") << "double2" << QVariant("***") << QVariant("***") << 0;
        QTest::newRow("date by date") << "date" << QVariant("2024-02-01") << QVariant("31/01/2024") << 1;
        QTest::newRow("date bad is none") << "date" << QVariant("bad") << QVariant("2024-01-01") << -1;
        QTest::newRow("calc numbers") << "calc" << QVariant(10) << QVariant(9.5) << 1;
        QTest::newRow("calc number before text") << "calc" << QVariant(10) << QVariant("5x") << -1;
        QTest::newRow("calc texts") << "calc" << QVariant("b") << QVariant("a") << 1;
        QTest::newRow("select number as text") << "select" << QVariant(10) << QVariant("9") << -1;
        QTest::newRow("dynamic") << "dynamic" << QVariant() << QVariant(1) << 0;
    }
    void compare() {
        QFETCH(QString, kind);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, order);
        auto type = kindByName(kind);
        const QVariant ka = type->makeCompareValue(a), kb = type->makeCompareValue(b);
        QCOMPARE(type->compare(ka, kb), order);
        QCOMPARE(type->compare(kb, ka), -order);
    }

    // A real column's cell holds a number or the service's text of one, which is in the "."
    // form whatever the firm writes: read, sorted and shown as that number under every style.
    void realReadsTheServiceForm_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("real");
        for (int style : {0, 3, 4}) {
            QTest::addRow("style %d text", style) << style << QVariant("1.5") << 1.5;
            QTest::addRow("style %d signed text", style) << style << QVariant(" -12.25 ") << -12.25;
            QTest::addRow("style %d number", style) << style << QVariant(2.675) << 2.675;
            QTest::addRow("style %d no number", style) << style << QVariant("1,5") << 0.0;
            QTest::addRow("style %d masked", style) << style << QVariant("***") << 0.0;
        }
    }
    void realReadsTheServiceForm() {
        QFETCH(int, style);
        QFETCH(QVariant, value);
        QFETCH(double, real);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto type = LatticeColumnType::doubleType({.decimalPoint = 2});
        QCOMPARE(type->asDouble()->toDouble(value), real);
        if (real != 0) {
            QCOMPARE(type->compare(type->makeCompareValue(value), type->makeCompareValue(QVariant(real))), 0);
            QCOMPARE(type->compare(type->makeCompareValue(value), type->makeCompareValue(QVariant("12"))), -1);
        }
    }

    void decimalLen() {
        auto calc = LatticeColumnType::calc();
        QCOMPARE(calc->decimalLen(), 2);
        calc->setDecimalLen(4);
        QCOMPARE(calc->decimalLen(), 4);
        auto dbl = LatticeColumnType::doubleType({.decimalPoint = 3});
        dbl->setDecimalLen(1);
        QCOMPARE(dbl->decimalLen(), 3);
        auto date = LatticeColumnType::date();
        date->setDecimalLen(2);
        QCOMPARE(date->decimalLen(), 0);
        QCOMPARE(date->format(), std::optional<QString>("dd/MM/yyyy"));
        QCOMPARE(LatticeColumnType::select()->format(), std::nullopt);
        QVERIFY(!LatticeColumnType::text()->asDouble());
        QVERIFY(dbl->asDouble());
        QCOMPARE(dbl->defaultValue(), QVariant(0.0));
    }

    void titleWithGroup() {
        auto col = LatticeColumn::create("qty", "数量", LatticeColumnType::intType());
        QCOMPARE(col->titleWithGroup(), QString("数量"));
        col->group = LatticeColumnGroup::create("入库", {"qty"});
        QCOMPARE(col->titleWithGroup(), QString("入库 数量"));
        col->group->expandedColumn = true;
        QCOMPARE(col->titleWithGroup(), QString("数量"));
    }

    void readOnlyRule() {
        LatticeColumn col("f", "F", LatticeColumnType::text(), {.readOnly = true});
        auto row = LatticeRow::create({{"f", "x"}});
        QVERIFY(col.isCellReadOnly(row.get(), row->cell("f")));
        col.checkReadOnly = [](const LatticeRow &, const LatticeCell &c) { return c.value() == QVariant("locked"); };
        QVERIFY(!col.isCellReadOnly(row.get(), row->cell("f")));
        QVERIFY(col.isCellReadOnly(nullptr, nullptr)); // without a row: readOnly
        row->setCell("f", "locked");
        QVERIFY(col.isCellReadOnly(row.get(), row->cell("f")));
    }

    // Sort values are cached; an equal value keeps the cache, another one recomputes it.
    void sortValueCache() {
        int calls = 0;
        auto col = LatticeColumn::create("p", "P", LatticeColumnType::doubleType(), {});
        col->formatter = [&](const LatticeCell &c) {
            ++calls;
            return QVariant(c.value().toDouble() * 10);
        };
        auto index = LatticeFieldIndex::create();
        index->setColumn(index->ensure("p"), col);
        auto row = LatticeRow::create({{"p", 1.5}}, index);
        LatticeCell *cell = row->cell("p");
        QCOMPARE(cell->column(), col.get());
        QCOMPARE(cell->valueForSorting(), QVariant(15.0));
        QCOMPARE(cell->valueForSorting(), QVariant(15.0));
        QCOMPARE(calls, 1);
        cell->setValue(1.5);
        QCOMPARE(cell->valueForSorting(), QVariant(15.0));
        QCOMPARE(calls, 1);
        cell->setValue(2.0);
        QCOMPARE(cell->valueForSorting(), QVariant(20.0));
        QCOMPARE(calls, 2);
        // Without a formatter: the kind's compare value.
        col->formatter = {};
        cell->setValue("3");
        QCOMPARE(cell->valueForSorting(), QVariant(3.0));
    }

    void rowCellsAndIndex() {
        auto row = LatticeRow::create({{"a", 1}, {"b", "x"}});
        QCOMPARE(row->cellCount(), 2);
        QVERIFY(row->cell("a")->key() != row->cell("b")->key());
        QVERIFY(!row->cell("c"));
        QVERIFY(!row->cell("a")->column()); // not in a grid yet
        // Moving to a shared index with another field order keeps every value and key.
        const LatticeKey keyB = row->cell("b")->key();
        auto shared = LatticeFieldIndex::forFields({"z", "b", "a"});
        row->adoptIndex(shared);
        QCOMPARE(row->value("a"), QVariant(1));
        QCOMPARE(row->value("b"), QVariant("x"));
        QCOMPARE(row->cell("b")->key(), keyB);
        QCOMPARE(row->cell("b")->ordinal(), 1);
        QCOMPARE(row->cell("b")->row(), row.get());
        QVERIFY(!row->cell("z"));
        QCOMPARE(row->cells().size(), size_t(2));
        QCOMPARE(row->cells().front()->value(), QVariant("x")); // field order of the index
        QVERIFY(row->removeCell("a"));
        QVERIFY(!row->hasCell("a"));
        QVERIFY(!row->removeCell("a"));
    }

    // Compact cells give back the value as it was stored: its exact type, a null text apart
    // from an empty one, and anything else whole.
    void storedValueKeepsItsForm_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("none") << QVariant();
        QTest::newRow("flag") << QVariant(true);
        QTest::newRow("int") << QVariant(int(-7));
        QTest::newRow("uint") << QVariant(uint(7));
        QTest::newRow("long long") << QVariant(qint64(1) << 40);
        QTest::newRow("unsigned long long") << QVariant(quint64(-1));
        QTest::newRow("real") << QVariant(0.1);
        QTest::newRow("float") << QVariant(1.5f);
        QTest::newRow("text") << QVariant(QStringLiteral("红色 shirt 13"));
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("typed null") << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("list") << QVariant(QVariantList{1, "a"});
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29));
    }
    void storedValueKeepsItsForm() {
        QFETCH(QVariant, value);
        auto row = LatticeRow::create({{"before", "x"}, {"v", value}, {"after", "y"}});
        const QVariant back = row->value("v");
        QCOMPARE(back.typeId(), value.typeId());
        QCOMPARE(back.isNull(), value.isNull());
        QCOMPARE(back, value);
        if (value.typeId() == QMetaType::QString)
            QCOMPARE(back.toString().isNull(), value.toString().isNull());
        QCOMPARE(row->value("before"), QVariant("x"));
        QCOMPARE(row->value("after"), QVariant("y"));
    }

    // A row's texts share one store: texts set again and again are dropped from it in time,
    // and the others, the keys and the row link stay as they were.
    void textsRewrittenKeepTheRest() {
        auto row = LatticeRow::create({{"a", "alpha"}, {"n", 3}, {"b", "beta"}});
        const LatticeKey keyA = row->cell("a")->key(), keyB = row->cell("b")->key();
        for (int i = 0; i < 2000; ++i)
            row->setCell("a", QStringLiteral("value number %1").arg(i));
        QCOMPARE(row->value("a"), QVariant("value number 1999"));
        QCOMPARE(row->value("b"), QVariant("beta"));
        QCOMPARE(row->value("n"), QVariant(3));
        QVERIFY(row->memoryUsage() < 2000);
        QCOMPARE(row->cell("a")->key(), keyA);
        QCOMPARE(row->cell("b")->key(), keyB);
        QCOMPARE(row->cell("b")->textView(), QStringView(u"beta"));
        row->setCell("b", 2.5); // a text becomes a number
        QVERIFY(!row->cell("b")->isText());
        QCOMPARE(row->value("b"), QVariant(2.5));
        // A removed cell made again is another cell; keys of two rows never meet.
        QVERIFY(row->removeCell("a"));
        row->setCell("a", "again");
        QVERIFY(row->cell("a")->key() != keyA);
        auto other = LatticeRow::create({{"a", "alpha"}});
        QVERIFY(other->cell("a")->key() != row->cell("a")->key());
        QVERIFY(other->cell("a")->key() != other->key());
        // Many fields added one by one move the cells; each still knows its row.
        for (int i = 0; i < 100; ++i)
            row->setCell(QStringLiteral("f%1").arg(i), i);
        QCOMPARE(row->cell("f99")->row(), row.get());
        QCOMPARE(row->cell("b")->row(), row.get());
        QCOMPARE(row->value("f42"), QVariant(42));
        QCOMPARE(row->value("a"), QVariant("again"));
    }

    void valueText_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("none") << QVariant() << "" << "";
        QTest::newRow("whole real") << QVariant(12.0) << "12.0" << "12";
        QTest::newRow("real") << QVariant(0.1) << "0.1" << "0.1";
        QTest::newRow("int") << QVariant(qint64(-3)) << "-3" << "-3";
        QTest::newRow("flag") << QVariant(true) << "true" << "true";
        QTest::newRow("text") << QVariant("a b") << "a b" << "a b";
    }
    void valueText() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(LatticeValue::text(value), text);
        QCOMPARE(LatticeValue::plainNumberText(value), plain);
    }
};

QTEST_GUILESS_MAIN(TstLatticeModel)

#include "tst_lattice_model.moc"

} // namespace tst_lattice_model
