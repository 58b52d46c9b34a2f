// labels: integration
// Bill print templates against the stand-in (new and saved templates, page settings, deletion
// with and without the right, the preferred template, printable fields, pictures stored before
// the save and kept when a store fails) and the key map of a sales bill.
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/print/print_model.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_object_store.h"
#include "standin_print_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/time_utils.h"

#include <QImage>
#include <QtTest>

namespace tst_print_storage {

using Json = nlohmann::ordered_json;

namespace {
PrtTemplateDataRowField imageField(const QString &path, const QString &style = QStringLiteral("浮动图片")) {
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("image");
    f.style = style;
    f.exValue = path;
    f.value = path;
    f.flexValue = 0;
    f.width = 100;
    f.height = 50;
    return f;
}

PrtTemplateDataRow textRow(QList<PrtTemplateDataRowField> fields) {
    PrtTemplateDataRow r;
    r.rowType = QStringLiteral("text");
    r.firstRowHeight = 0;
    r.field = std::move(fields);
    return r;
}
} // namespace

class TstPrintStorage : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QTemporaryDir m_tmp;

    standin::Server &server() { return m_standin->server(); }
    standin::ObjectStore &cos() { return standin::objectStore(server()); }
    PrintModel &model() { return PrintModel::instance(); }

    QString picture(const QString &name, QColor colour) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = m_tmp.filePath(name);
        img.save(path);
        return path;
    }

    // Makes the template current and gives the designer one row per template row, with cells.
    void design(const PrtTemplateData &tmpl) {
        QVERIFY(model().initTemplate(tmpl));
        for (const auto &tr : model().templateRows) {
            auto row = std::make_shared<PrintRow>(tr);
            for (const auto &f : tr->field) {
                auto cell = std::make_shared<PrintCell>(f.value, f);
                cell->fileKey = QFileInfo(f.exValue).fileName();
                row->cells << cell;
            }
            model().templateRowList << row;
        }
    }

    Json stored(qint64 id) {
        const auto t = server().store().find(standin::kPrtTemplateStore, QString::number(id));
        return t ? *t : Json();
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        testenv::wait(Language::init());
        testenv::wait(Language::changeLan());
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(server().fixtureErrors().isEmpty());
        standin::installPrintRoutes(server());
    }
    void cleanupTestCase() {
        PrintModel::reset();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        PrintModel::reset();
        FirmData record;
        record.firmId = 1001;
        record.firmName = QStringLiteral("测试商贸");
        record.tel = QStringLiteral("0571-1234");
        record.modifyTemplate = true;
        record.viewCostPrice = true;
        Firm::signIn(record);
        m_standin->signIn();
        server().clearRequests();
        cos().clearFailures();
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }

    // ---- the service's templates

    void listsAndLoadsTheFixtureTemplates() {
        const auto sales = testenv::wait(model().loadTemplateList(BillType::Sale));
        QCOMPARE(sales.size(), qsizetype(2));
        QCOMPARE(sales.first().id, std::optional<qint64>(701));
        QCOMPARE(testenv::wait(model().loadTemplateList(BillType::SaleReturn)).size(), qsizetype(1));
        QVERIFY(testenv::wait(model().loadTemplateList(BillType{99})).isEmpty());
        const auto full = testenv::wait(model().loadTemplateDetail(701));
        QVERIFY(full);
        QCOMPARE(full->row.size(), qsizetype(8));
        QCOMPARE(full->row[4].total->size(), qsizetype(2));
        QVERIFY(!testenv::wait(model().loadTemplateDetail(9999)));
        // Every fixture template can be made current.
        QVERIFY(model().initTemplate(*full));
        QCOMPARE(model().templateRows.size(), qsizetype(8));
    }

    void newTemplateIsPostedThenPut() {
        PrtTemplateData t;
        t.pageWidth = 80;
        t.row = {textRow({imageField(QString(), QStringLiteral("网络图片"))})};
        t.row[0].field[0].type = QStringLiteral("text");
        design(t);
        const qint64 first = testenv::wait(model().saveTemplate(QStringLiteral("新模板"), {4, 5}));
        QCOMPARE(first, qint64(0));
        const auto posts = server().requestsTo(QStringLiteral("other/template/prt/list"));
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(posts[0].method, QStringLiteral("POST"));
        QVERIFY(posts[0].json()["id"].is_null());
        QCOMPARE(posts[0].json()["bill_type_id"], "4,5");
        QCOMPARE(posts[0].json()["page_type"], 1);
        QVERIFY(model().templateHead().id);
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("模板保存成功!")));
        QCOMPARE(testenv::wait(model().saveTemplate(QStringLiteral("改名"), {4})), qint64(0));
        const auto again = server().requestsTo(QStringLiteral("other/template/prt/list"));
        QCOMPARE(again.last().method, QStringLiteral("PUT"));
        QCOMPARE(stored(*model().templateHead().id)["name"], "改名");
    }

    void pageSettingsAndPreferredTemplate() {
        auto tmpl = testenv::wait(model().loadTemplateDetail(702));
        QVERIFY(tmpl);
        tmpl->pageNo = 4;
        QVERIFY(testenv::wait(model().updateTemplate(*tmpl)));
        const Json body = server().requestsTo(QStringLiteral("other/template/prt/update")).value(0).json();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys.size(), 14);
        QCOMPARE(stored(702)["page_no"], 4);
        QVERIFY(testenv::wait(model().topTemplate(702)));
        QCOMPARE(testenv::wait(model().loadTemplateList(BillType::Sale)).first().id, std::optional<qint64>(702));
        QVERIFY(!testenv::wait(model().topTemplate(9999)));
    }

    void deletionNeedsTheRight() {
        Firm::data.modifyTemplate = false;
        QVERIFY(!testenv::wait(model().deleteTemplate(702)));
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("你没有权限删除打印模板")});
        QVERIFY(server().requests().isEmpty());
        Firm::data.modifyTemplate = true;
        QVERIFY(testenv::wait(model().deleteTemplate(702)));
        QCOMPARE(server().requestsTo(QStringLiteral("other/template/prt/list")).value(0).json(), Json({{"id", 702}}));
        QVERIFY(stored(702).is_null());
    }

    void printableFieldsUseTheFirmsNames() {
        FirmDataConfig config;
        config.colorTypeName = QStringLiteral("色系");
        config.sizeTypeName = QStringLiteral("码数");
        Firm::config = config;
        const auto groups = testenv::wait(model().loadPrtFieldList());
        QCOMPARE(groups.size(), qsizetype(3)); // text, goods table, money table
        QStringList titles;
        for (const auto &f : groups[1].fieldList)
            titles << f.title.value_or(QString());
        QCOMPARE(titles, (QStringList{"货品名称", "货号", "色系", "码数", "数量", "金额"}));
        Firm::config.reset();
    }

    // ---- pictures

    void picturesAreStoredBeforeTheSave() {
        const QString a = picture(QStringLiteral("a.png"), Qt::red);
        const QString b = picture(QStringLiteral("b.png"), Qt::blue);
        model().addLocalPicture(a);
        model().addLocalPicture(b);
        PrtTemplateData t;
        t.pageWidth = 80;
        t.row = {textRow({imageField(a), imageField(b)})};
        design(t);
        QCOMPARE(testenv::wait(model().saveTemplate(QStringLiteral("图片"), {4})), qint64(0));
        const auto &fields = model().templateRows[0]->field;
        for (int i = 0; i < 2; ++i) {
            const QString key = QStringLiteral("template/1001/") + (i == 0 ? "a.png" : "b.png");
            QCOMPARE(fields[i].exValue, key);
            QCOMPARE(fields[i].style, QStringLiteral("网络图片"));
            QVERIFY(fields[i].value.isEmpty());
            QVERIFY(cos().objects().contains(key));
        }
        // The stand-in accepts a stored picture only when its object exists: stored first.
        const Json row = stored(*model().templateHead().id)["row"][0];
        QCOMPARE(row["field"][1]["ex_value"], "template/1001/b.png");
    }

    void aFailedStoreKeepsEveryEdit() {
        const QString a = picture(QStringLiteral("c.png"), Qt::green);
        model().addLocalPicture(a);
        PrtTemplateData t;
        t.pageWidth = 80;
        t.row = {textRow({imageField(a)})};
        design(t);
        cos().failKey(QStringLiteral("template/1001/"));
        const qint64 result = testenv::wait(model().saveTemplate(QStringLiteral("失败"), {4}));
        QVERIFY2(result < 0, qPrintable(QString::number(result)));
        QVERIFY(server().requestsTo(QStringLiteral("other/template/prt/list")).isEmpty());
        QVERIFY(!model().templateHead().id);
        QCOMPARE(model().templateRows[0]->field[0].style, QStringLiteral("浮动图片"));
        QCOMPARE(model().templateRows[0]->field[0].exValue, a);
        // Its orphan was deleted before the failure came back: a delete still on its way could
        // reach the store after the retry below and take its picture away.
        const auto deletes = server().requestsTo(QStringLiteral("other/cos/delete"));
        QCOMPARE(deletes.size(), 1);
        QVERIFY(deletes.first().body.contains("template/1001/c.png"));
        // The next save stores it.
        cos().clearFailures();
        QCOMPARE(testenv::wait(model().saveTemplate(QStringLiteral("再存"), {4})), qint64(0));
        QCOMPARE(model().templateRows[0]->field[0].exValue, QStringLiteral("template/1001/c.png"));
        QVERIFY(cos().objects().contains(QStringLiteral("template/1001/c.png")));
    }

    void aRefusedSaveIsNegative() {
        PrtTemplateData t;
        t.id = 424242; // unknown to the service
        t.row = {textRow({})};
        design(t);
        const qint64 result = testenv::wait(model().saveTemplate(QStringLiteral("x"), {4}));
        QVERIFY(result < 0);
        QVERIFY(!m_dialogs->toasts.contains(QStringLiteral("模板保存成功!")));
    }

    void onlyPicturesOfThisRunAreRead() {
        const QString elsewhere = picture(QStringLiteral("service.png"), Qt::black); // never picked here
        PrtTemplateData t;
        t.pageWidth = 80;
        t.row = {textRow({imageField(elsewhere)})};
        t.row << textRow({});
        t.row[1].rowType = QStringLiteral("image");
        t.row[1].rowImage = elsewhere;
        design(t);
        model().templateRowList[1]->edited = true;
        const qsizetype putsBefore = cos().puts().size();
        QCOMPARE(testenv::wait(model().saveTemplate(QStringLiteral("路径"), {4})), qint64(0));
        QCOMPARE(cos().puts().size(), putsBefore);
        QCOMPARE(model().templateRows[0]->field[0].exValue, elsewhere);
    }

    void rowPictureMadeNowIsStoredAndTheOldOneDeleted() {
        const QString made = picture(QStringLiteral("row.png"), Qt::yellow);
        model().addLocalPicture(made);
        cos().put(QStringLiteral("template/1001/old.png"), QByteArray("old"));
        PrtTemplateData t;
        t.pageWidth = 80;
        t.row = {textRow({})};
        t.row[0].rowType = QStringLiteral("image");
        t.row[0].rowImage = made;
        design(t);
        model().templateRowList[0]->oldImage = QStringLiteral("template/1001/old.png");
        QCOMPARE(testenv::wait(model().saveTemplate(QStringLiteral("整行"), {4})), qint64(0));
        const QString key = *model().templateRows[0]->rowImage;
        QVERIFY(key.startsWith(QLatin1String("template/1001/")));
        QVERIFY(key.size() > QStringLiteral("template/1001/.png").size());
        QVERIFY(cos().objects().contains(key));
        QTRY_VERIFY(!cos().objects().contains(QStringLiteral("template/1001/old.png")));
    }

    // ---- key map

    void keyMapOfASalesBill_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("viewCost");
        QTest::addColumn<bool>("masked");
        QTest::newRow("sale without the right") << qint64(4) << false << false;
        QTest::newRow("purchase with the right") << qint64(1) << true << false;
        QTest::newRow("purchase without the right") << qint64(1) << false << true;
    }
    void keyMapOfASalesBill() {
        QFETCH(qint64, type);
        QFETCH(bool, viewCost);
        QFETCH(bool, masked);
        Firm::data.viewCostPrice = viewCost;
        AttrTypeData colour, season;
        colour.id = 3;
        colour.name = QStringLiteral("色彩");
        season.id = 5;
        season.name = QStringLiteral("季节");
        Firm::attrTypeList = {colour, season};
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 1, 2), QTime(9, 30)); };
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        firmFormat().timeFormat = QStringLiteral("HH:mm");

        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType{type};
        bill->id = 77;
        bill->code = QStringLiteral("XS-77");
        bill->finalTotal = 125.5;
        bill->tp.name = QStringLiteral("张三");
        bill->custAddress.linkman = QStringLiteral("李四");
        bill->custAddress.tel = QStringLiteral("138");
        bill->custAddress.address = QStringLiteral("西湖路1号");
        bill->warehouse.id = 7;
        bill->warehouse.name = QStringLiteral("主仓");
        bill->expenses.findAddItem(QStringLiteral("640301"), 0, {.money = 0.0, .name = QStringLiteral("运费")});
        bill->expenses.findAddItem(QStringLiteral("640302"), 0, {.money = 12.5, .name = QStringLiteral("包装")});
        bill->account.findAddItem(QStringLiteral("1001"), 0, {.money = 100.0, .name = QStringLiteral("现金")});

        auto *line = new CartGoods(bill.get());
        line->name = QStringLiteral("T恤");
        line->goodsComment = QStringLiteral("纯棉");
        line->goodsRecord = std::make_shared<BillGoodsData>();
        BillGoodsDataAttr red, blue;
        red.typeId = 3, red.name = QStringLiteral("红");
        blue.typeId = 3, blue.name = QStringLiteral("蓝");
        line->goodsRecord->attr = {red, blue};
        GoodsSku *sku = line->addSku(SkuIdMap{{SkuKey::spec, 1}, {SkuKey::size, 2}, {SkuKey::colour, 3}}, {});
        sku->price = 10;
        sku->cartTotal = 20;
        sku->snList = {QStringLiteral("SN1"), QStringLiteral("SN2")};
        sku->findAddBatch(QStringLiteral("B1"), {.prodDate = QStringLiteral("2025-12-01"), .qty = 2.0});
        line->total = 20;
        bill->cartGoodsList.append(line);
        auto *gift = new CartGoods(bill.get());
        gift->name = QStringLiteral("赠品");
        gift->goodsRecord = std::make_shared<BillGoodsData>();
        gift->setCartState(CartState::gift);
        bill->cartGoodsList.append(gift);

        testenv::wait(model()._getPrtModuleData(bill.get()));
        const Json &m = model().moduleData;
        QCOMPARE(m["bill"]["code"], "XS-77");
        QCOMPARE(m["bill"]["print_time"], "2026-01-02 09:30");
        QCOMPARE(m["bill"]["sum_final_total"], 125.5); // bill totals are never hidden
        QCOMPARE(m["firm"], Json({{"name", "测试商贸"}, {"tel", "0571-1234"}}));
        QCOMPARE(m["customer"]["name"], "张三");
        QCOMPARE(m["customer"]["address"], "李四138西湖路1号");
        QCOMPARE(m["warehouse"]["name"], "主仓");
        QCOMPARE(m["warehouse_ex"], Json::object());
        QCOMPARE(m["expenses_list"].size(), size_t(1));
        QCOMPARE(m["expenses_list"][0]["name"], "包装");
        QCOMPARE(m["expenses"]["item_list"], m["expenses_list"]);
        QCOMPARE(m["account_list"].size(), size_t(1));
        const Json &g = m["goods"][0];
        QCOMPARE(g["goods_comment"], "纯棉");
        QCOMPARE(g["attr_type_3"], "红,蓝");
        QCOMPARE(g["attr_type_5"], "");
        QCOMPARE(g["item_list"][0]["sn_list"], Json::array({"SN1", "SN2"}));
        QCOMPARE(g["item_list"][0]["batchs"][0]["code"], "B1");
        QCOMPARE(m["goods"][1]["cart_state"], CartState::gift);
        QCOMPARE(m["example"].size(), size_t(2));
        const Json expected = masked ? Json("**") : Json(10.0);
        QCOMPARE(g["item_list"][0]["price"], expected);
        QCOMPARE(g["total"], masked ? Json("**") : Json(20.0));

        TimeUtils::clock = nullptr;
        firmFormat() = FirmFormat{};
        Firm::attrTypeList.clear();
    }

    void exampleGoods() {
        const Json ex = PrintModel::initExampleData();
        QCOMPARE(ex[0]["item_list"].size(), size_t(4));
        QCOMPARE(ex[1]["item_list"][1]["spec_rate_name"], "箱=3包");
        QCOMPARE(ex[0]["item_list"][0]["sn_list"].size(), size_t(4));
        QCOMPARE(ex[1]["cart_total"], 27.0);
    }
};

QTEST_GUILESS_MAIN(TstPrintStorage)

#include "tst_print_storage.moc"

} // namespace tst_print_storage
