// labels: gui
// Report printing: the grid's table model (printed columns, group titles, masked values, the
// total row, finance rows), widths scaled to the page, and the report PDF read back with the
// poppler tools (the header again on every page, the footer, rows kept whole, a roll page, a
// glyph from an appended font, one page against a checked-in picture); the report print window
// regenerates on paper changes but not on a printer change, lays out on a worker, and may be
// closed while it lays out or while its pages are painted into the printer.
//
// Golden pictures live in tests/print/golden/; ERP_UPDATE_GOLDEN=1 rewrites them.
#include "fake_services.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/print/print_bill_pdf.h"
#include "model/print/print_cell.h"
#include "model/print/print_model.h"
#include "model/print/print_report_pdf.h"
#include "pages/print/print_report_form.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "ui/platform/desktop_services.h"
#include "ui/util/font_util.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "widgets/button/print_report_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/print/pdf_preview_custom.h"
#include "widgets/print/print_widgets.h"
#include "widgets/widget_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QScopeGuard>
#include <QSemaphore>
#include <QtTest>

namespace tst_print_report_pdf {

using Json = nlohmann::ordered_json;

namespace {
// Qt's writer leaves glyphs 9 to 13 of each font subset (one per size) out of the text map:
// the title and the second header are drawn first and give those glyphs, which are not checked.
const QString kReportTitle = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳");
const QString kHeaderFiller = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅");

QString reportRunTool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

PrintTableColumn reportColumn(const QString &field, const QString &title, double width,
                              PrintTableTextAlign align = PrintTableTextAlign::start) {
    PrintTableColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.textAlign = align;
    return c;
}

// Two columns 100 and 300 wide on screen and `rows` rows.
PrintReportInput reportInput(int rows, const QString &extra = {}) {
    QList<PrintTableColumn> columns{reportColumn("code", "编号", 100),
                                    reportColumn("name", QStringLiteral("名称") + kHeaderFiller, 300, PrintTableTextAlign::right)};
    QList<PrintTableSourceRow> source;
    for (int i = 0; i < rows; ++i)
        source << PrintTableSourceRow{{"code", QStringLiteral("R%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                                      {"name", i == 0 && !extra.isEmpty() ? extra : QStringLiteral("货品名称")}};
    PrintReportInput in;
    in.title = kReportTitle;
    in.subtitles = {QStringLiteral("2026-12-01~2026-12-15")};
    in.table = buildPrintTable(columns, {}, source, false);
    in.userName = QStringLiteral("王小明");
    return in;
}

QString writePdf(const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = QStringLiteral("r.pdf")) {
    const QString file = dir.filePath(name);
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return file;
}

QSizeF pdfPageSize(const QString &file) {
    const QString info = reportRunTool(QStringLiteral("pdfinfo"), {file});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The text of a page; the writer maps some ideographs to their radicals, NFKC maps them back.
QString pageText(const QString &file, int page) {
    return reportRunTool(QStringLiteral("pdftotext"),
                         {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                          file, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

QCoro::Task<std::shared_ptr<const PrintReportLayout>>
reportAwait(PrintReportRun run) {
    QCoro::Task<WorkOutcome<std::shared_ptr<const PrintReportLayout>>> laying = run.take();
    const WorkOutcome<std::shared_ptr<const PrintReportLayout>> laid = co_await std::move(laying);
    co_return laid.value.value_or(nullptr);
}

double reportDifferingShare(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return 1;
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64)
                ++differ;
    return double(differ) / (double(a.width()) * a.height());
}

// A grid of `rows` goods codes and names, shown.
FormGrid *reportLongGrid(int rows, QWidget *parent, bool sumFooter = false) {
    auto *controller = new FormGridController(parent);
    FormGridParams p;
    p.controller = controller;
    p.pageSize = 0;
    p.showSumFooter = sumFooter;
    p.columns = {LatticeColumn::create("code", "编号", LatticeColumnType::text(), {.width = 100}),
                 LatticeColumn::create("name", "名称", LatticeColumnType::text(), {.width = 300})};
    p.loadGridData = [rows](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
        QList<Json> list;
        for (int i = 0; i < rows; ++i)
            list << Json{{"code", QStringLiteral("G%1").arg(i).toStdString()}, {"name", "货品名称"}};
        co_return list;
    };
    auto *grid = new FormGrid(std::move(p), parent);
    grid->setGeometry(10, 10, 600, 300);
    grid->show();
    return grid;
}

// A shown long goods grid with all its rows in, and the print button of its "货品列表".
struct LongReport {
    FormGrid *grid = nullptr;
    std::unique_ptr<ExIconButton> button;
};
LongReport reportLongWithButton(int rows, QWidget *parent) {
    LongReport r;
    r.grid = reportLongGrid(rows, parent);
    [&] { QTRY_COMPARE_WITH_TIMEOUT(r.grid->controller()->rows().size(), size_t(rows), 30000); }();
    PrintReportButtonParams bp;
    bp.controller = r.grid->controller();
    bp.title = QStringLiteral("货品列表");
    r.button.reset(new PrintReportButton(bp));
    r.button->show();
    return r;
}

// The report window the grid's print button opened; none when no window came.
PrintReportForm *reportOpenedBy(ExIconButton *button) {
    QTest::mouseClick(button, Qt::LeftButton);
    PrintReportForm *form = nullptr;
    [&] {
        QTRY_VERIFY(([&] {
            for (WindowFrame *w : FormRoutes::windows())
                if ((form = qobject_cast<PrintReportForm *>(w->page())))
                    return true;
            return false;
        }()));
    }();
    return form;
}
// The print panel shown over the window, if any.
CancellableProgress *reportOpenPanel() {
    return DialogRoute::top() ? DialogRoute::top()->findChild<CancellableProgress *>() : nullptr;
}

// Turns of the loop until the print panel counts a painted page: a page a turn, so the job is
// still at its start however fast the machine.
void reportUntilAPageIsCounted(const QPointer<CancellableProgress> &panel) {
    QElapsedTimer waited;
    waited.start();
    while (panel && panel->bar()->value() == 0 && waited.elapsed() < 30000)
        QCoreApplication::processEvents();
}

// The system print path with one printer installed, its dialog answered by a PDF file in a
// temporary folder; counts the dialogs asked. Undone when it goes.
struct ReportPrinterToFile {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("report.pdf"));
    int asked = 0;
    ReportPrinterToFile() {
        struct OnePrinter : QtPrintService {
            QList<PrinterDescription> printers() override {
                return {PrinterDescription{QStringLiteral("ipp://hp"), QStringLiteral("HP")}};
            }
        };
        PlatformServices::instance().registerService(std::make_shared<OnePrinter>());
        QtPrintService::askDialog = [this](QPrinter &printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
    }
    ~ReportPrinterToFile() {
        QtPrintService::askDialog = nullptr;
        PlatformServices::instance().registerService(std::make_shared<testenv::FakePrintService>());
    }
};
} // namespace

// The real print window behind the report buttons for one case, put back however it ends.
struct RealReportForm {
    decltype(PrintReport::buildForm) saved = PrintReport::buildForm;
    RealReportForm() {
        PrintReport::buildForm = [](const PrintReportRequest &r) -> QWidget * { return new PrintReportForm(r); };
    }
    ~RealReportForm() { PrintReport::buildForm = saved; }
    RealReportForm(const RealReportForm &) = delete;
    RealReportForm &operator=(const RealReportForm &) = delete;
};

class TstPrintReportPdf : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1300, 900));
        PrintReportPdf::clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5)); };
    }
    void cleanupTestCase() {
        PrintReportPdf::clock = nullptr;
        PrintModel::reset();
        m_dialogs.reset();
        m_frame.reset();
    }
    void init() {
        PrintModel::reset();
        PrintSettings::printFontSize = 10;
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }

    // ---- the table model

    void tableModel() {
        auto qty = reportColumn("qty", "数量", 80, PrintTableTextAlign::end);
        qty.showTotal = true;
        qty.total = 12.0;
        qty.formatValue = [](const QVariant &v) { return QString::number(v.toDouble(), 'f', 2); };
        auto cost = reportColumn("cost", "成本", 80, PrintTableTextAlign::center);
        cost.masked = true;
        cost.showTotal = true;
        cost.total = 99.5;
        cost.formatValue = qty.formatValue;
        auto hidden = reportColumn("memo", "备注", 80);
        hidden.hide = true;
        auto off = reportColumn("unit", "单位", 80);
        off.print = false;
        auto photo = reportColumn("photo", "图片", 80);
        photo.image = true;
        auto price = reportColumn("price", "单价", 80, PrintTableTextAlign::right);
        price.total = 3.456;
        const QList<PrintTableColumn> columns{reportColumn("name", "名称", 100), hidden, off, photo, qty, cost, price};
        const QList<PrintTableGroup> groups{{QStringLiteral("销售"), {QStringLiteral("price"), QStringLiteral("qty")}},
                                           {QStringLiteral("其他"), {QStringLiteral("price")}}};
        const QList<PrintTableSourceRow> rows{
            {{"name", "衬衫"}, {"qty", 2.5}, {"cost", "***"}, {"price", 10}, {"memo", "x"}},
            {{"name", "短裤"}}, // cells missing: empty texts
        };
        const PrintTableModel m = buildPrintTable(columns, groups, rows, true);
        QCOMPARE(m.headers, (QStringList{"名称", "销售数量", "成本", "销售单价"}));
        QCOMPARE(m.widths, (QList<double>{100, 80, 80, 80}));
        QCOMPARE(m.rows.size(), qsizetype(3));
        QCOMPARE(m.rows[0], (QStringList{"衬衫", "2.50", "***", "10"}));
        QCOMPARE(m.rows[1], (QStringList{"短裤", "", "", ""}));
        // The total row: "合计" first whatever its sum, masked sums stay masked, 0 is empty.
        QCOMPARE(m.rows[2], (QStringList{"合计", "12", "***", "3.46"}));
        QVERIFY(m.hasTotalRow);
        QCOMPARE(m.aligns.value(0), PrintTableCellAlign::left);
        QCOMPARE(m.aligns.value(1), PrintTableCellAlign::right);
        QCOMPARE(m.aligns.value(2), PrintTableCellAlign::center);
        // An empty grid with its footer: the header and "合计"; no rows, no alignments.
        auto first = reportColumn("amount", "金额", 100);
        first.showTotal = true;
        first.total = 7;
        const PrintTableModel empty = buildPrintTable({first, reportColumn("name", "名称", 100)}, {}, {}, true);
        QCOMPARE(empty.rows, (QList<QStringList>{{"合计", ""}}));
        QVERIFY(empty.aligns.isEmpty());
        QVERIFY(buildPrintTable({first}, {}, {}, false).rows.isEmpty());
    }

    void widthsFillThePage_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::newRow("A4") << 4 << 138.82 << 416.46;
        QTest::newRow("80 mm") << 1 << 51.02 << 153.07;
    }
    void widthsFillThePage() {
        QFETCH(int, paper);
        QFETCH(double, first);
        QFETCH(double, second);
        const PrintPageType &p = PAGE_TYPES()[paper];
        const double printable = p.pageWidth - p.mLeft - p.mRight;
        const QList<double> w = PrintReportPdf::columnWidths({100, 300}, printable);
        QVERIFY2(qAbs(w[0] - first) < 0.01 && qAbs(w[1] - second) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(w[0]).arg(w[1])));
        QVERIFY(qAbs(w[0] * 3 - w[1]) < 1e-9);
        // The layout places the columns so.
        const auto L = PrintReportPdf::layout(reportInput(1), p, 10, {});
        for (const auto &b : L.pages[0].blocks)
            if (b.kind == PrintReportBlock::Kind::HeadCell)
                QVERIFY(qAbs(b.rect.width() - first) < 0.01 || qAbs(b.rect.width() - second) < 0.01);
    }

    // ---- the document

    void pagesReadBack() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        const QStringList families = PrintFontSource::families();
        const PrintPageType &a4 = PAGE_TYPES()[4];
        int rows = 100;
        while (PrintReportPdf::layout(reportInput(rows), a4, 10, families).pages.size() < 5)
            rows += 20;
        while (PrintReportPdf::layout(reportInput(rows), a4, 10, families).pages.size() > 5)
            --rows;
        const PrintReportInput in = reportInput(rows, QStringLiteral("很长的货品名称，要在格子里换成好几行才放得下，") +
                                                          QStringLiteral("一行放不下就折到下一行"));
        const auto doc = PrintReportPdf::buildDocument(in, a4);
        QVERIFY(doc);
        const PrintReportLayout L = PrintReportPdf::layout(in, a4, 10, families);
        QCOMPARE(doc->pageCount(), int(L.pages.size()));
        QTemporaryDir dir;
        const QString file = writePdf(dir, *doc->toPdf());
        const QString info = reportRunTool(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(kReportTitle), qPrintable(info)); // the document's title
        const int count = doc->pageCount();
        QCOMPARE(count, 5);
        // The header and the footer on every page (the text as NFKC gives it back).
        const auto nk = [](const QString &t) { return t.normalized(QString::NormalizationForm_KC); };
        for (int page = 1; page <= count; ++page) {
            const QString text = pageText(file, page);
            QVERIFY2(text.contains(nk(QStringLiteral("编号"))) && text.contains(nk(QStringLiteral("名称"))),
                     qPrintable(text));
            QVERIFY2(text.contains(nk(QStringLiteral("制单人：王小明"))), qPrintable(text));
            QVERIFY2(text.contains(nk(QStringLiteral("码：%1/%2").arg(page).arg(count))), qPrintable(text));
            QVERIFY2(text.contains(nk(QStringLiteral("打印时间："))), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("货品名称")));
        }
        QCOMPARE(PrintReportPdf::footerPageText(1, 5), QStringLiteral("页码：2/5"));
        // Every row on one page only.
        QHash<int, int> seen;
        for (int page = 0; page < L.pages.size(); ++page)
            for (const auto &b : L.pages[page].blocks)
                if (b.kind == PrintReportBlock::Kind::Cell) {
                    QVERIFY(seen.value(b.row, page) == page);
                    seen.insert(b.row, page);
                }
        QCOMPARE(seen.size(), rows);
        // Each code comes back whole, its digits after a Latin letter.
        QString all;
        for (int page = 1; page <= count; ++page)
            all += pageText(file, page);
        const QStringList words = all.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (int i = 0; i < rows; ++i) {
            const QString code = QStringLiteral("R%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            QVERIFY2(words.contains(code), qPrintable(code + QStringLiteral(" is not read back")));
        }
        QVERIFY(pageText(file, 1).contains(QStringLiteral("2026-12-01~2026-12-15")));
        QVERIFY(pageText(file, 1).contains(QStringLiteral("一行放不下就折到下一行").normalized(QString::NormalizationForm_KC)));
        QVERIFY(!pageText(file, 2).contains(QStringLiteral("2026-12-01~2026-12-15")));
        // In the layout every cell lies above the footer and no row is cut.
        const double foot = L.pageSize.height() - L.marginBottom;
        for (const auto &page : L.pages)
            for (const auto &b : page.blocks) {
                QVERIFY(b.rect.bottom() <= foot);
                QVERIFY(!b.clipped);
            }
    }

    // The footer's words and date-time pattern are those of when the document was made: the
    // window's thread switching language and the firm's formats while the pages wait for their
    // worker changes nothing in them.
    void footerKeepsItsWordsOnTheWorker() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        const std::optional<FrameLocale> locale = Language::frameLocale();
        const FirmFormat format = firmFormat();
        const auto restore = qScopeGuard([&] {
            Language::setFrameLocale(locale);
            Language::setFrameTables({});
            firmFormat() = format;
        });
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        firmFormat().timeFormat = QStringLiteral("HH:mm");
        const auto doc = PrintReportPdf::buildDocument(reportInput(3), PAGE_TYPES()[4]);
        QVERIFY(doc);
        QVERIFY(doc->paintsOnAnyThread);

        // The print workers are held until every change is made, so the pages are drawn after them.
        QThreadPool *pool = printWorkPool();
        const int held = pool->maxThreadCount();
        auto gate = std::make_shared<QSemaphore>();
        std::vector<WorkerJob<void>> holders;
        for (int i = 0; i < held; ++i)
            holders.push_back(startOnWorker([gate] { gate->acquire(); }, {.pool = pool}));
        QCoro::Task<std::optional<QByteArray>> writing = doc->toPdfInBackground();
        Language::setFrameTables({{QStringLiteral("en"), std::make_shared<TransMap>(TransMap{
                                                             {QStringLiteral("制单人"), QStringLiteral("Maker")},
                                                             {QStringLiteral("打印时间"), QStringLiteral("Printed")},
                                                             {QStringLiteral("页码"), QStringLiteral("Page")},
                                                         })}});
        Language::setFrameLocale(FrameLocale{QStringLiteral("en"), QString(), {}});
        firmFormat().dateFormat = QStringLiteral("dd/MM/yyyy");
        firmFormat().timeFormat = QStringLiteral("HH.mm.ss");
        gate->release(held);
        for (const WorkerJob<void> &h : holders)
            testenv::wait(h.ended());
        const std::optional<QByteArray> bytes = testenv::wait(std::move(writing));
        QVERIFY(bytes);
        QTemporaryDir dir;
        const QString text = pageText(writePdf(dir, *bytes), 1);
        const auto nk = [](const QString &t) { return t.normalized(QString::NormalizationForm_KC); };
        QVERIFY2(text.contains(nk(QStringLiteral("打印时间：2026-12-16 09:30"))), qPrintable(text));
        QVERIFY2(text.contains(nk(QStringLiteral("制单人：王小明"))), qPrintable(text));
        QVERIFY2(text.contains(nk(QStringLiteral("码：1/1"))), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Printed")) && !text.contains(QStringLiteral("16/12/2026")),
                 qPrintable(text));
    }

    void rollPage() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils are not installed");
        const auto doc = PrintReportPdf::buildDocument(reportInput(3), PAGE_TYPES()[1]);
        QVERIFY(doc);
        QTemporaryDir dir;
        const QSizeF size = pdfPageSize(writePdf(dir, *doc->toPdf()));
        // The layout's page; the writer keeps whole points.
        const QSizeF page = PrintReportPdf::pageSize(PAGE_TYPES()[1]);
        QVERIFY(qAbs(page.width() - 204.09) < 0.005 && qAbs(page.height() - 612.28) < 0.005);
        QVERIFY2(qAbs(size.width() - 204.09) < 1 && qAbs(size.height() - 612.28) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }

    // A row taller than a page is cut on a page of its own; the rows after it go on.
    void rowTallerThanAPage() {
        PrintReportInput in = reportInput(3);
        QStringList tall;
        for (int i = 0; i < 120; ++i)
            tall << QStringLiteral("第%1行").arg(i);
        in.table.rows[1][1] = tall.join(u'\n');
        const PrintReportLayout L = PrintReportPdf::layout(in, PAGE_TYPES()[4], 10, PrintFontSource::families());
        QCOMPARE(L.pages.size(), qsizetype(3));
        const auto rowsOf = [&](int page) {
            QSet<int> out;
            for (const auto &b : L.pages[page].blocks)
                if (b.kind == PrintReportBlock::Kind::Cell)
                    out.insert(b.row);
            return out;
        };
        QCOMPARE(rowsOf(0), QSet<int>{0});
        QCOMPARE(rowsOf(1), QSet<int>{1});
        QCOMPARE(rowsOf(2), QSet<int>{2});
        for (const auto &b : L.pages[1].blocks)
            if (b.kind == PrintReportBlock::Kind::Cell)
                QVERIFY(b.clipped && b.rect.bottom() <= L.pageSize.height() - L.marginBottom);
        QVERIFY(PrintReportPdf::buildDocument(in, PAGE_TYPES()[4])->toPdf());
    }

    void fallbackFont() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
            QSKIP("poppler-utils are not installed");
        if (!FontUtil::loadFontAsset(QLatin1String(FontUtil::thaiAsset)))
            QSKIP("the Thai font is not installed");
        testenv::wait(FontUtil::appendFontBytesByFile(QLatin1String(FontUtil::thaiAsset)));
        const PrintReportInput in = reportInput(2, QStringLiteral("ภาษาไทย"));
        const auto doc = PrintReportPdf::buildDocument(in, PAGE_TYPES()[4]);
        testenv::wait(FontUtil::removeAppendFonts(QLatin1String(FontUtil::thaiAsset)));
        QVERIFY(doc);
        QTemporaryDir dir;
        const QString fonts = reportRunTool(QStringLiteral("pdffonts"), {writePdf(dir, *doc->toPdf())});
        QVERIFY2(fonts.contains(QStringLiteral("Thai")), qPrintable(fonts));
    }

    void noPrintFont() {
        const auto saved = PrintFontSource::loaded;
        PrintFontSource::loaded = [] { return false; };
        const auto doc = PrintReportPdf::buildDocument(reportInput(2), PAGE_TYPES()[4]);
        PrintFontSource::loaded = saved;
        QVERIFY(!doc);
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件")});
    }

    void goldenPage() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("poppler-utils are not installed");
        const auto doc = PrintReportPdf::buildDocument(reportInput(12, QStringLiteral("两行的名称：第一行\n第二行")),
                                                       PAGE_TYPES()[4]);
        QVERIFY(doc);
        QTemporaryDir dir;
        const QString file = writePdf(dir, *doc->toPdf());
        reportRunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), file, dir.filePath(QStringLiteral("page"))});
        const QImage got(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!got.isNull());
        const QString golden = QStringLiteral(TEST_DATA_DIR "/print/golden/report_a4.png");
        if (qEnvironmentVariableIsSet("ERP_UPDATE_GOLDEN")) {
            QVERIFY(got.save(golden));
            return;
        }
        const QImage want(golden);
        QVERIFY2(!want.isNull(), qPrintable("missing " + golden));
        const double share =
            reportDifferingShare(got.convertToFormat(QImage::Format_RGB32), want.convertToFormat(QImage::Format_RGB32));
        QVERIFY2(share < 0.002, qPrintable(QStringLiteral("%1 % of the pixels differ").arg(share * 100, 0, 'f', 3)));
    }

    // ---- the layout off the window's thread

    void pagesInTheBackground() {
        const PrintReportInput in = reportInput(300);
        const PrintReportLayout whole = PrintReportPdf::layout(in, PAGE_TYPES()[4], 10, PrintFontSource::families());
        QVERIFY(whole.pages.size() > 3);
        QList<int> counts;
        int firstPages = 0;
        std::shared_ptr<const PrintReportLayout> first;
        PrintReportRunControl control;
        control.onPages = [&](int pages, std::shared_ptr<const PrintReportLayout> one) {
            counts << pages;
            if (one) {
                ++firstPages;
                first = one;
            }
        };
        auto run = PrintReportPdf::startLayout(in, PAGE_TYPES()[4], control);
        QVERIFY(run);
        const std::shared_ptr<const PrintReportLayout> done = testenv::wait(reportAwait(*run));
        QVERIFY(done);
        QCOMPARE(done->pages.size(), whole.pages.size());
        QCOMPARE(done->pages.last().blocks.size(), whole.pages.last().blocks.size());
        QCOMPARE(done->pageSize, whole.pageSize);
        // Every page was told as it was laid out, the first page once and on its own.
        QTRY_COMPARE(counts.size(), int(whole.pages.size()));
        for (int i = 0; i < counts.size(); ++i)
            QCOMPARE(counts[i], i + 1);
        QCOMPARE(firstPages, 1);
        QCOMPARE(first->pages.size(), qsizetype(1));
        QCOMPARE(first->pages[0].blocks.size(), whole.pages[0].blocks.size());
        QCOMPARE(PrintReportPdf::documentOf(done, in.title, in.userName).pageCount(), int(whole.pages.size()));

        // A cancelled run stops at its first page and gives no layout.
        PrintReportRunControl stopped;
        stopped.cancelled = std::make_shared<std::atomic_bool>(true);
        int told = 0;
        stopped.onPages = [&](int, std::shared_ptr<const PrintReportLayout>) { ++told; };
        auto gone = PrintReportPdf::startLayout(in, PAGE_TYPES()[4], stopped);
        QVERIFY(gone);
        QVERIFY(!testenv::wait(reportAwait(*gone)));
        QCoreApplication::processEvents();
        QCOMPARE(told, 0);
    }

    // ---- the window over a grid

    void reportWindow() {
        auto *controller = new FormGridController(m_frame->app.get());
        FormGridParams p;
        p.controller = controller;
        p.pageSize = 0;
        p.showSumFooter = true;
        p.columns = {
            LatticeColumn::create("name", "名称", LatticeColumnType::text(), {.width = 100}),
            LatticeColumn::create("qty", "数量", LatticeColumnType::doubleType(),
                                  {.width = 300, .textAlign = LatticeColumnTextAlign::right, .showTotal = true}),
            LatticeColumn::create("photo", "图片", LatticeColumnType::image(), {.width = 80}),
            LatticeColumn::create("memo", "备注", LatticeColumnType::text(), {.width = 80, .hide = true}),
            LatticeColumn::create("unit", "单位", LatticeColumnType::text(), {.width = 80, .print = false}),
        };
        p.columnGroups = {LatticeColumnGroup::create("销售", {"qty"})};
        p.loadGridData = [](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            co_return QList<Json>{Json{{"name", "衬衫"}, {"qty", 2}, {"memo", "m"}, {"unit", "件"}},
                                  Json{{"name", "短裤"}, {"qty", 3}}};
        };
        auto *grid = new FormGrid(std::move(p), m_frame->app.get());
        grid->setGeometry(10, 10, 600, 300);
        grid->show();
        QTRY_COMPARE(controller->rows().size(), size_t(2));
        PrintReportRequest r;
        r.controller = controller;
        r.title = QStringLiteral("货品列表");
        ToOptions max;
        max.maxWindow = true;
        Routes::inst().to(new PrintReportForm(r), max);
        PrintReportForm *form = nullptr;
        QTRY_VERIFY(([&] {
            for (WindowFrame *w : FormRoutes::windows())
                if ((form = qobject_cast<PrintReportForm *>(w->page())))
                    return true;
            return false;
        }()));
        QCOMPARE(form->table().headers, (QStringList{"名称", "销售数量"}));
        QCOMPARE(form->table().rows.size(), qsizetype(3));
        QCOMPARE(form->table().rows[0].value(0), QStringLiteral("衬衫"));
        QCOMPARE(form->table().rows.last().value(0), QStringLiteral("合计"));
        QTRY_VERIFY(form->pdf());
        QTRY_VERIFY(form->preview());
        const int made = form->generations();
        // A printer change is stored and regenerates nothing.
        form->onPrinterChanged(*PrinterDescription::fromJson({{"url", "ipp://p"}, {"name", "前台"}}));
        QTest::qWait(50); // a new page set that must not come has had its time
        QCOMPARE(form->generations(), made);
        QCOMPARE(SpUtil::getObject(QStringLiteral("desktopReportPrinter"))->value("name", ""), "前台");
        QCOMPARE(form->printerPanel()->shownName(), QStringLiteral("前台"));
        // A paper change regenerates.
        const QByteArray before = *form->pdf();
        form->onPageChanged(&PAGE_TYPES()[1]);
        QTRY_COMPARE(form->generations(), made + 1);
        QTRY_VERIFY(form->pdf() && *form->pdf() != before);
        form->close();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());

        // The finance form's rows are printed instead of the grid's.
        PrintReportRequest finance = r;
        finance.printRows = controller->buildRows({Json{{"name", "收入"}}, Json{{"name", "合计"}, {"qty", 5}},
                                                   Json::object(), Json{{"name", "利润"}, {"qty", 1}}});
        PrintReportForm financeForm(finance);
        QCOMPARE(financeForm.table().rows.size(), qsizetype(5));
        QCOMPARE(financeForm.table().rows[0], (QStringList{"收入", ""}));
        QCOMPARE(financeForm.table().rows[3].value(0), QStringLiteral("利润"));
        delete grid;
    }

    // A long report opened by the grid's print button: laid out off the window's thread with its
    // page count shown, a paper change while it runs starts over, print takes that layout.
    void longReportWindow() {
        auto print = std::make_shared<testenv::FakePrintService>();
        print->installed = {PrinterDescription{QStringLiteral("ipp://hp"), QStringLiteral("HP")}};
        PlatformServices::instance().registerService(print);
        const RealReportForm realForm;
        auto *grid = reportLongGrid(1500, m_frame->app.get());
        const auto dropGrid = qScopeGuard([grid] { delete grid; });
        FormGridController *controller = grid->controller();
        QTRY_COMPARE(controller->rows().size(), size_t(1500));
        PrintReportButtonParams bp;
        bp.controller = controller;
        bp.title = QStringLiteral("货品列表");
        std::unique_ptr<ExIconButton> button(new PrintReportButton(bp));
        button->show();
        const auto openForm = [&] { return reportOpenedBy(button.get()); };
        PrintReportForm *form = openForm();
        QVERIFY(form);
        // The user picks A5 before the A4 layout is through: that one stops, A5 is laid out.
        form->onPageChanged(&PAGE_TYPES()[3]);
        PrintReportInput in;
        in.title = bp.title;
        in.table = printTableOfGrid(*controller, std::nullopt);
        const int a5Pages =
            int(PrintReportPdf::layout(in, PAGE_TYPES()[3], 10, PrintFontSource::families()).pages.size());
        QVERIFY(a5Pages > 20);
        QTRY_VERIFY_WITH_TIMEOUT(form->layoutFinished(), 60000);
        QCOMPARE(form->laidOutPages(), a5Pages);
        QCOMPARE(form->pageCountLabel()->text(), QStringLiteral("共%1页").arg(a5Pages));
        QTRY_COMPARE_WITH_TIMEOUT(form->pdfPages(), a5Pages, 60000);
        QTRY_VERIFY(form->preview());
        QTRY_COMPARE_WITH_TIMEOUT(form->preview()->state().pages().size(), qsizetype(a5Pages), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!form->preview()->state().rastering(), 60000);
        // Only the pages around the one shown are held as images, however long the report.
        int drawnPages = 0;
        for (const QImage &page : form->preview()->state().pages())
            drawnPages += page.isNull() ? 0 : 1;
        QVERIFY(drawnPages > 0);
        QVERIFY(drawnPages <= 2 * PdfPreviewRaster::kKeptAround + 1);
        // Print takes the finished document: A5 pages, as many as shown.
        testenv::wait(form->printButtons()->printNow());
        QCOMPARE(print->jobs.size(), qsizetype(1));
        QCOMPARE(print->jobs[0].document.pageCount(), a5Pages);
        QCOMPARE(print->jobs[0].document.pageSizes[0], PrintReportPdf::pageSize(PAGE_TYPES()[3]));
        form->close();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());

        // A print pressed while the layout runs waits for it and prints it once.
        form = openForm();
        QVERIFY(form);
        QVERIFY(!form->layoutFinished());
        QVERIFY(form->printButtons());
        testenv::wait(form->printButtons()->printNow());
        QVERIFY(form->layoutFinished());
        QCOMPARE(print->jobs.size(), qsizetype(2));
        QCOMPARE(print->jobs[1].document.pageCount(), form->laidOutPages());
        QCOMPARE(print->jobs[1].document.pageSizes[0], PrintReportPdf::pageSize(PAGE_TYPES()[4]));
        form->close();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());

        // Closed while the layout runs: the run ends with nothing shown.
        form = openForm();
        QVERIFY(form);
        form->close();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
        QCoreApplication::processEvents();
    }

    // The page count the window shows is the PDF's: at a page's last row, one row past it, and
    // with the total row that starts a page of its own.
    void pageCountAtABoundary_data() {
        QTest::addColumn<int>("past");
        QTest::addColumn<bool>("totals");
        QTest::newRow("the last row fills a page") << 0 << false;
        QTest::newRow("one row past it") << 1 << false;
        QTest::newRow("the total row past it") << 0 << true;
    }
    void pageCountAtABoundary() {
        QFETCH(int, past);
        QFETCH(bool, totals);
        const RealReportForm realForm;
        const QStringList families = PrintFontSource::families();
        const PrintPageType &a4 = PAGE_TYPES()[4];
        // The most rows that fit on three pages.
        const auto pagesOf = [&](int rows) {
            PrintReportInput in;
            in.title = QStringLiteral("货品列表");
            QList<PrintTableSourceRow> source;
            for (int i = 0; i < rows; ++i)
                source << PrintTableSourceRow{{"code", QStringLiteral("G%1").arg(i)}, {"name", QStringLiteral("货品名称")}};
            in.table = buildPrintTable({reportColumn("code", "编号", 100), reportColumn("name", "名称", 300)}, {}, source,
                                       false);
            return int(PrintReportPdf::layout(in, a4, 10, families).pages.size());
        };
        int rows = 1;
        while (pagesOf(rows + 1) <= 3)
            ++rows;
        rows += past;
        auto *grid = reportLongGrid(rows, m_frame->app.get(), totals);
        const auto dropGrid = qScopeGuard([grid] { delete grid; });
        QTRY_COMPARE_WITH_TIMEOUT(grid->controller()->rows().size(), size_t(rows), 30000);
        PrintReportButtonParams bp;
        bp.controller = grid->controller();
        bp.title = QStringLiteral("货品列表");
        std::unique_ptr<ExIconButton> button(new PrintReportButton(bp));
        button->show();
        PrintReportForm *form = reportOpenedBy(button.get());
        QVERIFY(form);
        // Closed however the checks end, so the next case starts without it.
        const auto closeForm = qScopeGuard([form = QPointer<PrintReportForm>(form)] {
            if (form)
                form->close();
            QTRY_VERIFY(FormRoutes::windows().isEmpty());
        });
        QTRY_VERIFY_WITH_TIMEOUT(form->layoutFinished(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(form->pdfPages(), form->laidOutPages(), 60000);
        const int expected = past || totals ? 4 : 3;
        QCOMPARE(form->laidOutPages(), expected);
        QCOMPARE(form->pageCountLabel()->text(), QStringLiteral("共%1页").arg(expected));
        // The document printed and saved: as many pages, and the footer counts them alike.
        const std::optional<PrintDocument> doc = testenv::wait(form->finishedDocument());
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), expected);
        if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            QTemporaryDir dir;
            const QString file = writePdf(dir, *doc->toPdf());
            const QString info = reportRunTool(QStringLiteral("pdfinfo"), {file});
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(expected))), qPrintable(info));
            QVERIFY(pageText(file, expected)
                        .contains(QStringLiteral("码：%1/%1").arg(expected).normalized(QString::NormalizationForm_KC)));
        }
    }

    // With one thread in the global pool, as on a one-core machine: Qt's painting on the
    // window's thread hands parts of big fills and smooth scaling to that pool and waits for
    // them, so the layout must not hold it. The window paints while the layout still runs.
    void windowPaintsWhileTheLayoutRuns() {
        QThreadPool *global = QThreadPool::globalInstance();
        const int threads = global->maxThreadCount();
        global->setMaxThreadCount(1);
        const auto restore = qScopeGuard([&] { global->setMaxThreadCount(threads); });
        const RealReportForm realForm;
        LongReport r = reportLongWithButton(20000, m_frame->app.get());
        const auto dropGrid = qScopeGuard([&] { delete r.grid; });
        PrintReportForm *form = reportOpenedBy(r.button.get());
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->laidOutPages() > 0 || form->layoutFinished(), 60000);
        QVERIFY(!form->layoutFinished());
        // A picture drawn scaled, smoothly, and as a brush: each split over the pool by Qt.
        QImage picture(1200, 900, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::darkCyan);
        QImage canvas(2400, 1800, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.fillRect(canvas.rect(), QBrush(picture));
            p.drawImage(QRectF(canvas.rect()), picture);
        }
        const QImage smooth = picture.scaled(2400, 1800, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(!smooth.isNull());
        // What the layout told meanwhile arrives now; it is still running.
        QCoreApplication::processEvents();
        QVERIFY2(!form->layoutFinished(), "the window's painting waited for the layout");
        form->close();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
    }

    // "立即打印" on the system's print path (a PDF file in place of the dialog): the pages are
    // painted into the printer a turn of the window's loop each, counted in the print panel;
    // the window closed meanwhile goes at once and the job still ends with every page. The print
    // settings reset under the open window and mid-print (its paper's row built again) change none
    // of it.
    void closedWhilePrinting_data() {
        QTest::addColumn<bool>("resetSettings");
        QTest::newRow("as set") << false;
        QTest::newRow("the print settings reset") << true;
    }
    void closedWhilePrinting() {
        QFETCH(bool, resetSettings);
        const auto resetPrintSettings = [resetSettings] {
            if (!resetSettings)
                return;
            PrintModel::reset();
            PrintSettings::printFontSize = 10;
        };
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils are not installed");
        ReportPrinterToFile printer;
        const RealReportForm realForm;
        LongReport report = reportLongWithButton(1500, m_frame->app.get());
        FormGrid *grid = report.grid;
        const auto dropGrid = qScopeGuard([grid] { delete grid; });
        PrintReportForm *form = reportOpenedBy(report.button.get());
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->layoutFinished() && form->printButtons(), 60000);
        const int pages = form->laidOutPages();
        QVERIFY(pages > 20);
        resetPrintSettings();
        QPointer<PrintReportForm> gone(form);
        QTest::mouseClick(form->printButtons()->buttons().first(), Qt::LeftButton);
        // The user closes the window once the panel counts the second page.
        QPointer<CancellableProgress> panel;
        QTRY_VERIFY_WITH_TIMEOUT((panel = reportOpenPanel()), 30000);
        QCOMPARE(panel->text(), QStringLiteral("正在打印..."));
        reportUntilAPageIsCounted(panel);
        QVERIFY(panel && panel->bar()->value() > 0 && panel->bar()->value() < 1);
        resetPrintSettings();
        gone->close();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
        QTRY_VERIFY(!gone);
        QTRY_VERIFY_WITH_TIMEOUT(!panel, 60000);
        QVERIFY(m_dialogs->tips.isEmpty());
        QVERIFY(m_dialogs->progressBars.isEmpty()); // the panel, not the busy bar
        QCOMPARE(printer.asked, 1);
        const QString info = reportRunTool(QStringLiteral("pdfinfo"), {printer.file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts"))), qPrintable(info));
    }

    // "取消" or Escape on the print panel of a long report: painting stops at the next page, the
    // job the printer was given is dropped (the PDF writer standing in for it leaves no file),
    // nothing is said, and the next press prints every page once.
    void longPrintStopped_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("取消") << false;
        QTest::newRow("Escape") << true;
    }
    void longPrintStopped() {
        QFETCH(bool, byEscape);
        ReportPrinterToFile printer;
        const RealReportForm realForm;
        LongReport report = reportLongWithButton(4000, m_frame->app.get());
        FormGrid *grid = report.grid;
        const auto dropGrid = qScopeGuard([grid] { delete grid; });
        PrintReportForm *form = reportOpenedBy(report.button.get());
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->layoutFinished() && form->printButtons(), 60000);
        const int pages = form->laidOutPages();
        QVERIFY(pages > 50);
        ExIconButton *print = form->printButtons()->buttons().first();
        QTest::mouseClick(print, Qt::LeftButton);
        QPointer<CancellableProgress> panel;
        QTRY_VERIFY_WITH_TIMEOUT((panel = reportOpenPanel()), 30000);
        QCOMPARE(panel->text(), QStringLiteral("正在打印..."));
        reportUntilAPageIsCounted(panel);
        QVERIFY(panel && panel->bar()->value() > 0 && panel->bar()->value() < 1);
        QVERIFY(!print->isEnabled());
        QVERIFY(QFile::exists(printer.file)); // the job has begun
        if (byEscape)
            QTest::keyClick(panel->cancelButton(), Qt::Key_Escape);
        else
            QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!panel, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 30000);
        QVERIFY(!QFile::exists(printer.file));
        QVERIFY2(m_dialogs->tips.isEmpty(), qPrintable(m_dialogs->tips.join(u'|')));
        QVERIFY(!reportOpenPanel());

        // Let through, the same button prints the whole report once.
        QTest::mouseClick(print, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(reportOpenPanel(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!reportOpenPanel() && print->isEnabled(), 120000);
        QCOMPARE(printer.asked, 2);
        QVERIFY(m_dialogs->tips.isEmpty());
        QVERIFY(QFile::exists(printer.file));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            const QString info = reportRunTool(QStringLiteral("pdfinfo"), {printer.file});
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        }
        form->close();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
    }

    // "PDF" on a long report: the pages written are counted in a bar with "取消"; the button or
    // Escape stops the write, and then no save dialog comes, no file is written and nothing is
    // said later; the next press writes the whole document.
    void longPdfStopped_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("取消") << false;
        QTest::newRow("Escape") << true;
    }
    void longPdfStopped() {
        QFETCH(bool, byEscape);
        auto selector = std::make_shared<testenv::FakeFileSelector>();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("report.pdf"));
        selector->path = file;
        PlatformServices::instance().registerService(selector);
        const RealReportForm realForm;
        LongReport report = reportLongWithButton(4000, m_frame->app.get());
        FormGrid *grid = report.grid;
        const auto dropGrid = qScopeGuard([grid] { delete grid; });
        PrintReportForm *form = reportOpenedBy(report.button.get());
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->layoutFinished() && form->printButtons(), 60000);
        const int pages = form->laidOutPages();
        QVERIFY(pages > 50);
        QTRY_COMPARE_WITH_TIMEOUT(form->pdfPages(), pages, 60000);
        ExIconButton *pdf = form->printButtons()->buttons().at(1);
        QTest::mouseClick(pdf, Qt::LeftButton);
        const auto openPanel = [] {
            return DialogRoute::top() ? DialogRoute::top()->findChild<CancellableProgress *>() : nullptr;
        };
        QPointer<CancellableProgress> panel;
        QTRY_VERIFY_WITH_TIMEOUT((panel = openPanel()), 30000);
        QCOMPARE(panel->text(), QStringLiteral("正在处理，请稍后..."));
        QTRY_VERIFY_WITH_TIMEOUT(panel && panel->bar()->value() > 0, 30000);
        QVERIFY(panel->bar()->value() < 1);
        QVERIFY(!pdf->isEnabled());
        if (byEscape)
            QTest::keyClick(panel->cancelButton(), Qt::Key_Escape);
        else
            QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!panel, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(pdf->isEnabled(), 30000);
        QTest::qWait(400); // a file dialog that must not open has had its time
        QCOMPARE(selector->calls, 0);
        QVERIFY(!QFile::exists(file));
        QVERIFY(m_dialogs->tips.isEmpty());
        QVERIFY(!openPanel());

        // Let through, the same button saves every page (the window's document is whole after
        // the first press).
        QTest::mouseClick(pdf, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(selector->calls, 1, 60000);
        QTRY_VERIFY(!openPanel());
        QTRY_COMPARE(m_dialogs->tips.size(), qsizetype(1));
        QVERIFY(m_dialogs->tips.first().contains(file));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            const QString info = reportRunTool(QStringLiteral("pdfinfo"), {file});
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        }
        form->close();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
        PlatformServices::instance().registerService(std::make_shared<testenv::FakeFileSelector>());
    }

    // Closed while its pages are being laid out on the worker: the window goes at once, the
    // worker stops at its next page and nothing it sends back touches the gone window.
    void closedDuringTheLayout_data() {
        QTest::addColumn<bool>("titleButton");
        QTest::newRow("the title's back button") << true;
        QTest::newRow("the system's close request") << false;
    }
    void closedDuringTheLayout() {
        QFETCH(bool, titleButton);
        const RealReportForm realForm;
        LongReport report = reportLongWithButton(8000, m_frame->app.get());
        FormGrid *grid = report.grid;
        const auto dropGrid = qScopeGuard([grid] { delete grid; });
        PrintReportForm *form = reportOpenedBy(report.button.get());
        QVERIFY(form);
        // The user sees the pages counted while the layout runs.
        QTRY_VERIFY_WITH_TIMEOUT(form->laidOutPages() > 0 && !form->layoutFinished(), 60000);
        QVERIFY(form->pageCountLabel()->text().startsWith(QStringLiteral("正在排版，已排")));
        QPointer<PrintReportForm> gone(form);
        if (titleButton) {
            ExIconButton *back = nullptr;
            for (ExIconButton *b : form->findChildren<ExIconButton *>())
                if (b->params().text.value_or(QString()).endsWith(QStringLiteral("打印预览")))
                    back = b;
            QVERIFY(back);
            QTest::mouseClick(back, Qt::LeftButton);
        } else {
            form->onWindowClose();
        }
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
        QTRY_VERIFY(!gone);
        // The worker ends soon after (it stops at its next page), with the window long gone.
        QTRY_COMPARE_WITH_TIMEOUT(printWorkPool()->activeThreadCount(), 0, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 30000);
        QCoreApplication::processEvents();
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintReportPdf)

#include "tst_print_report_pdf.moc"

} // namespace tst_print_report_pdf
