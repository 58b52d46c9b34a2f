// The template designer's rules without a screen: field groups with calculated columns, the
// order of new rows, the save question, the dimension line, floating drops, capitals, totals
// placed under columns, the table tools shown, and the image tools' arithmetic.
#include "model/core_wiring.h"
#include "model/print/print_designer.h"
#include "model/print/print_model.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/env.h"

#include <QtTest>

namespace tst_print_designer_rules {

using namespace printdesign;

namespace {
PrintRowPtr rowOf(qint64 order) {
    auto r = std::make_shared<PrintRow>();
    r->templateRow->rowOrder = order;
    return r;
}

QList<qint64> ordersOf(const QList<PrintRowPtr> &rows) {
    QList<qint64> out;
    for (const auto &r : rows)
        out << r->templateRow->rowOrder.value_or(-1);
    return out;
}

PrtFieldDataFieldList printable(qint64 id, const QString &entity, const QString &style) {
    PrtFieldDataFieldList f;
    f.id = id;
    f.entity = entity;
    f.style = style;
    f.title = QStringLiteral("f%1").arg(id);
    return f;
}

// A table row with columns (field id, key), each with its cell.
PrintRowPtr tableRow(const QList<std::pair<qint64, QString>> &columns) {
    auto row = std::make_shared<PrintRow>();
    for (const auto &[id, key] : columns) {
        PrtTemplateDataRowField f;
        f.type = QStringLiteral("field");
        f.fieldId = id;
        f.key = key;
        f.align = 2;
        f.title = key;
        row->templateRow->field << f;
        row->cells << std::make_shared<PrintCell>(key, f);
    }
    return row;
}

PrtTemplateDataRowField placeholderOf(const PrintRow &row, int column) { return row.templateRow->field[column]; }

TmpDataRowTotal entry(const PrtTemplateDataRowField &column, int index) {
    return totalPickEntries(column)[index - 1].total;
}

QStringList colsOf(const PrintRow &row) {
    QStringList out;
    for (const auto &t : row.templateRow->total.value_or(QList<TmpDataRowTotal>()))
        out << t.cols;
    return out;
}
} // namespace

class TstPrintDesignerRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        ENV::isDesktop = true;
    }
    void cleanupTestCase() { m_dialogs.reset(); }

    void calculatedColumnsExtendTheGoodsGroup() {
        PrtFieldData text;
        text.tabField = false;
        text.fieldList = {printable(1, QStringLiteral("bill"), QStringLiteral("普通文本"))};
        PrtFieldData goods;
        goods.tabField = true;
        goods.fieldList = {printable(40, QStringLiteral("goods"), QStringLiteral("一级明细"))};
        PrtFieldData combined = goods;
        combined.fieldList[0].style = QStringLiteral("组合展示");
        PrtFieldData money;
        money.tabField = true;
        money.fieldList = {printable(60, QStringLiteral("account"), QStringLiteral("一级明细"))};
        const QList<Json> calc{Json{{"field", "lattice_column_field_calc_1"}, {"title", "毛利"}}};

        const FieldGroupSplit split = splitFieldGroups({text, goods, combined, money}, calc);
        QCOMPARE(split.text.size(), 1);
        QCOMPARE(split.table.size(), 3);
        QCOMPARE(split.table[0].fieldList.size(), 2);
        const PrtFieldDataFieldList &extra = split.table[0].fieldList.last();
        QCOMPARE(extra.id, std::optional<qint64>(kCalcFieldId));
        QCOMPARE(extra.title, std::optional<QString>(QStringLiteral("毛利")));
        QCOMPARE(extra.exKey, QStringLiteral("lattice_column_field_calc_1"));
        QCOMPARE(extra.style, std::optional<QString>(QStringLiteral("二级明细")));
        QCOMPARE(extra.subEntity, std::optional<QString>(QStringLiteral("item_list")));
        QCOMPARE(extra.entity, std::optional<QString>(QStringLiteral("goods")));
        QVERIFY(extra.key.isEmpty() && extra.pivotKey.isEmpty());
        QCOMPARE(split.table[1].fieldList.size(), 1); // "组合展示": none
        QCOMPARE(split.table[2].fieldList.size(), 1); // not a goods group
        QCOMPARE(splitFieldGroups({goods}, {}).table[0].fieldList.size(), 1);
    }

    void newRowOrders() {
        QCOMPARE(newRowOrder({}), 0);
        QCOMPARE(newRowOrder({rowOf(0), rowOf(1), rowOf(5)}), 6);
        const QList<PrintRowPtr> rows{rowOf(1), rowOf(2), rowOf(3), rowOf(4)};
        shiftRowsForInsert(rows, 3);
        QCOMPARE(ordersOf(rows), (QList<qint64>{1, 2, 4, 5}));
    }

    void saveQuestion_data() {
        QTest::addColumn<qint64>("billType");
        QTest::addColumn<QList<qint64>>("chosen");
        QTest::addColumn<QStringList>("args"); // empty: no question
        QTest::newRow("type 4 with 1, 2") << qint64(4) << QList<qint64>{1, 2}
                                          << QStringList{QStringLiteral("T4"), QStringLiteral("T1")};
        QTest::newRow("4 and 1 hold it") << qint64(4) << QList<qint64>{4, 1} << QStringList();
        QTest::newRow("none chosen") << qint64(4) << QList<qint64>{} << QStringList();
        QTest::newRow("an unknown name is empty") << qint64(9) << QList<qint64>{1}
                                                  << QStringList{QString(), QStringLiteral("T1")};
    }
    void saveQuestion() {
        QFETCH(qint64, billType);
        QFETCH(QList<qint64>, chosen);
        QFETCH(QStringList, args);
        const auto names = [](qint64 id) { return id == 9 ? QString() : QStringLiteral("T%1").arg(id); };
        const auto got = saveConfirmArgs(billType, chosen, names);
        QCOMPARE(got.value_or(QStringList()), args);
        QCOMPARE(got.has_value(), !args.isEmpty());
        if (got)
            QVERIFY(saveConfirmText(*got).contains(QStringLiteral("【%1】").arg(args[0])));
    }

    void saveClose() {
        QCOMPARE(saveCloseOf(0), SaveClose::WithCode);
        QCOMPARE(saveCloseOf(3), SaveClose::WithCode);
        QCOMPARE(saveCloseOf(-1), SaveClose::StayOpen);
        QCOMPARE(saveCloseOf(std::nullopt), SaveClose::WithoutResult);
        QCOMPARE(billTypeIdsOf(QStringLiteral("1,12")), (QList<qint64>{1, 12}));
        QVERIFY(billTypeIdsOf(QString()).isEmpty());
    }

    void linePainter_data() {
        QTest::addColumn<int>("axis");
        QTest::addColumn<double>("length"); // 0: none
        QTest::addColumn<QLineF>("main");
        QTest::addColumn<QLineF>("startTick");
        QTest::addColumn<QLineF>("endTick");
        QTest::newRow("horizontal 100") << int(Qt::Horizontal) << 100.0 << QLineF(100, 20, 200, 20)
                                        << QLineF(100, 10, 100, 30) << QLineF(200, 10, 200, 30);
        QTest::newRow("horizontal whole") << int(Qt::Horizontal) << 0.0 << QLineF(10, 20, 290, 20)
                                          << QLineF(10, 10, 10, 30) << QLineF(290, 10, 290, 30);
        QTest::newRow("vertical 20") << int(Qt::Vertical) << 20.0 << QLineF(150, 10, 150, 30)
                                     << QLineF(10, 10, 290, 10) << QLineF(10, 30, 290, 30);
    }
    void linePainter() {
        QFETCH(int, axis);
        QFETCH(double, length);
        QFETCH(QLineF, main);
        QFETCH(QLineF, startTick);
        QFETCH(QLineF, endTick);
        LinePainter p;
        if (length > 0)
            p.length = length;
        p.insets = QMarginsF(10, 10, 10, 10);
        p.axis = Qt::Orientation(axis);
        const LinePainter::Lines l = p.geometry(QSizeF(300, 40));
        QCOMPARE(l.main, main);
        QCOMPARE(l.startTick, startTick);
        QCOMPARE(l.endTick, endTick);
    }

    void floatingDrops() {
        const QSizeF area(400, 60);
        QCOMPARE(clampFloatingDrop(QPointF(-500, 10), 100, area), QPointF(-80, 10));
        QCOMPARE(clampFloatingDrop(QPointF(50, 900), 100, area), QPointF(50, 48));
        QCOMPARE(clampFloatingDrop(QPointF(1000, -500), 100, area), QPointF(380, -80));
        QCOMPARE(clampFloatingDrop(QPointF(20, 5), 100, area), QPointF(20, 5));
        QCOMPARE(floatingHeightStep(48, true), std::optional<qint64>(52));
        QCOMPARE(floatingHeightStep(12, false), std::optional<qint64>(8));
        QCOMPARE(floatingHeightStep(10, false), std::nullopt);
    }

    void capitalsOnAndOff() {
        PrintRow row;
        PrtFieldDataFieldList pf = printable(3, QStringLiteral("bill"), QStringLiteral("普通文本"));
        pf.title = QStringLiteral("合计金额");
        PrintFieldArgs a;
        a.field = &pf;
        a.exValue = QStringLiteral("合计金额：");
        row.addField(QStringLiteral("field"), a);
        QVERIFY(toggleCapital(row));
        QCOMPARE(row.templateRow->field[0].style, std::optional<QString>(QStringLiteral("中文大写")));
        QCOMPARE(row.templateRow->field[0].exValue, QStringLiteral("合计金额大写："));
        QCOMPARE(row.cells[0]->field().exValue, QStringLiteral("合计金额大写："));
        QCOMPARE(row.templateRow->selectField->exValue, QStringLiteral("合计金额大写："));
        QVERIFY(toggleCapital(row));
        QCOMPARE(row.templateRow->field[0].style, std::optional<QString>(QStringLiteral("普通文本")));
        QCOMPARE(row.templateRow->field[0].exValue, QStringLiteral("合计金额"));
        // Reset keeps alignment and wrap.
        row.templateRow->field[0].widthScale = 2;
        row.templateRow->field[0].flexValue = 5;
        row.templateRow->field[0].wrap = 1;
        row.selectFieldAt(0);
        QVERIFY(resetTextSize(row));
        QCOMPARE(row.templateRow->field[0].widthScale, 1.0);
        QCOMPARE(row.templateRow->field[0].flexValue, 1);
        QCOMPARE(row.templateRow->field[0].wrap, 1);
        QCOMPARE(repeatLineText(QStringLiteral("-"), 32).size(), 64);
    }

    void totalsUnderColumns() {
        auto row = tableRow({{40, QStringLiteral("name")}, {44, QStringLiteral("qty")}, {45, QStringLiteral("price")},
                             {46, QStringLiteral("cart_total")}, {47, QStringLiteral("total")},
                             {48, QStringLiteral("round")}});
        const auto sum = [&row](int column) { return entry(placeholderOf(*row, column), 7); }; // 合计金额
        QCOMPARE(applyTotal(*row, sum(2), placeholderOf(*row, 2)), TotalApply::Added);
        QCOMPARE(applyTotal(*row, sum(3), placeholderOf(*row, 3)), TotalApply::Merged);
        QCOMPARE(colsOf(*row), QStringList{QStringLiteral("2,3")});
        QCOMPARE(applyTotal(*row, sum(1), placeholderOf(*row, 1)), TotalApply::Merged);
        QCOMPARE(colsOf(*row), QStringList{QStringLiteral("1,2,3")});
        // Covered already: dropped.
        QCOMPARE(applyTotal(*row, entry(placeholderOf(*row, 2), 6), placeholderOf(*row, 2)), TotalApply::Dropped);
        // Not next to it: a total of its own; a different total does not merge.
        QCOMPARE(applyTotal(*row, sum(5), placeholderOf(*row, 5)), TotalApply::Added);
        QCOMPARE(applyTotal(*row, entry(placeholderOf(*row, 4), 6), placeholderOf(*row, 4)), TotalApply::Added);
        QCOMPARE(colsOf(*row), (QStringList{QStringLiteral("1,2,3"), QStringLiteral("5"), QStringLiteral("4")}));
        // The prefix stays only in the first column; the alignment comes from the column.
        const auto &totals = *row->templateRow->total;
        QVERIFY(totals[0].exValue.isEmpty());
        QCOMPARE(totals[0].align, 2);
        auto first = tableRow({{40, QStringLiteral("name")}, {44, QStringLiteral("qty")}});
        QCOMPARE(applyTotal(*first, entry(placeholderOf(*first, 0), 7), placeholderOf(*first, 0)), TotalApply::Added);
        QCOMPARE(first->templateRow->total->first().exValue, QStringLiteral("合计金额："));
        // Two texts next to each other become one cell with the first text.
        TmpDataRowTotal a = entry(placeholderOf(*first, 1), 11), b = a;
        a.exValue = QStringLiteral("甲");
        b.exValue = QStringLiteral("乙");
        auto texts = tableRow({{40, QStringLiteral("name")}, {44, QStringLiteral("qty")}, {45, QStringLiteral("x")}});
        applyTotal(*texts, a, placeholderOf(*texts, 1));
        QCOMPARE(applyTotal(*texts, b, placeholderOf(*texts, 2)), TotalApply::Merged);
        QCOMPARE(texts->templateRow->total->size(), 1);
        QCOMPARE(texts->templateRow->total->first().exValue, QString()); // column 1: no prefix
        QCOMPARE(texts->templateRow->total->first().cols, QStringLiteral("1,2"));
        // A column that is gone.
        PrtTemplateDataRowField gone = placeholderOf(*texts, 0);
        gone.fieldId = 999;
        m_dialogs->toasts.clear();
        QCOMPARE(applyTotal(*texts, a, gone), TotalApply::NoColumn);
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("无法添加合计列，请删除后再添加"));
    }

    void pickerEntries() {
        PrtTemplateDataRowField calc;
        calc.fieldId = 117;
        calc.key = QStringLiteral("lattice_column_field_calc_2");
        calc.exKey = QStringLiteral("lattice_column_field_calc_2");
        calc.entity = QStringLiteral("goods");
        calc.title = QStringLiteral("毛利");
        calc.rowOrder = 4;
        const QList<TotalPickEntry> e = totalPickEntries(calc);
        QCOMPARE(e.size(), 11);
        QCOMPARE(e[0].button, QStringLiteral("当前列(毛利)"));
        QCOMPARE(e[0].total.subEntity, QStringLiteral("item_list"));
        QCOMPARE(e[0].total.exKey, calc.exKey);
        QCOMPARE(e[3].total.title, std::optional<QString>(QStringLiteral("规格数量")));
        QCOMPARE(e[3].total.key, QStringLiteral("sum_spec_qty"));
        QCOMPARE(e[10].total.fieldId, std::optional<qint64>(108));
        for (const auto &x : e)
            QCOMPARE(x.total.rowOrder, std::optional<qint64>(4));
        for (const char *k : {"qty", "total", "cart_total", "round", "lattice_column_field_calc_9", "custom2"})
            QVERIFY2(totalColumnIsNumeric(QString::fromLatin1(k)), k);
        QVERIFY(!totalColumnIsNumeric(QStringLiteral("price")));
    }

    void tableTools_data() {
        QTest::addColumn<qint64>("style");
        QTest::addColumn<qint64>("border");
        QTest::addColumn<QString>("selected"); // "": none; "total", else a column key
        QTest::addColumn<QList<int>>("shown");
        const QList<int> base{1, 2, 3, 4, 5, 8, 9, 10, 11, 25};
        QTest::newRow("total style, none") << qint64(0) << qint64(0) << QString()
                                           << (base + QList<int>{6, 12, 13, 14, 15, 19, 20, 21, 22});
        QTest::newRow("detail, spec column") << qint64(1) << qint64(0) << QStringLiteral("spec_name")
                                             << (base + QList<int>{6, 7, 12, 13, 14, 15, 19, 20, 21, 22, 23});
        QTest::newRow("level hides heads and bottom") << qint64(2) << qint64(0) << QStringLiteral("name")
                                                      << (base + QList<int>{12, 13, 14, 15, 19, 20, 21, 24});
        QTest::newRow("a border hides bottom") << qint64(0) << qint64(1) << QStringLiteral("name")
                                               << (base + QList<int>{6, 12, 13, 14, 15, 19, 20, 21});
        QTest::newRow("photo") << qint64(0) << qint64(0) << QStringLiteral("photo")
                               << (base + QList<int>{6, 12, 13, 14, 15, 16, 17, 18, 22});
        QTest::newRow("a total cell") << qint64(1) << qint64(0) << QStringLiteral("total")
                                      << (base + QList<int>{6, 7, 19, 20, 22, 26});
    }
    void tableTools() {
        QFETCH(qint64, style);
        QFETCH(qint64, border);
        QFETCH(QString, selected);
        QFETCH(QList<int>, shown);
        PrtTemplateDataRowField f;
        if (selected == QLatin1String("total"))
            f.type = QStringLiteral("total");
        else
            f.key = selected;
        const QList<bool> s = tableToolsShown(style, border, selected.isEmpty() ? nullptr : &f);
        QList<int> got;
        for (int i = 0; i < s.size(); ++i)
            if (s[i])
                got << i + 1;
        std::sort(shown.begin(), shown.end());
        QCOMPARE(got, shown);
    }

    void imageTools() {
        PrintRow row;
        PrintFieldArgs a;
        a.height = 0;
        a.width = 800;
        row.addField(QStringLiteral("image"), a);
        QCOMPARE(rowHeightText(row), QStringLiteral("200"));
        auto &f = row.templateRow->field[0];
        for (int i = 0; i < 3; ++i) {
            const double s = imageZoomOut(&f);
            row.setSelectFieldWidthScale(s);
            row.setSelectFieldHeightScale(s);
        }
        QCOMPARE(f.widthScale, 0.94);
        QCOMPARE(imageZoomIn(&f), 0.96);
        QCOMPARE(imageZoomIn(nullptr), 1.02);
        PrtTemplateDataRowField tiny;
        tiny.widthScale = 0.1;
        tiny.heightScale = 5;
        QCOMPARE(imageZoomOut(&tiny), kMinImageZoom);
        QCOMPARE(imageZoomIn(&tiny), kMaxImageZoom);
        f.widthScale = f.heightScale = 1.2;
        f.flexValue = 5;
        f.weight = 20;
        row.selectFieldAt(0);
        QVERIFY(resetImageItem(row));
        QCOMPARE(f.widthScale, 1.0);
        QCOMPARE(f.heightScale, 1.0);
        QCOMPARE(f.flexValue, 1);
        QCOMPARE(f.weight, 16);
        setRowHeight(row, QStringLiteral("150"));
        QCOMPARE(row.templateRow->field[0].height, 150);
        QCOMPARE(row.cells[0]->field().height, 150);
        QCOMPARE(row.getRowImageHeight(800), 152.0);
        QCOMPARE(rowHeightText(row), QStringLiteral("150"));
        setRowHeight(row, QStringLiteral("abc"));
        QCOMPARE(row.templateRow->field[0].height, 0);
        row.selectFieldAt(std::nullopt);
        QVERIFY(!resetImageItem(row));
    }

    void sysTemplateNames() {
        QCOMPARE(sysThumbName(12, QStringLiteral("zh_CN")), QStringLiteral("other/temp12"));
        QCOMPARE(sysThumbName(12, QStringLiteral("en")), QStringLiteral("other/temp12e"));
        QVERIFY(sysCaption(QStringLiteral("小票"), 80, 0).endsWith(QStringLiteral("80mm连续")));
        QVERIFY(sysCaption(QStringLiteral("A4"), 210, 2).endsWith(QStringLiteral("210mm分页")));
    }
};

QTEST_GUILESS_MAIN(TstPrintDesignerRules)

#include "tst_print_designer_rules.moc"

} // namespace tst_print_designer_rules
