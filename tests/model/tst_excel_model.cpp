// Spreadsheet files: rows written with the xlsx writer and read back by another reader,
// the save dialog (proposed name, cancel), file names made safe, and the report rows.
#include "model/core_wiring.h"
#include "fake_services.h"
#include "model/sheet/excel_model.h"
#include "test_env.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "xlsx_reader.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace tst_excel_model {

class TstExcelModel : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::shared_ptr<testenv::FakeFileSelector> m_selector = std::make_shared<testenv::FakeFileSelector>();
    QStringList m_tips;

    QString writeBook(const QList<ExcelModel::Row> &rows, const QHash<int, ExcelCellStyle> &style = {}) {
        const QByteArray bytes = ExcelModel::encodeXlsx(rows, style);
        const QString p = m_dir.filePath(QStringLiteral("b%1.xlsx").arg(qHash(bytes)));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        PlatformServices::instance().registerService(m_selector);
        DialogHooks::showTips = [this](TipsRequest r) -> QCoro::Task<void> {
            m_tips << r.content;
            co_return;
        };
    }

    void rowsReadBack() {
        QList<ExcelModel::Row> rows{{QStringLiteral("品名"), QStringLiteral("数量"), QStringLiteral("金额")},
                                    {QStringLiteral("衬衫"), qint64(3), 12.5},
                                    {},                                     // skipped: no values at all
                                    {QStringLiteral("***"), QVariant(), 0.0}, // a missing value leaves its cell empty
                                    {QString()}};                          // an empty row
        QString sheet;
        const QJsonArray back = testenv::readXlsx(writeBook(rows), &sheet);
        QVERIFY(!sheet.isEmpty());
        QCOMPARE(back.size(), 3); // the trailing empty row holds nothing
        QCOMPARE(back[0].toArray()[0].toString(), QStringLiteral("品名"));
        QCOMPARE(back[1].toArray()[1].toDouble(), 3.0);
        QCOMPARE(back[1].toArray()[2].toDouble(), 12.5);
        QCOMPARE(back[2].toArray()[0].toString(), QStringLiteral("***"));
        QVERIFY(back[2].toArray()[1].isNull());
        QCOMPARE(back[2].toArray()[2].toDouble(), 0.0);
        // No rows at all: a workbook with an empty default sheet.
        QVERIFY(!ExcelModel::encodeXlsx({}).isEmpty());
    }

    void exportOffersTheFileOnce() {
        m_tips.clear();
        m_selector->proposed.clear();
        m_selector->path = m_dir.filePath(QStringLiteral("out.xlsx"));
        testenv::wait(ExcelModel::exportExcelFile(QStringLiteral("grid_x"), {{QStringLiteral("a")}, {qint64(1)}}));
        QCOMPARE(m_selector->proposed, QStringList{QStringLiteral("grid_x.xlsx")});
        const QJsonArray back = testenv::readXlsx(*m_selector->path);
        QCOMPARE(back.size(), 2);
        QCOMPARE(m_tips, QStringList{QStringLiteral("导出成功，文件存放到：\n") + *m_selector->path});
        // A name that already ends in .xlsx does not get it twice.
        testenv::wait(ExcelModel::exportExcelFile(QStringLiteral("t.xlsx"), {{QStringLiteral("a")}}));
        QCOMPARE(m_selector->proposed.last(), QStringLiteral("t.xlsx"));
    }

    void cancelWritesNothing() {
        m_tips.clear();
        m_selector->path.reset();
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        testenv::wait(ExcelModel::exportExcelFile(QStringLiteral("gone"), {{QStringLiteral("a")}}));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        QVERIFY(m_tips.isEmpty());
    }

    // A write that is stopped leaves the earlier file under the user's name as it was and
    // nothing beside it; a full write replaces it, with progress up to the rows in all on the
    // caller's thread.
    void stoppedWriteLeavesNoHalfFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.xlsx"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        const QList<ExcelModel::Row> rows(5000, ExcelModel::Row{QStringLiteral("货品"), qint64(2), 1.5});
        ExcelWriteControl control = ExcelWriteControl::stoppable();
        control.cancelled->store(true);
        ExcelWriteOutcome out = testenv::wait(ExcelModel::writeXlsxFile(path, rows, {}, control));
        QCOMPARE(out.result, ExcelWriteResult::cancelled);
        const auto entries = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
        QCOMPARE(entries(), QStringList{QStringLiteral("kept.xlsx")});
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("earlier"));
        }
        control.cancelled->store(false);
        QList<qint64> seen;
        QThread *ui = QThread::currentThread();
        bool onCaller = true;
        control.onProgress = [&](qint64 done, qint64 total) {
            onCaller = onCaller && QThread::currentThread() == ui;
            seen << done;
            QCOMPARE(total, qint64(rows.size()));
        };
        out = testenv::wait(ExcelModel::writeXlsxFile(path, rows, {}, control));
        QCOMPARE(out.result, ExcelWriteResult::written);
        QTRY_VERIFY(!seen.isEmpty() && seen.last() == rows.size());
        QVERIFY(onCaller);
        QCOMPARE(entries(), QStringList{QStringLiteral("kept.xlsx")});
        const QJsonArray back = testenv::readXlsx(path);
        QCOMPARE(back.size(), rows.size());
        QCOMPARE(back[4999].toArray()[0].toString(), QStringLiteral("货品"));
    }

    // A sheet drawn from a feed in blocks of any size is the sheet written at once, to the
    // byte but for the book's creation time: styled rows on both sides of a block's edge,
    // skipped and empty rows, and the progress ends at the rows in all.
    void feedWritesTheSameBook() {
        QList<ExcelModel::Row> rows{{QStringLiteral("品名"), QStringLiteral("数量"), QStringLiteral("金额")}};
        for (int i = 0; i < 3000; ++i)
            rows << (i % 997 == 5 ? ExcelModel::Row{}
                                  : ExcelModel::Row{QStringLiteral("货品%1").arg(i), qint64(i), i * 0.25, QVariant()});
        rows << ExcelModel::Row{QString()};
        const QHash<int, ExcelCellStyle> style{{0, {.bold = true}},
                                               {699, {.fontSize = 14.0}},
                                               {700, {.fontColor = QStringLiteral("FF1094E2")}},
                                               {2048, {.bold = true}}};
        const QString whole = m_dir.filePath(QStringLiteral("whole.xlsx"));
        {
            QFile f(whole);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ExcelModel::encodeXlsx(rows, style));
        }
        ExcelRowFeed feed;
        feed.total = rows.size();
        feed.next = [rows, at = qsizetype(0)](qsizetype most) mutable -> std::optional<QList<ExcelModel::Row>> {
            const QList<ExcelModel::Row> block = rows.mid(at, std::min<qsizetype>(most, 700));
            at += block.size();
            return block;
        };
        ExcelWriteControl control;
        qint64 last = -1;
        control.onProgress = [&last](qint64 done, qint64) { last = done; };
        const QString fed = m_dir.filePath(QStringLiteral("fed.xlsx"));
        QCOMPARE(testenv::wait(ExcelModel::writeXlsxFile(fed, std::move(feed), style, control)).result,
                 ExcelWriteResult::written);
        QTRY_COMPARE(last, qint64(rows.size()));
        const auto parts = [](const QString &path) {
            static const char *script = "import json,sys,zipfile,hashlib\n"
                                        "z=zipfile.ZipFile(sys.argv[1])\n"
                                        "print(json.dumps({n:hashlib.sha256(z.read(n)).hexdigest() for n in z.namelist()"
                                        " if n!='docProps/core.xml'}))\n";
            QProcess p;
            p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
            p.waitForFinished(30000);
            return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        };
        const QJsonObject a = parts(whole);
        QVERIFY(a.contains(QStringLiteral("xl/worksheets/sheet1.xml")));
        QCOMPARE(parts(fed), a);
    }

    void unwritablePathFails() {
        m_tips.clear();
        m_selector->path = m_dir.filePath(QStringLiteral("no/such/folder/out.xlsx"));
        testenv::wait(ExcelModel::exportExcelFile(QStringLiteral("x"), {{QStringLiteral("a")}}));
        QVERIFY(m_tips.isEmpty()); // no success reported
        QVERIFY(!QFile::exists(*m_selector->path));
    }

    void safeFileName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << QStringLiteral("销售单_XS001") << QStringLiteral("销售单_XS001");
        QTest::newRow("slashes") << QStringLiteral("../a/b\\c") << QStringLiteral(".._a_b_c");
        QTest::newRow("reserved") << QStringLiteral("a:b*c?d\"e<f>g|h") << QStringLiteral("a_b_c_d_e_f_g_h");
        QTest::newRow("control") << QStringLiteral("a\nb\tc") << QStringLiteral("a_b_c");
        QTest::newRow("trailing dots and blanks") << QStringLiteral("bill. . ") << QStringLiteral("bill");
        QTest::newRow("only dots") << QStringLiteral("..") << QStringLiteral("_");
        QTest::newRow("empty") << QString() << QStringLiteral("_");
    }
    void safeFileName() {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(ExcelModel::safeFileName(name), safe);
        QVERIFY(!ExcelModel::safeFileName(name).contains(QLatin1Char('/')));
    }

    void proposedNameIsSafe() {
        m_selector->proposed.clear();
        m_selector->path.reset();
        testenv::wait(ExcelModel::exportExcelFile(QStringLiteral("单号/2024:01"), {{QStringLiteral("a")}}));
        QCOMPARE(m_selector->proposed, QStringList{QStringLiteral("单号_2024_01.xlsx")});
    }

    // Every number rounded as the bill rounds it, on its decimal value: 1.005 is 1.01 and 2.675
    // 2.68 (not the 1.00 and 2.67 of the binary values just below); a number the service sent
    // as text is read with "." whatever the firm's decimal mark.
    void reportRows_data() {
        QTest::addColumn<int>("style");
        QTest::newRow("style 0") << 0;
        QTest::newRow("style 3") << 3;
    }
    void reportRows() {
        QFETCH(int, style);
        firmFormat().currencyStyle = style;
        firmFormat().decimalQty = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalPrice = 2;
        m_selector->path = m_dir.filePath(QStringLiteral("report%1.xlsx").arg(style));
        QList<nlohmann::ordered_json> records{
            {{"name", "A"}, {"qty", 1.005}, {"qty2", 2}, {"price", 3.456}, {"total", 2.675}},
            {{"name", "B"}, {"qty", 0}, {"qty2", 0}, {"price", 1}, {"total", "1.005"}}};
        testenv::wait(ExcelModel::exportReportExcel(
            records, QStringLiteral("(全部时间)"),
            {QStringLiteral("name"), QStringLiteral("qty + qty2"), QStringLiteral("qty+qty2"), QStringLiteral("price"),
             QStringLiteral("total")},
            {QStringLiteral("品名,s"), QStringLiteral("数量,q"), QStringLiteral("均价,p"), QStringLiteral("单价,p"),
             QStringLiteral("金额,t")},
            true, QStringLiteral("货品销售统计")));
        firmFormat().currencyStyle = 0;
        const QJsonArray back = testenv::readXlsx(*m_selector->path);
        QCOMPARE(back[0].toArray()[0].toString(), QStringLiteral("货品销售统计"));
        QCOMPARE(back[1].toArray()[0].toString(), QStringLiteral("(全部时间)"));
        QCOMPARE(back[3].toArray()[1].toString(), QStringLiteral("数量"));
        QCOMPARE(back[4].toArray()[1].toDouble(), 3.01); // 1.01 + 2
        QCOMPARE(back[4].toArray()[2].toDouble(), 0.0);  // "qty+qty2" looked up as one key
        QCOMPARE(back[4].toArray()[3].toDouble(), 3.46);
        QCOMPARE(back[4].toArray()[4].toDouble(), 2.68);
        QCOMPARE(back[5].toArray()[4].toDouble(), 1.01);
        QCOMPARE(back.last().toArray()[0].toString(), QStringLiteral("合计："));
        QCOMPARE(back.last().toArray()[1].toString(), QStringLiteral("3.01"));
        QCOMPARE(back.last().toArray()[4].toString(), QStringLiteral("3.69"));
    }

    // The total row adds exactly: a thousand cents are 10, a column of zeros is empty.
    void reportTotalIsExact() {
        firmFormat().decimalTotal = 4;
        m_selector->path = m_dir.filePath(QStringLiteral("exact.xlsx"));
        QList<nlohmann::ordered_json> records;
        for (int i = 0; i < 1000; ++i)
            records.append(nlohmann::ordered_json{{"name", "A"}, {"total", i % 2 ? 0.1 : 0.0001}, {"zero", 0}});
        testenv::wait(ExcelModel::exportReportExcel(records, QString(), {"name", "total", "zero"},
                                                    {"品名,s", "金额,t", "零,t"}, true, QStringLiteral("t")));
        const QJsonArray back = testenv::readXlsx(*m_selector->path);
        QCOMPARE(back.last().toArray()[1].toString(), QStringLiteral("50.05"));
        QCOMPARE(back.last().toArray()[2].toString(), QString());
        firmFormat().decimalTotal = 2;
    }
};

QTEST_GUILESS_MAIN(TstExcelModel)

#include "tst_excel_model.moc"

} // namespace tst_excel_model
