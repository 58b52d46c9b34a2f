// labels: gui integration
// The combo editor and its member picker on screen against the stand-in: a stored combo's
// lines and summary, what a save sends and returns, a refused save and a failed upload that
// keep the page, the quantity steps, the picker's search pause, plus on a delivered quantity
// and its empty save.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "pages/base/combo/combo_goods_info_page.h"
#include "pages/base/combo/combo_goods_select_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_list_routes.h"
#include "standin_goods_routes.h"
#include "standin_object_store.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/toast.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_fixture.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_combo_goods_pages {

using Json = nlohmann::ordered_json;

namespace {
template <class P> P *cgpOpened() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<P *>(w->page()))
            return p;
    return nullptr;
}

void cgpCloseAll() {
    for (int i = 0; i < 6 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

Json cgpGoods(qint64 id, const QString &name, const Json &skus, double qty = 0) {
    Json g = Json::object();
    g["id"] = id;
    g["name"] = name.toStdString();
    g["code"] = QStringLiteral("M%1").arg(id).toStdString();
    g["photo"] = "";
    g["def_price"] = 3.0;
    g["status"] = 1;
    g["create_time"] = QStringLiteral("2026-02-%1 09:00:00").arg(id, 2, 10, QLatin1Char('0')).toStdString();
    g["type"] = 0;
    g["qty"] = qty;
    g["sku_list"] = skus;
    return g;
}
} // namespace

class TstComboGoodsPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QTemporaryDir m_tmp;

    standin::Server &server() { return m_standin->server(); }
    standin::ObjectStore &cos() { return standin::objectStore(server()); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> saves() { return server().requestsTo(QStringLiteral("base/goods/combo/info")); }
    QList<standin::Request> goodsLists() { return server().requestsTo(QStringLiteral("base/goods/list")); }

    ComboGoodsInfoPage *openEditor(std::optional<GoodsComboData> combo, std::optional<QCoro::Task<QVariant>> &result) {
        result.emplace(Routes::inst().to(new ComboGoodsInfoPage(std::move(combo))));
        ComboGoodsInfoPage *p = nullptr;
        [&] { QTRY_VERIFY((p = cgpOpened<ComboGoodsInfoPage>())); }();
        if (p)
            [&] { QTRY_VERIFY(p->loaded()); }();
        return p;
    }
    GoodsComboData stored() {
        GoodsComboData c;
        c.id = 3;
        c.code = QStringLiteral("ZH-01");
        c.name = QStringLiteral("夏日礼盒");
        c.status = 1;
        return c;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        cos();
        standin::installGoodsRoutes(server());
        standin::installGoodsListRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        ENV::tempImageDir = m_tmp.filePath(QStringLiteral("media/"));
        Routes::routesList = FormRouteList::pageRoutes();
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        cgpCloseAll();
        ENV::tempImageDir.reset();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        firmFormat().decimalQty = 2;
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        rows(QStringLiteral("goods_combo")) = {Json{{"id", 3}, {"code", "ZH-01"}, {"name", "夏日礼盒"}, {"photo", ""},
                                                    {"status", 1}, {"comment", ""}, {"create_time", "2026-05-01 09:00:00"},
                                                    {"qty", 27.0}}};
        rows(QStringLiteral("goods_combo_detail")) = {
            Json::parse(R"({"id": 11, "combo_id": 3, "code": "A1", "name": "水杯", "spec_id": 70, "spec_name": "箱",
                            "color_id": null, "color_name": "", "size_id": null, "size_name": "", "qty": 2, "unit_rate": 12, "type": 1})"),
            Json::parse(R"({"id": 11, "combo_id": 3, "code": "A1", "name": "水杯", "spec_id": 71, "spec_name": "个",
                            "color_id": null, "color_name": "", "size_id": null, "size_name": "", "qty": 3, "unit_rate": 1, "type": 0})"),
            Json::parse(R"({"id": 12, "combo_id": 3, "code": "B2", "name": "杯垫", "spec_id": 80, "spec_name": "片",
                            "color_id": 5, "color_name": "红", "size_id": null, "size_name": "", "qty": 0.5, "unit_rate": 1, "type": 0})")};
        server().store().seed(QStringLiteral("goods"), {});
        rows(QStringLiteral("goods")) = {
            cgpGoods(11, QStringLiteral("水杯"), Json::parse(R"([{"spec_id": 70, "spec_name": "箱", "unit_rate": 12},
                                                               {"spec_id": 71, "spec_name": "个"}])"), 2),
            cgpGoods(13, QStringLiteral("水壶"), Json::parse(R"([{"spec_id": 90, "spec_name": "个"}])"))};
        server().clearRequests();
        server().clearFaults();
        cos().clearFailures();
    }
    void cleanup() {
        cgpCloseAll();
        m_dialogs.reset();
    }

    // A stored combo: its lines, the summary (two goods; 2 × 12 + 3 + 0.5), a save of what
    // the editor holds, and the names and count the opener gets whatever the service said.
    void storedComboSaves() {
        std::optional<QCoro::Task<QVariant>> result;
        ComboGoodsInfoPage *page = openEditor(stored(), result);
        QVERIFY(page);
        QCOMPARE(page->lines().size(), qsizetype(3));
        QCOMPARE(page->detailWidget()->summaryText(), QStringLiteral("已选择 ┋2┋ 款货品，数量：┋27.5┋"));
        // Minus stops at 0.
        page->detailWidget()->minus(2);
        QCOMPARE(page->lines()[2].qty, 0.0);
        page->detailWidget()->minus(2);
        QCOMPARE(page->lines()[2].qty, 0.0);
        page->detailWidget()->plus(2);
        page->setStatus(0);
        testenv::wait(page->save());
        QCOMPARE(saves().size(), qsizetype(1));
        const Json body = saves()[0].json();
        QCOMPARE(body["id"], Json(3));
        QCOMPARE(body["status"], Json(0));
        QCOMPARE(body["detail"].size(), size_t(3));
        QCOMPARE(body["detail"][0]["type"], Json(1));
        QCOMPARE(body["detail"][2]["qty"], Json(1.0));
        const QVariant back = testenv::wait(std::move(*result));
        QVERIFY(back.canConvert<GoodsComboData>());
        const GoodsComboData combo = back.value<GoodsComboData>();
        QCOMPARE(combo.comboNames, QStringLiteral("水杯,水杯,杯垫"));
        QCOMPARE(combo.comboCount, qint64(3));
        QCOMPARE(combo.id, std::optional<qint64>(3));
    }

    // The service refuses: the page stays open with what was typed and the service's words.
    void refusedSaveKeepsPage() {
        std::optional<QCoro::Task<QVariant>> result;
        ComboGoodsInfoPage *page = openEditor(stored(), result);
        QVERIFY(page);
        page->nameCtrl()->setText(QStringLiteral("改了的名字"));
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("base/goods/combo/info");
        f.code = -1;
        f.message = QStringLiteral("套件编号已存在");
        server().addFault(f);
        testenv::wait(page->save());
        QCOMPARE(saves().size(), qsizetype(1));
        QCOMPARE(cgpOpened<ComboGoodsInfoPage>(), page);
        QCOMPARE(page->nameCtrl()->text(), QStringLiteral("改了的名字"));
        QCOMPARE(page->lines().size(), qsizetype(3));
        QVERIFY2(m_dialogs->toasts.join(QLatin1Char('|')).contains(QStringLiteral("套件编号已存在")),
                 qPrintable(m_dialogs->toasts.join(QLatin1Char('|'))));
    }

    // A new picture that cannot be stored: nothing is saved, the user is told, the page stays.
    void failedUploadSavesNothing() {
        std::optional<QCoro::Task<QVariant>> result;
        ComboGoodsInfoPage *page = openEditor(stored(), result);
        QVERIFY(page);
        const QString file = m_tmp.filePath(QStringLiteral("kit.png"));
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(file, "PNG"));
        page->picture() = ImgData{};
        page->picture().source = ImgSource::file;
        page->picture().path = file;
        page->picture().exName = QStringLiteral("png");
        cos().failKey(QStringLiteral("goods/"));
        testenv::wait(page->save());
        QVERIFY(saves().isEmpty());
        QCOMPARE(cgpOpened<ComboGoodsInfoPage>(), page);
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("图片上传失败！")));
    }

    // The guards: no lines, 51 lines; 50 go out. A new combo sends id null.
    void saveGuards() {
        std::optional<QCoro::Task<QVariant>> result;
        ComboGoodsInfoPage *page = openEditor(std::nullopt, result);
        QVERIFY(page);
        page->nameCtrl()->setText(QStringLiteral("新套件"));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("套件明细不能为空")});
        ComboGoodsDetailData line;
        line.id = 11;
        line.name = QStringLiteral("水杯");
        line.specId = 71;
        line.qty = 1;
        for (int i = 0; i < 51; ++i)
            page->lines() << line;
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->tips.last(), QStringLiteral("套件最多50条明细"));
        QVERIFY(saves().isEmpty());
        page->lines().removeLast();
        testenv::wait(page->save());
        QCOMPARE(saves().size(), qsizetype(1));
        QVERIFY(saves()[0].json()["id"].is_null());
        QCOMPARE(saves()[0].json()["status"], Json(1));
        const QVariant back = testenv::wait(std::move(*result));
        QCOMPARE(back.value<GoodsComboData>().comboCount, qint64(50));
    }

    // "添加" with a picker that hands back what it got keeps quantities, rates and types.
    void unchangedPickerRoundTrip() {
        std::optional<QCoro::Task<QVariant>> result;
        ComboGoodsInfoPage *page = openEditor(stored(), result);
        QVERIFY(page);
        const QList<ComboGoodsDetailData> before = page->lines();
        page->picker = [](QList<GoodsListData> rows) -> QCoro::Task<std::optional<QList<GoodsListData>>> {
            co_return rows;
        };
        testenv::wait(page->detailWidget()->addMembers());
        QCOMPARE(page->lines().size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(ComboGoodsDetailDataToJson(page->lines()[i]), ComboGoodsDetailDataToJson(before[i]));
    }

    // The picker: typing three characters within the pause sends one request for the whole
    // text; emptying the field reloads at once; plus on a delivered quantity of 2 gives 3;
    // an empty selection is not saved.
    void pickerSearchAndQuantities() {
        QList<std::function<void()>> due;
        std::optional<QCoro::Task<QVariant>> result;
        result.emplace(Routes::inst().to(new ComboGoodsSelectPage(
            {}, [&due](int, std::function<void()> check) { due << std::move(check); })));
        ComboGoodsSelectPage *page = nullptr;
        QTRY_VERIFY((page = cgpOpened<ComboGoodsSelectPage>()));
        QTRY_COMPARE(page->rows.size(), qsizetype(3)); // one row per SKU
        QCOMPARE(goodsLists().size(), qsizetype(1));
        QCOMPARE(goodsLists()[0].queryValue(QStringLiteral("expand_sku")), std::optional<QString>(QStringLiteral("true")));
        QCOMPARE(goodsLists()[0].queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("20")));

        page->save();
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("没有选择任何货品")});
        QCOMPARE(cgpOpened<ComboGoodsSelectPage>(), page);

        for (const char *text : {"水", "水壶", "水壶x"})
            page->searchChanged(QString::fromUtf8(text));
        QCOMPARE(goodsLists().size(), qsizetype(1));
        for (const auto &check : due)
            check();
        due.clear();
        QTRY_COMPARE(goodsLists().size(), qsizetype(2));
        QCOMPARE(goodsLists()[1].queryValue(QStringLiteral("q")), std::optional<QString>(QStringLiteral("水壶x")));
        page->searchChanged(QString());
        QTRY_COMPARE(goodsLists().size(), qsizetype(3));
        QVERIFY(!goodsLists()[2].queryValue(QStringLiteral("q")));
        for (const auto &check : due)
            check();
        QTest::qWait(20); // a load that must not start: a fixed wait is the check
        QCOMPARE(goodsLists().size(), qsizetype(3));

        QTRY_COMPARE(page->rows.size(), qsizetype(3));
        // Newest first: the jug, then the cup's two specs as the list delivered them.
        QCOMPARE(page->rows[0].id, std::optional<qint64>(13));
        QCOMPARE(page->rows[1].id, std::optional<qint64>(11));
        QCOMPARE(page->rows[1].qty, 2.0);
        page->plus(1);
        QCOMPARE(page->selection().size(), qsizetype(1));
        QCOMPARE(page->selection()[0].qty, 3.0);
        for (int i = 0; i < 4; ++i)
            page->minus(1);
        QCOMPARE(page->selection()[0].qty, 0.0); // kept, at 0
        page->input(0, QStringLiteral("4"));
        page->save();
        const QVariant back = testenv::wait(std::move(*result));
        QVERIFY(back.canConvert<QList<GoodsListData>>());
        const QList<GoodsListData> picked = back.value<QList<GoodsListData>>();
        QCOMPARE(picked.size(), qsizetype(2));
        QCOMPARE(picked[1].id, std::optional<qint64>(13));
        QCOMPARE(picked[1].qty, 4.0);
    }
};

ERP_WIDGET_TEST_MAIN(TstComboGoodsPages)

#include "tst_combo_goods_pages.moc"

} // namespace tst_combo_goods_pages
