// The goods table's edge cases, each a small table compared row by row in a compact form:
// flags, then the cells' texts trimmed, runs of spaces and "━" folded, joined by "|".
#include "model/core_wiring.h"
#include "model/print/print_model.h"
#include "model/print_table_fixture.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>
#include <functional>

namespace tst_print_table_cases {

using namespace printfixture;

namespace {
QStringList compact(const QList<PrintRowPtr> &rows) {
    static const QRegularExpression spaces(QStringLiteral(" +"));
    static const QRegularExpression lines(QStringLiteral("━+"));
    QStringList out;
    for (const auto &r : rows) {
        QString flags;
        if (r->levelHeadRow)
            flags += u'L';
        if (r->levelDetailRow)
            flags += u'D';
        if (r->horzHeadRow)
            flags += u'X';
        if (flags.isEmpty())
            flags = QStringLiteral("-");
        QStringList cells;
        for (const auto &c : r->cells) {
            QString t = c->text;
            t.replace(spaces, QStringLiteral(" "));
            t.replace(lines, QStringLiteral("━"));
            t.remove(QStringLiteral("┃"));
            cells << t.trimmed();
        }
        out << flags + u':' + cells.join(u'|');
    }
    return out;
}

Json parse(const char *text) { return Json::parse(text); }

struct Case {
    PrintRowPtr row;
    Json goods;
    bool design = false;
};

const auto rowNo = [] { return goodsCol(QStringLiteral("row_no"), QStringLiteral("序号")); };
const auto nameCol = [] { return goodsCol(QStringLiteral("name"), QStringLiteral("名称"), {}, 2); };

Case makeCase(const QString &name) {
    const auto qtyGoods = goodsCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty"));
    const auto qtySku = skuCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty"));
    const auto size = skuCol(QStringLiteral("size_name"), QStringLiteral("尺码"), {}, QStringLiteral("size_id"));
    const auto colour = skuCol(QStringLiteral("color_name"), QStringLiteral("颜色"), {}, QStringLiteral("color_id"));
    auto side = size;
    side.style = QStringLiteral("横排展示");
    const Json threeSizes = parse(R"([
        {"name":"衬衫","code":"A1","item_list":[
            {"size_id":1,"color_id":1,"spec_id":0,"size_name":"S","qty":1},
            {"size_id":2,"color_id":1,"spec_id":0,"size_name":"M","qty":2},
            {"size_id":3,"color_id":1,"spec_id":0,"size_name":"L","qty":3}]},
        {"name":"袜子","code":"B1","item_list":[{"size_id":4,"color_id":0,"spec_id":0,"size_name":"F","qty":4}]}])");
    const Json cascadeGoods = parse(R"([
        {"name":"衬衫","qty":3,"spec_count":1,"size_count":2,"color_count":2,"item_list":[
            {"color_id":1,"size_id":1,"color_name":"红色","size_name":"S","qty":2},
            {"color_id":1,"size_id":2,"color_name":"红色","size_name":"M","qty":1},
            {"color_id":2,"size_id":1,"color_name":"白色","size_name":"S","qty":0}]},
        {"name":"裤子","qty":1,"spec_count":1,"size_count":1,"color_count":1,"item_list":[
            {"color_id":3,"size_id":1,"color_name":"黑色","size_name":"S","qty":1}]}])");
    const QList<PrtTemplateDataRowField> cascadeCols = {rowNo(), nameCol(), colour, size, qtySku};

    if (name == QLatin1String("numbering without repetition") || name == QLatin1String("numbering with repetition")) {
        auto row = tableRow(
            {rowNo(), goodsCol(QStringLiteral("code"), QStringLiteral("编码")), nameCol(), size, qtySku}, 1, 0, false);
        row->templateRow->rowTableShowRepeat =
            name.endsWith(QLatin1String("with repetition")) && !name.contains(QLatin1String("without")) ? 1 : 0;
        return {row, threeSizes};
    }
    if (name == QLatin1String("gift and return marks"))
        return {tableRow({rowNo(), nameCol(), qtyGoods}, 0),
                parse(R"([{"name":"衬衫","qty":1,"cart_state":1},{"name":"裤子","qty":-1,"cart_state":2},
                          {"name":"袜子","qty":2}])")};
    if (name == QLatin1String("two batches"))
        return {tableRow({nameCol(), skuCol(QStringLiteral("batch_code"), QStringLiteral("批次")), qtySku,
                          skuCol(QStringLiteral("cart_total"), QStringLiteral("金额"), QStringLiteral("total"))},
                         1),
                parse(R"([{"name":"衬衫","item_list":[{"auto_id":7,"qty":3,"price":10,"cart_price":9,
                          "batchs":[{"code":"P1","qty":1},{"code":"P2","qty":2}]}]}])")};
    if (name == QLatin1String("bottom column")) {
        auto remark = goodsCol(QStringLiteral("comment"), QStringLiteral("备注"));
        remark.wrap = qint64(WrapType::bottom);
        return {tableRow({nameCol(), qtyGoods, remark}, 0, 0, false),
                parse(R"([{"name":"衬衫","qty":1,"comment":"加急"},{"name":"袜子","qty":2,"comment":""}])")};
    }
    if (name == QLatin1String("custom figures")) // kept in the "." form
        return {tableRow({nameCol(), goodsCol(QStringLiteral("custom1"), QStringLiteral("自定义一"))}, 0),
                parse(R"([{"name":"A","custom1":"0.8"},{"name":"B","custom1":"A-7"},{"name":"C","custom1":"007"}])")};
    if (name == QLatin1String("hidden title absent"))
        return {tableRow({nameCol(), qtyGoods}, 0), parse(R"([{"name":"衬衫","qty":1}])")};
    if (name == QLatin1String("sizes side by side"))
        return {tableRow({nameCol(), colour, side, qtySku}, 1), parse(R"([
            {"name":"A","item_list":[
                {"color_id":1,"size_id":2,"spec_id":0,"color_name":"红色","size_name":"M","qty":1},
                {"color_id":1,"size_id":1,"spec_id":0,"color_name":"红色","size_name":"S","qty":2}]},
            {"name":"B","item_list":[
                {"color_id":1,"size_id":1,"spec_id":0,"color_name":"红色","size_name":"S","qty":1},
                {"color_id":1,"size_id":2,"spec_id":0,"color_name":"红色","size_name":"M","qty":1},
                {"color_id":1,"size_id":3,"spec_id":0,"color_name":"红色","size_name":"L","qty":1}]}])")};
    if (name == QLatin1String("price range and returns last"))
        return {tableRow({nameCol(), colour, side, qtySku,
                          skuCol(QStringLiteral("price"), QStringLiteral("单价"), QStringLiteral("price"), {}, 2)},
                         1),
                parse(R"([{"name":"A","item_list":[
                {"color_id":1,"size_id":1,"spec_id":0,"color_name":"红色","size_name":"S","qty":-1,"price":10,"cart_state":2},
                {"color_id":1,"size_id":1,"spec_id":0,"color_name":"红色","size_name":"S","qty":2,"price":10},
                {"color_id":1,"size_id":2,"spec_id":0,"color_name":"红色","size_name":"M","qty":1,"price":12},
                {"color_id":2,"size_id":1,"spec_id":0,"color_name":"白色","size_name":"S","qty":1,"price":10},
                {"color_id":2,"size_id":2,"spec_id":0,"color_name":"白色","size_name":"M","qty":1,"price":10}]}])")};
    if (name == QLatin1String("cascade groups and numbers"))
        return {tableRow(cascadeCols, 2), cascadeGoods};
    if (name == QLatin1String("cascade without sizes")) {
        Json goods = cascadeGoods;
        goods[0]["size_count"] = 0;
        goods.erase(1);
        return {tableRow(cascadeCols, 2), goods};
    }
    if (name == QLatin1String("cascade full borders")) {
        Json goods = cascadeGoods;
        goods.erase(1);
        goods[0]["item_list"].erase(2); // the table ends on a detail line
        return {tableRow(cascadeCols, 2, 3), goods};
    }
    if (name == QLatin1String("empty totals in design"))
        return {tableRow({nameCol(), qtyGoods}, 0, 0, std::nullopt, QList<TmpDataRowTotal>{}),
                parse(R"([{"name":"衬衫","qty":1}])"), true};
    if (name == QLatin1String("six columns with a span")) {
        QList<PrtTemplateDataRowField> cols;
        for (const char *k : {"a", "b", "c", "d", "e", "f"})
            cols << goodsCol(QString::fromLatin1(k), QString::fromLatin1(k).toUpper(), QStringLiteral("qty"));
        return {
            tableRow(cols, 0, 3, std::nullopt,
                     QList<TmpDataRowTotal>{total(QStringLiteral("3"), QStringLiteral("d"), QStringLiteral("qty")),
                                            total(QStringLiteral("4,5"), QStringLiteral("e"), QStringLiteral("qty"))}),
            parse(R"([{"a":1,"b":2,"c":3,"d":4,"e":5,"f":6}])")};
    }
    if (name == QLatin1String("exact decimal sum"))
        return {tableRow({nameCol(), goodsCol(QStringLiteral("qty"), QStringLiteral("数量"))}, 0, 0, std::nullopt,
                         QList<TmpDataRowTotal>{total(QStringLiteral("1"), QStringLiteral("qty"), QString())}),
                parse(R"([{"name":"A","qty":1.1},{"name":"B","qty":2.2}])")};
    if (name == QLatin1String("currency and capital totals")) {
        auto words = total(QStringLiteral("1"), QStringLiteral("cart_total"), QStringLiteral("total"));
        words.capital = 1;
        words.exValue = QStringLiteral("大写:");
        auto money = total(QStringLiteral("2"), QStringLiteral("cart_total"), QStringLiteral("currency"));
        return {tableRow({nameCol(), goodsCol(QStringLiteral("x"), QStringLiteral("X")),
                          goodsCol(QStringLiteral("cart_total"), QStringLiteral("金额"), QStringLiteral("total"))},
                         0, 0, std::nullopt, QList<TmpDataRowTotal>{words, money}),
                parse(R"([{"name":"A","cart_total":60},{"name":"B","cart_total":40}])")};
    }
    if (name == QLatin1String("custom column total"))
        return {tableRow({nameCol(), goodsCol(QStringLiteral("custom1"), QStringLiteral("自定义一"))}, 0, 0, std::nullopt,
                         QList<TmpDataRowTotal>{total(QStringLiteral("1"), QStringLiteral("custom1"), QString())}),
                parse(R"([{"name":"A","custom1":"12.5"},{"name":"B","custom1":"1.25"},{"name":"C","custom1":"备注"}])")};
    if (name == QLatin1String("amount total without a format"))
        return {tableRow({nameCol(), goodsCol(QStringLiteral("cart_total"), QStringLiteral("金额"), QStringLiteral("total"))},
                         0, 0, std::nullopt,
                         QList<TmpDataRowTotal>{total(QStringLiteral("1"), QStringLiteral("cart_total"), QString())}),
                parse(R"([{"name":"A","cart_total":1000.5},{"name":"B","cart_total":234}])")};
    if (name == QLatin1String("line borders"))
        return {
            tableRow({nameCol(), qtyGoods}, 0, 1, false,
                     QList<TmpDataRowTotal>{total(QStringLiteral("1"), QStringLiteral("qty"), QStringLiteral("qty"))}),
            parse(R"([{"name":"衬衫","qty":1},{"name":"袜子","qty":2}])")};
    if (name == QLatin1String("full borders"))
        return {
            tableRow({nameCol(), qtyGoods}, 0, 3, false,
                     QList<TmpDataRowTotal>{total(QStringLiteral("1"), QStringLiteral("qty"), QStringLiteral("qty"))}),
            parse(R"([{"name":"衬衫","qty":1},{"name":"袜子","qty":2}])")};
    return {};
}
} // namespace

class TstPrintTableCases : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    PrintModel &model() { return PrintModel::instance(); }

    QList<PrintRowPtr> build(const Case &c) {
        model().isDesign = c.design;
        model().moduleData = Json::object();
        model().moduleData["goods"] = c.goods;
        auto task = model().buildTableData(c.row, c.goods, QStringLiteral("goods"));
        return QCoro::waitFor(task);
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
        model().maxCharLength = 48;
    }

    void cases_data() {
        QTest::addColumn<QStringList>("want");
        QTest::newRow("numbering without repetition")
            << QStringList{"-:序号|编码|名称|尺码|数量", "-:1|A1|衬衫|S|1", "-:|||M|2", "-:|||L|3", "-:2|B1|袜子|F|4"};
        QTest::newRow("numbering with repetition") << QStringList{
            "-:序号|编码|名称|尺码|数量", "-:1|A1|衬衫|S|1", "-:2|A1|衬衫|M|2", "-:3|A1|衬衫|L|3", "-:4|B1|袜子|F|4"};
        QTest::newRow("gift and return marks") << QStringList{"-:1|衬衫（赠）|1", "-:2|裤子（退）|-1", "-:3|袜子|2"};
        QTest::newRow("two batches") << QStringList{"-:衬衫|P1|1|9.00", "-:|P2|2|18.00"};
        QTest::newRow("bottom column") << QStringList{"-:名称|数量|", "-:衬衫|1|", "-:备注：加急", "-:袜子|2|"};
        QTest::newRow("hidden title absent") << QStringList{"-:衬衫|1"};
        QTest::newRow("sizes side by side")
            << QStringList{"X:A|颜色|S|M||数量", "-:|红色|2|1||3", "X:B|颜色|S|M|L|数量", "-:|红色|1|1|1|3"};
        QTest::newRow("price range and returns last") << QStringList{
            "X:A|颜色|S|M|数量|单价", "-:|红色|2|1|3|10.00~12.00", "-:|白色|1|1|2|10.00", "-:|红色|-1||-1|10.00"};
        QTest::newRow("cascade groups and numbers") << QStringList{
            "L:1|衬衫|3", "-:红色|2|3", "D:Sx2，Mx1，", "-:白色|3|", "L:4|裤子|1", "-:黑色|5|1", "D:Sx1，"};
        QTest::newRow("cascade without sizes") << QStringList{"L:1|衬衫|3", "-:红色|2|3", "-:白色|3|"};
        QTest::newRow("cascade full borders")
            << QStringList{"-:┏━┳━┳━┓", "L:1|衬衫|3", "-:┣━╋━╋━┫", "-:红色|2|3", "-:┣━┻━┻━┫", "D:Sx2，Mx1，", "-:┗━┛"};
        QTest::newRow("empty totals in design") << QStringList{"-:衬衫|1", "-:+|+"};
        QTest::newRow("six columns with a span")
            << QStringList{"-:┏━┳━┳━┳━┳━┳━┓", "-:1|2|3|4|5|6", "-:┣━╋━╋━╋━╋━┻━┫", "-:|||4|5", "-:┗━┻━┻━┻━┻━┛"};
        QTest::newRow("exact decimal sum") << QStringList{"-:A|1.1", "-:B|2.2", "-:|3.3"};
        QTest::newRow("currency and capital totals")
            << QStringList{"-:A||60.00", "-:B||40.00", "-:|大写:壹佰元|100.00"};
        QTest::newRow("line borders") << QStringList{"-:━",      "-:名称|数量", "-:━",  "-:衬衫|1",
                                                     "-:袜子|2", "-:━",         "-:|3", "-:━"};
        QTest::newRow("full borders") << QStringList{"-:┏━┳━┓",  "-:名称|数量", "-:┣━╋━┫", "-:衬衫|1", "-:┣━╋━┫",
                                                     "-:袜子|2", "-:┣━╋━┫",     "-:|3",    "-:┗━┻━┛"};
    }
    void cases() {
        QFETCH(QStringList, want);
        const Case c = makeCase(QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY(c.row);
        QCOMPARE(compact(build(c)), want);
    }

    // Custom figures print in the firm's notation; other text as it is.
    void customFiguresInTheFirmsNotation_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("figure");
        QTest::newRow("style 0") << 0 << "0.8";
        QTest::newRow("style 3") << 3 << "0,8";
        QTest::newRow("style 4") << 4 << "0,8";
    }
    void customFiguresInTheFirmsNotation() {
        QFETCH(int, style);
        QFETCH(QString, figure);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        QCOMPARE(compact(build(makeCase(QStringLiteral("custom figures")))),
                 (QStringList{"-:A|" + figure, "-:B|A-7", "-:C|007"}));
    }

    // Capital words of a total say the amount printed beside them, whatever mark the firm
    // writes for decimals ("100,00" read with the comma dropped said 壹万元).
    void capitalTotalsInTheFirmsNotation_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("amount");
        QTest::newRow("style 0") << 0 << "100.00";
        QTest::newRow("style 3") << 3 << "100,00";
        QTest::newRow("style 4") << 4 << "100,00";
    }
    void capitalTotalsInTheFirmsNotation() {
        QFETCH(int, style);
        QFETCH(QString, amount);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        const QStringList rows = compact(build(makeCase(QStringLiteral("currency and capital totals"))));
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.last(), "-:|大写:壹佰元|" + amount);
    }

    // A table total over a custom column adds its figures as their cells print them: kept in the
    // "." form, shown in the firm's notation. Read in the firm's notation, "12.5" was 125 where
    // "." groups thousands, and no number where the firm writes "," and groups with blanks.
    void customTotalsInTheFirmsNotation_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("style 0") << 0 << QStringList{"-:A|12.5", "-:B|1.25", "-:C|备注", "-:|13.75"};
        QTest::newRow("style 3") << 3 << QStringList{"-:A|12,5", "-:B|1,25", "-:C|备注", "-:|13,75"};
        QTest::newRow("style 4") << 4 << QStringList{"-:A|12,5", "-:B|1,25", "-:C|备注", "-:|13,75"};
    }
    void customTotalsInTheFirmsNotation() {
        QFETCH(int, style);
        QFETCH(QStringList, want);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        QCOMPARE(compact(build(makeCase(QStringLiteral("custom column total")))), want);
    }

    // A total without a format of its own is written as the column it sums: with the group
    // marks its lines show ("1234,5" under "1.000,5" and "234" read as another number).
    void totalWrittenAsItsColumn_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("mark");
        QTest::newRow("style 0") << 0 << "";
        QTest::newRow("style 1") << 1 << ",";
        QTest::newRow("style 3") << 3 << ".";
    }
    void totalWrittenAsItsColumn() {
        QFETCH(int, style);
        QFETCH(QString, mark);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        const QStringList rows = compact(build(makeCase(QStringLiteral("amount total without a format"))));
        QCOMPARE(rows, (QStringList{"-:A|" + roundToTotal(1000.5), "-:B|" + roundToTotal(234), "-:|" + roundToTotal(1234.5)}));
        QCOMPARE(rows.last().startsWith("-:|1" + mark + "234"), true);
    }

    // A total over two columns is as wide as both, plus the border between them in a grid.
    void spanWidth_data() {
        QTest::addColumn<qint64>("border");
        QTest::addColumn<int>("extra");
        QTest::newRow("none") << qint64(0) << 0;
        QTest::newRow("line") << qint64(1) << 0;
        QTest::newRow("head") << qint64(2) << 2;
        QTest::newRow("full") << qint64(3) << 2;
    }
    void spanWidth() {
        QFETCH(qint64, border);
        QFETCH(int, extra);
        Case c = makeCase(QStringLiteral("six columns with a span"));
        c.row->templateRow->rowTableBorder = border;
        const auto rows = build(c);
        const QList<PrintCellPtr> data = model().fieldRowCells;
        QCOMPARE(data.size(), 6);
        PrintRowPtr totalRow;
        for (const auto &r : rows)
            if (!r->cells.isEmpty() && r->cells.first()->field().type == QStringLiteral("total"))
                totalRow = r;
        QVERIFY(totalRow);
        QCOMPARE(totalRow->cells.size(), 5);
        QCOMPARE(totalRow->cells[4]->tCols, (QList<int>{4, 5}));
        QCOMPARE(totalRow->cells[4]->width, data[4]->width + data[5]->width + extra);
        QCOMPARE(totalRow->cells[3]->width, data[3]->width);
    }

    // The build rewrites its columns and goods lines; later steps read what it wrote.
    void buildRewritesInputs() {
        auto side = skuCol(QStringLiteral("size_name"), QStringLiteral("尺码"), {}, QStringLiteral("size_id"));
        side.style = QStringLiteral("横排展示");
        auto code = goodsCol(QStringLiteral("code"), QStringLiteral("编码"));
        code.exKey = QStringLiteral("barcode");
        code.exValue = QStringLiteral("条码");
        Case c = makeCase(QStringLiteral("sizes side by side"));
        c.row = tableRow({code, side}, 1);
        const auto rows = build(c);
        const auto &fields = c.row->templateRow->field;
        QCOMPARE(fields[0].key, QStringLiteral("barcode"));
        QCOMPARE(fields[0].title.value_or(QString()), QStringLiteral("条码"));
        QCOMPARE(fields[0].count.value_or(-1), qint64(1));
        QCOMPARE(fields[1].count.value_or(-1), qint64(3));
        const Json goods = model().moduleData["goods"];
        QCOMPARE(int(goods[0]["horzList"].size()), 2);
        QVERIFY(goods[0]["item_list"][0]["size_name"] == Json("S")); // sorted in place
        QVERIFY(goods[1]["horzList"][2]["value"] == Json("L"));
        QVERIFY(!rows.isEmpty());
    }

    // The cells of a column share its field: a change to one cell's field (as the designer
    // makes) stays in that cell, and in the detail style each cell keeps its own line's value.
    void cellFieldsOfAColumn() {
        const auto rows = build(makeCase(QStringLiteral("cascade groups and numbers")));
        QList<PrintRowPtr> heads;
        for (const auto &r : rows)
            if (r->levelHeadRow)
                heads << r;
        QCOMPARE(heads.size(), 2);
        PrintCell &first = *heads[0]->cells[1];
        PrintCell &second = *heads[1]->cells[1];
        QCOMPARE(first.field().key, second.field().key);
        const qint64 height = second.field().height;
        first.editField().height = height + 7;
        QCOMPARE(first.field().height, height + 7);
        QCOMPARE(second.field().height, height);
        QCOMPARE(model().tableFieldList[1].height, height);

        const auto detail = build(makeCase(QStringLiteral("numbering with repetition")));
        QStringList sizes;
        for (const auto &r : detail.mid(1))
            sizes << r->cells[3]->field().value;
        QCOMPARE(sizes, (QStringList{"S", "M", "L", "F"}));
    }

    // Printing a template builds its table rows from the key map's goods and keeps what the
    // build wrote into the goods lines there.
    void printRowsTakeTheTable() {
        auto side = skuCol(QStringLiteral("size_name"), QStringLiteral("尺码"), {}, QStringLiteral("size_id"));
        side.style = QStringLiteral("横排展示");
        auto table = tableRow(
            {nameCol(), side, skuCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty"))}, 1, 3,
            false, QList<TmpDataRowTotal>{total(QStringLiteral("0"), QStringLiteral("qty"), QStringLiteral("qty"))});
        table->templateRow->total->first().subEntity = QStringLiteral("item_list");
        table->templateRow->rowOrder = 1;
        PrtTemplateData t;
        t.id = 5;
        t.pageType = 1;
        t.row = {*table->templateRow};
        QVERIFY(model().initTemplate(t));
        model().moduleData = Json::object();
        model().moduleData["goods"] = makeCase(QStringLiteral("sizes side by side")).goods;
        QCoro::waitFor(model().buildPrintRowList());
        const QStringList rows = compact(model().printRowList);
        QCOMPARE(rows.first(), QStringLiteral("-:┏━┳━┳━┳━┳━┓"));
        // The SKU quantities summed under the name; beside the sizes the placeholders stay blank.
        QVERIFY2(rows.contains(QStringLiteral("-:6||||")), qPrintable(rows.join(u'\n')));
        QVERIFY(model().moduleData["goods"][1].contains("horzList"));
        QCOMPARE(model().tableHeadCells.size(), 5);
    }

    // A missing SKU list or data entity is empty; a total whose entity is missing or no number
    // prints nothing; an id that is no whole number counts as 0.
    void guards() {
        Case c = makeCase(QStringLiteral("two batches"));
        c.goods = parse(R"([{"name":"衬衫"},{"name":"袜子","item_list":null}])");
        QCOMPARE(compact(build(c)), QStringList{});

        auto row = tableRow(
            {nameCol(), goodsCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty"))}, 0, 0,
            std::nullopt,
            QList<TmpDataRowTotal>{
                total(QStringLiteral("0"), QStringLiteral("nope"), QStringLiteral("qty"), {}, QStringLiteral("bill")),
                total(QStringLiteral("1"), QStringLiteral("code"), QStringLiteral("qty"), {}, QStringLiteral("bill"))});
        model().moduleData = Json::object();
        model().moduleData["bill"] = Json{{"code", "XS-1"}};
        const Json goods = parse(R"([{"name":"衬衫","qty":1}])");
        const auto rows = QCoro::waitFor(model().buildTableData(row, goods));
        QCOMPARE(compact(rows), (QStringList{"-:衬衫|1", "-:|"}));

        const Json odd = parse(R"([{"name":"A","item_list":[
            {"color_id":"x","size_id":1.5,"spec_id":null,"size_name":"S","qty":1},
            {"color_id":0,"size_id":0,"spec_id":0,"size_name":"S","qty":2}]}])");
        auto side = skuCol(QStringLiteral("size_name"), QStringLiteral("尺码"), {}, QStringLiteral("size_id"));
        side.style = QStringLiteral("横排展示");
        const auto sideRows = QCoro::waitFor(model().buildTableData(
            tableRow({nameCol(), side, skuCol(QStringLiteral("qty"), QStringLiteral("数量"), QStringLiteral("qty"))},
                     1),
            odd));
        // The scan keeps side-by-side columns apart by the raw id; groups read ids as whole numbers.
        QCOMPARE(compact(sideRows), (QStringList{"X:A|S|S|数量", "-:|1|2|3"}));
    }
};

QTEST_GUILESS_MAIN(TstPrintTableCases)

#include "tst_print_table_cases.moc"

} // namespace tst_print_table_cases
