// labels: gui
// The desktop print panels: the page panel's refusals and calls, the division sketch, the
// print font size bounds and the label mode's rows, printer descriptions, the print buttons
// with the recording print service, and the Qt print service drawing into a PDF printer.
#include "fake_services.h"
#include "model/print/print_cell.h"
#include "model/print/print_model.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "ui/platform/desktop_services.h"
#include "ui/util/font_util.h"
#include "util/sp_util.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/print/print_widgets.h"
#include "widgets/widget_fixture.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_print_panels {

namespace {
QString panelsRunTool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A document of `pages` pages of a size, each with a frame and its number.
PrintDocument panelsDocument(int pages, QSizeF size) {
    PrintDocument doc;
    doc.title = QStringLiteral("测试");
    for (int i = 0; i < pages; ++i)
        doc.pageSizes << size;
    doc.paintPage = [size](QPainter &p, int page) {
        p.drawRect(QRectF(QPointF(10, 10), size - QSizeF(20, 20)));
        p.drawText(QPointF(30, 40), QString::number(page + 1));
    };
    return doc;
}
} // namespace

class TstPrintPanels : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakePrintService> m_print = std::make_shared<testenv::FakePrintService>();
    std::shared_ptr<testenv::FakeFileSelector> m_selector = std::make_shared<testenv::FakeFileSelector>();

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        PlatformServices::instance().registerService(m_print);
        PlatformServices::instance().registerService(m_selector);
    }
    void cleanupTestCase() {
        PrintModel::reset();
        m_dialogs.reset();
        m_frame.reset();
    }
    void init() {
        PrintModel::reset();
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_print->installed = {PrinterDescription{QStringLiteral("ipp://hp"), QStringLiteral("HP")}};
        m_print->result = {PrintJobResult::Kind::Printed, QString()};
        m_print->jobs.clear();
    }

    // ---- the page panel

    void pagePanel_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("paper");     // the row the panel edits
        QTest::addColumn<bool>("landscape"); // of that row (and of the picked row)
        QTest::addColumn<int>("division");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("arg");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("message"); // the tips or toast shown; empty: none
        const QString rollRefused = QStringLiteral("该类型纸张不支持页面横向展示");
        QTest::newRow("pick a landscape roll") << "pick" << 4 << true << 1 << 0 << 1 << 0 << rollRefused;
        QTest::newRow("pick landscape in paging mode 0") << "pick" << 4 << true << 1 << 0 << 5 << 0 << rollRefused;
        QTest::newRow("pick landscape A4") << "pick" << 3 << true << 1 << 2 << 4 << 1 << QString();
        QTest::newRow("pick the paper shown") << "pick" << 4 << false << 1 << 2 << 4 << 1 << QString();
        QTest::newRow("division 2 when landscape")
            << "division" << 4 << true << 1 << 2 << 2 << 0 << QStringLiteral("现在的纸张方向是横向，不支持2等分。");
        QTest::newRow("division 3 when landscape")
            << "division" << 4 << true << 1 << 2 << 3 << 0 << QStringLiteral("现在的纸张方向是横向，不支持3等分。");
        QTest::newRow("division unchanged") << "division" << 4 << false << 1 << 2 << 1 << 0 << QString();
        QTest::newRow("division 3") << "division" << 4 << false << 1 << 2 << 3 << 1 << QString();
        QTest::newRow("landscape on a divided page")
            << "landscape" << 4 << false << 2 << 2 << 1 << 0 << QStringLiteral("只有一等分才能实现横向纸张");
        QTest::newRow("landscape on a roll")
            << "landscape" << 1 << false << 1 << 0 << 1 << 0 << QStringLiteral("连续打印类纸张不支持页面横向展示");
        QTest::newRow("landscape") << "landscape" << 4 << false << 1 << 2 << 1 << 1 << QString();
        QTest::newRow("portrait unchanged") << "landscape" << 4 << false << 1 << 2 << 0 << 0 << QString();
        QTest::newRow("margin unchanged") << "margin" << 4 << false << 1 << 2 << 20 << 0 << QString();
        QTest::newRow("margin") << "margin" << 4 << false << 1 << 2 << 25 << 1 << QString();
        QTest::newRow("mode unchanged") << "mode" << 4 << false << 1 << 2 << 2 << 0 << QString();
        QTest::newRow("mode") << "mode" << 4 << false << 1 << 2 << 3 << 1 << QString();
        QTest::newRow("page number") << "pageNo" << 4 << false << 1 << 2 << 4 << 1 << QString();
        QTest::newRow("page number unchanged") << "pageNo" << 4 << false << 1 << 2 << 0 << 0 << QString();
    }
    void pagePanel() {
        QFETCH(QString, action);
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        QFETCH(int, division);
        QFETCH(int, mode);
        QFETCH(int, arg);
        QFETCH(int, calls);
        QFETCH(QString, message);
        PrintPageType &page = PAGE_TYPES()[paper];
        page.landscape = landscape;
        page.pageDiv = division;
        page.printType = mode;
        if (action == QLatin1String("pick")) {
            PAGE_TYPES()[arg].landscape = landscape;
            PAGE_TYPES()[arg].printType = arg == 4 ? 2 : PAGE_TYPES()[arg].printType;
        }
        const PrintPageType before = page;
        QList<PrintPageType *> got;
        SelectPrintPaper panel(&page, [&](PrintPageType *p) { got << p; }, true);
        if (action == QLatin1String("pick"))
            panel.pickPaper(arg);
        else if (action == QLatin1String("division"))
            QCoro::waitFor(panel.chooseDivision(arg));
        else if (action == QLatin1String("landscape"))
            QCoro::waitFor(panel.chooseLandscape(arg == 1));
        else if (action == QLatin1String("margin"))
            panel.setMargin(SelectPrintPaper::Margin::left, arg);
        else if (action == QLatin1String("mode"))
            panel.setPrintMode(arg);
        else
            panel.setPageNo(arg);
        QCOMPARE(got.size(), calls);
        const QStringList shown = m_dialogs->tips + m_dialogs->toasts;
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        if (action == QLatin1String("pick")) {
            if (calls)
                QCOMPARE(got.first(), &PAGE_TYPES()[arg]);
            // Choosing changes nothing of the edited row.
            QCOMPARE(page.landscape, before.landscape);
            QCOMPARE(page.pageDiv, before.pageDiv);
        } else if (calls == 0) {
            QCOMPARE(page.landscape, before.landscape);
            QCOMPARE(page.pageDiv, before.pageDiv);
            QCOMPARE(page.printType, before.printType);
            QCOMPARE(page.mLeft, before.mLeft);
        } else {
            QCOMPARE(got.first(), &page);
        }
    }

    // A division sketch of height 100 in three parts: two lines and nine holes a side.
    void divisionSketch() {
        const DrawPrintPage sketch(Qt::black, 3, 2.5);
        const auto strokes = sketch.strokes(QSizeF(80, 100));
        QList<double> across;
        QList<double> holesLeft;
        int holesRight = 0;
        for (const auto &s : strokes) {
            if (s.kind == DrawPrintPage::Stroke::Kind::Line && s.line.dy() == 0) {
                across << s.line.y1();
                QCOMPARE(s.line.x1(), 10.0);
                QCOMPARE(s.line.x2(), 70.0);
                QCOMPARE(s.width, 1.0);
            }
            if (s.kind == DrawPrintPage::Stroke::Kind::Circle) {
                QCOMPARE(s.rect.width(), 6.0);
                QCOMPARE(s.width, 0.5);
                if (s.rect.center().x() == 5)
                    holesLeft << s.rect.center().y();
                else if (s.rect.center().x() == 75)
                    ++holesRight;
            }
        }
        QCOMPARE(strokes.first().kind, DrawPrintPage::Stroke::Kind::Rect);
        QCOMPARE(strokes.first().width, 1.25);
        QCOMPARE(across.size(), qsizetype(2));
        QVERIFY(qAbs(across[0] - 33.33) < 0.01 && qAbs(across[1] - 66.67) < 0.01);
        QCOMPARE(holesLeft, (QList<double>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
        QCOMPARE(holesRight, 9);
        // The tiles' labels and their sketches.
        DivPrintPageWidget one(1, true, {});
        DivPrintPageWidget three(3, false, {});
        QCOMPARE(one.labelText(), QStringLiteral("一等分"));
        QCOMPARE(three.labelText(), QStringLiteral("三等分"));
        QCOMPARE(one.painter().lineWidth, 2.5);
        QCOMPARE(three.painter().lineWidth, 1.0);
    }

    // ---- the other settings

    void fontSizeBounds() {
        PrintSettings::printFontSize = 10;
        int calls = 0;
        DesktopOtherPrintSet set([&] { ++calls; }, false);
        int ups = 0;
        while (set.stepFontSize(true))
            ++ups;
        QCOMPARE(ups, 12); // 10 → 16 by 0.5
        QCOMPARE(PrintSettings::printFontSize, 16.0);
        QCOMPARE(SpUtil::getDouble(QStringLiteral("desktopFontSize"), 0), 16.0);
        int downs = 0;
        while (set.stepFontSize(false))
            ++downs;
        QCOMPARE(downs, 22);
        QCOMPARE(PrintSettings::printFontSize, 5.0);
        QCOMPARE(calls, 34);
        // The ratio: stored, and its bounds.
        QVERIFY(set.setCharScale(1.25));
        QCOMPARE(SpUtil::getDouble(QStringLiteral("englishCharScale"), 0), 1.25);
        QVERIFY(!set.setCharScale(1.25));
        QVERIFY(!set.setCharScale(1.5));
        QCOMPARE(calls, 35);
    }

    void labelModeRows() {
        FontUtil::printFontPath.clear();
        FontUtil::appendFontPaths = {QStringLiteral("/usr/share/fonts/thai.ttf")};
        DesktopOtherPrintSet full({}, false);
        QCOMPARE(full.rowTitles(), (QStringList{QStringLiteral("其他设置"), QStringLiteral("打印字体大小"),
                                               QStringLiteral("英文占位比"), QStringLiteral("替换外部字体"),
                                               QStringLiteral("追加外部字体"), QStringLiteral("thai.ttf")}));
        FontUtil::printFontPath = QStringLiteral("C:\\fonts\\my.ttf");
        DesktopOtherPrintSet label({}, true);
        QCOMPARE(label.rowTitles(),
                 (QStringList{QStringLiteral("其他设置"), QStringLiteral("替换外部字体"), QStringLiteral("my.ttf")}));
        FontUtil::printFontPath.clear();
        FontUtil::appendFontPaths.clear();
    }

    // ---- printers and print buttons

    void printerDescriptions() {
        const auto bare = PrinterDescription::fromJson({{"url", "ipp://lab/p1"}});
        QVERIFY(bare);
        QCOMPARE(bare->name, QStringLiteral("ipp://lab/p1"));
        QVERIFY(!bare->isDefault);
        QVERIFY(bare->available);
        QVERIFY(!bare->model);
        const nlohmann::ordered_json stored = bare->toJson();
        QStringList keys;
        for (auto it = stored.begin(); it != stored.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, (QStringList{"url", "name", "model", "location", "comment", "default", "available"}));
        const auto back = PrinterDescription::fromJson(
            {{"url", "u"}, {"name", "前台"}, {"default", true}, {"available", false}, {"location", "二楼"}});
        QCOMPARE(back->name, QStringLiteral("前台"));
        QVERIFY(back->isDefault && !back->available);
        QCOMPARE(back->location, QStringLiteral("二楼"));
        QVERIFY(!PrinterDescription::fromJson(nlohmann::ordered_json::object()));
        QVERIFY(!PrinterDescription::fromJson("HP"));
        // The panel shows the remembered name and hands over the printer picked.
        std::optional<PrinterDescription> picked;
        SelectDeskTopPrinter panel(QStringLiteral("前台"), [&](const PrinterDescription &p) { picked = p; });
        QCOMPARE(panel.shownName(), QStringLiteral("前台"));
        QCOMPARE(SelectDeskTopPrinter::systemPrinters().size(), qsizetype(1));
        panel.choose(SelectDeskTopPrinter::systemPrinters().first());
        QCOMPARE(picked->name, QStringLiteral("HP"));
        QCOMPARE(panel.shownName(), QStringLiteral("HP"));
    }

    void printButton() {
        PrintPageType &a4 = PAGE_TYPES()[4];
        a4.landscape = true;
        int builds = 0;
        bool give = true;
        DesktopPrintButtonParams p;
        p.printer = [] { return PrinterDescription::fromJson({{"url", "ipp://hp"}, {"name", "HP"}}); };
        p.buildPdf = [&]() -> QCoro::Task<std::optional<PrintDocument>> {
            ++builds;
            if (!give)
                co_return std::nullopt;
            co_return panelsDocument(2, QSizeF(841.89, 595.28));
        };
        p.landscape = [&] { return a4.landscape; };
        p.pageFormat = [&] { return a4.getFormat(); };
        p.docName = [] { return QStringLiteral("销售单 打印"); };
        p.email = [] { return std::optional<QString>(QStringLiteral("a@b.cn")); };
        DesktopPrintButton button(p);
        QCOMPARE(button.buttons().size(), qsizetype(3));
        QCOMPARE(button.buttons()[0]->toolTip(), QStringLiteral("按选择的打印机及纸张立即打印"));
        testenv::wait(button.printNow());
        QCOMPARE(m_print->jobs.size(), qsizetype(1));
        const PrintJob &job = m_print->jobs.first();
        QCOMPARE(job.name, QStringLiteral("销售单 打印"));
        QVERIFY(qAbs(job.format.width - 841.89) < 0.01 && qAbs(job.format.height - 595.28) < 0.01);
        QCOMPARE(job.format.marginLeft, 20.0);
        QVERIFY(job.landscape && job.dynamicLayout && !job.usePrinterSettings);
        QCOMPARE(job.printer->name, QStringLiteral("HP"));
        QCOMPARE(job.document.pageCount(), 2);
        // The format is taken when printing: a later change is seen.
        a4.landscape = false;
        testenv::wait(button.printNow());
        QVERIFY(qAbs(m_print->jobs.last().format.width - 595.28) < 0.01);
        QVERIFY(!m_print->jobs.last().landscape);
        QCOMPARE(builds, 2);
        // No document: nothing more happens, on any button.
        give = false;
        testenv::wait(button.printNow());
        testenv::wait(button.savePdf());
        testenv::wait(button.sendEmail());
        QCOMPARE(builds, 5);
        QCOMPARE(m_print->jobs.size(), qsizetype(2));
        QCOMPARE(m_selector->calls, 0);
        QVERIFY(m_dialogs->tips.isEmpty());
        give = true;
        // A printer that fails is told, never a silent success.
        m_print->result = {PrintJobResult::Kind::Failed, QStringLiteral("缺纸")};
        testenv::wait(button.printNow());
        QCOMPARE(m_dialogs->tips.value(0), QStringLiteral("打印失败：缺纸"));
        // A cancelled dialog is not a failure.
        m_print->result = {PrintJobResult::Kind::Cancelled, QString()};
        testenv::wait(button.printNow());
        QCOMPARE(m_dialogs->tips.size(), qsizetype(1));
        // No printer installed: the tips, no job; the PDF button still saves.
        m_print->installed.clear();
        const qsizetype jobs = m_print->jobs.size();
        testenv::wait(button.printNow());
        QCOMPARE(m_print->jobs.size(), jobs);
        QVERIFY(m_dialogs->tips.value(1).contains(QStringLiteral("没有找到已安装的打印机")));
        QTemporaryDir dir;
        m_selector->path = dir.filePath(QStringLiteral("out.pdf"));
        testenv::wait(button.savePdf());
        QCOMPARE(m_selector->proposed.value(0), QStringLiteral("销售单 打印.pdf"));
        QFile saved(*m_selector->path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("%PDF"));
        m_selector->path.reset();
    }

    // The painter path into a QPrinter writing PDF: the page size is the format taken.
    void qtPrinterPage_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("division");
        QTest::newRow("A4") << 4 << false << 1;
        QTest::newRow("A4 landscape") << 4 << true << 1;
        QTest::newRow("A5 in two") << 3 << false << 2;
    }
    void qtPrinterPage() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils are not installed");
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        QFETCH(int, division);
        PrintPageType &page = PAGE_TYPES()[paper];
        page.landscape = landscape;
        page.pageDiv = division;
        const PrintPageFormat format = page.getFormat();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("job.pdf"));
        QtPrintService::askDialog = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
        PrintJob job;
        job.document = panelsDocument(3, QSizeF(format.width, format.height));
        job.name = QStringLiteral("报表");
        job.format = format;
        job.landscape = landscape;
        QtPrintService service;
        const PrintJobResult result = QCoro::waitFor(service.print(job));
        QtPrintService::askDialog = nullptr;
        QCOMPARE(int(result.kind), int(PrintJobResult::Kind::Printed));
        // A page a turn of the loop, the pages counted in the bar, which goes at the end.
        QCOMPARE(m_dialogs->progressBars.size(), qsizetype(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(m_dialogs->progressBars[i].text, QStringLiteral("正在打印..."));
            QCOMPARE(m_dialogs->progressBars[i].value, i);
            QCOMPARE(m_dialogs->progressBars[i].maximum, 3);
        }
        QCOMPARE(m_dialogs->progressHidden, 1);
        const QString info = panelsRunTool(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY2(qAbs(size.captured(1).toDouble() - format.width) < 1 &&
                     qAbs(size.captured(2).toDouble() - format.height) < 1,
                 qPrintable(size.captured(0)));
        // The page numbers came through the painter.
        const QString text = panelsRunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("3")), qPrintable(text));
        // A job that cannot start is a failure with its reason.
        PrintJob empty;
        QtPrintService::askDialog = [](QPrinter &) { return true; };
        const PrintJobResult none = QCoro::waitFor(service.print(empty));
        QtPrintService::askDialog = nullptr;
        QCOMPARE(int(none.kind), int(PrintJobResult::Kind::Failed));
        QVERIFY(!none.error.isEmpty());
    }

    // A job whose progress asks to stop before its third page: no further page is painted, the
    // busy bar stays away, the job ends as cancelled and the file the PDF writer had begun (it
    // cannot drop a job) is gone; the next job writes all its pages.
    void qtPrinterStopped() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("job.pdf"));
        QtPrintService::askDialog = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
        const auto restore = qScopeGuard([] { QtPrintService::askDialog = nullptr; });
        const PrintPageFormat format = PAGE_TYPES()[4].getFormat();
        PrintJob job;
        job.document = panelsDocument(6, QSizeF(format.width, format.height));
        QList<int> painted;
        const auto paint = job.document.paintPage;
        job.document.paintPage = [&painted, paint](QPainter &p, int page) {
            painted << page;
            paint(p, page);
        };
        job.format = format;
        QList<int> told;
        bool begun = false;
        job.progress = [&told, &begun, &file](int done, int total) {
            [&] { QCOMPARE(total, 6); }();
            told << done;
            begun = QFile::exists(file);
            return done < 2;
        };
        QtPrintService service;
        const PrintJobResult result = QCoro::waitFor(service.print(job));
        QCOMPARE(int(result.kind), int(PrintJobResult::Kind::Cancelled));
        QVERIFY(result.error.isEmpty());
        QCOMPARE(told, (QList<int>{0, 1, 2}));
        QCOMPARE(painted, (QList<int>{0, 1}));
        QVERIFY(begun);
        QVERIFY(!QFile::exists(file));
        QVERIFY(m_dialogs->progressBars.isEmpty());
        QCOMPARE(m_dialogs->progressHidden, 0);

        painted.clear();
        told.clear();
        job.progress = [&told](int done, int) {
            told << done;
            return true;
        };
        QCOMPARE(int(QCoro::waitFor(service.print(job)).kind), int(PrintJobResult::Kind::Printed));
        QCOMPARE(painted, (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(told, (QList<int>{0, 1, 2, 3, 4, 5}));
        QVERIFY(QFile::exists(file));
    }
};

ERP_WIDGET_TEST_MAIN(TstPrintPanels)

#include "tst_print_panels.moc"

} // namespace tst_print_panels
