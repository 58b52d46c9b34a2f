// Command-mode receipts from built rows to printer bytes: a bill's rows built again for the
// printer's grid, turned into job lines and encoded, line up on paper column for column on the
// 58 and 80 mm rolls, whatever the print font's width factor; the stored rows keep the factor.
#include "model/core_wiring.h"
#include "model/print_bill_fixture.h"
#include "model/print/print_job_lines.h"
#include "model/print/printer_bytes.h"
#include "model/receipt_grid_lines.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_receipt_grid_rows {

using Json = nlohmann::ordered_json;

namespace {
using receiptgrid::GridLine;
using receiptgrid::gridLines;

Json gridGoods()
{
    Json list = Json::array();
    const char *names[] = {"Cola 500ml", "衬衫", "Tea Box 12x"};
    for (int i = 0; i < 3; ++i)
        list.push_back({{"auto_id", i + 1}, {"id", 100 + i}, {"name", names[i]}, {"code", "XS-000" + std::to_string(i + 1)},
                        {"qty", 12}, {"price", 6.5}, {"total", 78.0}, {"item_list", Json::array()}});
    return list;
}
} // namespace

class TstReceiptGridRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        ENV::isDesktop = true;
    }
    void cleanupTestCase() { PrintModel::reset(); }
    void init()
    {
        PrintModel::reset();
        PrintSettings::printFontSize = 10;
        firmFormat().decimalTotal = 2;
    }

    void linesUpOnPaper_data()
    {
        QTest::addColumn<qint64>("pageType");
        QTest::addColumn<int>("printerColumns");
        QTest::addColumn<qint64>("border");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("scale");
        for (const double scale : {1.2, 1.0})
            for (const qint64 page : {qint64(0), qint64(1)}) {
                const int cols = page == 0 ? 32 : 48;
                const QByteArray tag = QByteArray::number(page == 0 ? 58 : 80) + " mm, factor " + QByteArray::number(scale);
                QTest::newRow(tag + ", framed, 5 columns") << page << cols << qint64(3) << 5 << scale;
                QTest::newRow(tag + ", framed, 4 columns") << page << cols << qint64(3) << 4 << scale;
            }
    }
    void linesUpOnPaper()
    {
        QFETCH(qint64, pageType);
        QFETCH(int, printerColumns);
        QFETCH(qint64, border);
        QFETCH(int, columns);
        QFETCH(double, scale);
        PrintSettings::englishCharScale = scale;
        printbill::BillSetup setup;
        setup.pageType = pageType;
        setup.mode = 0;
        setup.border = border;
        setup.columns = columns;
        setup.totals = true;
        QVERIFY(printbill::buildBill(setup, gridGoods()));
        auto &model = PrintModel::instance();
        const QList<PrintRowPtr> stored = model.billRowMap[printbill::kBillId];
        const QList<PrintRowPtr> grid = testenv::wait(model.buildGridRows(printbill::kBillId));
        QVERIFY(!grid.isEmpty());
        // The preview's rows stay as built, with the factor.
        QCOMPARE(model.billRowMap[printbill::kBillId], stored);
        QCOMPARE(PrintSettings::englishCharScale, scale);

        QList<Json> maps;
        for (const PrintLineData &l : printjob::receiptBillLines(grid))
            maps << l.toJson();
        const PrinterBytes bytes = encodeReceiptJob(Json::object(), maps);
        QVERIFY(bytes.error.isEmpty());
        const QList<GridLine> lines = gridLines(bytes.bytes);
        QList<GridLine> table;
        for (const GridLine &l : lines) {
            QVERIFY2(l.columns <= printerColumns, qPrintable(QString::number(l.columns)));
            if (l.inTable)
                table << l;
        }
        QVERIFY(table.size() >= 4);
        QList<int> walls;
        for (const GridLine &l : table) {
            QCOMPARE(l.columns, table.first().columns);
            if (l.walls.isEmpty())
                continue;
            if (walls.isEmpty())
                walls = l.walls;
            QCOMPARE(l.walls, walls);
        }
        QVERIFY(!walls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstReceiptGridRows)
#include "tst_receipt_grid_rows.moc"
} // namespace tst_receipt_grid_rows
