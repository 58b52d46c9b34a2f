// The goods purchase/sale totals columns as built for the variant, the user's cost right, the
// detail switch, a second unit and the colour and size types; the sum cells of the totals list
// and of a class level.
#include "model/report/goods_total_columns.h"

#include <QtTest>

namespace tst_goods_total_columns {

using Json = nlohmann::ordered_json;
using goodstotal::ColumnSpec;

namespace {
// "field:flags" per column: h hidden, s summed, c cost (masked), e masked in the export only,
// n not printed.
QString describe(const QList<ColumnSpec> &cols, const QStringList &fields) {
    QStringList out;
    for (const QString &f : fields) {
        const auto it = std::find_if(cols.begin(), cols.end(), [&f](const ColumnSpec &c) { return c.field == f; });
        if (it == cols.end()) {
            out << f + QStringLiteral(":none");
            continue;
        }
        QString flags;
        if (it->hidden)
            flags += QLatin1Char('h');
        if (it->summed)
            flags += QLatin1Char('s');
        if (it->cost)
            flags += QLatin1Char('c');
        if (it->exportMasked)
            flags += QLatin1Char('e');
        if (!it->print)
            flags += QLatin1Char('n');
        out << f + QLatin1Char(':') + flags;
    }
    return out.join(QLatin1Char(' '));
}
} // namespace

class TstGoodsTotalColumns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listColumns_data() {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<bool>("dual");
        QTest::addColumn<bool>("colourSize");
        QTest::addColumn<QString>("expected");
        // fields: qty dual_qty color_name size_name spec_name price total cost_price profit custom1
        QTest::newRow("sale, right") << false << true << false << false << true
                                     << "qty:s dual_qty:hsn color_name:h size_name:h spec_name:h price: total:s "
                                        "cost_price:s profit:s custom1:h";
        QTest::newRow("sale, no right") << false << false << false << true << true
                                        << "qty:s dual_qty:s color_name:h size_name:h spec_name:h price: total:e "
                                           "cost_price:c profit:c custom1:h";
        QTest::newRow("purchase, right") << true << true << false << false << false
                                         << "qty:s dual_qty:hsn color_name:none size_name:none spec_name:h price: "
                                            "total:s cost_price:s profit:hs custom1:h";
        QTest::newRow("purchase, no right") << true << false << false << false << true
                                            << "qty:s dual_qty:hsn color_name:h size_name:h spec_name:h price:c total:c "
                                               "cost_price:c profit:hc custom1:h";
        QTest::newRow("sale, detail on") << false << true << true << true << true
                                         << "qty:s dual_qty:s color_name: size_name: spec_name: price: total:s "
                                            "cost_price:hs profit:hs custom1:";
    }
    void listColumns() {
        QFETCH(bool, purchase);
        QFETCH(bool, right);
        QFETCH(bool, detail);
        QFETCH(bool, dual);
        QFETCH(bool, colourSize);
        QFETCH(QString, expected);
        goodstotal::ListColumnConfig c;
        c.purchase = purchase;
        c.canViewCost = right;
        c.detail = detail;
        c.dualUnit = dual;
        c.colorOpen = c.sizeOpen = colourSize;
        c.colorName = QStringLiteral("颜色");
        c.sizeName = QStringLiteral("尺码");
        const QList<ColumnSpec> cols = goodstotal::listColumns(c);
        QCOMPARE(describe(cols, {"qty", "dual_qty", "color_name", "size_name", "spec_name", "price", "total",
                                 "cost_price", "profit", "custom1"}),
                 expected);
        // Every column of the list is sorted by the service.
        QVERIFY(std::all_of(cols.begin(), cols.end(), [](const ColumnSpec &s) { return s.trueSort; }));
        if (colourSize)
            QCOMPARE(std::find_if(cols.begin(), cols.end(), [](const ColumnSpec &s) {
                         return s.field == QLatin1String("color_name");
                     })->title,
                     QStringLiteral("颜色"));
    }

    void classColumns_data() {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sale, right") << false << true << "price: total:s profit:s";
        QTest::newRow("sale, no right") << false << false << "price: total:s profit:c";
        QTest::newRow("purchase, no right") << true << false << "price:c total:c profit:hc";
    }
    void classColumns() {
        QFETCH(bool, purchase);
        QFETCH(bool, right);
        QFETCH(QString, expected);
        QCOMPARE(describe(goodstotal::classColumns(purchase, false, right), {"price", "total", "profit"}), expected);
    }

    // The list's sum row reads the last answer; the class level adds its rows exactly.
    void sums() {
        const Json answer = {{"qty", 80.0}, {"total", 800.5}, {"profit", 80.05}};
        QCOMPARE(goodstotal::listSumCell(answer, QStringLiteral("total")).toString(), QStringLiteral("800.5"));
        QCOMPARE(goodstotal::listSumCell(answer, QStringLiteral("cost_total")).toString(), QStringLiteral("0"));
        QCOMPARE(goodstotal::listSumCell(Json(), QStringLiteral("qty")).toString(), QStringLiteral("0"));
        QList<Json> rows;
        for (int i = 0; i < 10; ++i)
            rows.append(Json{{"cls", i == 0}, {"total", 0.1}});
        QCOMPARE(goodstotal::classSum(rows, QStringLiteral("total")).toString(), QStringLiteral("1"));
        QCOMPARE(goodstotal::classNameCell(Json{{"cls", false}, {"code", "G1"}, {"name", "货品"}}), QStringLiteral("G1货品"));
        QCOMPARE(goodstotal::classNameCell(Json{{"cls", true}, {"code", "C"}, {"name", "分类"}}), QStringLiteral("分类"));
    }
};

QTEST_GUILESS_MAIN(TstGoodsTotalColumns)

#include "tst_goods_total_columns.moc"
} // namespace tst_goods_total_columns
