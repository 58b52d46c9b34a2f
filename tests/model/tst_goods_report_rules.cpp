// The goods report figures: end-of-period figures from the five parts, the sum cells of the
// totals and detail grids, rate texts, the stored grouping and masked head figures.
#include "model/report/goods_report_rules.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_goods_report_rules {

using Json = nlohmann::ordered_json;

class TstGoodsReportRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        firmFormat().decimalQty = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalPrice = 2;
    }

    // Every part is added, none subtracted; missing parts count 0.
    void endFigures() {
        const Json sums = {{"up_qty", 10}, {"pur_qty", 5}, {"sale_qty", -3}};
        QCOMPARE(goodsreport::jxcSumCell(sums, QStringLiteral("final_qty")).toString(), QStringLiteral("12"));
        QCOMPARE(goodsreport::jxcSumCell(sums, QStringLiteral("trans_qty")).toString(), QStringLiteral("0"));
        QCOMPARE(goodsreport::jxcSumCell(sums, QStringLiteral("pur_qty")).toString(), QStringLiteral("5"));
        QCOMPARE(goodsreport::jxcSumCell(Json::object(), QStringLiteral("final_total")).toString(), QStringLiteral("0"));
        const Json totals = {{"up_total", 0.1}, {"pur_total", 0.2}, {"sale_total", -0.3}, {"adj_total", 0.7}};
        QCOMPARE(goodsreport::sumEndTotal(totals).toString(), QStringLiteral("0.7"));
        GoodsJxcListData d;
        d.upQty = 10;
        d.purQty = 5;
        d.saleQty = -3;
        d.adjQty = 1;
        QCOMPARE(goodsreport::endQty(d).toString(), QStringLiteral("13"));
        const auto head = goodsreport::jxcHeadFigures(d);
        QCOMPARE(head.size(), 12);
        QCOMPARE(head[10].label, QStringLiteral("期末数量"));
        QCOMPARE(head[10].value, QStringLiteral("13"));
        // A failed sum answer reads as a record of zeros.
        QCOMPARE(goodsreport::endQty(goodsreport::headerFromSums(Json())).toString(), QStringLiteral("0"));
    }

    void rates_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.256") << 0.256 << "26%";
        QTest::newRow("half up") << 0.125 << "13%";
        QTest::newRow("0.285") << 0.285 << "29%";
        QTest::newRow("zero") << 0.0 << "0%";
        QTest::newRow("negative half away from zero") << -0.125 << "-13%";
    }
    void rates() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(goodsreport::rateText(value), text);
    }

    void storedGroups_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("groups");
        QTest::newRow("two") << "1,3" << "1,3";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no number reads 0") << "a,2" << "0,2";
    }
    void storedGroups() {
        QFETCH(QString, stored);
        QFETCH(QString, groups);
        const QList<int> read = goodsreport::groupsFromText(stored);
        QCOMPARE(goodsreport::groupsText(read), groups);
        QCOMPARE(read.isEmpty(), stored.isEmpty());
    }

    // Net of returns from the summary; 0 before it arrives.
    void detailSums() {
        GoodsPurInfoData p;
        p.purQty = 100;
        p.backQty = 10;
        p.purTotal = 1000.1;
        p.backTotal = 100.2;
        QCOMPARE(goodsreport::purInfoSum(p, QStringLiteral("qty")).toString(), QStringLiteral("90"));
        QCOMPARE(goodsreport::purInfoSum(p, QStringLiteral("total")).toString(), QStringLiteral("899.9"));
        QCOMPARE(goodsreport::purInfoSum(std::nullopt, QStringLiteral("qty")).toString(), QStringLiteral("0"));
        QCOMPARE(goodsreport::purInfoSum(p, QStringLiteral("date")).toString(), QStringLiteral("0"));
        GoodsSaleInfoData s;
        s.saleQty = 8;
        s.backQty = 2;
        s.profit = 31.5;
        QCOMPARE(goodsreport::saleInfoSum(s, QStringLiteral("qty")).toString(), QStringLiteral("6"));
        QCOMPARE(goodsreport::saleInfoSum(s, QStringLiteral("profit")).toString(), QStringLiteral("31.5"));
    }

    void maskedFigures() {
        GoodsPurInfoData p;
        p.purQty = 100;
        p.price = 9.5;
        QStringList values;
        for (const auto &f : goodsreport::purInfoFigures(p, false, false))
            values << f.label + QLatin1Char('=') + f.value;
        QCOMPARE(values, QStringList({"进货数量=100", "进货均价=***", "进货总额=***", "退货数量=0", "退货金额=***"}));
        values.clear();
        for (const auto &f : goodsreport::saleInfoFigures(std::nullopt, true, false))
            values << f.label + QLatin1Char('=') + f.value;
        QCOMPARE(values, QStringList({"销售数量=0", "副单位数=0", "销售均价=0", "销售总额=0", "退货数量=0", "退货金额=0",
                                      "销售利润=***"}));
    }
};

QTEST_GUILESS_MAIN(TstGoodsReportRules)

#include "tst_goods_report_rules.moc"
} // namespace tst_goods_report_rules
