// The print engine's headless parts: paper types and line metrics, row edits of the designer,
// cells in character units, capital money numerals and the fitting of cells into a line.
#include "model/print/chinese_money_words.h"
#include "model/core_wiring.h"
#include "model/print/print_model.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/env.h"
#include "util/currency.h"
#include "util/firm_format.h"

#include <QtTest>
#include <limits>

namespace tst_print_engine {

namespace {
PrtTemplateDataRowField textField(const QString &value, qint64 flex = 1, qint64 align = 0, qint64 wrap = 0) {
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("text");
    f.value = value;
    f.flexValue = flex;
    f.align = align;
    f.wrap = wrap;
    return f;
}

// A row of the fields (each with a cell), its template row kept.
PrintRowPtr rowOf(const QList<PrtTemplateDataRowField> &fields, qint64 border = 0) {
    auto row = std::make_shared<PrintRow>();
    row->templateRow->rowTableBorder = border;
    for (PrtTemplateDataRowField f : fields) {
        f.colOrder = row->templateRow->field.size();
        row->templateRow->field << f;
        row->cells << std::make_shared<PrintCell>(f.value, f);
    }
    return row;
}

QList<int> widths(const QList<PrintCellPtr> &cells) {
    QList<int> out;
    for (const auto &c : cells)
        out << c->width;
    return out;
}

QStringList texts(const QList<PrintCellPtr> &cells) {
    QStringList out;
    for (const auto &c : cells)
        out << c->text;
    return out;
}
} // namespace

class TstPrintEngine : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    PrintModel &model() { return PrintModel::instance(); }

    QList<PrintCellPtr> fit(const PrintRowPtr &row, int maxChars) {
        model().maxCharLength = maxChars;
        return model().buildRowData(row->cells, *row);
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
        m_dialogs.reset(); // one installed at a time
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }

    // ---- paper

    void lineLengthsAtFontTen() {
        const QList<int> expected = {26, 40, 58, 78, 110, 110, 88, 52, 156};
        for (int i = 0; i < kPageTypeCount; ++i) {
            QVERIFY(model().setPrintPage(i));
            QCOMPARE(*model().maxCharLength, expected[i]);
            QCOMPARE(model().templateHead().pageWidth, PAGE_TYPES()[i].widthMm);
        }
        QCOMPARE(PAGE_TYPES()[4].pageWidth, 595.2755905511812);
    }

    void landscapeCountsOnlyWhenATemplateIsMadeCurrent() {
        PAGE_TYPES()[4].landscape = true;
        PrtTemplateData t;
        t.id = 9;
        t.pageType = 4;
        QVERIFY(model().initTemplate(t));
        QCOMPARE(*model().maxCharLength, 160);
        QCOMPARE(PAGE_TYPES()[4].getFormat().width, mmToPoints(297));
        QVERIFY(model().setPrintPage(4));
        QCOMPARE(*model().maxCharLength, 110);
    }

    void pageHeights() {
        PrintPageType roll = PAGE_TYPES()[1];
        roll.pageDiv = 3;
        QCOMPARE(roll.getFormat().height, std::numeric_limits<double>::infinity());
        const PrintPageType dot = PAGE_TYPES()[5];
        QCOMPARE(dot.contentHeight, 0.0);
        QCOMPARE(dot.getFormat().height, mmToPoints(279));
        PrintPageType a4 = PAGE_TYPES()[4];
        a4.pageDiv = 2;
        QCOMPARE(a4.getFormat().height, mmToPoints(297) / 2);
    }

    void paperOfATemplate_data() {
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<qint64>("pageWidth");
        QTest::addColumn<qint64>("pageType");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("80 mm without id") << std::optional<qint64>() << qint64(80) << qint64(4) << qint64(1);
        QTest::newRow("110 mm without id") << std::optional<qint64>() << qint64(110) << qint64(0) << qint64(2);
        QTest::newRow("other width without id") << std::optional<qint64>() << qint64(210) << qint64(4) << qint64(0);
        QTest::newRow("saved keeps its own") << std::optional<qint64>(5) << qint64(80) << qint64(4) << qint64(4);
    }
    void paperOfATemplate() {
        QFETCH(std::optional<qint64>, id);
        QFETCH(qint64, pageWidth);
        QFETCH(qint64, pageType);
        QFETCH(qint64, expected);
        PrtTemplateData t;
        t.id = id;
        t.pageWidth = pageWidth;
        t.pageType = pageType;
        QVERIFY(model().initTemplate(t));
        QCOMPARE(model().templateHead().pageType, expected);
        QCOMPARE(model().templateHead().pageWidth, qint64(PAGE_TYPES()[int(expected)].widthMm));
    }

    void pageTypeOutsideTheTableIsRefused() {
        PrtTemplateData good;
        good.id = 1;
        good.pageType = 3;
        good.name = QStringLiteral("A5");
        QVERIFY(model().initTemplate(good));
        model().moduleData["bill"] = {{"code", "X"}};
        PrtTemplateData bad = good;
        bad.pageType = 9;
        bad.name = QStringLiteral("bad");
        QVERIFY(!model().initTemplate(bad));
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("无法加载打印模板!")});
        QCOMPARE(model().templateHead().name, QStringLiteral("A5"));
        QVERIFY(!PrintModel::checkPageType(bad));
        // Clearing the rows keeps the key map and the template.
        model().clearBillPrintData();
        QCOMPARE(model().moduleData["bill"]["code"], "X");
        QCOMPARE(model().templateHead().name, QStringLiteral("A5"));
    }

    // ---- row edits

    void addFieldPositionsAndNumbers() {
        auto row = rowOf({textField("a"), textField("b"), textField("c"), textField("d")});
        row->addField(QStringLiteral("text"), {.value = QStringLiteral("end")});
        QCOMPARE(row->templateRow->field.last().value, QStringLiteral("end")); // no selection: appended
        row->selectFieldAt(1);
        row->addField(QStringLiteral("text"), {.value = QStringLiteral("new")});
        QCOMPARE(row->templateRow->field[2].value, QStringLiteral("new"));
        QCOMPARE(row->cells[2]->text, QStringLiteral("new"));
        QCOMPARE(*row->selectedIndex(), 2);
        for (int i = 0; i < row->templateRow->field.size(); ++i)
            QCOMPARE(*row->templateRow->field[i].colOrder, qint64(i));
        QVERIFY(row->edited);
    }

    void flexMeanOfNewFields() {
        auto row = rowOf({textField("a", 1), textField("b", 2), textField("c", 4)});
        row->addField(QStringLiteral("text"));
        QCOMPARE(row->templateRow->field.last().flexValue, qint64(2));
        auto empty = std::make_shared<PrintRow>();
        empty->addField(QStringLiteral("text"));
        QCOMPARE(empty->templateRow->field.first().flexValue, qint64(1));
    }

    void wideningStopsAt127NarrowingAtOne() {
        auto row = rowOf({textField("a", 127)});
        row->setSelectFiledWide(true);
        QCOMPARE(row->templateRow->field[0].flexValue, qint64(127));
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("本列已经超过最大宽度比，请通过减少其他列的宽度来调节"));
        QCOMPARE(m_dialogs->toastDurations.value(0), 8000);
        QVERIFY(!row->edited);
        auto narrow = rowOf({textField("a", 1)});
        narrow->setSelectFiledWide(false);
        QCOMPARE(narrow->templateRow->field[0].flexValue, qint64(1));
        narrow->setSelectFiledWide(true);
        QCOMPARE(narrow->templateRow->field[0].flexValue, qint64(2));
        QCOMPARE(narrow->cells[0]->field().flexValue, qint64(2));
        QCOMPARE(narrow->templateRow->selectField->flexValue, qint64(2));
    }

    void editsNeedASelection() {
        auto row = rowOf({textField("a"), textField("b")});
        row->setSelectFieldAlign(1);
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("请在上面先点选择列")});
        QVERIFY(!row->edited);
        QCOMPARE(row->templateRow->field[0].align, std::optional<qint64>(0));
        row->selectFieldAt(1);
        row->moveSelectField(true);
        QCOMPARE(row->templateRow->field[0].value, QStringLiteral("b"));
        QCOMPARE(row->cells[0]->field().value, QStringLiteral("b"));
        QCOMPARE(*row->selectedIndex(), 0);
        QCOMPARE(*row->templateRow->field[0].colOrder, qint64(0));
        QCOMPARE(*row->templateRow->field[1].colOrder, qint64(1));
        // Wrap and double width do not mark the row; height toggles the row height.
        row->edited = false;
        row->setSelectFieldWrap(1);
        row->toggleSelectFieldDoubleWidth();
        QVERIFY(!row->edited);
        QCOMPARE(row->templateRow->field[0].wrap, qint64(1));
        QCOMPARE(row->templateRow->field[0].width, qint64(1));
        row->toggleSelectFieldDoubleHeight();
        QCOMPARE(row->rowHeight, 1);
        row->toggleSelectFieldDoubleHeight();
        QCOMPARE(row->rowHeight, 0);
    }

    void pivotMovesToTheSelectedColumn() {
        PrtTemplateDataRowField a = textField("a"), b = textField("b");
        a.style = QStringLiteral("横排展示");
        b.style = QStringLiteral("二级明细");
        auto row = rowOf({a, b});
        row->selectFieldAt(1);
        row->toggleSelectFiledPivot();
        QCOMPARE(row->templateRow->field[0].style, QStringLiteral("二级明细"));
        QCOMPARE(row->templateRow->field[1].style, QStringLiteral("横排展示"));
        QCOMPARE(row->cells[1]->field().style, QStringLiteral("横排展示"));
    }

    void totalsFollowTheirColumns_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("last of two") << 2 << 1 << QStringList{"0,1"} << QStringList{"0"};
        QTest::newRow("only column") << 1 << 0 << QStringList{"0"} << QStringList{};
        QTest::newRow("middle shifts the right ones") << 4 << 1 << QStringList{"1", "2", "0,3"}
                                                       << QStringList{"1", "0,2"};
    }
    void totalsFollowTheirColumns() {
        QFETCH(int, columns);
        QFETCH(int, removed);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QList<PrtTemplateDataRowField> fields;
        for (int i = 0; i < columns; ++i)
            fields << textField(QString::number(i));
        auto row = rowOf(fields);
        QList<TmpDataRowTotal> totals;
        for (const QString &cols : before) {
            TmpDataRowTotal t;
            t.cols = cols;
            totals << t;
        }
        row->templateRow->total = totals;
        row->selectFieldAt(removed);
        row->removeField(row->templateRow->field[removed]);
        QStringList got;
        for (const auto &t : *row->templateRow->total)
            got << t.cols;
        QCOMPARE(got, after);
        QCOMPARE(row->cells.size(), qsizetype(columns - 1));
        QVERIFY(row->edited);
        QCOMPARE(row->selectedIndex().has_value(), columns > 1);
    }

    void rowImageHeight() {
        PrtTemplateDataRowField f;
        f.type = QStringLiteral("image");
        f.width = 400;
        f.height = 200;
        QCOMPARE(rowOf({f})->getRowImageHeight(300), 152.0);
        QCOMPARE(PrintRow().getRowImageHeight(300), 200.0);
    }

    // ---- cells

    void displayWidths_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("doubleWidth");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("units");
        QTest::newRow("CJK") << "货品名" << qint64(0) << 1.0 << 6;
        QTest::newRow("CJK double") << "货品名" << qint64(1) << 1.0 << 12;
        QTest::newRow("latin at 1.2") << "abc" << qint64(0) << 1.2 << 3;
        QTest::newRow("latin at 1.2, truncated sum") << "abcde" << qint64(0) << 1.2 << 6;
        QTest::newRow("latin at 1.0") << "abc" << qint64(0) << 1.0 << 3;
        QTest::newRow("surrogate pair") << QString::fromUtf8("😀") << qint64(0) << 1.0 << 4;
    }
    void displayWidths() {
        QFETCH(QString, text);
        QFETCH(qint64, doubleWidth);
        QFETCH(double, scale);
        QFETCH(int, units);
        PrintSettings::englishCharScale = scale;
        PrtTemplateDataRowField f = textField(text);
        f.width = doubleWidth;
        QCOMPARE(PrintCell(text, f).getValueLength(text), units);
    }

    void cutAndPad() {
        PrintCell centre(QString(), textField("", 1, 1));
        centre.width = 7;
        QCOMPARE(centre.fillSpaceChar(QStringLiteral("ab")), QStringLiteral("   ab  "));
        PrintCell left(QString(), textField("", 1, 0));
        left.width = 7;
        QCOMPARE(left.subStrValue(QStringLiteral("一二三四五")), QStringLiteral("一二三"));
        // A pair is never split: it fits whole or not at all.
        left.width = 3;
        QCOMPARE(left.subStrValue(QString::fromUtf8("a😀")), QStringLiteral("a"));
        PrintCell right(QString(), textField("", 1, 5)); // any other code is right
        right.width = 4;
        QCOMPARE(right.fillSpaceChar(QStringLiteral("x")), QStringLiteral("   x"));
        QCOMPARE(right.fillSpaceChar(QStringLiteral("toolong")), QStringLiteral("toolong"));
    }

    void emptyPhotoAddressFetchesNothing() {
        auto cell = std::make_shared<PrintCell>(QString(), textField(""));
        testenv::wait(cell->initImageInfo(QStringLiteral("  ")));
        QVERIFY(!cell->imageBytes);
        QVERIFY(!cell->imageRatio);
    }

    // ---- numerals

    void capitalNumerals_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<std::optional<QString>>("words");
        const auto row = [](const char *in, const char *out) {
            QTest::newRow(in) << QString::fromUtf8(in) << std::optional<QString>(QString::fromUtf8(out));
        };
        row("0", "零元");
        row("0.00", "零元");
        row("0.0", "零元");
        row("0.5", "伍角");
        row(".5", "伍角");
        row("1", "壹元");
        row("10", "壹拾元");
        row("101", "壹佰零壹元");
        row("1010", "壹仟零壹拾元");
        row("10001", "壹万零壹元");
        row("100000", "壹拾万元");
        row("305070", "叁拾万零伍仟零柒拾元");
        row("1200000", "壹佰贰拾万元");
        row("100000000", "壹亿元");
        row("100010000", "壹亿零壹万元");
        row("100100000", "壹亿零壹拾万元");
        row("1000000000000", "壹万亿元");
        row("10000000000000", "壹拾万亿元");
        row("1234.56", "壹仟贰佰叁拾肆元伍角陆分");
        row("1,234.50", "壹仟贰佰叁拾肆元伍角");
        row("1,000,000", "壹佰万元");
        row("10.05", "壹拾元伍分");
        row("20000.3", "贰万元叁角");
        row("1.234", "壹元贰角叁分肆厘");
        row("1.2349", "壹元贰角叁分肆厘");
        row("12.3456", "壹拾贰元叁角肆分伍厘");
        row("9999999999999999", "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元");
        row("12345678901234567", "12345678901234567");
        row("-12.5", "负壹拾贰元伍角");
        QTest::newRow("currency sign") << "¥12" << std::optional<QString>();
        QTest::newRow("two points") << "1.2.3" << std::optional<QString>();
        QTest::newRow("blank") << " " << std::optional<QString>();
        QTest::newRow("empty") << "" << std::optional<QString>();
    }
    void capitalNumerals() {
        QFETCH(QString, amount);
        QFETCH(std::optional<QString>, words);
        QCOMPARE(ConvertNumberToChineseMoneyWords::toChinese(amount), words);
    }

    // ---- fitting

    void widthsShareTheLine_data() {
        QTest::addColumn<QList<qint64>>("flex");
        QTest::addColumn<qint64>("border");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("1:2 on 48") << QList<qint64>{1, 2} << qint64(0) << 48 << QList<int>{16, 32};
        QTest::newRow("1:2 on 48 in a grid") << QList<qint64>{1, 2} << qint64(2) << 48 << QList<int>{14, 28};
        QTest::newRow("three on 40, last takes the rest") << QList<qint64>{1, 1, 1} << qint64(0) << 40
                                                           << QList<int>{13, 13, 14};
        QTest::newRow("even widths with rules") << QList<qint64>{1, 1, 1} << qint64(1) << 40
                                                 << QList<int>{12, 12, 16};
    }
    void widthsShareTheLine() {
        QFETCH(QList<qint64>, flex);
        QFETCH(qint64, border);
        QFETCH(int, maxChars);
        QFETCH(QList<int>, expected);
        QList<PrtTemplateDataRowField> fields;
        for (qint64 f : flex)
            fields << textField("x", f);
        const auto cells = fit(rowOf(fields, border), maxChars);
        QCOMPARE(widths(cells), expected);
    }

    void gridCellsAreFramed() {
        const auto cells = fit(rowOf({textField("a", 1), textField("b", 2)}, 2), 48);
        QCOMPARE(texts(cells), (QStringList{"┃a" + QString(13, u' '), "┃b" + QString(27, u' ') + "┃"}));
        int units = 0;
        for (const auto &c : cells)
            units += c->getValueLength(c->text);
        QCOMPARE(units, 48);
    }

    void widthScaleWidens() {
        PrtTemplateDataRowField half = textField("x", 1);
        half.widthScale = 0.5;
        // 40 units over flex 1 + 3: the first gets 10, widened to 20; the line grows by 10.
        const auto cells = fit(rowOf({half, textField("y", 3)}), 40);
        QCOMPARE(widths(cells), (QList<int>{20, 30}));
    }

    void wrappedLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("wrap");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nine CJK in 8") << "一二三四五六七八九" << qint64(0) << 8
                                       << QStringList{"一二三四", "五六七八", "九      "};
        QTest::newRow("nothing lost: five CJK in 5") << "一二三四五" << qint64(0) << 5
                                                     << QStringList{"一二 ", "三四 ", "五   "};
        QTest::newRow("cut keeps one piece") << "一二三四五六七八九" << qint64(1) << 8 << QStringList{"一二三四"};
        QTest::newRow("cut wraps at line feeds") << "abc\r\ndef" << qint64(1) << 8
                                                 << QStringList{"abc     ", "def     "};
        QTest::newRow("empty prints blank") << "" << qint64(0) << 3 << QStringList{"   "};
    }
    void wrappedLines() {
        QFETCH(QString, text);
        QFETCH(qint64, wrap);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        auto row = rowOf({textField(text, 1, 0, wrap)});
        const auto cells = fit(row, width);
        QCOMPARE(cells[0]->lines, lines);
        QCOMPARE(row->lineCount, int(lines.size()));
        QCOMPARE(cells[0]->text, lines.first());
        QCOMPARE(model().extraLineList.size(), qsizetype(lines.size() - 1));
    }

    void repeatRows_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("dash") << "-" << QString(48, u'-');
        QTest::newRow("equals") << "=" << QString(24, u'=');
    }
    void repeatRows() {
        QFETCH(QString, value);
        QFETCH(QString, text);
        PrtTemplateDataRowField f = textField(value);
        f.style = QStringLiteral("循环字符");
        const auto cells = fit(rowOf({f}), 48);
        QCOMPARE(cells[0]->text, text);
        QCOMPARE(cells[0]->width, 48);
    }

    // A bill field of a text row, left-aligned.
    static PrtTemplateDataRowField billField(const QString &key, const QString &style, const QString &exValue,
                                             qint64 wrap) {
        PrtTemplateDataRowField f;
        f.type = QStringLiteral("field");
        f.entity = QStringLiteral("bill");
        f.key = key;
        f.style = style;
        f.exValue = exValue;
        f.wrap = wrap;
        f.align = 0;
        return f;
    }
    // An 80 mm template (40 units at font 10) of one text row.
    static PrtTemplateData textTemplate(const QList<PrtTemplateDataRowField> &fields) {
        PrtTemplateData t;
        t.id = 1;
        t.pageType = 1;
        PrtTemplateDataRow r;
        r.rowType = QStringLiteral("text");
        r.firstRowHeight = 0;
        r.field = fields;
        t.row = {r};
        return t;
    }

    void textRowsBuildWithContinuations() {
        const PrtTemplateDataRowField code =
            billField(QStringLiteral("code"), QStringLiteral("普通文本"), QStringLiteral("单号："), 1);
        const PrtTemplateDataRowField words =
            billField(QStringLiteral("sum_final_total"), QStringLiteral("中文大写"), QStringLiteral("大写："), 0);
        PrtTemplateDataRowField missing = code;
        missing.entity = QStringLiteral("nowhere");
        QVERIFY(model().initTemplate(textTemplate({code, words, missing})));
        model().moduleData = Json{{"bill", {{"code", "XS-1\nB"}, {"sum_final_total", 1234.5}}}};
        testenv::wait(model().buildPrintRowList());
        QCOMPARE(model().printRowList.size(), qsizetype(3));
        const auto &first = model().printRowList[0];
        QCOMPARE(first->templateRow, model().templateRows[0]); // the template's own row
        QCOMPARE(first->cells[0]->text, QStringLiteral("单号：XS-1   "));
        QCOMPARE(first->cells[1]->fullText, QStringLiteral("大写：壹仟贰佰叁拾肆元伍角"));
        QCOMPARE(first->cells[2]->fullText, QStringLiteral("单号："));
        QCOMPARE(model().templateRows[0]->field[1].value, QStringLiteral("1234.5"));
        QCOMPARE(model().fieldRowCells, first->cells);
        const auto &second = model().printRowList[1];
        QCOMPARE(second->cells[0]->text, "B" + QString(12, u' '));
        QCOMPARE(second->cells.size(), qsizetype(3));
        QCOMPARE(second->templateRow, first->templateRow);
    }

    // A capital field of an amount says what the bill holds in every notation: the amount is
    // printed grouped in the firm's marks ("1.234,5"), the words read its value.
    void capitalFieldInTheFirmsNotation_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("printed");
        QTest::newRow("style 0") << 0 << "1234.5";
        QTest::newRow("style 1") << 1 << "1,234.5";
        QTest::newRow("style 3") << 3 << "1.234,5";
        QTest::newRow("style 4") << 4 << QString::fromUtf8("1\u00a0234,5");
    }
    void capitalFieldInTheFirmsNotation() {
        QFETCH(int, style);
        QFETCH(QString, printed);
        firmFormat().currencyStyle = style;
        firmFormat().decimalTotal = 2;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat() = FirmFormat{};
            Currency::init();
        });
        PrtTemplateDataRowField words =
            billField(QStringLiteral("sum_final_total"), QStringLiteral("中文大写"), QStringLiteral("大写："), 0);
        words.formatType = QStringLiteral("total");
        PrtTemplateDataRowField shown = words;
        shown.style = QStringLiteral("普通文本");
        shown.exValue = QString();
        QVERIFY(model().initTemplate(textTemplate({words, shown})));
        model().moduleData = Json{{"bill", {{"sum_final_total", 1234.5}}}};
        testenv::wait(model().buildPrintRowList());
        QVERIFY(!model().printRowList.isEmpty());
        const auto &row = model().printRowList[0];
        QCOMPARE(row->cells[1]->fullText, printed);
        QCOMPARE(row->cells[0]->fullText, QStringLiteral("大写：壹仟贰佰叁拾肆元伍角"));
    }

    void designPlaceholders() {
        model().isDesign = true;
        PrtTemplateDataRowField total;
        total.type = QStringLiteral("total");
        total.style = QStringLiteral("中文大写");
        total.exValue = QStringLiteral("合计：");
        total.value = QStringLiteral("12");
        PrtTemplateDataRowField plain = total;
        plain.type = QStringLiteral("field");
        plain.style = QStringLiteral("普通文本");
        const auto cells = fit(rowOf({total, plain}), 40);
        QCOMPARE(cells[0]->fullText, QStringLiteral("合计：大写"));
        QCOMPARE(cells[1]->fullText, QStringLiteral("合计：------"));
    }

    void borderLines() {
        auto a = std::make_shared<PrintCell>();
        a->width = 10;
        auto b = std::make_shared<PrintCell>();
        b->width = 14;
        const QStringList chars = {"┏", "━", "┓", "┳"};
        QCOMPARE(PrintModel::getHorzTableChar({a, b}, chars), "┏" + QString(5, u'━') + "┳" + QString(7, u'━') + "┓");
        QCOMPARE(PrintModel::getHorzTableChar({a}, chars), "┏" + QString(5, u'━') + "┓");
        const auto line = PrintModel::tabCharCell(QStringLiteral("┗━┛"));
        QCOMPARE(line->field().style, QStringLiteral("网格线"));
        QCOMPARE(line->text, QStringLiteral("┗━┛"));
        const auto empty = PrintModel::copyEmptyCellList({a, b});
        QCOMPARE(widths(empty), (QList<int>{10, 14}));
        QCOMPARE(texts(empty), (QStringList{"", ""}));
    }

    void printedValues_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << "null" << "qty" << "";
        QTest::newRow("plain number") << "12.0" << "" << "12";
        QTest::newRow("text stays") << "\"A-1\"" << "total" << "A-1";
        QTest::newRow("zero is empty") << "0" << "qty" << "";
        QTest::newRow("amount") << "3.456" << "total" << "3.46";
    }
    void printedValues() {
        QFETCH(QString, json);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        firmFormat().decimalTotal = 2;
        QCOMPARE(PrintModel::formatPrint(Json::parse(json.toStdString()), kind), text);
        firmFormat() = FirmFormat{};
    }

    void buildsQueueBehindEachOther() {
        PrtTemplateData t;
        t.id = 1;
        t.pageType = 1;
        PrtTemplateDataRow r;
        r.rowType = QStringLiteral("text");
        r.firstRowHeight = 0;
        r.field = {textField("x")};
        t.row = {r};
        QVERIFY(model().initTemplate(t));
        int done = 0;
        auto one = [&done]() -> QCoro::Task<void> {
            co_await PrintModel::instance().buildPrintRowList();
            ++done;
        };
        auto a = one();
        auto b = one();
        QTRY_COMPARE(done, 2);
        QCOMPARE(model().printRowList.size(), qsizetype(1));
    }
};

QTEST_GUILESS_MAIN(TstPrintEngine)

#include "tst_print_engine.moc"

} // namespace tst_print_engine
