// labels: gui
// The fixture sales bill printed to PDF on A4, on the 80 mm and on the 58 mm roll, read back
// with the poppler tools: page count and size, the text, and the pages rasterised at 100 dpi
// against checked-in pictures.
//
// Golden pictures live in tests/print/golden/. When a change of the printed page is meant, run
// the test once with ERP_UPDATE_GOLDEN=1: it rewrites them; look at them before committing.
#include "model/print_bill_fixture.h"
#include "scripted_dialogs.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "widget_test_main.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_print_bill_pdf {

using namespace printbill;

namespace {
QString runTool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString goldenPicture(const QString &name) { return QStringLiteral(TEST_DATA_DIR "/print/golden/") + name + ".png"; }

// The share of pixels whose grey differs by more than 64, or 1 when the sizes differ.
double differingShare(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return 1;
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64)
                ++differ;
    return double(differ) / (double(a.width()) * a.height());
}
} // namespace

class TstPrintBillPdf : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("poppler-utils are not installed");
    }
    void init() {
        PrintModel::reset();
        PrintSettings::printFontSize = 10;
        PrintSettings::englishCharScale = 1.0;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() { PrintModel::reset(); }

    void salesBill_data() {
        QTest::addColumn<qint64>("pageType");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height"); // 0: as tall as the content
        QTest::newRow("A4") << qint64(4) << "sales_a4" << 595.28 << 841.89;
        QTest::newRow("80 mm") << qint64(1) << "sales_80mm" << 204.09 << 0.0;
        QTest::newRow("58 mm") << qint64(0) << "sales_58mm" << 136.06 << 0.0;
    }
    void salesBill() {
        QFETCH(qint64, pageType);
        QFETCH(QString, golden);
        QFETCH(double, width);
        QFETCH(double, height);
        BillSetup b;
        b.pageType = pageType;
        b.mode = 2;
        b.border = 3;
        b.totals = true;
        b.capital = true;
        b.pageNo = 4;
        auto *paper = buildBill(b, printfixture::salesGoods());
        QVERIFY(paper);
        const auto pdf = QCoro::waitFor(PrintBillPdf::buildPdfBytes(PrintModel::instance().currentTemplate(), paper, kBillId));
        QVERIFY(pdf);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bill.pdf"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(*pdf);
        }
        // The page as pixels.
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), file, dir.filePath(QStringLiteral("page"))});
        const QImage got(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!got.isNull());
        if (qEnvironmentVariableIsSet("ERP_UPDATE_GOLDEN")) {
            QDir().mkpath(QStringLiteral(TEST_DATA_DIR "/print/golden"));
            QVERIFY(got.save(goldenPicture(golden)));
        }
        if (qEnvironmentVariableIsSet("ERP_KEEP_PDF"))
            QFile::copy(file, qEnvironmentVariable("ERP_KEEP_PDF") + golden + ".pdf");
        // Page count and size.
        const QString info = runTool(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY2(qAbs(size.captured(1).toDouble() - width) < 1, qPrintable(size.captured(0)));
        if (height > 0)
            QVERIFY2(qAbs(size.captured(2).toDouble() - height) < 1, qPrintable(size.captured(0)));
        else
            QVERIFY(size.captured(2).toDouble() > 100);
        QVERIFY(info.contains(tt("单据打印")));
        // The text: the bill's code, its amounts and the page label, never the separator.
        const QString text = runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        // The bill code whole: its digits follow Latin letters.
        QVERIFY2(text.contains(QStringLiteral("XS-20240501-0001")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("62.5")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("衬衫")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("壹仟贰佰叁拾肆元伍")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral(":1/1")));
        QVERIFY(!text.contains(QStringLiteral("§")));
        // Every row box lies inside the page's content rectangle.
        const auto pages = layout(paper);
        QCOMPARE(pages.size(), qsizetype(1));
        const QSizeF pageSize = PrintBillPdf::pageSize(*paper, pages[0]);
        const QRectF content = PrintBillPdf::contentRect(pages[0], pageSize);
        QVERIFY(pages[0].contentHeight() <= content.height() + 1e-6);
        QVERIFY(PrintModel::instance().maxCharLength.value_or(0) * 5.0 <= content.width() + 1e-6);
        if (qEnvironmentVariableIsSet("ERP_UPDATE_GOLDEN"))
            return;
        const QImage want(goldenPicture(golden));
        QVERIFY2(!want.isNull(), qPrintable("missing " + goldenPicture(golden)));
        const double share = differingShare(got.convertToFormat(QImage::Format_RGB32), want.convertToFormat(QImage::Format_RGB32));
        QVERIFY2(share < 0.002, qPrintable(QStringLiteral("%1 % of the pixels differ from %2")
                                               .arg(share * 100, 0, 'f', 3)
                                               .arg(goldenPicture(golden))));
    }

    // No template id: the toast and no bytes.
    void noTemplateNoBytes() {
        BillSetup b;
        auto *paper = buildBill(b);
        QVERIFY(paper);
        PrtTemplateData t = PrintModel::instance().currentTemplate();
        t.id.reset();
        QVERIFY(!QCoro::waitFor(PrintBillPdf::buildPdfBytes(t, paper, kBillId)));
        QCOMPARE(m_dialogs->toasts.last(), tt("没有选择打印模板！"));
    }

    // Many pages: one PDF page per entry, each of the paper's size.
    void pagesOfALongBill() {
        BillSetup b;
        b.lines = 120;
        b.pageNo = 2;
        auto *paper = buildBill(b);
        QVERIFY(paper);
        const int expected = int(layout(paper).size());
        QVERIFY(expected > 2);
        const auto pdf = QCoro::waitFor(PrintBillPdf::buildPdfBytes(PrintModel::instance().currentTemplate(), paper, kBillId));
        QVERIFY(pdf);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("long.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(*pdf);
        f.close();
        const QString info = runTool(QStringLiteral("pdfinfo"), {f.fileName()});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(expected))), qPrintable(info));
        const QString text = runTool(QStringLiteral("pdftotext"), {f.fileName(), QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral(":%1/%1").arg(expected)));
        QVERIFY(text.contains(QStringLiteral("货品120")));
    }

    // The PDF is written on a worker from pages, cells and settings the document holds: the print
    // model's cells emptied and the font size changed after the layout (as the window may do
    // while a long bill is written) reach neither its text nor its pages.
    void writtenFromWhatTheDocumentHolds() {
        BillSetup b;
        b.lines = 120;
        b.pageNo = 2;
        auto *paper = buildBill(b);
        QVERIFY(paper);
        const auto doc =
            QCoro::waitFor(PrintBillPdf::buildDocument(PrintModel::instance().currentTemplate(), paper, kBillId));
        QVERIFY(doc && doc->paintsOnAnyThread);
        const int pages = doc->pageCount();
        for (auto &[id, rows] : PrintModel::instance().billRowMap)
            for (const PrintRowPtr &row : rows)
                for (const PrintCellPtr &cell : row->cells)
                    cell->text.clear();
        for (const PrintRowPtr &row : PrintModel::instance().printRowList)
            for (const PrintCellPtr &cell : row->cells)
                cell->text.clear();
        PrintSettings::printFontSize = 30;
        const auto pdf = QCoro::waitFor(doc->toPdfInBackground());
        QVERIFY(pdf);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("held.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(*pdf);
        f.close();
        const QString info = runTool(QStringLiteral("pdfinfo"), {f.fileName()});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        const QString text = runTool(QStringLiteral("pdftotext"), {f.fileName(), QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("货品1")));
        QVERIFY(text.contains(QStringLiteral("货品120")));
        QVERIFY(text.contains(QStringLiteral(":%1/%1").arg(pages)));
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintBillPdf)

#include "tst_print_bill_pdf.moc"

} // namespace tst_print_bill_pdf
