// labels: integration gui
// The spreadsheet roads: the goods list exported through its button and the system save dialog,
// the file read back with the program's xlsx reader and compared with the rows the grid shows.
#include "forms/base/goods/goods_list_form.h"
#include "forms/form_routes.h"
#include "model/xlsx_reader.h"
#include "road_support_more.h"
#include "widget_test_main.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QAbstractButton>
#include <QFile>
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
} // namespace

class TstRoadSheets : public QObject {
    Q_OBJECT
    roads::App m_app;

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }

    // The goods list exported: the file's header and rows are the grid's columns and rows.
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

        // Written off the screen's thread: read once the whole workbook is there.
        XlsxResult read;
        QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<XlsxSheet>(read = XlsxReader::readNow(file)), 30000);
        const auto *sheet = std::get_if<XlsxSheet>(&read);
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
};

ERP_WIDGET_TEST_MAIN(TstRoadSheets)
#include "tst_road_sheets.moc"

} // namespace tst_road_sheets
