// labels: integration
// The goods and partner imports: their templates read back by another reader, and the upload
// of a filled template against the stand-in (gates, the multipart form, the answers, the
// workbook of the rows not imported).
#include "model/core_wiring.h"
#include "fake_services.h"
#include "model/sheet/excel_model.h"
#include "model/config/firm.h"
#include "model/sheet/xlsx_reader.h"
#include "platform/file_services.h"
#include "scripted_dialogs.h"
#include "standin_base_data_routes.h"
#include "standin_excel_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_excel_import {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
PriceLevelData level(qint64 id, const QString &name) {
    PriceLevelData l;
    l.id = id;
    l.name = name;
    return l;
}
} // namespace

class TstExcelImport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::shared_ptr<testenv::FakeFilePicker> m_picker = std::make_shared<testenv::FakeFilePicker>();
    std::shared_ptr<testenv::FakeFileSelector> m_selector = std::make_shared<testenv::FakeFileSelector>();

    standin::Server &server() { return m_standin->server(); }

    // A file that looks like an archive to the service, of exactly `size` bytes.
    QString fileOf(qint64 size) {
        const QString p = m_dir.filePath(QStringLiteral("goods_%1.xlsx").arg(size));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        if (size > 0) {
            QByteArray bytes("PK\x03\x04", 4);
            bytes.resize(size, 'x');
            bytes.resize(size);
            f.write(bytes.left(size));
        }
        return p;
    }
    QString workbookFile() {
        const QString p = m_dir.filePath(QStringLiteral("filled.xlsx"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(ExcelModel::encodeXlsx(ExcelModel::goodsTemplateRows(), ExcelModel::goodsTemplateStyles()));
        return p;
    }

    // Other fixtures add accounts of their own; the one signed in is found by its code.
    standin::Account &signedIn() {
        for (auto &a : server().accounts())
            if (a.code == u"13800000001")
                return a;
        qFatal("no signed-in account");
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        QVERIFY(m_dir.isValid());
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installExcelRoutes(server());
        standin::installBaseDataRoutes(server());
        m_standin->signIn();
        PlatformServices::instance().registerService(m_picker);
        PlatformServices::instance().registerService(m_selector);
    }

    void init() {
        Firm::priceLevelList.clear();
        Firm::attrTypeList.clear();
        Firm::warehouseList.clear();
        Firm::data.excelImport = true;
        Firm::data.ownerId = 2001;
        server().clearRequests();
        server().clearFaults();
        server().setProperty("excelFailedRows", 0);
        m_picker->path.reset();
        m_selector->proposed.clear();
        m_selector->path.reset();
    }

    // The header holds 11 fixed and 7 switch columns, and one per level, attribute type and
    // warehouse; the samples carry one sample price per level.
    void goodsTemplate() {
        QString sheet;
        auto readBack = [&] {
            const QString p = m_dir.filePath(QStringLiteral("tpl.xlsx"));
            QFile f(p);
            f.open(QIODevice::WriteOnly);
            f.write(ExcelModel::encodeXlsx(ExcelModel::goodsTemplateRows(), ExcelModel::goodsTemplateStyles()));
            f.close();
            return testenv::readXlsx(p, &sheet);
        };
        const auto lastFilled = [](const QJsonArray &row) {
            int n = 0;
            for (int i = 0; i < row.size(); ++i)
                if (!row[i].isNull() && row[i] != QJsonValue(QString()))
                    n = i + 1;
            return n;
        };
        QJsonArray rows = readBack();
        QCOMPARE(rows.size(), 20);
        QCOMPARE(rows[0].toArray()[0].toString(), QStringLiteral("货品导入模板"));
        QCOMPARE(rows[9].toArray().size(), 18); // the header is the widest row
        QCOMPARE(lastFilled(rows[9].toArray()), 18);
        QCOMPARE(rows[9].toArray()[11].toString(), QStringLiteral("批次(1=开启)"));
        const QList<ExcelModel::Row> plain = ExcelModel::goodsTemplateRows();
        QCOMPARE(plain[10].size(), 11);
        QCOMPARE(rows[10].toArray()[0].toString(), QStringLiteral("1001")); // a code stays text
        QCOMPARE(rows[15].toArray()[5].toDouble(), 24.0);                   // a rate is a number
        QCOMPARE(rows[4].toArray()[0].toString().count(QLatin1Char('\\')), 1);

        Firm::priceLevelList = {level(1, QStringLiteral("进货价")), level(2, QStringLiteral("零售价"))};
        AttrTypeData season;
        season.name = QStringLiteral("季节");
        Firm::attrTypeList = {season};
        WhseData whse;
        whse.name = QStringLiteral("总仓");
        Firm::warehouseList = {whse};
        rows = readBack();
        const QJsonArray header = rows[9].toArray();
        QCOMPARE(lastFilled(header), 22);
        QCOMPARE(header[11].toString(), QStringLiteral("进货价"));
        QCOMPARE(header[13].toString(), QStringLiteral("季节"));
        QCOMPARE(header[14].toString(), QStringLiteral("批次(1=开启)"));
        QCOMPARE(header[21].toString(), QStringLiteral("总仓"));
        const QJsonArray first = rows[10].toArray();
        QCOMPARE(first[11].toDouble(), 40.0);
        QCOMPARE(first[12].toDouble(), 100.0);
        QCOMPARE(lastFilled(first), 13);
    }

    void partnerTemplates_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("path");
        QTest::newRow("customers") << QStringLiteral("客户") << 9 << 2 << QStringLiteral("other/upload/customer_excel");
        QTest::newRow("suppliers") << QStringLiteral("供应商") << 5 << 1 << QStringLiteral("other/upload/supplier_excel");
        QTest::newRow("any other title") << QStringLiteral("往来") << 5 << 1 << QStringLiteral("other/upload/supplier_excel");
    }
    void partnerTemplates() {
        QFETCH(QString, title);
        QFETCH(int, columns);
        QFETCH(int, samples);
        QFETCH(QString, path);
        const QList<ExcelModel::Row> rows = ExcelModel::tpTemplateRows(title);
        QCOMPARE(rows.size(), 7 + samples);
        QCOMPARE(rows[0].first().toString(), title + QStringLiteral(" 导入模板"));
        QCOMPARE(rows[6].size(), columns);
        QCOMPARE(rows[6].first().toString(), QStringLiteral("名称(必填)"));
        QCOMPARE(rows[7][1].toString(), QStringLiteral("13888888888")); // a phone number stays text
        QCOMPARE(rows[7][2].typeId(), QMetaType::LongLong);
        QCOMPARE(ExcelModel::tpUploadPath(title), path);
        // Written and read back: the samples follow the header.
        const QString p = m_dir.filePath(QStringLiteral("tp.xlsx"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(ExcelModel::encodeXlsx(rows, ExcelModel::tpTemplateStyles()));
        f.close();
        const QJsonArray back = testenv::readXlsx(p);
        QCOMPARE(back[6].toArray()[columns - 1].toString(), QStringLiteral("电子邮箱"));
    }

    // The size gates: nothing sent for an empty or too large file, a question from 80,000 bytes.
    void uploadGates_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("sent");
        QTest::newRow("empty") << qint64(0) << QStringLiteral("文件为空，无法导入") << QString() << false;
        QTest::newRow("79,999") << qint64(79999) << QString() << QString() << true;
        QTest::newRow("80,000") << qint64(80000) << QString() << QStringLiteral("上传商品大约需要0~1分钟，确认继续吗？") << true;
        QTest::newRow("240,000") << qint64(240000) << QString() << QStringLiteral("上传商品大约需要2~3分钟，确认继续吗？") << true;
        QTest::newRow("1,000,000") << qint64(1000000) << QString() << QStringLiteral("上传商品大约需要8~12分钟，确认继续吗？") << true;
        QTest::newRow("1,000,001") << qint64(1000001) << QStringLiteral("excel文件大小不能超过 1000 KB，请调整后重新导入")
                                   << QString() << false;
    }
    void uploadGates() {
        QFETCH(qint64, size);
        QFETCH(QString, tips);
        QFETCH(QString, confirm);
        QFETCH(bool, sent);
        testenv::ScriptedDialogs dialogs;
        dialogs.confirmAnswers = {true};
        m_picker->path = fileOf(size);
        const auto answer = testenv::wait(ExcelModel::uploadExcelGoods());
        QCOMPARE(m_picker->asked.last(), PickType::spreadsheet);
        QCOMPARE(dialogs.tips, tips.isEmpty() ? QStringList() : QStringList{tips});
        QCOMPARE(dialogs.confirms, confirm.isEmpty() ? QStringList() : QStringList{confirm});
        const auto uploads = server().requestsTo(QStringLiteral("other/upload/goods_excel"));
        QCOMPARE(uploads.size(), sent ? 1 : 0);
        QCOMPARE(bool(answer), sent);
        if (!sent)
            return;
        const standin::Request &r = uploads.first();
        QCOMPARE(r.verdict, QStringLiteral("ok"));
        QCOMPARE(r.queryValue(QStringLiteral("owner_id")), std::optional<QString>(QStringLiteral("2001")));
        QCOMPARE(r.queryValue(QStringLiteral("test_import")), std::optional<QString>(QStringLiteral("true")));
        const auto parts = standin::parseMultipart(r.header("content-type"), r.body);
        QVERIFY(parts);
        QCOMPARE(parts->size(), 1);
        QCOMPARE(parts->first().name, QStringLiteral("file"));
        QCOMPARE(parts->first().fileName, std::optional<QString>(QFileInfo(*m_picker->path).fileName()));
        QCOMPARE(parts->first().body.size(), size);
        // The notice is closed, and the price levels are read again after an import.
        QCOMPARE(dialogs.progressShown, 1);
        QVERIFY(dialogs.progressHidden >= 1);
        QCOMPARE(server().requestsTo(QStringLiteral("base/price/level")).size(), 1);
        QCOMPARE(Firm::priceLevelList.size(), 2);
    }

    void declinedOrRefusedSendsNothing() {
        testenv::ScriptedDialogs dialogs;
        m_picker->path = fileOf(80000);
        dialogs.confirmAnswers = {false};
        QVERIFY(!testenv::wait(ExcelModel::uploadExcelGoods()));
        Firm::data.excelImport = false;
        QVERIFY(!testenv::wait(ExcelModel::uploadExcelGoods()));
        QCOMPARE(dialogs.toasts.last(), QStringLiteral("你没有excel导入权限"));
        QVERIFY(!testenv::wait(ExcelModel::uploadExcelTp(QStringLiteral("客户"))));
        QVERIFY(server().requests().isEmpty());
        QCOMPARE(dialogs.progressShown, 0);
    }

    // The service's answers: refused (-1) with its message, taken (0), rows not imported (3).
    void answers() {
        testenv::ScriptedDialogs dialogs;
        m_picker->path = workbookFile();
        // Refused by the service: the user's right is its to decide.
        signedIn().firm["excel_import"] = false;
        QVERIFY(!testenv::wait(ExcelModel::uploadExcelGoods()));
        QCOMPARE(dialogs.tips, QStringList{QStringLiteral("货品导入失败！\n你没有excel导入权限")});
        QVERIFY(server().requestsTo(QStringLiteral("base/price/level")).isEmpty());
        QCOMPARE(dialogs.progressHidden >= 1, true);
        signedIn().firm.erase("excel_import");

        auto answer = testenv::wait(ExcelModel::uploadExcelGoods());
        QVERIFY(answer);
        QCOMPARE(answer->code, 0);
        QCOMPARE(answer->message, QStringLiteral("导入成功"));
        QVERIFY(answer->data.isEmpty());

        server().setProperty("excelFailedRows", 3);
        answer = testenv::wait(ExcelModel::uploadExcelGoods());
        QVERIFY(answer);
        QCOMPARE(answer->code, 3);
        // The returned workbook is offered under its name with six digits, and reads.
        m_selector->path = m_dir.filePath(QStringLiteral("failed.xlsx"));
        QVERIFY(testenv::wait(ExcelModel::saveNotImported(answer->data, QStringLiteral("未导入货品列表"))));
        QCOMPARE(m_selector->proposed.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^未导入货品列表\\d{6}\\.xlsx$")).match(m_selector->proposed.first()).hasMatch());
        const XlsxResult back = XlsxReader::readNow(*m_selector->path);
        QVERIFY(std::holds_alternative<XlsxSheet>(back));
        QCOMPARE(std::get<XlsxSheet>(back).rowCount, qint64(4));
        QCOMPARE(testenv::readXlsx(*m_selector->path).size(), 4);
    }

    // The service reads the filled template itself: a row it cannot take is named with its
    // number and reason, and a goods with such a row is not stored at all (its other rows are
    // named too); the good goods are stored whole.
    void serviceReadsTheRows_data() {
        QTest::addColumn<QList<QStringList>>("goods");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QStringList>("stored");
        // Columns: 0 code, 1 name, 3 unit, 4 spec, 5 rate, 9 comment, 11 零售价, 12 批发价, 18 库存上限.
        const auto row = [](const QString &code, const QString &name, QMap<int, QString> cells = {}) {
            QStringList r{code, name, QString(), QStringLiteral("个"), QStringLiteral("个"), QStringLiteral("1")};
            while (r.size() < 20)
                r << QString();
            for (auto it = cells.begin(); it != cells.end(); ++it)
                r[it.key()] = it.value();
            return r;
        };
        QTest::newRow("good") << QList<QStringList>{row("N1", "新货", {{9, "备注"}, {11, "12.5"}})} << QStringList()
                              << QStringList{"N1"};
        QTest::newRow("price no number") << QList<QStringList>{row("N1", "新货", {{11, "abc"}})}
                                         << QStringList{"11 零售价必须是数字"} << QStringList();
        QTest::newRow("price as a comma firm shows it") << QList<QStringList>{row("N1", "新货", {{12, "2,35"}})}
                                                        << QStringList{"11 批发价必须是数字"} << QStringList();
        QTest::newRow("stock limit no number") << QList<QStringList>{row("N1", "新货", {{18, "many"}})}
                                               << QStringList{"11 库存上限必须是数字"} << QStringList();
        QTest::newRow("code of a held goods") << QList<QStringList>{row("G1", "别的水")}
                                              << QStringList{"11 编号G1已被货品【水】使用"} << QStringList();
        QTest::newRow("held code and name") << QList<QStringList>{row("G1", "水")}
                                            << QStringList{"11 货品已存在（编号+名称相同）"} << QStringList();
        QTest::newRow("one bad spec of two")
            << QList<QStringList>{row("N2", "双规格"), row("N2", "双规格", {{4, "箱"}, {5, "x"}}), row("N3", "好货")}
            << QStringList{"11 同一货品的第12行有误，整个货品未导入", "12 换算比必须是不小于0的数字"}
            << QStringList{"N3"};
        QTest::newRow("neither code nor name")
            << QList<QStringList>{row("", ""), row("N1", "新货")} << QStringList{"11 编号和品名不能都为空"}
            << QStringList{"N1"};
    }
    void serviceReadsTheRows() {
        QFETCH(QList<QStringList>, goods);
        QFETCH(QStringList, refused);
        QFETCH(QStringList, stored);
        testenv::ScriptedDialogs dialogs;
        server().setProperty("excelFailedRows", QVariant());
        for (const char *c : {"goods", "goods_info", "bill_goods"})
            server().store().collection(QString::fromLatin1(c)).rows.clear();
        server().store().seed(QStringLiteral("goods"), {Json{{"id", 1}, {"code", "G1"}, {"name", "水"}}});
        Firm::priceLevelList = {level(1, QStringLiteral("零售价")), level(2, QStringLiteral("批发价"))};
        QList<ExcelModel::Row> rows = ExcelModel::goodsTemplateRows().mid(0, 10);
        QCOMPARE(rows.last().value(11).toString(), QStringLiteral("零售价"));
        QCOMPARE(rows.last().value(18).toString(), QStringLiteral("库存上限"));
        for (const QStringList &g : goods) {
            ExcelModel::Row r;
            for (const QString &cell : g)
                r << cell;
            rows << r;
        }
        const QString file = m_dir.filePath(QStringLiteral("rows.xlsx"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ExcelModel::encodeXlsx(rows, ExcelModel::goodsTemplateStyles()));
        }
        m_picker->path = file;
        const auto answer = testenv::wait(ExcelModel::uploadExcelGoods());
        QVERIFY(answer);
        QCOMPARE(answer->code, refused.size());
        QStringList named;
        if (!refused.isEmpty()) {
            const QString saved = m_dir.filePath(QStringLiteral("refused.xlsx"));
            m_selector->path = saved;
            QVERIFY(testenv::wait(ExcelModel::saveNotImported(answer->data, QStringLiteral("未导入货品列表"))));
            const XlsxResult back = XlsxReader::readNow(saved);
            QVERIFY(std::holds_alternative<XlsxSheet>(back));
            const XlsxSheet &sheet = std::get<XlsxSheet>(back);
            for (int r = 2; r <= sheet.rowCount; ++r)
                named << sheet.text(r, 1) + QLatin1Char(' ') + sheet.text(r, 2);
            QCOMPARE(answer->message, QStringLiteral("成功导入%1个货品，%2行未导入").arg(stored.size()).arg(refused.size()));
        } else {
            QCOMPARE(answer->message, QStringLiteral("导入成功"));
        }
        QCOMPARE(named, refused);
        // Stored whole in the list, the record and the bills' catalogue, or not at all.
        for (const char *c : {"goods", "goods_info", "bill_goods"}) {
            QStringList codes;
            for (const Json &g : server().store().collection(QString::fromLatin1(c)).rows)
                if (g.value("code", std::string()) != "G1")
                    codes << QString::fromStdString(g.value("code", std::string()));
            QCOMPARE(codes, stored);
        }
        for (const Json &g : server().store().collection(QStringLiteral("goods")).rows) {
            if (g.value("code", std::string()) == "G1")
                continue;
            QVERIFY(!g.value("create_time", std::string()).empty());
            QVERIFY(g.value("status", 0) == 1);
        }
        if (QTest::currentDataTag() == QLatin1String("good")) {
            const Json &g = server().store().collection(QStringLiteral("goods")).rows.last();
            QCOMPARE(g.value("comment", std::string()), std::string("备注"));
            QCOMPARE(g.value("unit_name", std::string()), std::string("个"));
            QCOMPARE(g["price"][0].value("price", 0.0), 12.5);
        }
    }

    // A text that is not strict base64 of a workbook writes nothing and says so.
    void brokenWorkbookAnswer_data() {
        QTest::addColumn<QString>("data");
        QTest::newRow("not base64") << QStringLiteral("@@@not base64!!");
        QTest::newRow("base64 of no archive") << QString::fromLatin1(QByteArray("hello world").toBase64());
        QTest::newRow("empty") << QString();
        QTest::newRow("cut short") << QString::fromLatin1(standin::simpleWorkbook({{QStringLiteral("a")}}).toBase64().left(21));
    }
    void brokenWorkbookAnswer() {
        QFETCH(QString, data);
        testenv::ScriptedDialogs dialogs;
        m_selector->path = m_dir.filePath(QStringLiteral("never.xlsx"));
        QVERIFY(!testenv::wait(ExcelModel::saveNotImported(data, QStringLiteral("未导入货品列表"))));
        QVERIFY(m_selector->proposed.isEmpty());
        QVERIFY(!QFile::exists(*m_selector->path));
        QCOMPARE(dialogs.toasts.size(), 1);
        QVERIFY(dialogs.toasts.first().startsWith(QStringLiteral("excel导出失败: ")));
        QVERIFY(dialogs.tips.isEmpty());
    }

    // A server error with a negative code, and a malformed answer body.
    void faults() {
        testenv::ScriptedDialogs dialogs;
        m_picker->path = workbookFile();
        Fault f;
        f.kind = Fault::Kind::NegativeCode;
        f.path = QStringLiteral("other/upload/goods_excel");
        f.code = -1;
        f.message = QStringLiteral("导入失败");
        server().addFault(f);
        QVERIFY(!testenv::wait(ExcelModel::uploadExcelGoods()));
        QCOMPARE(dialogs.tips, QStringList{QStringLiteral("货品导入失败！\n导入失败")});
        f.kind = Fault::Kind::Malformed;
        server().addFault(f);
        QVERIFY(!testenv::wait(ExcelModel::uploadExcelGoods()));
        QVERIFY(dialogs.progressHidden >= 2);
        QVERIFY(server().requestsTo(QStringLiteral("base/price/level")).isEmpty());
    }

    // Partners: the kind's path, no query of its own, the loading panel on every path.
    void partnerUpload() {
        testenv::ScriptedDialogs dialogs;
        // A cancelled pick shows the panel and takes it away, sending nothing.
        QVERIFY(!testenv::wait(ExcelModel::uploadExcelTp(QStringLiteral("客户"))));
        QCOMPARE(dialogs.toasts, QStringList{QStringLiteral("正在导入数据，请稍后")});
        QVERIFY(!dialogs.current);
        QVERIFY(server().requests().isEmpty());

        m_picker->path = workbookFile();
        server().setProperty("excelFailedRows", 2);
        auto answer = testenv::wait(ExcelModel::uploadExcelTp(QStringLiteral("供应商")));
        QVERIFY(answer);
        QCOMPARE(answer->code, 2);
        const auto uploads = server().requestsTo(QStringLiteral("other/upload/supplier_excel"));
        QCOMPARE(uploads.size(), 1);
        QStringList keys;
        for (const auto &q : uploads.first().query)
            keys << q.first;
        keys.sort();
        QCOMPARE(keys, (QStringList{QStringLiteral("sign"), QStringLiteral("timestamp")}));
        QVERIFY(!dialogs.current);

        server().addFault({Fault::Kind::NegativeCode, QStringLiteral("other/upload/customer_excel")});
        QVERIFY(!testenv::wait(ExcelModel::uploadExcelTp(QStringLiteral("客户"))));
        QCOMPARE(dialogs.tips.last(), QStringLiteral("客户导入失败！\n操作失败"));
        QVERIFY(!dialogs.current);
    }
};

QTEST_GUILESS_MAIN(TstExcelImport)

#include "tst_excel_import.moc"

} // namespace tst_excel_import
