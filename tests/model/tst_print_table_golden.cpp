// Goods tables in every style and border on the example goods and on a sales bill, compared
// with golden texts (see model/print_table_fixture.h for rewriting them), and the masked
// amounts of a user without the cost right in every style.
#include "model/core_wiring.h"
#include "model/print/print_model.h"
#include "model/print_table_fixture.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_print_table_golden {

using namespace printfixture;

namespace {
struct Style {
    QString name;
    qint64 style;
    QList<PrtTemplateDataRowField> fields;
    int qtyCol;
    int totalCol;
};

QList<Style> styles() {
    const auto rowNo = goodsCol(QStringLiteral("row_no"), QStringLiteral("序号"));
    const auto name = goodsCol(QStringLiteral("name"), QStringLiteral("货品"), {}, 3);
    const auto colour = skuCol(QStringLiteral("color_name"), QStringLiteral("颜色"), {}, QStringLiteral("color_id"));
    const auto size = skuCol(QStringLiteral("size_name"), QStringLiteral("尺码"), {}, QStringLiteral("size_id"));
    const auto qty = skuCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty"));
    const auto price = skuCol(QStringLiteral("price"), QStringLiteral("单价"), QStringLiteral("price"), {}, 2);
    const auto amount = skuCol(QStringLiteral("cart_total"), QStringLiteral("金额"), QStringLiteral("total"), {}, 2);
    auto sideSize = size;
    sideSize.style = QStringLiteral("横排展示");
    return {
        {QStringLiteral("summary"),
         0,
         {rowNo, name, colour, goodsCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty")),
          goodsCol(QStringLiteral("cart_total"), QStringLiteral("金额"), QStringLiteral("total"), 2)},
         3,
         4},
        {QStringLiteral("detail"), 1, {rowNo, name, colour, size, qty, price, amount}, 4, 6},
        {QStringLiteral("side_by_side"), 1, {name, colour, sideSize, qty, amount}, 3, 4},
        // Colour and size become the cascade's SKU columns: the table keeps row_no, name, qty, price, amount.
        {QStringLiteral("cascade"), 2, {rowNo, name, colour, size, qty, price, amount}, 2, 4},
    };
}
} // namespace

class TstPrintTableGolden : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    PrintModel &model() { return PrintModel::instance(); }

    QString build(const Style &st, qint64 border, bool framed, const Json &goods) {
        std::optional<QList<TmpDataRowTotal>> totals;
        if (framed) {
            // Beside sizes side by side, positions count printed columns: the sizes take n of them.
            int shift = 0;
            if (st.name == QLatin1String("side_by_side"))
                for (const Json &g : goods) {
                    QStringList sizes;
                    for (const Json &l : g["item_list"]) {
                        const QString size = QString::fromStdString(l.value("size_name", std::string()));
                        if (!size.isEmpty() && !sizes.contains(size))
                            sizes << size;
                    }
                    shift = qMax(shift, int(sizes.size()) - 1);
                }
            auto amount = total(QString::number(st.totalCol + shift), QStringLiteral("cart_total"),
                                QStringLiteral("total"), QStringLiteral("合计"));
            amount.exValue = QStringLiteral("合计:");
            totals = QList<TmpDataRowTotal>{total(QString::number(st.qtyCol + shift), QStringLiteral("qty"),
                                                  QStringLiteral("qty"), QStringLiteral("数量")),
                                            amount};
        }
        auto row = tableRow(st.fields, st.style, border, framed ? std::optional<bool>(false) : std::nullopt, totals);
        model().moduleData = Json::object();
        model().moduleData["goods"] = goods;
        auto task = model().buildTableData(row, goods, QStringLiteral("goods"));
        const auto rows = QCoro::waitFor(task);
        return dump(rows);
    }

  private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        ENV::isDesktop = true;
    }
    void cleanupTestCase() {
        PrintModel::reset();
        m_prefs.reset();
    }
    void init() {
        PrintModel::reset();
        PrintSettings::printFontSize = 10;
        PrintSettings::englishCharScale = 1.0;
        // Two decimals for prices and amounts, padded; the currency symbol never shows in a total.
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().zeroPadding = true;
        firmFormat().currency = QStringLiteral("¥");
        Currency::init();
        model().maxCharLength = 64;
    }

    void styleAndBorder_data() {
        QTest::addColumn<int>("styleIndex");
        QTest::addColumn<bool>("example");
        for (int i = 0; i < styles().size(); ++i)
            for (bool example : {true, false})
                QTest::addRow("%s %s", qPrintable(styles()[i].name), example ? "example" : "sales") << i << example;
    }
    // Each style × border, with head row and totals and without, as one golden file per style and data.
    void styleAndBorder() {
        QFETCH(int, styleIndex);
        QFETCH(bool, example);
        const Style st = styles()[styleIndex];
        QString text;
        for (qint64 border = 0; border <= 3; ++border)
            for (bool framed : {true, false}) {
                const Json goods = example ? PrintModel::initExampleData() : salesGoods();
                QVERIFY(!goods.empty());
                text += QStringLiteral("## border %1, %2\n").arg(border).arg(framed ? "head and totals" : "plain");
                text += build(st, border, framed, goods);
            }
        QVERIFY(matchesGolden(st.name + (example ? QStringLiteral("_example") : QStringLiteral("_sales")), text));
    }

    void maskedAmounts_data() {
        QTest::addColumn<int>("styleIndex");
        for (int i = 0; i < styles().size(); ++i)
            QTest::addRow("%s", qPrintable(styles()[i].name)) << i;
    }
    // Prices and amounts the user may not see are "**" in the key map: cells, batch copies,
    // group values and totals over them show "**", quantities stay numbers.
    void maskedAmounts() {
        QFETCH(int, styleIndex);
        Json goods = salesGoods();
        for (Json &g : goods) {
            for (const char *k : {"price", "cart_price", "total", "cart_total"})
                g[k] = "**";
            for (Json &l : g["item_list"])
                for (const char *k : {"price", "cart_price", "total", "cart_total"})
                    l[k] = "**";
        }
        const QString text = build(styles()[styleIndex], 3, true, goods);
        QVERIFY(matchesGolden(styles()[styleIndex].name + QStringLiteral("_masked"), text));
        QVERIFY(text.contains(QStringLiteral("**")));
        QVERIFY(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        // The quantity total is a number; the amount total is masked.
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        const QString totalLine = lines.at(lines.size() - 2);
        // Beside sizes side by side the amount's position lies past the template's columns and is
        // clipped away (positions count printed columns, clipping counts template columns).
        if (styles()[styleIndex].name != QLatin1String("side_by_side"))
            QVERIFY2(totalLine.contains(QStringLiteral("合计:**")), qPrintable(totalLine));
        QVERIFY2(totalLine.contains(QStringLiteral("┃8 ")), qPrintable(totalLine));
        const Json batch = model().moduleData["goods"][1]["item_list"];
        if (styles()[styleIndex].style == 1 && styles()[styleIndex].name == QLatin1String("detail")) {
            QCOMPARE(int(batch.size()), 2);
            QVERIFY(batch[0]["total"] == Json("**"));
            QVERIFY(batch[1]["cart_total"] == Json("**"));
        }
    }
};

QTEST_GUILESS_MAIN(TstPrintTableGolden)

#include "tst_print_table_golden.moc"

} // namespace tst_print_table_golden
