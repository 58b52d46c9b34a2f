// labels: integration
// Filling a bill's lines from a spreadsheet against the stand-in: the upload gates, the row
// steps with their questions and service calls, re-pricing, the summary and the error list,
// which reads back through the import's own gates.
#include "fake_services.h"
#include "model/bill/bill_excel_import.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/core_wiring.h"
#include "model/sheet/excel_model.h"
#include "model/config/firm.h"
#include "model/sheet/xlsx_reader.h"
#include "platform/file_services.h"
#include "scripted_dialogs.h"
#include "standin_base_data_routes.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "xlsx_reader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>
#include <stdexcept>

namespace tst_bill_excel_import {

using Json = nlohmann::ordered_json;
using Row = ExcelModel::Row;

namespace {
WhseData whse(qint64 id, const QString &name) {
    WhseData w;
    w.id = id;
    w.name = name;
    return w;
}

PriceLevelData level(qint64 id, const QString &type) {
    PriceLevelData l;
    l.id = id;
    l.name = QStringLiteral("L%1").arg(id);
    l.type = type;
    return l;
}

// A data row: the given cells from A on, the rest empty.
Row cells(const QVariantList &given) {
    Row row = given;
    while (row.size() < ExcelModel::kBillSheetColumns)
        row << QString();
    return row;
}
} // namespace

class TstBillExcelImport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;
    std::shared_ptr<testenv::FakeFilePicker> m_picker = std::make_shared<testenv::FakeFilePicker>();
    std::shared_ptr<testenv::FakeFileSelector> m_selector = std::make_shared<testenv::FakeFileSelector>();
    int m_files = 0;

    standin::Server &server() { return m_standin->server(); }
    int count(const QString &path) { return int(server().requestsTo(path).size()); }
    Json lastBody(const QString &path) {
        const auto r = server().requestsTo(path);
        for (auto it = r.rbegin(); it != r.rend(); ++it)
            if (!it->body.isEmpty()) // a later reload (GET) is skipped
                return Json::parse(it->body.toStdString(), nullptr, false);
        return Json();
    }

    // The rows written by the project's writer into a file.
    QString fileOf(const QList<Row> &rows) {
        const QString p = m_dir.filePath(QStringLiteral("sheet_%1.xlsx").arg(++m_files));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(ExcelModel::encodeXlsx(rows));
        return p;
    }
    XlsxResult readBack(const QList<Row> &rows) {
        XlsxLimits limits;
        limits.keepRows = XlsxLimits::kImportKeepRows;
        return XlsxReader::readNow(fileOf(rows), limits);
    }
    // A sheet under the template's header.
    XlsxSheet sheetOf(const QList<Row> &dataRows) {
        QList<Row> rows{ExcelModel::billSheetHeader(m_bill->typeId)};
        rows << dataRows;
        XlsxResult read = readBack(rows);
        if (auto *sheet = std::get_if<XlsxSheet>(&read))
            return *sheet;
        qWarning("sheet not read: %s", qPrintable(std::get<XlsxError>(read).message));
        return {};
    }

    struct Outcome {
        bool accepted = false;
        QList<CartGoods *> added;
    };
    // The whole import with the dialog answering with the sheet.
    Outcome import(const QList<Row> &dataRows, bool side = false, QObject *screen = nullptr,
                   ExcelModel::BillLineAdded extra = {}) {
        return importSheet(sheetOf(dataRows), side, screen, std::move(extra));
    }
    Outcome importSheet(const XlsxSheet &sheet, bool side = false, QObject *screen = nullptr,
                        ExcelModel::BillLineAdded extra = {}) {
        ExcelModel::billImportDialog = [sheet](BM *, QPointer<QObject>) -> QCoro::Task<std::optional<XlsxSheet>> {
            co_return std::optional<XlsxSheet>(sheet);
        };
        QObject here;
        Outcome out;
        out.accepted = testenv::wait(ExcelModel::importExcelBill(
            m_bill.get(), screen ? screen : &here, side, [&out, extra](CartGoods *line, GoodsSku *sku, GoodsBatch *batch) {
                out.added << line;
                if (extra)
                    extra(line, sku, batch);
            }));
        return out;
    }
    GoodsSku *onlySku(const Outcome &o) {
        if (o.added.size() != 1 || o.added.first()->itemList.size() != 1)
            return nullptr;
        return o.added.first()->itemList.first().get();
    }
    QStringList failureTitles() {
        if (m_dialogs->choices.isEmpty())
            return {};
        return m_dialogs->choices.last().lines;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        QVERIFY(m_dir.isValid());
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        standin::installBaseDataRoutes(server());
        standin::installGoodsRoutes(server());
        standin::installStaffRoutes(server());
        standin::installBillMoneyRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_excel_goods.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        PlatformServices::instance().registerService(m_picker);
        PlatformServices::instance().registerService(m_selector);
    }
    void cleanupTestCase() {
        ExcelModel::billImportDialog = nullptr;
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        Currency::format() = NumberFormat{};
        ENV::isDesktop = false;
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        record.excelImport = true;
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        Currency::format() = NumberFormat{};
        Currency::format().maximumFractionDigits = 8;
        ENV::isDesktop = true;
        Firm::warehouseList = {whse(1, QStringLiteral("主仓")), whse(2, QStringLiteral("Store B"))};
        Firm::priceLevelList.clear();
        server().clearRequests();
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Transfer; // a transfer needs no partner
        m_bill->warehouse = whse(1, QStringLiteral("主仓"));
        m_bill->warehouseEx = whse(2, QStringLiteral("Store B"));
        m_picker->path.reset();
        m_selector->path.reset();
        m_selector->proposed.clear();
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    // ---- the upload gates ---------------------------------------------------------------

    void gates_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("tips");
        const QString wrong = QStringLiteral("上传文件内容有误，请先在左下角下载示例模板并打开，然后填写货品明细后再上传！");
        QTest::newRow("500 rows") << "rows500" << true << true << "";
        QTest::newRow("501 rows") << "rows501" << false << false
                                  << "每张单最多500行明细，导入明细有501行，请删除excel行数后分批导入";
        QTest::newRow("trailing formatted rows do not count") << "trailing" << true << true << "";
        QTest::newRow("header of 19") << "header19" << false << false << wrong;
        QTest::newRow("header of 21") << "header21" << false << false << wrong;
        QTest::newRow("wrong A and B") << "titles" << false << false << wrong;
        QTest::newRow("xls bytes") << "xls" << false << true << "";
        QTest::newRow("a zip without a workbook") << "nozip" << false << false
                                                  << "excel文件读取失败！请确认是否为xlsx格式的文件";
    }
    void gates() {
        QFETCH(QString, shape);
        QList<Row> rows{ExcelModel::billSheetHeader(BillType::Sale)};
        const Row data = cells({QStringLiteral("0001"), QStringLiteral("商品名称1")});
        QString path;
        if (shape == u"rows500" || shape == u"rows501" || shape == u"trailing") {
            for (int i = 1; i < (shape == u"rows501" ? 501 : 500); ++i)
                rows << data;
            if (shape == u"trailing")
                for (int i = 0; i < 5; ++i)
                    rows << Row{QString()}; // written as empty rows
        } else if (shape == u"header19") {
            rows.first().removeLast();
        } else if (shape == u"header21") {
            rows.first() << QStringLiteral("多余");
        } else if (shape == u"titles") {
            rows.first()[1] = QStringLiteral("名称");
        }
        if (shape == u"xls" || shape == u"nozip") {
            path = m_dir.filePath(shape + QStringLiteral(".xls"));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            if (shape == u"xls") {
                f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
            } else {
                // A valid archive that holds no workbook: made by the writer, then emptied of it.
                f.close();
                path = m_dir.filePath(QStringLiteral("nowb.xlsx"));
                QFile::copy(fileOf({Row{QStringLiteral("x")}}), path);
                QProcess zip;
                zip.start(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"),
                           QStringLiteral("import zipfile,sys\n"
                                          "src=zipfile.ZipFile(sys.argv[1]);out=zipfile.ZipFile(sys.argv[2],'w')\n"
                                          "[out.writestr(i,src.read(i)) for i in src.namelist() if i!='xl/workbook.xml']\n"
                                          "out.close()"),
                           path, path + QStringLiteral(".2")});
                QVERIFY(zip.waitForFinished() && zip.exitCode() == 0);
                path += QStringLiteral(".2");
            }
        } else {
            path = fileOf(rows);
        }
        m_picker->path = path;
        const BillSheetUpload out = testenv::wait(ExcelModel::uploadBillSheet());
        QTEST(out.sheet.has_value(), "accepted");
        QTEST(out.closeDialog, "closes");
        QFETCH(QString, tips);
        if (shape == u"xls") {
            QVERIFY(!out.tips.isEmpty()); // the reader's own text
            QCOMPARE(m_dialogs->tips, QStringList{out.tips});
        } else if (tips.isEmpty()) {
            QVERIFY(m_dialogs->tips.isEmpty());
        } else {
            QCOMPARE(m_dialogs->tips, QStringList{tips});
        }
        if (out.sheet && shape != u"trailing")
            QCOMPARE(out.sheet->rowCount, 500);
    }

    void cancelledPickerDoesNothing() {
        const BillSheetUpload out = testenv::wait(ExcelModel::uploadBillSheet());
        QVERIFY(!out.sheet && !out.closeDialog);
        QVERIFY(m_dialogs->tips.isEmpty());
    }

    void noRightRefusesEarly() {
        Firm::data.excelImport = false;
        bool asked = false;
        ExcelModel::billImportDialog = [&asked](BM *, QPointer<QObject>) -> QCoro::Task<std::optional<XlsxSheet>> {
            asked = true;
            co_return std::nullopt;
        };
        QObject screen;
        QVERIFY(!testenv::wait(ExcelModel::importExcelBill(m_bill.get(), &screen, false, {})));
        QVERIFY(!asked);
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("你没有excel导入权限")});
    }

    // ---- the row steps ------------------------------------------------------------------

    // One data row each: the failure it gives (none: one line) and the line's spec and quantity.
    void rowSteps_data() {
        QTest::addColumn<QVariantList>("row");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<qint64>("specId");
        QTest::addColumn<double>("qty");
        const QString s1 = QStringLiteral("商品名称1");
        using L = QVariantList;
        QTest::newRow("by name alone") << L{QString(), s1, "张", "120MM", 1.0, "", "", 2.0, 200.0} << QList<bool>{} << ""
                                       << qint64(92) << 2.0;
        QTest::newRow("code and name in other case")
            << L{"0001", s1, "张", "120mm", 1.0, "", "", 3.0} << QList<bool>{} << "" << qint64(92) << 3.0;
        QTest::newRow("empty D and C, one spec") << L{"P707", "普通货品", "", "", "", "", "", 1.0} << QList<bool>{} << ""
                                                 << qint64(99) << 1.0;
        QTest::newRow("empty D and C, several specs")
            << L{"0001", s1, "", ""} << QList<bool>{} << "excel第2行，0001 商品名称1 的规格添加失败，无法导入" << qint64(0) << 0.0;
        QTest::newRow("new goods without unit")
            << L{"N1", "新货", "", ""} << QList<bool>{} << "excel第2行，N1 新货规格或单位名称为空，无法导入" << qint64(0) << 0.0;
        QTest::newRow("bad H") << L{"P707", "普通货品", "盒", "", "", "", "", "三"} << QList<bool>{}
                               << "excel第2行，P707 普通货品 数量填写不正确!，无法导入" << qint64(0) << 0.0;
        QTest::newRow("bad J") << L{"P707", "普通货品", "盒", "", "", "", "", 1.0, "", "x"} << QList<bool>{}
                               << "excel第2行，P707 普通货品 数量填写不正确!，无法导入" << qint64(0) << 0.0;
        QTest::newRow("bad I") << L{"P707", "普通货品", "盒", "", "", "", "", 1.0, "十元"} << QList<bool>{}
                               << "excel第2行，P707 普通货品 价格填写不正确!，无法导入" << qint64(0) << 0.0;
        const QString badRate = QStringLiteral("excel第2行，P707 普通货品 换算比填写不正确!，无法导入");
        QTest::newRow("bad E") << L{"P707", "普通货品", "盒", "", "一箱"} << QList<bool>{} << badRate << qint64(0) << 0.0;
        QTest::newRow("E of 0") << L{"P707", "普通货品", "盒", "", 0.0} << QList<bool>{} << badRate << qint64(0) << 0.0;
        QTest::newRow("E below 0") << L{"P707", "普通货品", "盒", "", -2.0} << QList<bool>{} << badRate << qint64(0) << 0.0;
        QTest::newRow("bad M") << L{"B705", "批次货品", "瓶", "", "", "", "", 1.0, "", "", "", "", "去年"} << QList<bool>{}
                               << "excel第2行，B705 批次货品 生产日期格式不正确，无法导入，请按照excel通用格式录入" << qint64(0)
                               << 0.0;
        QTest::newRow("L without batches") << L{"P707", "普通货品", "盒", "", "", "", "", 1.0, "", "", "", "B1"} << QList<bool>{}
                                           << "excel第2行，P707 普通货品，没有开启批次管理，批次【B1】录入无效！" << qint64(0) << 0.0;
        QTest::newRow("date without expiry")
            << L{"P707", "普通货品", "盒", "", "", "", "", 1.0, "", "", "", "", "2024-03-01"} << QList<bool>{}
            << "excel第2行，P707 普通货品，没有开启保质期管理，生产日期【2024-03-01】录入无效！" << qint64(0) << 0.0;
        QTest::newRow("serial numbers unmanaged")
            << L{"P707", "普通货品", "盒", "", "", "", "", 1.0, "", "", "", "", "", "", " SN1 "} << QList<bool>{}
            << "excel第2行，P707 普通货品，没有开启序列号管理，序列号【SN1】录入无效！" << qint64(0) << 0.0;
        QTest::newRow("unknown spec declined")
            << L{"0001", s1, "张", "150MM", 1.0, "", "", 1.0} << QList<bool>{false}
            << "excel第2行，0001 商品名称1 的规格 150MM 在对应单位【张】的规格中没有找到，没有导入" << qint64(0) << 0.0;
        QTest::newRow("unknown colour declined")
            << L{"0002", "示例商品", "件", "件", 1.0, "蓝色", "42", 1.0} << QList<bool>{false}
            << "excel第2行，0002 示例商品 的 蓝色 在货品的 颜色 中没有找到，没有导入" << qint64(0) << 0.0;
        QTest::newRow("batch goods with batch and date")
            << L{"B705", "批次货品", "瓶", "", "", "", "", 4.0, 9.5, "", "", "L-1", "2024-03-01", 30.0} << QList<bool>{} << ""
            << qint64(97) << 4.0;
    }
    void rowSteps() {
        QFETCH(QVariantList, row);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, failure);
        m_dialogs->confirmAnswers = answers;
        const Outcome out = import({cells(row)});
        QVERIFY(out.accepted);
        QCOMPARE(int(m_dialogs->confirms.size()), int(answers.size()));
        if (!failure.isEmpty()) {
            QCOMPARE(failureTitles(), QStringList{failure});
            QVERIFY(m_bill->cartGoodsList.isEmpty());
            QVERIFY(out.added.isEmpty());
            QCOMPARE(m_dialogs->choices.last().buttons,
                     (QStringList{QStringLiteral("下载未导入明细"), QStringLiteral("查看单据")}));
            return;
        }
        QCOMPARE(failureTitles(), QStringList{});
        GoodsSku *sku = onlySku(out);
        QVERIFY(sku);
        QCOMPARE(m_bill->cartGoodsList, out.added);
        QTEST(sku->specId(), "specId");
        QTEST(sku->qty(), "qty");
    }

    // The match request: one for all rows, upper-case texts and the rows' warehouses; the
    // answer may come in another order.
    void oneMatchRequest() {
        const Outcome out = import({cells({"p707", "普通货品", "盒", "", "", "", "", 1.0}),
                                    cells({"0003", "多包装商品", "个", "件", "", "", "", 2.0, "", "", "", "", "", "", "",
                                           "store b"}),
                                    cells({"N9", "new", "box", "", "", "", "", 1.0})});
        QCOMPARE(count(QStringLiteral("bill/goods/excel_import")), 1);
        const Json list = lastBody(QStringLiteral("bill/goods/excel_import"))["import_list"];
        QCOMPARE(list, Json::parse(R"([{"code":"P707","name":"普通货品","whse_id":1},
                                       {"code":"0003","name":"多包装商品","whse_id":2},
                                       {"code":"N9","name":"NEW","whse_id":1}])"));
        QCOMPARE(out.added.size(), 3);
        QCOMPARE(out.added.at(0)->id, qint64(707));
        QCOMPARE(out.added.at(1)->id, qint64(703));
        QCOMPARE(out.added.at(1)->itemList.first()->specId(), qint64(95));
        QCOMPARE(out.added.at(1)->whseId, std::optional<qint64>(2)); // letter case of "Store B" ignored
        QVERIFY(out.added.at(2)->newGoods);
        QCOMPARE(out.added.at(2)->itemList.first()->nameMap.value(SkuKey::spec), QStringLiteral("box"));
    }

    // A confirmed spec goes to the unit and the goods; the SKU takes the service's id.
    void unknownSpecConfirmed() {
        m_dialogs->confirmAnswers = {true};
        const Outcome out = import({cells({"0001", "商品名称1", "张", "150MM", "", "", "", 1.0})});
        QCOMPARE(m_dialogs->confirms,
                 QStringList{QStringLiteral("excel第2行\n\n0001 商品名称1 的规格 150MM 在对应单位【张】的规格中没有找到，确认添加吗？")});
        QVERIFY(m_dialogs->confirmRequests.first().alignStart);
        const Json spec = lastBody(QStringLiteral("base/unit/append_spec"));
        QCOMPARE(spec.value("spec_name", Json()), Json("150MM"));
        QCOMPARE(spec.value("spec_rate", Json()), Json(1.0));
        QCOMPARE(spec.value("unit_id", Json()), Json(11));
        const Json sku = lastBody(QStringLiteral("base/goods/append_sku"));
        QCOMPARE(sku.value("goods_id", Json()), Json(701));
        QCOMPARE(sku.value("type_id", Json()), Json(0));
        GoodsSku *line = onlySku(out);
        QVERIFY(line);
        QVERIFY(line->specId() > 0);
        QCOMPARE(Json(line->specId()), sku.value("sku_id", Json()));
    }

    void unknownSpecServiceFails() {
        m_dialogs->confirmAnswers = {true};
        server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("base/goods/append_sku")});
        const Outcome out = import({cells({"0001", "商品名称1", "张", "150MM", "", "", "", 1.0})});
        QVERIFY(out.added.isEmpty());
        QCOMPARE(failureTitles(), QStringList{QStringLiteral("excel第2行，0001 商品名称1 的单位规格添加失败，没有导入")});
        QCOMPARE(count(QStringLiteral("base/unit/append_spec")), 1); // stays on the service
    }

    // A confirmed colour is registered and the SKU takes the id the service gave it.
    void registeredColourId() {
        m_dialogs->confirmAnswers = {true, true};
        const Outcome out = import({cells({"0002", "示例商品", "件", "件", "", "蓝色", "44", 1.0})});
        QCOMPARE(m_dialogs->confirms.first(),
                 QStringLiteral("excel第2行，0002 示例商品 的【蓝色】在货品的 颜色 中没有找到，确认添加吗？"));
        const auto asked = server().requestsTo(QStringLiteral("base/sku/search_add"));
        QCOMPARE(asked.size(), 2);
        const Json colour = Json::parse(asked.first().answer.toStdString())["data"][0];
        const Json size = Json::parse(asked.last().answer.toStdString())["data"][0];
        GoodsSku *sku = onlySku(out);
        QVERIFY(sku);
        QVERIFY(sku->colorId() > 0 && sku->sizeId() > 0);
        QCOMPARE(Json(sku->colorId()), colour["id"]);
        QCOMPARE(Json(sku->sizeId()), size["id"]);
        QCOMPARE(out.added.first()->colorList().last().id.value_or(0), sku->colorId());
    }

    // Switches of new goods, serial numbers, and a date without a batch number.
    void newGoodsAndSerials() {
        const Outcome out = import({
            cells({"N1", "新货", "件", "", "", "", "", 2.0, 5.0, "", "", "B1", "2024-03-01", 90.0, "", "", "新的"}),
            cells({"N2", "新货二", "件", "", "", "", "", 1.0, "", "", "", "", "2024-03-01"}),
            cells({"N3", "新货三", "台", "", "", "", "", 3.0, "", "", "", "", "", "", "A1，A2\nA3"}),
            cells({"S706", "序列号货品", "台", "", "", "", "", 2.0, "", "", "", "", "", "", "X1,X2"}),
        });
        QCOMPARE(failureTitles(), QStringList{});
        QCOMPARE(out.added.size(), 4);
        const CartGoods *n1 = out.added.at(0);
        QVERIFY(n1->newGoods && n1->batchState && n1->expState);
        QCOMPARE(n1->expDays, qint64(90));
        QCOMPARE(n1->goodsComment, QStringLiteral("新的"));
        QCOMPARE(n1->comment, QStringLiteral("新的"));
        const GoodsSku &sku1 = *n1->itemList.first();
        QCOMPARE(sku1.batchs.size(), 1);
        QCOMPARE(sku1.batchs.first()->code, QStringLiteral("B1"));
        QCOMPARE(sku1.batchs.first()->qty(), 2.0);
        QCOMPARE(sku1.batchs.first()->productionDate->date(), QDate(2024, 3, 1));
        const CartGoods *n2 = out.added.at(1);
        QVERIFY(!n2->batchState && n2->expState);
        QCOMPARE(n2->itemList.first()->batchs.first()->code, QString());
        const CartGoods *n3 = out.added.at(2);
        QCOMPARE(n3->itemList.first()->snList, (QStringList{"A1", "A2", "A3"}));
        QVERIFY(!n3->snState); // a new goods keeps its switch
        QCOMPARE(out.added.at(3)->itemList.first()->snList, (QStringList{"X1", "X2"}));
    }

    // Numbers: a numeric cell is its value whatever the firm's decimal mark; a text cell is
    // read in the firm's format.
    void numbersUnderCommaDecimals() {
        firmFormat().currencyStyle = 3;
        Currency::format() = *NumberFormat::forStyle(3, 8, false);
        QCOMPARE(Currency::format().decimalMark(), u',');
        const Outcome out = import({cells({"P707", "普通货品", "盒", "", "", "", "", 5.5, 1.25}),
                                    cells({"P707", "普通货品", "盒", "", "", "", "", "5,5", "1,25"}),
                                    cells({"P707", "普通货品", "盒", "", "", "", "", 0.1 + 0.2, 2.675}),
                                    // "." groups thousands here: "5.5" is no quantity, not 55.
                                    cells({"P707", "普通货品", "盒", "", "", "", "", "5.5", "1"})});
        firmFormat().currencyStyle = 0;
        QCOMPARE(out.added.size(), 3);
        QCOMPARE(failureTitles().size(), 1);
        QVERIFY2(failureTitles().value(0).contains(QStringLiteral("数量填写不正确")), qPrintable(failureTitles().join('|')));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(out.added.at(i)->itemList.first()->qty(), 5.5);
            QCOMPARE(out.added.at(i)->itemList.first()->price, 1.25);
        }
        // Cut exactly to the firm's two digits: 0.30000000000000004 is 0.3, 2.675 is 2.68.
        QCOMPARE(out.added.at(2)->itemList.first()->qty(), 0.3);
        QCOMPARE(out.added.at(2)->itemList.first()->price, 2.68);
    }

    void twoRowsSameGoodsTwoLines() {
        const Outcome out = import({cells({"P707", "普通货品", "盒", "", "", "", "", 1.0, 2.0}),
                                    cells({"P707", "普通货品", "盒", "", "", "", "", 1.0, 2.0})});
        QCOMPARE(out.added.size(), 2);
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
        QVERIFY(out.added.at(0) != out.added.at(1));
    }

    // ---- warehouses ---------------------------------------------------------------------

    void warehouses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("side");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("failPost");
        QTest::addColumn<QString>("whse");   // the line's warehouse name
        QTest::addColumn<QString>("whseEx"); // its second warehouse
        QTest::addColumn<int>("posts");
        QTest::newRow("empty: the bill's") << "" << false << QList<bool>{} << false << "主仓" << "Store B" << 0;
        QTest::newRow("other letter case") << " store B " << false << QList<bool>{} << false << "Store B" << "" << 0;
        QTest::newRow("second side") << "主仓" << true << QList<bool>{} << false << "" << "主仓" << 0;
        QTest::newRow("new one added") << "新仓" << false << QList<bool>{true} << false << "新仓" << "" << 1;
        QTest::newRow("new one on the second side") << "新仓" << true << QList<bool>{true} << false << "" << "新仓" << 1;
        QTest::newRow("new one declined") << "新仓" << false << QList<bool>{false} << false << "主仓" << "Store B" << 0;
        QTest::newRow("new one refused") << "新仓" << false << QList<bool>{true} << true << "主仓" << "Store B" << 1;
    }
    void warehouses() {
        QFETCH(QString, name);
        QFETCH(bool, side);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, failPost);
        m_dialogs->confirmAnswers = answers;
        if (failPost)
            server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("base/warehouse/list")});
        const Outcome out = import({cells({"P707", "普通货品", "盒", "", "", "", "", 1.0, 1.0, "", "", "", "", "", "", name})},
                                   side);
        QCOMPARE(out.added.size(), 1);
        const CartGoods *line = out.added.first();
        QTEST(line->whseName, "whse");
        QTEST(line->whseExName, "whseEx");
        QVERIFY(line->expand == side);
        const auto requests = server().requestsTo(QStringLiteral("base/warehouse/list"));
        QTEST(int(std::count_if(requests.begin(), requests.end(),
                                [](const standin::Request &r) { return r.method == u"POST"; })),
              "posts");
        if (!answers.isEmpty()) {
            QCOMPARE(m_dialogs->confirms.first(),
                     QStringLiteral("excel第2行，P707 普通货品 的仓库资料【新仓】没有找到，确认添加这个新仓库吗？"));
            if (answers.first() && !failPost) {
                QCOMPARE(lastBody(QStringLiteral("base/warehouse/list")),
                         Json::parse(R"({"id":null,"name":"新仓","tel":"","status":1,"address":""})"));
                QVERIFY(line->whseId.value_or(0) > 2 || line->whseExId.value_or(0) > 2);
            }
        }
    }

    // ---- re-pricing ---------------------------------------------------------------------

    void repricing_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("price"); // I
        QTest::addColumn<double>("expected");
        QTest::newRow("sales: the partner's level") << qint64(4) << "" << 12.5;
        QTest::newRow("transfer: the first level not P") << qint64(7) << "" << 8.0;
        QTest::newRow("a price given stays") << qint64(4) << "3" << 3.0;
    }
    void repricing() {
        QFETCH(qint64, type);
        QFETCH(QString, price);
        m_bill->typeId = BillType{type};
        m_bill->tp.id = 7;
        m_bill->tp.levelId = 2;
        Firm::priceLevelList = {level(1, QStringLiteral("P")), level(3, QStringLiteral("S")), level(2, QStringLiteral("R"))};
        const QVariant i = price.isEmpty() ? QVariant(QString()) : QVariant(price.toDouble());
        const Outcome out = import({cells({"P707", "普通货品", "盒", "", "", "", "", 1.0, i})});
        GoodsSku *sku = onlySku(out);
        QVERIFY(sku);
        QTEST(sku->price, "expected");
        QCOMPARE(count(QStringLiteral("base/price/track")), price.isEmpty() ? 1 : 0);
    }

    // ---- the run as a whole -------------------------------------------------------------

    // Header rows again in the middle are skipped and not counted; the progress runs from 50
    // by one per row; the summary counts rows, imports and failures.
    void summaryAndProgress() {
        const Row header = ExcelModel::billSheetHeader(BillType::Transfer);
        const Outcome out = import({cells({"P707", "普通货品", "盒", "", "", "", "", 1.0}), header,
                                    cells({QString(), QString(), "盒"}),
                                    cells({"P707", "普通货品", "盒", "", "", "", "", 2.0})});
        QCOMPARE(out.added.size(), 2);
        QCOMPARE(m_dialogs->choices.size(), 1);
        const ChoiceRequest &summary = m_dialogs->choices.first();
        QCOMPARE(summary.title, QStringLiteral("单据货品excel导入"));
        QCOMPARE(summary.content, QStringLiteral("导入完成，一共 3 行，导入 ┋2┋ 行，失败 ┋1┋ 行。"));
        QCOMPARE(summary.lines, QStringList{QStringLiteral("excel第4行，货号和名称同时为空，不能导入")});
        QCOMPARE(summary.width, std::optional<int>(600));
        QCOMPARE(summary.markColor, std::optional<quint32>(0xFFFB7135));
        QCOMPARE(m_dialogs->progressBars.first().maximum, 5 + 50);
        QCOMPARE(m_dialogs->progressBars.last().value, 4 + 50);
        QCOMPARE(m_dialogs->progressBars.last().text, QStringLiteral("正在导入第4行数据..."));
        QVERIFY(m_dialogs->progressHidden > 0);
    }

    void onlyHeaderAllSucceeded() {
        const Outcome out = import({});
        QVERIFY(out.accepted && out.added.isEmpty());
        QCOMPARE(m_dialogs->choices.first().content, QStringLiteral("导入完成，一共 0 行，导入 ┋0┋ 行，全部成功！"));
        QCOMPARE(m_dialogs->choices.first().buttons, QStringList{QStringLiteral("查看单据")});
    }

    // The absent row 3 of a sparse sheet fails with its own number.
    void absentRowKeepsItsNumber() {
        QList<Row> rows{ExcelModel::billSheetHeader(BillType::Transfer), cells({"P707", "普通货品", "盒", "", "", "", "", 1.0}), Row{QString()},
                        cells({"P707", "普通货品", "盒", "", "", "", "", 1.0})};
        XlsxResult read = readBack(rows);
        XlsxSheet sheet = std::get<XlsxSheet>(read);
        BillExcelImport run(m_bill.get(), false);
        testenv::wait(run.run(sheet, {}));
        QCOMPARE(run.counted, 3);
        QCOMPARE(run.failures.size(), 1);
        QCOMPARE(run.failures.first().title, QStringLiteral("excel第3行，货号和名称同时为空，不能导入"));
    }

    // An error on the way is shown; the lines before it stay and the import still succeeds.
    void errorMidImportKeepsLines() {
        int calls = 0;
        const Outcome out = import({cells({"P707", "普通货品", "盒", "", "", "", "", 1.0}),
                                    cells({"P707", "普通货品", "盒", "", "", "", "", 2.0}),
                                    cells({"P707", "普通货品", "盒", "", "", "", "", 3.0})},
                                   false, nullptr, [&calls](CartGoods *, GoodsSku *, GoodsBatch *) {
                                       if (++calls == 2)
                                           throw std::runtime_error("磁盘已满");
                                   });
        QVERIFY(out.accepted);
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("磁盘已满")});
        QTest::qWait(20); // what must not come has had its time
        QVERIFY(m_dialogs->choices.isEmpty()); // no summary claims the import complete
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
        QVERIFY(m_dialogs->progressHidden > 0);
    }

    // The bill closed or freed while the match request answers late: no line is added, no
    // summary shows, and nothing touches the bill after.
    void billGoesDuringTheImport_data() {
        QTest::addColumn<bool>("freed");
        QTest::newRow("closed") << false;
        QTest::newRow("freed") << true;
    }
    void billGoesDuringTheImport() {
        QFETCH(bool, freed);
        const XlsxSheet sheet = sheetOf({cells({"P707", "普通货品", "盒", "", "", "", "", 1.0}),
                                         cells({"N9", "new", "box", "", "", "", "", 1.0})});
        ExcelModel::billImportDialog = [sheet](BM *, QPointer<QObject>) -> QCoro::Task<std::optional<XlsxSheet>> {
            co_return std::optional<XlsxSheet>(sheet);
        };
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = QStringLiteral("bill/goods/excel_import");
        late.delayMs = 200;
        server().addFault(late);
        QObject screen;
        int added = 0;
        QCoro::Task<bool> importing = ExcelModel::importExcelBill(
            m_bill.get(), &screen, false, [&added](CartGoods *, GoodsSku *, GoodsBatch *) { ++added; });
        QTRY_COMPARE(count(QStringLiteral("bill/goods/excel_import")), 1);
        if (freed)
            m_bill.reset();
        else
            m_bill->work().end();
        QVERIFY(testenv::wait(std::move(importing)));
        QCOMPARE(added, 0);
        QVERIFY(m_dialogs->choices.isEmpty());
        if (!freed)
            QVERIFY(m_bill->cartGoodsList.isEmpty());
    }

    // The calling form closed during the import: no summary, still true.
    void closedFormNoSummary() {
        auto *screen = new QObject;
        const Outcome out = import({cells({"P707", "普通货品", "盒", "", "", "", "", 1.0})}, false, screen,
                                   [screen](CartGoods *, GoodsSku *, GoodsBatch *) { delete screen; });
        QVERIFY(out.accepted);
        QVERIFY(m_dialogs->choices.isEmpty());
    }

    // The rejected rows written as the error list pass the import's gates as they are, and
    // their cells come back as they were written.
    void errorListReimports() {
        // A comma-decimal firm, where "." groups thousands: the list must not carry "5.5".
        firmFormat().currencyStyle = 3;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        m_dialogs->choiceAnswers = {0};
        m_selector->path = m_dir.filePath(QStringLiteral("errors.xlsx"));
        XlsxSheet sheet = sheetOf({cells({"P707", "普通货品", "盒", "", "x"}),
                                   cells({QString(), QString(), "盒", "", 12.0, "", "", 5.5, 1.25})});
        // M shows a production date the sheet stores as its serial number.
        QList<XlsxCell> &second = sheet.rows[2];
        while (second.size() < BillSheetColumn::M)
            second.append(XlsxCell{});
        second[BillSheetColumn::M - 1] = XlsxCell{QStringLiteral("2026-03-04"), 46085.0, true};
        const Outcome out = importSheet(sheet);
        QVERIFY(out.added.isEmpty());
        QTRY_VERIFY(QFileInfo::exists(*m_selector->path));
        QCOMPARE(m_selector->proposed, QStringList{QStringLiteral("单据未导入明细.xlsx")});
        XlsxLimits limits;
        limits.keepRows = XlsxLimits::kImportKeepRows;
        BillSheetUpload again = ExcelModel::checkBillSheet(XlsxReader::readNow(*m_selector->path, limits));
        QVERIFY2(again.sheet, qPrintable(again.tips));
        QCOMPARE(again.sheet->rowCount, 3);
        QCOMPARE(again.sheet->text(2, 1), QStringLiteral("P707"));
        QCOMPARE(again.sheet->text(2, 5), QStringLiteral("x"));
        const QList<XlsxCell> &written = again.sheet->rows[2];
        QCOMPARE(written.value(BillSheetColumn::H - 1).number, std::optional<double>(5.5));
        QCOMPARE(written.value(BillSheetColumn::I - 1).number, std::optional<double>(1.25));
        QCOMPARE(written.value(BillSheetColumn::E - 1).number, std::optional<double>(12.0));
        QCOMPARE(written.value(BillSheetColumn::M - 1).text, QStringLiteral("2026-03-04"));
        QVERIFY(!written.value(BillSheetColumn::M - 1).number);

        // The user fills in the goods and clears the rate, then uploads the list as it is.
        XlsxSheet fixed = *again.sheet;
        fixed.rows.removeAt(1);
        fixed.widths.removeAt(1);
        fixed.rowCount = 2;
        fixed.rows[1][BillSheetColumn::A - 1] = XlsxCell{QStringLiteral("P707"), std::nullopt};
        fixed.rows[1][BillSheetColumn::B - 1] = XlsxCell{QStringLiteral("普通货品"), std::nullopt};
        fixed.rows[1][BillSheetColumn::E - 1] = XlsxCell{};
        fixed.rows[1][BillSheetColumn::M - 1] = XlsxCell{};
        m_dialogs->choiceAnswers.clear();
        const Outcome back = importSheet(fixed);
        GoodsSku *sku = onlySku(back);
        QVERIFY(sku);
        QCOMPARE(sku->qty(), 5.5);
        QCOMPARE(sku->price, 1.25);
    }

    // The layout check: the template and sheets with titles it does not know pass; known
    // titles swapped or shifted into another column are refused with the template tips.
    void layoutCheck_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the template") << "none" << true;
        QTest::newRow("quantity and price swapped") << "swap" << false;
        QTest::newRow("a column inserted after B") << "shift" << false;
        QTest::newRow("titles of its own") << "own" << true;
    }
    void layoutCheck() {
        QFETCH(QString, change);
        QFETCH(bool, accepted);
        Row header = ExcelModel::billSheetHeader(m_bill->typeId);
        if (change == u"swap") {
            header.swapItemsAt(BillSheetColumn::H - 1, BillSheetColumn::I - 1);
        } else if (change == u"shift") {
            header.insert(2, QStringLiteral("货品分类"));
            header.removeLast();
        } else if (change == u"own") {
            for (int c = BillSheetColumn::C; c <= BillSheetColumn::T; ++c)
                header[c - 1] = QStringLiteral("列%1").arg(c);
        }
        const BillSheetUpload out = ExcelModel::checkBillSheet(
            readBack({header, cells({"P707", "普通货品", "盒", "", "", "", "", 1.0, 2.0})}));
        QCOMPARE(bool(out.sheet), accepted);
        if (!accepted)
            QCOMPARE(out.tips, QStringLiteral("上传文件内容有误，请先在左下角下载示例模板并打开，然后填写货品明细后再上传！"));
    }

    // A formula without its value, or a number the sheet shows as a date, in a number column
    // refuses the row with that column's message; an empty quantity is still 0.
    void formulaAndDateCells_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // empty: imported
        QTest::newRow("H formula") << int(BillSheetColumn::H) << "formula" << "数量";
        QTest::newRow("H date") << int(BillSheetColumn::H) << "date" << "数量";
        QTest::newRow("J date") << int(BillSheetColumn::J) << "date" << "数量";
        QTest::newRow("I date") << int(BillSheetColumn::I) << "date" << "价格";
        QTest::newRow("E formula") << int(BillSheetColumn::E) << "formula" << "换算比";
        QTest::newRow("H empty") << int(BillSheetColumn::H) << "empty" << "";
    }
    void formulaAndDateCells() {
        QFETCH(int, column);
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        m_dialogs->choiceAnswers.clear();
        XlsxSheet sheet = sheetOf({cells({"P707", "普通货品", "盒", "", "", "", "", 2.0, 3.0})});
        QList<XlsxCell> &row = sheet.rows[1];
        while (row.size() < column)
            row.append(XlsxCell{});
        XlsxCell &cell = row[column - 1];
        cell = XlsxCell{};
        if (kind == u"formula")
            cell.noValue = true;
        else if (kind == u"date")
            cell = XlsxCell{QStringLiteral("2024-03-04"), 45355.0, true};
        const Outcome out = importSheet(sheet);
        if (refusal.isEmpty()) {
            GoodsSku *sku = onlySku(out);
            QVERIFY(sku);
            QCOMPARE(sku->qty(), 0.0);
            return;
        }
        QVERIFY(out.added.isEmpty());
        QCOMPARE(failureTitles(), QStringList{QStringLiteral("excel第2行，P707 普通货品 %1填写不正确!，无法导入").arg(refusal)});
    }

    void type19Titles() {
        const Row header = ExcelModel::billErrorRows(BillType::OtherStockIn, {}).first();
        QCOMPARE(header.size(), 20);
        QCOMPARE(header.at(8).toString(), QStringLiteral("进货价"));
        QCOMPARE((QStringList{header.at(17).toString(), header.at(18).toString(), header.at(19).toString()}),
                 (QStringList{"零售价", "批发价", "条码"}));
        const Row other = ExcelModel::billSheetHeader(BillType::Sale);
        QCOMPARE(other.at(8).toString(), QStringLiteral("单价"));
        QCOMPARE(other.at(19).toString(), QStringLiteral("自定义三"));
    }

    // The template read back by another reader: the header and the nine samples, numbers as
    // numbers; it passes the import's gates.
    void templateReadBack() {
        m_selector->path = m_dir.filePath(QStringLiteral("template.xlsx"));
        testenv::wait(ExcelModel::downloadBillExcelGoods(BillType::Sale));
        QCOMPARE(m_selector->proposed, QStringList{QStringLiteral("单据导入商品.xlsx")});
        const QJsonArray rows = testenv::readXlsx(*m_selector->path);
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows.at(0).toArray().at(0).toString(), QStringLiteral("货号"));
        QCOMPARE(rows.at(0).toArray().size(), 20);
        const QJsonArray last = rows.at(9).toArray();
        QCOMPARE(last.at(0).toString(), QStringLiteral("C004"));
        QCOMPARE(last.at(4).toDouble(), 1.0);
        QCOMPARE(last.at(8).toDouble(), 120.0);
        QCOMPARE(last.at(9).toDouble(), 5.5);
        QCOMPARE(last.at(10).toString(), QStringLiteral("kg"));
        QCOMPARE(rows.at(3).toArray().at(6).toString(), QStringLiteral("x"));
        XlsxLimits limits;
        limits.keepRows = XlsxLimits::kImportKeepRows;
        QVERIFY(ExcelModel::checkBillSheet(XlsxReader::readNow(*m_selector->path, limits)).sheet);
    }
};

QTEST_GUILESS_MAIN(TstBillExcelImport)

#include "tst_bill_excel_import.moc"

} // namespace tst_bill_excel_import
