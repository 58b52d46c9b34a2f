// labels: integration gui
// The goods import with bad rows: the template downloaded from the goods list's import command,
// filled with one good goods, one whose 零售价 is "abc" and one under the code of a goods the firm
// holds (G2001), uploaded. The answer names the two refused rows and their reasons, only the good
// goods is stored (whole, with its creation time and comment), and the goods list, opened again
// from the menu, shows it with its code, name and unit; its "改" opens it in the editor.
#include "forms/base/goods/goods_list_form.h"
#include "nav/form_routes.h"
#include "model/sheet/xlsx_reader.h"
#include "road_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QAbstractButton>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_road_goods_import {

using Json = nlohmann::ordered_json;

namespace {
// A workbook once it reads whole, else none after 30 s.
std::optional<XlsxSheet> goodsImportRead(const QString &file)
{
    XlsxResult read;
    if (!QTest::qWaitFor([&] { return std::holds_alternative<XlsxSheet>(read = XlsxReader::readNow(file)); }, 30000))
        return std::nullopt;
    return std::get<XlsxSheet>(read);
}

QStringList goodsImportRow(const XlsxSheet &sheet, int row)
{
    QStringList out;
    for (int c = 1; c <= sheet.width(row); ++c)
        out << sheet.text(row, c);
    return out;
}

// The goods list on the selected tab once its grid shows rows.
LatticeGrid *goodsImportList(QWidget **list)
{
    *list = nullptr;
    LatticeGrid *grid = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        *list = qobject_cast<GoodsListForm *>(FormRoutes::formTabController().selectedContent());
        return *list && (grid = roads::findGrid(*list)) && !roads::gridCells(grid).rows.isEmpty();
    }, 15000);
    return shown ? grid : nullptr;
}
} // namespace

class TstRoadGoodsImport : public QObject {
    Q_OBJECT
    roads::App m_app;

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }

    void badRowsAreNamedAndNothingHalfStored()
    {
        roads::clickMenu(QStringLiteral("货品"), QStringLiteral("货品资料"));
        QWidget *list = nullptr;
        QVERIFY(goodsImportList(&list));
        QVERIFY(roads::settle(m_app.server()));
        roads::click(roads::findByName(QStringLiteral("goodsListImport"), list));
        QWidget *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = roads::findByName(QStringLiteral("ExcelGoodsForm"))), 15000);

        // The template the program writes, with its notes, header and samples.
        QTemporaryDir dir;
        const QString blank = dir.filePath(QStringLiteral("template.xlsx"));
        roads::answerFileDialog(blank);
        roads::click(roads::findByName(QStringLiteral("downloadButton"), form));
        const std::optional<XlsxSheet> downloaded = goodsImportRead(blank);
        QVERIFY(downloaded);
        const QStringList header = goodsImportRow(*downloaded, 10);
        QCOMPARE(header.mid(0, 11), (QStringList{"编号", "品名", "所属分类", "基本单位", "规格", "换算比", "颜色", "尺码",
                                                 "条码", "备注", "说明"}));
        QVERIFY2(header.contains(QStringLiteral("零售价")), qPrintable(header.join(QLatin1Char('|'))));
        // The sample of the goods with two units keeps both.
        QCOMPARE(goodsImportRow(*downloaded, 20).value(3), QStringLiteral("米，kg"));
        if (roads::waitForDialog(3000))
            roads::answerDialog(Qt::Key_Return); // "导出成功…"
        QVERIFY(!roads::topDialog());

        // Filled in a spreadsheet program (openpyxl): the samples replaced by three goods.
        const QString filled = dir.filePath(QStringLiteral("filled.xlsx"));
        static const char *fill =
            "import sys,openpyxl\n"
            "wb=openpyxl.load_workbook(sys.argv[1]);ws=wb.active\n"
            "head=[c.value for c in ws[10]];price=head.index('零售价')\n"
            "ws.delete_rows(11,ws.max_row)\n"
            "for code,name,p in [('R3001','导入好货',12.5),('R3002','价格有误','abc'),('G2001','另一种水',3)]:\n"
            "  r=[code,name,'','个','个',1,'','','','备注'+name,'']+['']*(len(head)-11);r[price]=p;ws.append(r)\n"
            "wb.save(sys.argv[2])\n";
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(fill), blank, filled});
        QTRY_VERIFY_WITH_TIMEOUT(python.state() == QProcess::NotRunning, 30000);
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const qsizetype goodsBefore = roads::stored(m_app.server(), QStringLiteral("goods")).size();

        roads::answerFileDialog(filled);
        roads::click(roads::findByName(QStringLiteral("uploadButton"), form));
        QWidget *answer = roads::waitForName(QStringLiteral("excelImportAnswer"), nullptr, 30000);
        QVERIFY2(answer, "the upload gave no answer");
        const QString said = roads::shownTexts(answer).join(QLatin1Char('|'));
        // The service's own words, and the count of the rows it refused.
        QVERIFY2(said.contains(QStringLiteral("已完成导入，成功导入1个货品，2行未导入")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("有2个货品导入失败")), qPrintable(said));

        // Only the good goods is stored, whole: its creation time and its comment with it.
        QCOMPARE(roads::stored(m_app.server(), QStringLiteral("goods")).size(), goodsBefore + 1);
        const QList<Json> good =
            roads::storedWhere(m_app.server(), QStringLiteral("goods"), QStringLiteral("code"), QStringLiteral("R3001"));
        QCOMPARE(good.size(), qsizetype(1));
        QVERIFY(!good.first().value("create_time", std::string()).empty());
        QCOMPARE(QString::fromStdString(good.first().value("comment", std::string())), QStringLiteral("备注导入好货"));
        for (const char *name : {"价格有误", "另一种水"})
            for (const char *collection : {"goods", "goods_info", "bill_goods"})
                QVERIFY2(roads::storedWhere(m_app.server(), QString::fromLatin1(collection), QStringLiteral("name"),
                                            QString::fromUtf8(name)).isEmpty(),
                         name);
        QCOMPARE(roads::storedWhere(m_app.server(), QStringLiteral("goods"), QStringLiteral("code"), QStringLiteral("G2001")).size(),
                 qsizetype(1));

        // The list of rows not imported names each refused row and why.
        const QString failures = dir.filePath(QStringLiteral("failures.xlsx"));
        roads::answerFileDialog(failures);
        roads::clickText(QStringLiteral("查看未导入货品列表"), answer);
        const std::optional<XlsxSheet> report = goodsImportRead(failures);
        QVERIFY(report);
        roads::answerDialog(Qt::Key_Return); // "导出成功，文件存放到：…"
        QCOMPARE(report->rowCount, qint64(3));
        QCOMPARE(goodsImportRow(*report, 2), (QStringList{"12", "零售价必须是数字"}));
        QCOMPARE(goodsImportRow(*report, 3), (QStringList{"13", "编号G2001已被货品【矿泉水】使用"}));
        roads::clickText(QStringLiteral("返回"), answer);
        QTRY_VERIFY(!roads::topDialog());

        // The goods list opened again: every row has its code and name, the imported one its unit.
        m_app.closeScreens();
        roads::clickMenu(QStringLiteral("货品"), QStringLiteral("货品资料"));
        LatticeGrid *grid = goodsImportList(&list);
        QVERIFY(grid);
        QVERIFY(roads::settle(m_app.server()));
        int row = -1;
        QTRY_VERIFY_WITH_TIMEOUT((row = int(roads::gridCells(grid).column(QStringLiteral("code")).indexOf(QStringLiteral("R3001")))) >= 0,
                                 15000);
        const roads::GridCells shown = roads::gridCells(grid);
        for (const QString &code : shown.column(QStringLiteral("code")))
            QVERIFY2(!code.isEmpty(), "a blank row in the goods list");
        QCOMPARE(shown.cell(row, QStringLiteral("name")), QStringLiteral("导入好货"));
        QCOMPARE(shown.cell(row, QStringLiteral("unit_name")), QStringLiteral("个"));
        QCOMPARE(shown.cell(row, QStringLiteral("comment")), QStringLiteral("备注导入好货"));

        // Exported, the list keeps the columns the grid prints: 备注 and 说明 with the imported
        // goods' comment; the second unit's stock only where the firm keeps two units (not here).
        QTemporaryDir exportDir;
        const QString exported = exportDir.filePath(QStringLiteral("goods.xlsx"));
        roads::answerFileDialog(exported);
        QAbstractButton *exportButton = nullptr;
        for (auto *b : list->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->toolTip() == QStringLiteral("导出excel"))
                exportButton = b;
        QVERIFY(exportButton);
        roads::click(exportButton);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(exported) || roads::topDialog(), 30000);
        if (!QFile::exists(exported)) {
            roads::answerDialog(Qt::Key_Return); // the loaded rows will do
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(exported), 30000);
        }
        const std::optional<XlsxSheet> sheet = goodsImportRead(exported);
        QVERIFY(sheet);
        if (roads::waitForDialog(3000))
            roads::answerDialog(Qt::Key_Return);
        const QStringList exportedHeader = goodsImportRow(*sheet, 1);
        for (const char *title : {"货号", "品名", "单位", "备注", "说明", "零售价", "批发价"})
            QVERIFY2(exportedHeader.contains(QString::fromUtf8(title)), qPrintable(exportedHeader.join(QLatin1Char('|'))));
        QVERIFY2(!exportedHeader.contains(QStringLiteral("副单位库存")), qPrintable(exportedHeader.join(QLatin1Char('|'))));
        int exportedRow = -1;
        for (int r = 2; r <= sheet->rowCount && exportedRow < 0; ++r)
            if (sheet->text(r, int(exportedHeader.indexOf(QStringLiteral("货号"))) + 1) == QStringLiteral("R3001"))
                exportedRow = r;
        QVERIFY(exportedRow > 0);
        QCOMPARE(sheet->text(exportedRow, int(exportedHeader.indexOf(QStringLiteral("备注"))) + 1), QStringLiteral("备注导入好货"));

        // Its "改" opens it in the goods editor with what was imported.
        QCOMPARE(roads::currentRow(grid), -1);
        roads::clickCell(grid, row, FormGridFields::modify);
        const auto fieldOf = [](const char *key) -> QWidget * {
            auto *item = qobject_cast<ItemEditor *>(roads::findByName(QStringLiteral("field_") + QString::fromUtf8(key)));
            return item && item->editor() ? item->editor()->field() : nullptr;
        };
        QVERIFY2(QTest::qWaitFor([&] { return fieldOf("备注") != nullptr; }, 15000), "the editor did not open");
        QTRY_COMPARE_WITH_TIMEOUT(roads::shownText(fieldOf("备注")), QStringLiteral("备注导入好货"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(roads::shownText(fieldOf("品名")), QStringLiteral("导入好货"), 15000);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadGoodsImport)
#include "tst_road_goods_import.moc"

} // namespace tst_road_goods_import
