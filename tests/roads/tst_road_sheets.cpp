// labels: integration gui
// The spreadsheet roads: the goods list exported through its button and the system save dialog,
// the file read back with the program's xlsx reader and compared with the rows the grid shows; the
// goods template downloaded from the import screen, filled with two goods and one bad row and
// uploaded: the good rows are stored, the bad one is reported with its row number in the list of
// rows not imported.
#include "forms/base/goods/goods_list_form.h"
#include "nav/form_routes.h"
#include "model/sheet/xlsx_reader.h"
#include "road_support.h"
#include "widget_test_main.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QAbstractButton>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_road_sheets {

namespace {
// The export button of a screen: the icon button whose tooltip says so.
QWidget *roadSheetsExportButton(QWidget *screen)
{
    for (auto *b : screen->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->toolTip() == QStringLiteral("导出excel"))
            return b;
    return nullptr;
}

// A workbook once it reads whole (written off the screen's thread), else none after 30 s.
std::optional<XlsxSheet> roadSheetsRead(const QString &file)
{
    XlsxResult read;
    if (!QTest::qWaitFor([&] { return std::holds_alternative<XlsxSheet>(read = XlsxReader::readNow(file)); }, 30000))
        return std::nullopt;
    return std::get<XlsxSheet>(read);
}

QStringList roadSheetsRow(const XlsxSheet &sheet, int row)
{
    QStringList out;
    for (int c = 1; c <= sheet.width(row); ++c)
        out << sheet.text(row, c);
    return out;
}
} // namespace

class TstRoadSheets : public QObject {
    Q_OBJECT
    roads::App m_app;

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }

    // The goods list exported: the file's header and rows are the grid's columns and rows, each
    // price level once.
    void goodsListExported()
    {
        roads::clickMenu(QStringLiteral("货品"), QStringLiteral("货品资料"));
        QWidget *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = qobject_cast<GoodsListForm *>(FormRoutes::formTabController().selectedContent())),
                                 15000);
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(list)) && !roads::gridCells(grid).rows.isEmpty(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const roads::GridCells shown = roads::gridCells(grid);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("goods.xlsx"));
        roads::answerFileDialog(file);
        QWidget *exportButton = roadSheetsExportButton(list);
        QVERIFY(exportButton);
        roads::click(exportButton);
        // A grid that loads by pages asks first whether its loaded rows will do: yes.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file) || roads::topDialog(), 30000);
        if (!QFile::exists(file)) {
            roads::answerDialog(Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 30000);
        }
        if (roads::waitForDialog(3000))
            roads::answerDialog(Qt::Key_Return);

        const std::optional<XlsxSheet> sheet = roadSheetsRead(file);
        QVERIFY(sheet);
        // The file's columns are the grid's printed columns in their order (the grid also shows
        // its number, edit and picture columns and a few it does not export).
        QList<int> gridColumn;
        int next = 0;
        for (int c = 1; c <= sheet->width(1); ++c) {
            const QString title = sheet->text(1, c);
            while (next < shown.titles.size() && shown.titles[next] != title)
                ++next;
            QVERIFY2(next < shown.titles.size(), qPrintable(title + QStringLiteral(" is not a column of the grid")));
            gridColumn << next++;
        }
        QVERIFY(gridColumn.size() >= 10);
        QCOMPARE(sheet->text(1, 1), QStringLiteral("货号"));
        // Each price level of the firm is one column.
        QStringList header;
        for (int c = 1; c <= sheet->width(1); ++c)
            header << sheet->text(1, c);
        for (const QString &level : {QStringLiteral("零售价"), QStringLiteral("批发价")})
            QVERIFY2(header.count(level) == 1, qPrintable(header.join(QLatin1Char('|'))));
        QCOMPARE(QStringList(header).removeDuplicates(), qsizetype(0));
        for (int r = 0; r < shown.rows.size(); ++r)
            for (int c = 0; c < gridColumn.size(); ++c)
                QCOMPARE(sheet->text(r + 2, c + 1), shown.rows[r].value(gridColumn[c]));
        // Nothing past the rows: the loaded page and its header, no more.
        QCOMPARE(sheet->rowCount, qint64(shown.rows.size() + 1));
        // And those rows are the goods the service holds.
        for (const QStringList &row : shown.rows) {
            const QString code = row.value(int(shown.fields.indexOf(QStringLiteral("code"))));
            const QList<nlohmann::ordered_json> goods = roads::storedWhere(m_app.server(), QStringLiteral("goods"),
                                                                          QStringLiteral("code"), code);
            QCOMPARE(goods.size(), qsizetype(1));
            QCOMPARE(QString::fromStdString(goods.first().value("name", std::string())),
                     row.value(int(shown.fields.indexOf(QStringLiteral("name")))));
        }
    }

    // The goods template filled with two goods and a row with neither code nor name (row 12).
    void goodsTemplateImported()
    {
        QWidget *list = qobject_cast<GoodsListForm *>(FormRoutes::formTabController().selectedContent());
        QVERIFY2(list, "the goods list of goodsListExported");
        roads::click(roads::findByName(QStringLiteral("goodsListImport"), list));
        QWidget *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = roads::findByName(QStringLiteral("ExcelGoodsForm"))), 15000);

        QTemporaryDir dir;
        const QString blank = dir.filePath(QStringLiteral("template.xlsx"));
        roads::answerFileDialog(blank);
        roads::click(roads::findByName(QStringLiteral("downloadButton"), form));
        const std::optional<XlsxSheet> downloaded = roadSheetsRead(blank);
        QVERIFY(downloaded);
        QCOMPARE(roadSheetsRow(*downloaded, 10).mid(0, 2), (QStringList{"编号", "品名"}));
        if (roads::waitForDialog(3000))
            roads::answerDialog(Qt::Key_Return); // "导出成功…"
        QVERIFY(!roads::topDialog());

        // Filled as the user does in a spreadsheet program (openpyxl here): the ten rows of notes
        // and header kept, the samples replaced by two goods and a row without code and name.
        const QString filled = dir.filePath(QStringLiteral("filled.xlsx"));
        static const char *fill = "import sys,openpyxl\n"
                                  "wb=openpyxl.load_workbook(sys.argv[1]);ws=wb.active\n"
                                  "ws.delete_rows(11,ws.max_row)\n"
                                  "for r in [['R1001','导入货品甲','','个','个',1],['','','','个','个',1],['R1002','导入货品乙','','件','件',1]]:ws.append(r)\n"
                                  "wb.save(sys.argv[2])\n";
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(fill), blank, filled});
        // Waited for with the window's loop turning: a stall measured in this road is the program's.
        QTRY_VERIFY_WITH_TIMEOUT(python.state() == QProcess::NotRunning, 30000);
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const qsizetype goodsBefore = roads::stored(m_app.server(), QStringLiteral("goods")).size();

        roads::answerFileDialog(filled);
        roads::click(roads::findByName(QStringLiteral("uploadButton"), form));
        QWidget *answer = roads::waitForName(QStringLiteral("excelImportAnswer"), nullptr, 30000);
        QVERIFY2(answer, "the upload gave no answer");
        const QStringList texts = roads::shownTexts(answer);
        QVERIFY2(texts.join('|').contains(QStringLiteral("有1个货品导入失败")), qPrintable(texts.join('|')));

        // The good rows are stored, the bad one is not.
        QCOMPARE(roads::stored(m_app.server(), QStringLiteral("goods")).size(), goodsBefore + 2);
        for (const auto &[code, name, unit] : {std::tuple{"R1001", "导入货品甲", "个"}, std::tuple{"R1002", "导入货品乙", "件"}}) {
            const QList<nlohmann::ordered_json> found =
                roads::storedWhere(m_app.server(), QStringLiteral("goods"), QStringLiteral("code"), QString::fromUtf8(code));
            QCOMPARE(found.size(), qsizetype(1));
            QCOMPARE(QString::fromStdString(found.first().value("name", std::string())), QString::fromUtf8(name));
            QCOMPARE(QString::fromStdString(found.first().value("unit_name", std::string())), QString::fromUtf8(unit));
        }

        // The list of rows not imported names the bad row by its number.
        const QString failures = dir.filePath(QStringLiteral("failures.xlsx"));
        roads::answerFileDialog(failures);
        roads::clickText(QStringLiteral("查看未导入货品列表"), answer);
        const std::optional<XlsxSheet> report = roadSheetsRead(failures);
        QVERIFY(report);
        roads::answerDialog(Qt::Key_Return); // "导出成功，文件存放到：…"
        QCOMPARE(report->rowCount, qint64(2));
        QCOMPARE(roadSheetsRow(*report, 1), (QStringList{"行号", "失败原因"}));
        QCOMPARE(roadSheetsRow(*report, 2), (QStringList{"12", "编号和品名不能都为空"}));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadSheets)
#include "tst_road_sheets.moc"

} // namespace tst_road_sheets
