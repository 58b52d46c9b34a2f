// labels: gui integration
// The goods pages on screen against the stand-in: the edit page's copy, go-on adding and
// cancel; the shop data's video limit, detail pictures and deferred deletes; the SKU sheet's
// copies; the detail page's late answers and price grid; the shop panel and the service page.
#include "widget_test_main.h"
#include "fake_services.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/goods/goods_jxc_info_form.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/report/goods_total_model.h"
#include "pages/base/goods/goods_class_widget.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/base/goods/goods_mall_widget.h"
#include "pages/base/goods/mall_panel_widget.h"
#include "pages/base/goods/select_sku_image_sheet.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "platform/platform_services.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_report_routes.h"
#include "standin_goods_routes.h"
#include "standin_object_store.h"
#include "standin_stock_routes.h"
#include "test_env.h"
#include "util/env.h"
#include "util/time_utils.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/num_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_fixture.h"
#include "widgets/widget_theme.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QCoroTimer>
#include <QtTest>

namespace tst_goods_pages {

using Json = nlohmann::ordered_json;

namespace {
template <class P> P *goodsPagesOpened() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<P *>(w->page()))
            return p;
    return nullptr;
}

void goodsPagesCloseAll() {
    for (int i = 0; i < 6 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

QByteArray goodsPagesPng(Qt::GlobalColor colour) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

PriceLevelData goodsPagesLevel(qint64 id) {
    PriceLevelData l;
    l.id = id;
    l.name = QStringLiteral("价%1").arg(id);
    l.type = id == 1 ? QStringLiteral("R") : QStringLiteral("S");
    return l;
}

// Writes a PNG frame where it is asked to.
class GoodsPagesThumbs : public VideoThumbnailService {
public:
    int calls = 0;
    QCoro::Task<std::optional<QString>> thumbnailFile(QString, QString outPath, int, int, QString *) override {
        ++calls;
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::green);
        img.save(outPath, "PNG");
        std::optional<QString> out = outPath;
        co_return out;
    }
};
// Makes the frame only after a second, as a slow machine does.
class GoodsPagesSlowThumbs : public VideoThumbnailService {
public:
    int calls = 0;
    QCoro::Task<std::optional<QString>> thumbnailFile(QString, QString outPath, int, int, QString *) override {
        ++calls;
        co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::blue);
        img.save(outPath, "PNG");
        std::optional<QString> out = outPath;
        co_return out;
    }
};
} // namespace

class TstGoodsPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeFilePicker> m_picker = std::make_shared<testenv::FakeFilePicker>();
    std::shared_ptr<GoodsPagesThumbs> m_thumbs = std::make_shared<GoodsPagesThumbs>();
    QTemporaryDir m_tmp;

    standin::Server &server() { return m_standin->server(); }
    standin::ObjectStore &cos() { return standin::objectStore(server()); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    Json lastBody(const QString &method, const QString &path) {
        Json body;
        for (const standin::Request &r : server().requests())
            if (r.method == method && r.path == path)
                body = r.json();
        return body;
    }
    QStringList deleted() {
        QStringList out;
        for (const standin::Request &r : server().requestsTo(QStringLiteral("other/cos/delete")))
            for (const Json &k : r.json().value("cos_name_list", Json::array()))
                out << QString::fromStdString(k.is_string() ? k.get<std::string>() : k.dump());
        return out;
    }
    QString fileOfSize(const QString &name, qint64 size) {
        const QString path = m_tmp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.resize(size);
        return path;
    }
    template <class P> P *openPage(QWidget *page, std::optional<QCoro::Task<QVariant>> &result) {
        result.emplace(Routes::inst().to(page));
        P *p = nullptr;
        [&] { QTRY_VERIFY((p = goodsPagesOpened<P>())); }();
        return p;
    }

    // The editor of a stored goods, once its record is in.
    GoodsEditPage *openStoredGoodsEditor(qint64 goodsId, std::optional<QCoro::Task<QVariant>> &result) {
        GoodsEditParams p;
        p.goodsId = goodsId;
        GoodsEditPage *page = openPage<GoodsEditPage>(new GoodsEditPage(p), result);
        if (page)
            [&] { QTRY_VERIFY(page->loaded()); }();
        return page;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        cos();
        standin::installGoodsRoutes(server());
        standin::installGoodsReportRoutes(server());
        standin::installStockRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_catalogue.json")));
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_goods_info.json")));
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        ENV::tempImageDir = m_tmp.filePath(QStringLiteral("media/"));
        PlatformServices::instance().registerService(m_picker);
        PlatformServices::instance().registerService(m_thumbs);
        Routes::routesList = FormRouteList::pageRoutes();
        // The template's stored pictures, as the image host gives them.
        for (const char *key : {"goods/1001/demo-tshirt.jpg", "goods/1001/demo-tshirt-d1.jpg",
                                "goods/1001/demo-tshirt-e1.jpg", "goods/1001/demo-tshirt-red.jpg"})
            cos().put(QString::fromLatin1(key), goodsPagesPng(Qt::red));
        // Two goods of the report figures, with records of their own.
        for (qint64 id : {standin::kGoodsReportFirstId, standin::kGoodsReportFirstId + 1}) {
            Json r = rows(QStringLiteral("goods_info")).at(1);
            r["id"] = id;
            r["name"] = QStringLiteral("货品%1").arg(id).toStdString();
            r["code"] = QStringLiteral("R%1").arg(id).toStdString();
            r["barcode"] = "";
            rows(QStringLiteral("goods_info")).push_back(r);
        }
    }
    void cleanupTestCase() {
        goodsPagesCloseAll();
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
        record.viewCostPrice = true;
        Firm::signIn(record);
        FirmDataConfig config;
        config.decimalQty = 2;
        config.decimalPrice = 2;
        config.defaultPriceLevelId = 1;
        Firm::config = config;
        Firm::priceLevelList = {goodsPagesLevel(1), goodsPagesLevel(2)};
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        rows(QStringLiteral("goods_info")).removeIf([](const Json &r) {
            const qint64 id = r.value("id", 0);
            return id > 3 && id < standin::kGoodsReportFirstId;
        });
        server().clearRequests();
        cos().clearFailures();
    }
    void cleanup() {
        goodsPagesCloseAll();
        m_dialogs.reset();
    }

    // A copy reads as the template's details until it is ready, then as a new goods; its save
    // posts a new record without main picture or opening stock.
    void copySavesItsOwnPictures() {
        GoodsEditParams p;
        p.goodsId = 1;
        p.isCopy = true;
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsEditPage>(new GoodsEditPage(p), result);
        QVERIFY(page);
        if (!page->loaded())
            QCOMPARE(page->titleLabel()->text(), QStringLiteral("货品详情"));
        QTRY_VERIFY(page->loaded());
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("添加货品"));
        page->nameCtrl()->setText(QStringLiteral("纯棉T恤 复制"));
        page->codeCtrl()->setText(QStringLiteral("TS-0100"));
        page->barcodeCtrl()->setText(QString());
        testenv::wait(page->save());
        const Json body = lastBody(QStringLiteral("POST"), QStringLiteral("base/goods/info"));
        QVERIFY2(body.is_object(), qPrintable(m_dialogs->toasts.join('|')));
        QVERIFY(body["id"].is_null());
        QCOMPARE(body.value("photo", Json("")), Json(""));
        QVERIFY2(body.value("ini_stock", Json()).empty(), body.value("ini_stock", Json()).dump().c_str());
        QVERIFY(deleted().isEmpty());
        const QVariant back = testenv::wait(std::move(*result));
        QVERIFY(back.canConvert<GoodsListData>());
        QCOMPARE(back.value<GoodsListData>().name, QStringLiteral("纯棉T恤 复制"));
    }

    // Nothing done on a copy reaches its template: a spec renamed in the copy's price grid is
    // not sent, the SKU sheet shows the copied card and keeps it when a second is added, and
    // the copy's SKU pictures are posted without the template's id.
    void copyReachesNothingOfTheTemplate() {
        GoodsEditParams p;
        p.goodsId = 1;
        p.isCopy = true;
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsEditPage>(new GoodsEditPage(p), result);
        QVERIFY(page);
        QTRY_VERIFY(page->loaded());
        QVERIFY(!page->model()->goodsInfo.id);
        QCOMPARE(page->model()->skuImageList.size(), 1);

        // The 盒 row of the price grid, renamed through the spec dialog.
        auto *grid = page->bodyWidget()->findChild<GridEditor *>(QStringLiteral("priceGrid"));
        QVERIFY(grid);
        int row = -1;
        for (int i = 1; i < page->priceGrid().rows.size(); ++i)
            if (page->priceGrid().rows[i].key == QLatin1String("106"))
                row = i;
        QVERIFY(row > 0);
        page->scrollArea()->ensureWidgetVisible(grid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, 0).center());
        TextEditor *specName = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (specName = DialogRoute::top()->findChild<TextEditor *>(QStringLiteral("specName"))));
        specName->controller()->setText(QStringLiteral("大盒"));
        DialogRoute::top()->findChild<QAbstractButton *>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY(std::any_of(page->model()->selectUnit.specList.cbegin(), page->model()->selectUnit.specList.cend(),
                                [](const UnitDataSpecList &s) { return s.name == QStringLiteral("大盒"); }));
        QTest::qWait(50); // a request that must not be sent: a fixed wait is the check
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/spec")).isEmpty());
        for (const Json &r : rows(QStringLiteral("goods_info")))
            if (r.value("id", 0) == 1)
                QCOMPARE(r["spec"][1].value("name", std::string()), std::string("盒"));

        // The SKU sheet: the copied card shows; a second one for 盒/黑色/S is added and saved.
        auto *mall = page->bodyWidget()->findChild<GoodsMallWidget *>();
        QVERIFY(mall);
        auto *more = mall->findChild<QAbstractButton *>(QStringLiteral("skuAddMore"));
        QVERIFY(more);
        more->click();
        SelectSkuImageSheet *sheet = nullptr;
        QTRY_VERIFY(DialogRoute::top() && (sheet = DialogRoute::top()->findChild<SelectSkuImageSheet *>()));
        QCOMPARE(sheet->state().cards.size(), 2);
        sheet->chooseValue(SkuImageSheetState::Dim::spec, 1);
        sheet->chooseValue(SkuImageSheetState::Dim::color, 1);
        sheet->chooseValue(SkuImageSheetState::Dim::size, 0);
        const QString png = m_tmp.filePath(QStringLiteral("sku-black.png"));
        QVERIFY(QImage::fromData(goodsPagesPng(Qt::black), "PNG").save(png));
        m_picker->path = png;
        testenv::wait(sheet->addImage(0));
        m_picker->path.reset();
        sheet->save();
        QTRY_COMPARE(page->model()->skuImageList.size(), 2);

        page->nameCtrl()->setText(QStringLiteral("纯棉T恤 二"));
        page->codeCtrl()->setText(QStringLiteral("TS-0200"));
        page->barcodeCtrl()->setText(QString());
        m_dialogs->confirmAnswers = {true, true};
        testenv::wait(page->save());
        const Json body = lastBody(QStringLiteral("POST"), QStringLiteral("base/goods/info"));
        QVERIFY2(body.is_object(), qPrintable(m_dialogs->toasts.join('|')));
        const Json skus = body.value("sku_image_list", Json::array());
        QCOMPARE(int(skus.size()), 2);
        for (const Json &e : skus) {
            QVERIFY2(e.value("goods_id", Json()) != Json(1), e.dump().c_str());
            QVERIFY(e.value("image", std::string()) != "goods/1001/demo-tshirt-red.jpg");
        }
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/spec")).isEmpty());
        QVERIFY(deleted().isEmpty());
        testenv::wait(std::move(*result));
    }

    // A page closed while its goods record is still on its way: the late answer writes into
    // nothing (the run under the address checker is clean), for the detail, edit and service
    // pages alike.
    void closedWhileTheRecordLoads_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("detail") << 0;
        QTest::newRow("edit") << 1;
        QTest::newRow("service") << 2;
    }
    void closedWhileTheRecordLoads() {
        QFETCH(int, kind);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/goods/info"), .times = 1,
                           .delayMs = 400, .method = QStringLiteral("GET")});
        std::optional<QCoro::Task<QVariant>> result;
        QWidget *page = nullptr;
        if (kind == 0) {
            page = openPage<GoodsInfoPage>(new GoodsInfoPage(1), result);
        } else if (kind == 1) {
            GoodsEditParams p;
            p.goodsId = 1;
            page = openPage<GoodsEditPage>(new GoodsEditPage(p), result);
        } else {
            page = openPage<ServiceGoodsInfoPage>(new ServiceGoodsInfoPage(1), result);
        }
        QVERIFY(page);
        QPointer<QWidget> held(page);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/goods/info")).isEmpty());
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_VERIFY(!held);
        QTest::qWait(600); // the answer comes now
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/spec")).isEmpty());
    }

    // An existing goods saved, then the page closed before the service answers: the late
    // answer writes into nothing, and the goods was saved once.
    void closedWhileTheSaveRuns() {
        std::optional<QCoro::Task<QVariant>> result;
        GoodsEditPage *page = openStoredGoodsEditor(2, result);
        QVERIFY(page && page->loaded());
        QPointer<GoodsEditPage> held(page);
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/goods/info"), .times = 1,
                           .delayMs = 400, .method = QStringLiteral("write")});
        page->nameCtrl()->setText(QStringLiteral("矿泉水 大"));
        m_dialogs->confirmAnswers = {true, true};
        auto saving = page->save();
        QTRY_VERIFY(!lastBody(QStringLiteral("PUT"), QStringLiteral("base/goods/info")).is_null());
        Routes::inst().back();
        QTRY_VERIFY(!held);
        testenv::wait(std::move(saving));
        QTest::qWait(100); // a second save that must not be sent: a fixed wait is the check
        int puts = 0;
        for (const standin::Request &r : server().requestsTo(QStringLiteral("base/goods/info")))
            puts += r.method == QLatin1String("PUT");
        QCOMPARE(puts, 1);
    }

    // A video picked while its thumbnail is still being made, the page closed meanwhile: the
    // picker's answer writes into nothing.
    void closedWhileTheThumbnailIsMade() {
        auto slow = std::make_shared<GoodsPagesSlowThumbs>();
        PlatformServices::instance().registerService(slow);
        const auto restore = qScopeGuard([this] {
            PlatformServices::instance().registerService(m_thumbs);
            m_picker->path.reset();
        });
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsEditPage>(new GoodsEditPage(GoodsEditParams{}), result);
        QVERIFY(page);
        QTRY_VERIFY(page->loaded());
        QPointer<GoodsEditPage> held(page);
        auto *mall = page->bodyWidget()->findChild<GoodsMallWidget *>();
        QVERIFY(mall);
        m_picker->path = fileOfSize(QStringLiteral("slow.mp4"), 1024);
        auto picking = mall->_selectVideoMenu();
        QTRY_COMPARE(slow->calls, 1);
        page->cancel();
        QTRY_VERIFY(!held);
        testenv::wait(std::move(picking));
    }

    // The editor's cards come a turn apart: text typed into the first field while they are
    // coming is kept, the first Tab meets the whole editor, and Tab walks down it card by card
    // to the last.
    void editorTabWalksDownItsCards() {
        std::optional<QCoro::Task<QVariant>> result;
        result.emplace(Routes::inst().to(new GoodsEditPage(GoodsEditParams{})));
        GoodsEditPage *page = nullptr;
        // The route shows the page at once: its first field is there, the cards still to come.
        QVERIFY((page = goodsPagesOpened<GoodsEditPage>()) && page->bodyBuilding());
        QPointer<GoodsEditPage> held(page);
        const auto restore = qScopeGuard([&] {
            if (held)
                held->cancel();
        });
        // (The body is read afresh: a load that ends meanwhile builds it again.)
        QTRY_VERIFY(QApplication::focusWidget() && page->bodyWidget()->isAncestorOf(QApplication::focusWidget()));
        // The firm's first field takes the keyboard: the goods code or the name.
        TextEditingController *typedInto = nullptr;
        for (QWidget *w = QApplication::focusWidget(); w && !typedInto; w = w->parentWidget())
            if (w->objectName() == QStringLiteral("field_货号"))
                typedInto = page->codeCtrl();
            else if (w->objectName() == QStringLiteral("field_品名"))
                typedInto = page->nameCtrl();
        QVERIFY(typedInto);
        const QString before = typedInto->text();
        // Typed text waits for no card: the field takes each key while the cards still come.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("soap"));
        QCOMPARE(typedInto->text(), before + QStringLiteral("soap"));
        QTRY_VERIFY(page->loaded());
        // What was typed stays, in the field and in the goods.
        QCOMPARE(typedInto->text(), before + QStringLiteral("soap"));
        QStringList walked;
        int top = -1;
        bool reachedLast = false;
        QWidget *body = nullptr;
        QWidget *other = nullptr;
        for (int i = 0; i < 200 && !reachedLast; ++i) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY(f);
            QTest::keyClick(f, Qt::Key_Tab);
            if (!body) {
                // The first Tab meets the whole editor, its last card included.
                QVERIFY(!page->bodyBuilding());
                body = page->bodyWidget();
                other = body->findChild<QWidget *>(QStringLiteral("statusBar"));
                QVERIFY(other);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            f = QApplication::focusWidget();
            if (!f || !body->isAncestorOf(f))
                continue;
            const int y = f->mapTo(body, QPoint(0, 0)).y();
            walked << QStringLiteral("%1@%2").arg(f->metaObject()->className()).arg(y);
            QVERIFY2(y + 40 >= top, qPrintable(walked.join(QStringLiteral(" "))));
            top = std::max(top, y);
            reachedLast = other->parentWidget()->isAncestorOf(f);
        }
        QVERIFY2(reachedLast, qPrintable(walked.join(QStringLiteral(" "))));
    }

    // The save button clicked while the cards are still coming: the save reads the whole editor
    // (here it asks for the name the user has not typed, and the page stays with what it holds).
    void saveClickedWhileTheCardsCome() {
        std::optional<QCoro::Task<QVariant>> result;
        result.emplace(Routes::inst().to(new GoodsEditPage(GoodsEditParams{})));
        GoodsEditPage *page = goodsPagesOpened<GoodsEditPage>();
        QVERIFY(page && page->bodyBuilding());
        QPointer<GoodsEditPage> held(page);
        const auto restore = qScopeGuard([&] {
            if (held)
                held->cancel();
        });
        auto *save = page->appBar()->findChild<QWidget *>(QStringLiteral("saveButton"));
        QVERIFY(save);
        const qsizetype posts = server().requestsTo(QStringLiteral("base/goods/info")).size();
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QVERIFY(!page->bodyBuilding());
        QVERIFY(page->bodyWidget()->findChild<QWidget *>(QStringLiteral("statusBar")));
        QTRY_VERIFY(!m_dialogs->toasts.isEmpty() || !m_dialogs->tips.isEmpty());
        QVERIFY(held);
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods/info")).size(), posts);
    }

    // Prev/next on the detail page: the first goods answers after the second; the page and its
    // model hold the second, and "修改" → save writes the second's fields under its id.
    void lateRecordOfThePreviousGoodsDropped() {
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/goods/info"), .times = 1,
                           .delayMs = 600, .method = QStringLiteral("GET")});
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsInfoPage>(new GoodsInfoPage(1, {1, 2}), result);
        QVERIFY(page);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/goods/info")).isEmpty());
        QString secondName;
        for (const Json &r : rows(QStringLiteral("goods_info")))
            if (r.value("id", 0) == 2)
                secondName = QString::fromStdString(r.value("name", std::string()));
        QVERIFY(!secondName.isEmpty());
        testenv::wait(page->_loadNextGoods());
        QCOMPARE(page->goodsId(), 2);
        QTRY_COMPARE(page->model()->nameController, secondName);
        QTest::qWait(800); // the first goods' record arrives now
        QCOMPARE(page->model()->nameController, secondName);
        QCOMPARE(page->model()->goodsInfo.id, std::optional<qint64>(2));
    }

    // "修改" before the detail page's record came opens no editor over a partial record.
    void editWaitsForTheRecord() {
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("base/goods/info"), .times = 1,
                           .delayMs = 400, .method = QStringLiteral("GET")});
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsInfoPage>(new GoodsInfoPage(2), result);
        QVERIFY(page);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/goods/info")).isEmpty());
        auto *edit = page->findChild<QAbstractButton *>(QStringLiteral("editButton"));
        QVERIFY(edit);
        edit->click();
        QTest::qWait(50); // a page that must not open: a fixed wait is the check
        QVERIFY(!goodsPagesOpened<GoodsEditPage>());
        QTRY_COMPARE(page->loadsDone(), 1);
        edit->click();
        QTRY_VERIFY(goodsPagesOpened<GoodsEditPage>());
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/info")).size() == 1);
    }

    // The save closes the page's own route, with whatever was opened over it, not the topmost
    // route: a sheet open when the save answers goes with the page, and the goods is added once.
    void saveClosesItsOwnPage() {
        GoodsEditParams p;
        p.goodsId = 2;
        p.isCopy = true; // a new goods with the template's unit and class
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsEditPage>(new GoodsEditPage(p), result);
        QVERIFY(page);
        QTRY_VERIFY(page->loaded());
        QPointer<GoodsEditPage> held(page);
        page->nameCtrl()->setText(QStringLiteral("新货一号"));
        page->codeCtrl()->setText(QStringLiteral("N-001"));
        page->barcodeCtrl()->setText(QString());
        const int routes = int(DialogRoute::stack().size());
        auto *cls = page->bodyWidget()->findChild<GoodsClassWidget *>();
        QVERIFY(cls);
        auto sheet = cls->pick();
        QTRY_COMPARE(int(DialogRoute::stack().size()), routes + 1);
        m_dialogs->confirmAnswers = {true, true};
        auto saving = page->save();
        auto again = page->save();
        QVERIFY(again.isReady()); // refused at once: a save is running
        testenv::wait(std::move(saving));
        int sent = 0;
        for (const standin::Request &r : server().requestsTo(QStringLiteral("base/goods/info")))
            sent += r.method == QLatin1String("POST");
        QTRY_VERIFY2(result->isReady(),
                     qPrintable(m_dialogs->toasts.join('|') + QStringLiteral(" / tips: ") + m_dialogs->tips.join('|') +
                                QStringLiteral(" / posts: %1, open: %2, routes: %3")
                                    .arg(sent)
                                    .arg(bool(held))
                                    .arg(DialogRoute::stack().size())));
        const QVariant back = testenv::wait(std::move(*result));
        QCOMPARE(back.value<GoodsListData>().name, QStringLiteral("新货一号"));
        QTRY_VERIFY(!held);
        testenv::wait(std::move(sheet));
        QCOMPARE(int(DialogRoute::stack().size()), routes - 1);
        int posts = 0;
        for (const standin::Request &r : server().requestsTo(QStringLiteral("base/goods/info")))
            posts += r.method == QLatin1String("POST");
        QCOMPARE(posts, 1);
    }

    // Go-on adding asks once; the code counts on, the price grid starts empty; leaving after a
    // save hands back the last goods.
    void continueAddAsksOnce() {
        GoodsEditParams p;
        p.goodsId = 2;
        p.isCopy = true;
        p.continueAdd = true;
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsEditPage>(new GoodsEditPage(p), result);
        QVERIFY(page);
        QTRY_VERIFY(page->loaded());
        page->nameCtrl()->setText(QStringLiteral("续加一号"));
        page->codeCtrl()->setText(QStringLiteral("B009"));
        page->barcodeCtrl()->setText(QString());
        page->priceGrid().setValue(QStringLiteral("103"), QStringLiteral("1"), 8.5);
        m_dialogs->confirmAnswers = {true};
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("货品保存成功！是否继续添加新的货品？")});
        QVERIFY(goodsPagesOpened<GoodsEditPage>());
        QCOMPARE(page->model()->codeController, QStringLiteral("B010"));
        QCOMPARE(page->model()->nameController, QString());
        for (const auto &[spec, cells] : page->priceGrid().bodyData())
            for (const auto &[level, price] : cells)
                QVERIFY2(price == 0, qPrintable(spec + QLatin1Char('/') + level));
        page->nameCtrl()->setText(QStringLiteral("续加二号"));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(goodsPagesOpened<GoodsEditPage>());
        page->cancel();
        const QVariant back = testenv::wait(std::move(*result));
        QCOMPARE(back.value<GoodsListData>().name, QStringLiteral("续加二号"));
        QCOMPARE(m_dialogs->confirms.size(), 1);
    }

    void cancelRules_data() {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing typed") << "" << "" << false;
        QTest::newRow("only a barcode") << "690123" << "" << false;
        QTest::newRow("a name") << "" << "新货" << true;
    }
    void cancelRules() {
        QFETCH(QString, barcode);
        QFETCH(QString, name);
        QFETCH(bool, asks);
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsEditPage>(new GoodsEditPage(GoodsEditParams{}), result);
        QVERIFY(page);
        QTRY_VERIFY(page->loaded());
        page->barcodeCtrl()->setText(barcode);
        page->nameCtrl()->setText(name);
        m_dialogs->confirmAnswers = {false};
        QTest::keyClick(page, Qt::Key_Escape);
        if (asks)
            QTRY_COMPARE(m_dialogs->confirms.size(), 1);
        else
            QTest::qWait(50); // a question that must not come: a fixed wait is the check
        QCOMPARE(m_dialogs->confirms.size(), asks ? 1 : 0);
        QCOMPARE(goodsPagesOpened<GoodsEditPage>() != nullptr, asks);
        if (asks) {
            QCOMPARE(m_dialogs->confirms[0], QStringLiteral("确认放弃输入的内容吗？"));
            QCOMPARE(page->model()->nameController, name); // refused: the input stays
        }
        QVERIFY(server().requestsTo(QStringLiteral("base/goods/info")).isEmpty() ||
                lastBody(QStringLiteral("POST"), QStringLiteral("base/goods/info")).is_null());
    }

    // A new goods shows its code, name and barcode rows, and what is typed there is the record's.
    void newGoodsShowsItsTextRows_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("code") << "货号";
        QTest::newRow("name") << "品名";
        QTest::newRow("barcode") << "条码";
    }
    void newGoodsShowsItsTextRows() {
        QFETCH(QString, label);
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsEditPage>(new GoodsEditPage(GoodsEditParams{}), result);
        QVERIFY(page);
        QTRY_VERIFY(page->loaded());
        ItemEditor *row = nullptr;
        QTRY_VERIFY([&] {
            for (ItemEditor *e : page->findChildren<ItemEditor *>())
                for (QLabel *l : e->findChildren<QLabel *>())
                    if (l->text() == label && e->isVisibleTo(page))
                        row = e;
            return row != nullptr;
        }());
        QLineEdit *line = row->editor()->lineEdit();
        line->setFocus();
        QTest::keyClicks(line, QStringLiteral("AB-7"));
        TextEditingController *ctrl = label == QStringLiteral("货号")   ? page->codeCtrl()
                                      : label == QStringLiteral("品名") ? page->nameCtrl()
                                                                         : page->barcodeCtrl();
        QVERIFY(ctrl->text().endsWith(QStringLiteral("AB-7")));
    }

    // A name is required even where the basic card does not show the field.
    void hiddenNameStillRequired() {
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsEditPage>(new GoodsEditPage(GoodsEditParams{}), result);
        QVERIFY(page);
        QTRY_VERIFY(page->loaded());
        page->codeCtrl()->setText(QStringLiteral("H-1"));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("货品名称不能为空！"));
        QVERIFY(lastBody(QStringLiteral("POST"), QStringLiteral("base/goods/info")).is_null());
        QVERIFY(goodsPagesOpened<GoodsEditPage>());
    }

    // A stored minimum order opens without group marks in the firm's notation, so a key edits
    // it instead of cutting it at the first group mark.
    void storedMinimumOrderEdits_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");
        QTest::newRow("thousands") << 1 << "1234.5" << "1234.7";
        QTest::newRow("comma decimal") << 3 << "1234,5" << "1234,7";
    }
    void storedMinimumOrderEdits() {
        QFETCH(int, style);
        const FirmFormat format = firmFormat();
        firmFormat().currencyStyle = style;
        firmFormat().decimalQty = 2;
        Currency::init();
        const std::optional<FirmDataConfig> before = Firm::config;
        FirmDataConfig config = before.value_or(FirmDataConfig{});
        config.decimalQty = 2;
        Firm::config = config;
        const auto restore = qScopeGuard([before, format] {
            firmFormat() = format;
            Currency::init();
            Firm::config = before;
        });
        GoodsInfoData stored;
        stored.moq = 1234.5;
        GoodsInfoModel m;
        m.fillFrom(stored);
        GoodsMallWidget w(&m);
        auto *moq = w.findChild<ItemEditor *>(QStringLiteral("moqEditor"));
        QVERIFY(moq && moq->editor()->lineEdit());
        QLineEdit *line = moq->editor()->lineEdit();
        QTEST(line->text(), "shown");
        line->end(false);
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, QStringLiteral("7"));
        QTEST(line->text(), "edited");
        QTEST(m.moqController, "edited");
        QCOMPARE(TypedNumber::read(m.moqController, false), std::optional<double>(1234.7));
    }

    // The video limit itself is taken, one byte more refused with the earlier video kept.
    void videoLimit() {
        GoodsInfoModel m;
        GoodsMallWidget w(&m);
        m_picker->path = fileOfSize(QStringLiteral("ok.mp4"), GoodsMallWidget::videoLimit);
        testenv::wait(w._selectVideoMenu());
        QCOMPARE(m.videoData.path, m_picker->path);
        QVERIFY(m.videoData.thumbnailPath && QImage(*m.videoData.thumbnailPath).width() <= 300);
        const std::optional<QString> kept = m.videoData.path;
        m_picker->path = fileOfSize(QStringLiteral("big.mp4"), GoodsMallWidget::videoLimit + 1);
        testenv::wait(w._selectVideoMenu());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("视频文件不能大于10M"));
        QCOMPARE(m.videoData.path, kept);
        m_picker->path.reset();
    }

    // "置顶" and "置尾" move a detail picture; "添加更多" is offered with 5, not with 6. Without
    // pictures the list is the shop's empty picture place.
    void detailPictures() {
        {
            GoodsInfoModel none;
            GoodsMallWidget empty(&none);
            auto *place = empty.findChild<ExIconButton *>(QStringLiteral("detailEmpty"));
            QVERIFY(place);
            auto *picture = place->findChild<LoadAssetImage *>();
            QVERIFY(picture);
            QVERIFY(!picture->pixmap().isNull());
            QCOMPARE(picture->size(), QSize(64, 64));
        }
        GoodsInfoModel m;
        for (int i = 0; i < 3; ++i) {
            ImgData d;
            d.source = ImgSource::net;
            d.fileKey = QStringLiteral("k%1").arg(i);
            d.path = d.fileKey;
            m.detailImageList << d;
        }
        GoodsMallWidget w(&m);
        const auto order = [&m] {
            QStringList out;
            for (const ImgData &d : m.detailImageList)
                out << d.fileKey;
            return out;
        };
        w.moveDetailImage(2, true);
        QCOMPARE(order(), (QStringList{"k2", "k0", "k1"}));
        w.moveDetailImage(0, false);
        QCOMPARE(order(), (QStringList{"k0", "k1", "k2"}));
        for (int i = 3; i < 5; ++i)
            m.detailImageList << m.detailImageList.first();
        w.rebuild();
        QVERIFY(w.addMoreButton());
        m.detailImageList << m.detailImageList.first();
        w.rebuild();
        QVERIFY(!w.addMoreButton());
    }

    // A removed detail picture stays stored when the page is left unsaved, and goes with the
    // next save the service accepted.
    void removedPictureDeletedOnlyBySave() {
        const QString key = QStringLiteral("goods/1001/demo-tshirt-d1.jpg");
        for (bool saving : {false, true}) {
            GoodsEditParams p;
            p.goodsId = 1;
            std::optional<QCoro::Task<QVariant>> result;
            auto *page = openPage<GoodsEditPage>(new GoodsEditPage(p), result);
            QVERIFY(page);
            QTRY_VERIFY(page->loaded());
            auto *mall = page->bodyWidget()->findChild<GoodsMallWidget *>();
            QVERIFY(mall);
            QCOMPARE(page->model()->detailImageList.size(), 1);
            mall->removeDetailImage(0);
            QVERIFY(page->model()->detailImageList.isEmpty());
            QVERIFY(deleted().isEmpty());
            m_dialogs->confirmAnswers = {true, true};
            if (saving)
                testenv::wait(page->save());
            else
                page->cancel();
            testenv::wait(std::move(*result));
            QTRY_VERIFY(!goodsPagesOpened<GoodsEditPage>());
            if (saving) {
                QTRY_VERIFY2(deleted().contains(key), qPrintable(m_dialogs->toasts.join('|')));
            } else {
                QTest::qWait(50); // a delete that must not be sent: a fixed wait is the check
                QVERIFY(deleted().isEmpty());
            }
        }
    }

    // The SKU sheet works on copies: a close without "保存" leaves the model as it was.
    void skuSheetCloseKeepsModel() {
        GoodsInfoModel m;
        testenv::wait(m.loadGoodsInfo(1));
        testenv::wait(m.loadGoodsOtherInfo());
        QCOMPARE(m.skuImageList.size(), 1);
        const QString before = m.skuImageList.first().image;
        bool saved = false;
        SelectSkuImageSheet sheet(&m, [&saved](QList<GoodsSkuImageData>, QStringList) { saved = true; });
        QVERIFY(sheet.state().cards.size() >= 2);
        testenv::wait(sheet.deleteCard(1));
        sheet.close();
        QVERIFY(!saved);
        QCOMPARE(m.skuImageList.size(), 1);
        QCOMPARE(m.skuImageList.first().image, before);
        QVERIFY(deleted().isEmpty());
    }

    // The first goods' figures answer late; after "next" the page shows the second goods' own.
    void lateFiguresOfThePreviousGoodsDropped() {
        const qint64 first = standin::kGoodsReportFirstId, second = first + 1;
        standin::setGoodsReportDelay(server(), QStringLiteral("report/goods_jxc/list"), 600);
        standin::setGoodsReportDelay(server(), QStringLiteral("report/goods_sale/tp_count"), 600);
        standin::setStockDetailDelay(server(), first, 600);
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsInfoPage>(new GoodsInfoPage(first, {first, second}), result);
        QVERIFY(page);
        QTRY_COMPARE(page->loadsDone(), 1);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/goods_jxc/list")).isEmpty());
        standin::setGoodsReportDelay(server(), QStringLiteral("report/goods_jxc/list"), 0);
        standin::setGoodsReportDelay(server(), QStringLiteral("report/goods_sale/tp_count"), 0);
        testenv::wait(page->_loadNextGoods());
        QCOMPARE(page->goodsId(), second);
        QTRY_VERIFY(page->movement().has_value());
        QTest::qWait(900); // the first goods' answers arrive now
        QCOMPARE(page->movement()->goodsId, std::optional<qint64>(second));
        QCOMPARE(page->movement()->purQty, 2.0);
        QCOMPARE(page->model()->nameController, QStringLiteral("货品%1").arg(second));
        // The end of the list says so and stays.
        testenv::wait(page->_loadNextGoods());
        QCOMPARE(page->goodsId(), second);
        QCOMPARE(m_dialogs->toasts.size(), 1);
        standin::setStockDetailDelay(server(), first, 0);
    }

    // The customers and the movement history opened from the page's figures ask for the same
    // last 30 days as the figures, on the page's own model.
    void figuresPagesKeepTheThirtyDays() {
        const qint64 id = standin::kGoodsReportFirstId;
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsInfoPage>(new GoodsInfoPage(id), result);
        QVERIFY(page);
        QTRY_VERIFY(page->customers().has_value() && page->movement().has_value());
        const QDateTime today = TimeUtils::now();
        const QDateTime start(today.addSecs(-2592000).date(), QTime(0, 0));
        const QString from = ReportModel::queryDateTime(start);
        const QString to = ReportModel::queryDateTime(QDateTime(today.date(), QTime(23, 59, 59)));
        GoodsTotalModel *shared = page->reportModel();
        std::optional<QCoro::Task<void>> customers;
        customers.emplace(page->openCustomers());
        GoodsTpTotalPage *tp = nullptr;
        QTRY_VERIFY((tp = goodsPagesOpened<GoodsTpTotalPage>()));
        QCOMPARE(tp->model().get(), shared);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/goods_sale/tp")).isEmpty());
        const standin::Request asked = server().requestsTo(QStringLiteral("report/goods_sale/tp")).first();
        QCOMPARE(asked.queryValue(QStringLiteral("start_time")), std::optional<QString>(from));
        QCOMPARE(asked.queryValue(QStringLiteral("end_time")), std::optional<QString>(to));
        Routes::inst().back();
        QTRY_VERIFY(!goodsPagesOpened<GoodsTpTotalPage>());

        // The history opens as a tab once the goods window has gone.
        FormTabController tabs;
        FormRoutes::installTabController(&tabs);
        ModuleData history;
        history.id = 411;
        history.name = QStringLiteral("进销存");
        history.formNames = QStringLiteral("GoodsJxcListForm,GoodsJxcInfoForm");
        history.power = true;
        Firm::moduleList.insert(411, history); // the next sign-in loads the list anew
        page->openMovement();
        FormRoutes::installTabController(nullptr);
        QCOMPARE(tabs.count(), 1);
        auto *form = qobject_cast<GoodsJxcInfoForm *>(tabs.selectedContent());
        QVERIFY(form);
        QCOMPARE(form->model().get(), shared);
        QCOMPARE(form->model()->filter->startTime, std::optional<QDateTime>(start));
    }

    // Many price levels on a narrow window: cells of 69 and a grid that scrolls; without the
    // right the cost reads "***".
    void priceGridNarrowAndMasked() {
        QList<PriceLevelData> levels;
        for (int i = 1; i <= 12; ++i)
            levels << goodsPagesLevel(i);
        levels[0].type = QStringLiteral("P");
        Firm::priceLevelList = levels;
        Firm::data.viewCostPrice = false;
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<GoodsInfoPage>(new GoodsInfoPage(2), result);
        QVERIFY(page);
        page->window()->resize(420, 700);
        QTRY_COMPARE(page->loadsDone(), 1);
        QTRY_VERIFY(page->priceGrid());
        QCOMPARE(page->priceCellWidth(), 69.0);
        QVERIFY(page->priceGrid()->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(page->priceRowTexts(1).value(2), QStringLiteral("***"));
    }

    void shopPanelTexts() {
        GoodsInfoModel m;
        m.shelves = true;
        MallPanelWidget on(&m);
        QCOMPARE(on.lineText(QStringLiteral("起订量")), QStringLiteral("不限制"));
        QCOMPARE(on.lineText(QStringLiteral("限定客户")), QStringLiteral("不限制，全部客户"));
        QCOMPARE(on.lineText(QStringLiteral("其它主图")), QStringLiteral("无"));
        m.shelves = false;
        m.moqController = QStringLiteral("3");
        MallPanelWidget off(&m);
        QCOMPARE(off.lineText(QStringLiteral("上架状态")), QStringLiteral("未上架"));
        QCOMPARE(off.lineText(QStringLiteral("起订量")), QStringLiteral("3"));
        QCOMPARE(off.lineText(QStringLiteral("限定客户")), QStringLiteral("无"));
    }

    // The stock limits of a firm that writes "," for decimals, typed by keys (a "." typed by
    // habit is the firm's mark): the service gets each limit's whole part; a limit that is no
    // number in the firm's notation is refused and nothing is sent.
    void commaFirmStockLimits_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<qint64>("sentUpper"); // -1: refused
        QTest::addColumn<qint64>("sentLower");
        for (int style : {3, 4}) {
            QTest::addRow("style %d", style) << style << "1500" << "12,7" << qint64(1500) << qint64(12);
            QTest::addRow("style %d point typed", style) << style << "20.9" << "20.1" << qint64(20) << qint64(20);
            QTest::addRow("style %d no number", style) << style << "=1.5.0" << "1" << qint64(-1) << qint64(-1);
        }
        QTest::newRow("style 0") << 0 << "1500" << "12.7" << qint64(1500) << qint64(12);
    }
    void commaFirmStockLimits() {
        QFETCH(int, style);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(qint64, sentUpper);
        QFETCH(qint64, sentLower);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        std::optional<QCoro::Task<QVariant>> result;
        GoodsEditPage *page = openStoredGoodsEditor(2, result);
        QVERIFY(page && page->loaded());
        auto *bar = page->findChild<StatusBar *>(QStringLiteral("stockWarnBar"));
        QVERIFY(bar && bar->fswitch());
        if (!bar->value()) {
            QTest::mouseClick(bar->fswitch(), Qt::LeftButton, {}, bar->fswitch()->trackRect().center().toPoint());
            QTRY_VERIFY((bar = page->findChild<StatusBar *>(QStringLiteral("stockWarnBar"))) && bar->value() &&
                        bar->extra());
        }
        const QList<ItemEditor *> fields = bar->extra()->findChildren<ItemEditor *>();
        QCOMPARE(fields.size(), 2);
        const auto type = [](ItemEditor *field, const QString &text) {
            if (text.startsWith(u'=')) {
                field->editor()->controller()->setText(text.mid(1)); // set as a paste or an older record sets it
                return;
            }
            QLineEdit *line = field->editor()->lineEdit();
            line->setFocus();
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Backspace);
            QTest::keyClicks(line, text);
        };
        type(fields[0], upper);
        type(fields[1], lower);
        if (style != 0 && sentUpper >= 0)
            QCOMPARE(fields[1]->editor()->lineEdit()->text(), QString(lower).replace(u'.', u','));
        m_dialogs->confirmAnswers = {true, true};
        testenv::wait(page->save());
        const Json body = lastBody(QStringLiteral("PUT"), QStringLiteral("base/goods/info"));
        if (sentUpper < 0) {
            QVERIFY(body.is_null());
            QVERIFY2(m_dialogs->toasts.contains(QStringLiteral("请输入正确的数值")), qPrintable(m_dialogs->toasts.join(u'|')));
            return;
        }
        QVERIFY2(body.is_object(), qPrintable(m_dialogs->toasts.join(u'|')));
        QCOMPARE(body["upper_limit"], Json(sentUpper));
        QCOMPARE(body["lower_limit"], Json(sentLower));
    }

    // A new service goods: its title, the code field focused, and the status on.
    void serviceGoodsPage() {
        std::optional<QCoro::Task<QVariant>> result;
        auto *page = openPage<ServiceGoodsInfoPage>(new ServiceGoodsInfoPage(std::nullopt), result);
        QVERIFY(page);
        QTRY_VERIFY(page->loaded());
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("添加服务型商品"));
        auto *code = page->bodyWidget()->findChild<ItemEditor *>(QStringLiteral("codeEditor"));
        QVERIFY(code && code->editor() && code->editor()->field());
        QTRY_VERIFY(code->editor()->field()->hasFocus());
        QCOMPARE(page->model()->status, 1);
        // Code and name read bold in the primary colour.
        auto *name = page->bodyWidget()->findChild<ItemEditor *>(QStringLiteral("nameEditor"));
        QVERIFY(name && name->editor());
        for (ItemEditor *e : {code, name}) {
            QVERIFY(e->editor()->params().style);
            QCOMPARE(e->editor()->params().style->weight, 700);
            QCOMPARE(e->editor()->params().style->color, WidgetTheme::primary());
        }
        QCOMPARE(name->editor()->params().maxLines, 1);
        // Saved: the page closes with the row, its prices of the default spec and unit name.
        page->model()->selectUnit.id = 3;
        page->model()->selectUnit.name = QStringLiteral("瓶");
        page->model()->selectUnit.unitType = 2;
        page->model()->selectUnit.defaultSpecId = 103;
        UnitDataSpecList spec;
        spec.id = 103;
        spec.name = QStringLiteral("500ml");
        spec.unitRate = 1;
        spec.select = true;
        page->model()->selectUnit.specList = {spec};
        page->priceGrid().buildPriceData(*page->model());
        page->priceGrid().setValue(QStringLiteral("103"), QStringLiteral("1"), 30);
        code->editor()->controller()->setText(QStringLiteral("FW-01"));
        name->editor()->controller()->setText(QStringLiteral("上门安装"));
        m_dialogs->confirmAnswers = {true, true};
        testenv::wait(page->save());
        const QVariant back = testenv::wait(std::move(*result));
        QVERIFY2(back.canConvert<GoodsListData>(), qPrintable(m_dialogs->toasts.join('|')));
        const GoodsListData row = back.value<GoodsListData>();
        QCOMPARE(row.name, QStringLiteral("上门安装"));
        QCOMPARE(row.unitName, std::optional<QString>(QStringLiteral("瓶")));
        QVERIFY(row.price && row.price->size() == 1);
        QCOMPARE(row.price->first().price, std::optional<double>(30));
        const Json body = lastBody(QStringLiteral("POST"), QStringLiteral("base/goods/info"));
        QCOMPARE(body.value("type", 0), 1);

        // A name too long for one line opens on two.
        GoodsInfoModel longName;
        longName.nameController = QString(60, QChar(u'长'));
        std::optional<QCoro::Task<QVariant>> second;
        auto *again = openPage<ServiceGoodsInfoPage>(new ServiceGoodsInfoPage(std::nullopt, &longName), second);
        QVERIFY(again);
        QTRY_VERIFY(again->loaded());
        auto *twoLines = again->bodyWidget()->findChild<ItemEditor *>(QStringLiteral("nameEditor"));
        QVERIFY(twoLines && twoLines->editor());
        QCOMPARE(twoLines->editor()->params().maxLines, 2);
        m_dialogs->confirmAnswers = {true};
        again->cancel();
        testenv::wait(std::move(*second));
    }
};

ERP_WIDGET_TEST_MAIN(TstGoodsPages)
#include "tst_goods_pages.moc"

} // namespace tst_goods_pages
