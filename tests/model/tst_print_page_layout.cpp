// The layout run as data: which rows go on which page, the repeated head, the closing and
// opening lines at page breaks, page subtotals, filler lines, receipts and the guards.
#include "model/core_wiring.h"
#include "model/print_bill_fixture.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/language.h"

#include <QtTest>
#include <cmath>

namespace tst_print_page_layout {

using namespace printbill;
} // namespace tst_print_page_layout
Q_DECLARE_METATYPE(printbill::BillSetup)
namespace tst_print_page_layout {

class TstPrintPageLayout : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        ENV::isDesktop = true;
        PrintFontSource::loaded = [] { return true; };
    }
    void cleanupTestCase() {
        PrintFontSource::reset();
        PrintModel::reset();
        m_prefs.reset();
    }
    void init() {
        PrintModel::reset();
        PrintSettings::printFontSize = 10;
        PrintSettings::englishCharScale = 1.0;
        firmFormat().decimalTotal = 2;
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }

    // One page as letters with run counts: H head row, T table head, R body row, L added line,
    // S subtotal, E filler, F foot row; the first text of an added line is kept ("L┗").
    static QString signature(const PrintPageEntry &page) {
        QStringList parts;
        QString last;
        int run = 0;
        const auto flush = [&] {
            if (run)
                parts << (run > 1 ? last + QString::number(run) : last);
        };
        for (const auto &b : page.boxes) {
            static const char *letters = "RHFTLSE";
            QString tag = QString(QChar(letters[int(b.kind)]));
            if (b.kind == PrintPageBox::Kind::GridLine)
                tag += boxText(b).left(1);
            if (tag == last) {
                ++run;
                continue;
            }
            flush();
            last = tag;
            run = 1;
        }
        flush();
        return parts.join(u' ');
    }

    void pageEntries_data() {
        QTest::addColumn<BillSetup>("setup");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("marginToasts");
        QTest::addColumn<double>("contentHeight");
        const QString fill = QStringList(29, QStringLiteral("L┣ E")).join(u' ');
        {
            // Continuous paper in thirds: 30 rows of 12 points, the margins and two rows make
            // 424 points, rounded up to two thirds of the paper.
            BillSetup b;
            b.pageType = 5;
            b.mode = 0;
            b.pageDiv = 3;
            b.textLines = 30;
            QTest::newRow("mode 0, 241 mm") << b << QStringList{"R30"} << 0 << 2 * mmToPoints(279) / 3;
        }
        {
            // Parts of a third: no repetition, the table closed at the foot of every part and
            // opened again at the top of the next.
            BillSetup b;
            b.pageType = 5;
            b.mode = 1;
            b.pageDiv = 3;
            b.headShown = false;
            QTest::newRow("mode 1 parts") << b << QStringList{"R19 L┗", "L┏ R19 L┗", "L┏ R19 L┗", "L┏ R19 L┗", "L┏ R3"}
                                          << 0 << 0.0;
        }
        {
            // Head row, top line, head line and separator on every page; the closing line before
            // the foot; the last page filled down to the foot with separators and blank lines.
            BillSetup b;
            QTest::newRow("mode 2 head, table, foot")
                << b << QStringList{"H T3 R71 L┗ F", "H T3 R7 " + QStringList(32, QStringLiteral("L┣ E")).join(u' ') + " R F"}
                << 0 << 0.0;
        }
        {
            // A separator and "小计" before the closing line; on the last page the blank lines
            // stand before the separator, total row and closing line.
            BillSetup b;
            b.mode = 3;
            b.totals = true;
            QTest::newRow("mode 3 subtotals") << b << QStringList{"H T3 R69 L┣ S L┗ F", "H T3 R9 " + fill + " R3 F"} << 0
                                              << 0.0;
        }
        {
            BillSetup b;
            b.pageType = 1;
            b.mode = 3;
            b.totals = true;
            QTest::newRow("receipt, one page") << b << QStringList{"R87"} << 0 << 0.0;
        }
        {
            // Head and foot leave no room: the first page stays empty (one toast), then one body
            // row a page (separators are not carried over) and the run ends.
            BillSetup b;
            b.margin = 400;
            b.lines = 3;
            QTest::newRow("margins too large")
                << b << QStringList{"H T2 L┗ F", "H T3 R L┗ F", "H T3 R L┗ F", "H T3 R L┗ F", "H T3 F"} << 1 << 0.0;
        }
    }
    void pageEntries() {
        QFETCH(BillSetup, setup);
        QFETCH(QStringList, pages);
        QFETCH(int, marginToasts);
        QFETCH(double, contentHeight);
        auto *paper = buildBill(setup);
        QVERIFY(paper);
        const auto got = layout(paper);
        QStringList sigs;
        for (const auto &p : got)
            sigs << signature(p);
        QCOMPARE(sigs, pages);
        QCOMPARE(int(m_dialogs->toasts.count(tt("上下页边距太大或表头表尾显示内容过多，无空间显示部分内容，请减少上下页边距或调整纸张方向为纵向"))),
                 marginToasts);
        QVERIFY(qAbs(paper->contentHeight - contentHeight) < 0.01);
        if (marginToasts == 0 && std::isfinite(paper->pageHeight)) {
            // Every row box lies inside the page's content area.
            const double room = paper->getFormat().height - paper->mTop - paper->mBottom;
            for (const auto &p : got)
                QVERIFY2(p.contentHeight() <= room + 1e-6, qPrintable(QString::number(p.contentHeight())));
        }
    }

    // Blank lines fill what is left of the last page, and never more than the page holds:
    // margins below zero (a template's own numbers) once made the fill run on for minutes.
    void fillStaysOnThePage_data() {
        QTest::addColumn<double>("margin");
        QTest::addColumn<int>("lines");
        QTest::newRow("no margins") << 0.0 << 40;
        QTest::newRow("margins below zero") << -1e9 << 40;
        QTest::newRow("margins below zero, one line") << -1e6 << 1;
    }
    void fillStaysOnThePage() {
        QFETCH(double, margin);
        QFETCH(int, lines);
        BillSetup b;
        b.margin = margin;
        b.lines = lines;
        auto *paper = buildBill(b);
        QVERIFY(paper);
        const auto got = layout(paper);
        QVERIFY(!got.isEmpty());
        const double page = paper->getFormat().height;
        for (const auto &p : got) {
            double filled = 0;
            int fillers = 0;
            for (const auto &box : p.boxes)
                if (box.kind == PrintPageBox::Kind::Filler) {
                    filled += 2 * box.height;
                    ++fillers;
                }
            QVERIFY2(filled <= page + 2 * 12, qPrintable(QStringLiteral("%1 blank lines, %2 of %3 points")
                                                              .arg(fillers).arg(filled).arg(page)));
        }
        QVERIFY(got.last().boxes.size() < 200);
    }

    // The subtotal adds the page's amounts exactly, with the firm's amount decimals; a page
    // whose amounts make 0 shows an empty amount. It takes the columns of the table laid out,
    // with or without a border, never those of a table built before.
    void subtotals_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("border");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("borderedBefore");
        QTest::addColumn<int>("style");
        QTest::newRow("35 x 0.1") << 0.1 << "3.5" << qint64(3) << 3 << false << 0;
        QTest::newRow("35 x 1.15") << 1.15 << "40.25" << qint64(3) << 3 << false << 0;
        QTest::newRow("zero") << 0.0 << "" << qint64(3) << 3 << false << 0;
        // Borderless: the page's own lines at 1 each ("" here: their count).
        QTest::newRow("borderless, first of the run") << 1.0 << "" << qint64(0) << 3 << false << 0;
        QTest::newRow("borderless 5 after bordered 3") << 1.0 << "" << qint64(0) << 5 << true << 0;
        // The lines print in the firm's money format, and the subtotal reads them in it.
        QTest::newRow("style 1, grouped") << 1234.565 << "43,209.95" << qint64(3) << 3 << false << 1;
        QTest::newRow("style 3, comma decimals") << 1.15 << "40,25" << qint64(3) << 3 << false << 3;
        QTest::newRow("style 3, grouped") << 1234.565 << "43.209,95" << qint64(3) << 3 << false << 3;
        QTest::newRow("style 4, grouped") << 1234.565 << QString::fromUtf8("43\u00A0209,95") << qint64(3) << 3
                                          << false << 4;
        QTest::newRow("style 5, grouped") << 1234.565 << QString::fromUtf8("43\u2019209.95") << qint64(3) << 3
                                          << false << 5;
    }
    void subtotals() {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QFETCH(qint64, border);
        QFETCH(int, columns);
        QFETCH(bool, borderedBefore);
        QFETCH(int, style);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        if (borderedBefore) {
            BillSetup before;
            before.mode = 3;
            before.totals = true;
            auto *first = buildBill(before);
            QVERIFY(first);
            QVERIFY(!layout(first).isEmpty());
        }
        BillSetup b;
        b.mode = 3;
        b.totals = true;
        b.amount = amount;
        b.border = border;
        b.columns = columns;
        if (border == 0)
            b.lines = 80;
        auto *paper = buildBill(b);
        QVERIFY(paper);
        const auto got = layout(paper);
        QVERIFY(got.size() >= 2);
        const auto &boxes = got[0].boxes;
        if (border == 0)
            shown = QString::number(std::count_if(boxes.begin(), boxes.end(), [](const PrintPageBox &x) {
                return x.kind == PrintPageBox::Kind::Row;
            }));
        const auto sub = std::find_if(boxes.begin(), boxes.end(),
                                      [](const PrintPageBox &x) { return x.kind == PrintPageBox::Kind::Subtotal; });
        QVERIFY(sub != boxes.end());
        QCOMPARE(sub->drawn->cells.size(), qsizetype(columns));
        QCOMPARE(sub->drawn->cells[0]->fullText.trimmed(), tt("小计"));
        QCOMPARE(sub->drawn->cells[columns - 1]->fullText.trimmed(), shown);
        for (int i = 1; i < columns - 1; ++i)
            QCOMPARE(sub->drawn->cells[i]->fullText.trimmed(), QString());
        // Under the columns of the page's own lines.
        const auto line = std::find_if(boxes.begin(), boxes.end(),
                                       [](const PrintPageBox &x) { return x.kind == PrintPageBox::Kind::Row; });
        QVERIFY(line != boxes.end());
        if (border == 0)
            for (int i = 0; i < columns; ++i)
                QCOMPARE(sub->drawn->cells[i]->width, line->drawn->cells[i]->width);
        // The last page has none.
        for (const auto &x : got.last().boxes)
            QVERIFY(x.kind != PrintPageBox::Kind::Subtotal);
    }

    void labelsAndRefusals() {
        QCOMPARE(PrintBillPdf::pageLabel(1, 5), tt("页") + ":2/5");
        BillSetup b;
        auto *paper = buildBill(b);
        QVERIFY(paper);
        PrtTemplateData noId = PrintModel::instance().currentTemplate();
        noId.id.reset();
        QVERIFY(QCoro::waitFor(PrintBillPdf::_buildPageContent(noId, paper, kBillId, true)).isEmpty());
        QCOMPARE(m_dialogs->toasts.last(), tt("没有选择打印模板！"));
        // No print font, even after the built-in one was asked for: nothing prints.
        int asked = 0;
        PrintFontSource::loaded = [] { return false; };
        PrintFontSource::loadBuiltin = [&asked]() -> QCoro::Task<void> {
            ++asked;
            co_return;
        };
        QVERIFY(layout(paper).isEmpty());
        QCOMPARE(asked, 1);
        QCOMPARE(m_dialogs->toasts.last(), tt("打印字体加载失败！请选择正确的ttf字体文件"));
        PrintFontSource::loaded = [] { return true; };
        PrintFontSource::loadBuiltin = nullptr;
        // A bill without rows: one page and "打印数据为空".
        PrintModel::instance().billRowMap.clear();
        QCOMPARE(layout(paper).size(), qsizetype(1));
        QCOMPARE(m_dialogs->toasts.last(), tt("打印数据为空"));
    }
};

QTEST_GUILESS_MAIN(TstPrintPageLayout)

#include "tst_print_page_layout.moc"

} // namespace tst_print_page_layout
