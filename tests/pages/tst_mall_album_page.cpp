// labels: gui integration
// The brochure editor offscreen against the stand-in: a stored brochure of 45 goods (two no
// longer exist) shown page by page and saved whole, what each style shows, a new element
// opened from the designer, the limit, goods picked again, the row menu, the un-shelved
// question and the background picture removed and replaced.
#include "widget_test_main.h"
#include "fake_services.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "network/session_hooks.h"
#include "pages/mall/mall_home_design_page.h"
#include "pages/mall/view/album_view_page.h"
#include "platform/platform_services.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_mall_routes.h"
#include "standin_object_store.h"
#include "standin_query.h"
#include "test_env.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/image/load_image.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_mall_album_page {

using Json = nlohmann::ordered_json;

template <class W> W *shownNamed(const QString &name) {
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            if (auto *x = qobject_cast<W *>(w))
                return x;
    return nullptr;
}

QList<qint64> rowIds(const AlbumViewPage *page) {
    QList<qint64> out;
    for (const RawGoodsData &r : page->rows)
        out << r.id.value_or(0);
    return out;
}

class TstMallAlbumPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeFilePicker> m_picker = std::make_shared<testenv::FakeFilePicker>();
    QTemporaryDir m_dir;

    standin::Server &server() { return m_standin->server(); }
    standin::ObjectStore &cos() { return standin::objectStore(server()); }
    QList<Json> &albums() { return server().store().collection(QStringLiteral("mall_album")).rows; }
    AlbumViewPage *page() {
        for (DialogRoute *r : DialogRoute::stack())
            if (auto *p = r->findChild<AlbumViewPage *>())
                return p;
        return nullptr;
    }
    MallAlbumEntity storedRecord() { return MallAlbumEntityFromJson(albums().first()).value_or(MallAlbumEntity{}); }
    MallHomeData homeRow() {
        MallHomeData home;
        home.id = 610;
        home.typeId = 3;
        home.goodsCols = 2;
        home.goodsRows = 3;
        return home;
    }
    std::optional<QCoro::Task<QVariant>> m_opened;
    // Opens the stored brochure and waits for its first page.
    AlbumViewPage *openStored() {
        m_opened.emplace(Routes::inst().to(new AlbumViewPage(storedRecord(), homeRow())));
        AlbumViewPage *p = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((p = page()) && p->rows.size() == 19, 5000); }();
        return p;
    }
    bool showsTitle(AlbumViewPage *p, const QString &text) {
        for (QLabel *l : p->appBar()->findChildren<QLabel *>())
            if (l->text() == text)
                return true;
        return false;
    }
    Json lastSaved() { return server().requestsTo(QStringLiteral("mall/album/info")).last().json(); }
    QCoro::Task<void> chooseInMenu(AlbumViewPage *p, int index, const QString &entry) {
        auto menu = p->rowMenu(index);
        QPushButton *b = nullptr;
        if (!QTest::qWaitFor([&] { return (b = shownNamed<QPushButton>(entry)) != nullptr; }, 10000))
            qWarning("the menu entry did not show");
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
        co_await std::move(menu);
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMallRoutes(server());
        cos();
        PlatformServices::instance().registerService(m_picker);
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        sessionHooks().firmId = [] { return std::optional<qint64>(1001); };
    }
    void cleanupTestCase() {
        sessionHooks().firmId = [] { return std::optional<qint64>(); };
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        Firm::reset(); // no sign-in: no module list that could refuse the editor
        m_standin->signIn();
        for (const char *store : {"goods", "mall_album", "mall_home"})
            server().store().collection(QString::fromLatin1(store)).rows.clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/mall/album_45.json")));
        cos().put(QStringLiteral("mall/1001/album_bg.jpg"), "OLD");
        m_picker->path.reset();
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        while (DialogRoute *top = DialogRoute::top())
            top->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
        m_opened.reset();
        m_dialogs.reset();
    }

    // The stored goods list did not load: "保存" sends no brochure without its goods and says
    // what is missing.
    void failedGoodsListSendsNothing() {
        server().addFault(standin::Fault{.kind = standin::Fault::Kind::NegativeCode,
                                         .path = QStringLiteral("mall/album/id_list")});
        m_opened.emplace(Routes::inst().to(new AlbumViewPage(storedRecord(), homeRow())));
        QTRY_VERIFY_WITH_TIMEOUT(page() && !server().requestsTo(QStringLiteral("mall/album/id_list")).isEmpty(), 5000);
        QTest::qWait(100); // the load's follow-ups have run
        testenv::wait(page()->save());
        QTest::qWait(50); // what must not come has had its time
        QCOMPARE(server().requestsTo(QStringLiteral("mall/album/info")).size(), qsizetype(0));
        QCOMPARE(m_dialogs->tips.value(0), QStringLiteral("宣传册货品未能加载，请重新加载后再保存"));
    }

    // The stored brochure: its texts and picture, rows in id order page by page without the
    // two missing goods, and a save that still sends all 45 ids and closes with true.
    void storedBrochure() {
        AlbumViewPage *p = openStored();
        QVERIFY(p);
        QVERIFY(showsTitle(p, QStringLiteral("修改宣传册")));
        QCOMPARE(p->goodsIds().size(), qsizetype(45));
        QCOMPARE(p->titleField()->text(), QStringLiteral("春季新品"));
        QCOMPARE(p->remarkField()->text(), QStringLiteral("限时上新"));
        QVERIFY(p->findChild<LoadImage *>(QStringLiteral("backgroundImage")));
        QVERIFY(p->findChild<QWidget *>(QStringLiteral("clearGoods")));
        QVERIFY(!p->findChild<QWidget *>(QStringLiteral("addGoodsTile")));
        QCOMPARE(p->rows.first().id, std::optional<qint64>(501));
        testenv::wait(p->loadListData(false));
        testenv::wait(p->loadListData(false));
        QCOMPARE(p->rows.size(), qsizetype(43));
        QVERIFY(p->paging().finished);
        QVERIFY(!rowIds(p).contains(507) && !rowIds(p).contains(530));
        QCOMPARE(server().requestsTo(QStringLiteral("base/goods/raw_goods_list")).size(), qsizetype(3));
        // The goods without a price says so; the price carries the default level's name.
        QLabel *unpriced = nullptr;
        for (QLabel *l : p->findChildren<QLabel *>())
            if (l->text() == QStringLiteral("未定价"))
                unpriced = l;
        QVERIFY(unpriced);

        p->titleField()->setText(QStringLiteral("夏季"));
        m_dialogs->confirmAnswers << false; // 512 is off the shelves
        testenv::wait(p->save());
        QCOMPARE(testenv::wait(std::move(*m_opened)), QVariant(true));
        const Json body = lastSaved();
        QCOMPARE(server().requestsTo(QStringLiteral("mall/album/info")).last().method, QStringLiteral("PUT"));
        QCOMPARE(body["goods_id_list"].size(), size_t(45));
        QCOMPARE(body["goods_id_list"][6], Json(507));
        QCOMPARE(body["goods_id_list"][29], Json(530));
        QCOMPARE(body["name"], Json("夏季"));
        QCOMPARE(body["image"], Json("mall/1001/album_bg.jpg"));
        QCOMPARE(body["force_shelves"], Json(false));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("保存成功！")));
    }

    void styles_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<bool>("background");
        QTest::newRow("0") << 0 << true << true;
        QTest::newRow("1") << 1 << false << false;
        QTest::newRow("2") << 2 << false << true;
    }
    // What each style shows; a picture picked before switching to style 1 is still sent.
    void styles() {
        QFETCH(int, style);
        QFETCH(bool, counts);
        QFETCH(bool, background);
        AlbumViewPage *p = openStored();
        QVERIFY(p);
        auto *button = p->findChild<QPushButton *>(QStringLiteral("style%1").arg(style));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(p->findChild<QPushButton *>(QStringLiteral("style%1").arg(style)) &&
                    p->findChild<QPushButton *>(QStringLiteral("style%1").arg(style))->isChecked());
        QCOMPARE(p->record().style, std::optional<qint64>(style));
        QCOMPARE(bool(p->findChild<ScopeIntEditor *>(QStringLiteral("goodsCols"))), counts);
        QCOMPARE(bool(p->findChild<ScopeIntEditor *>(QStringLiteral("goodsRows"))), counts);
        QCOMPARE(bool(p->findChild<QWidget *>(QStringLiteral("backgroundTile"))), background);
        QCOMPARE(p->rows.size(), qsizetype(19));
        m_dialogs->confirmAnswers << false;
        testenv::wait(p->save());
        QCOMPARE(lastSaved()["style"], Json(style));
        QCOMPARE(lastSaved()["image"], Json("mall/1001/album_bg.jpg"));
    }

    // The designer opens a new brochure: the add tile and no clear button, the steppers at 2
    // and 1 whose steps only show, and a POST with null ids, 2 and 1.
    void newFromDesigner() {
        MallHomeDesignPage designer(m_frame->app.get());
        auto going = designer.goToViewPage(3);
        QTRY_VERIFY_WITH_TIMEOUT(page(), 5000);
        AlbumViewPage *p = page();
        QVERIFY(showsTitle(p, QStringLiteral("新增宣传册")));
        QTRY_VERIFY(p->findChild<QWidget *>(QStringLiteral("addGoodsTile")));
        QVERIFY(!p->findChild<QWidget *>(QStringLiteral("clearGoods")));
        QVERIFY(p->findChild<QWidget *>(QStringLiteral("backgroundPlaceholder")));
        QVERIFY(!p->findChild<QWidget *>(QStringLiteral("removeBackground")));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/album/id_list")).size(), qsizetype(0));
        ScopeIntEditor *cols = p->findChild<ScopeIntEditor *>(QStringLiteral("goodsCols"));
        ScopeIntEditor *rowsEditor = p->findChild<ScopeIntEditor *>(QStringLiteral("goodsRows"));
        QVERIFY(cols && rowsEditor);
        QCOMPARE(cols->value(), 2);
        QCOMPARE(rowsEditor->value(), 1);
        cols->plus();
        rowsEditor->plus();
        QCOMPARE(cols->value(), 3);
        QVERIFY(!p->home());
        p->appendGoodsList({502, 501});
        QTRY_COMPARE(p->rows.size(), qsizetype(2));
        testenv::wait(p->save());
        testenv::wait(std::move(going));
        const standin::Request sent = server().requestsTo(QStringLiteral("mall/album/info")).last();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        const Json body = sent.json();
        QVERIFY(body["home_id"].is_null() && body["id"].is_null());
        QCOMPARE(body["goods_cols"], Json(2));
        QCOMPARE(body["goods_rows"], Json(1));
        QCOMPARE(body["goods_id_list"], (Json{502, 501}));
        QVERIFY(!page());
    }

    // 1000 goods are refused before anything is sent; the page stays open.
    void thousandRefused() {
        AlbumViewPage *p = openStored();
        QVERIFY(p);
        QList<qint64> more;
        for (qint64 id = 2000; id < 2955; ++id)
            more << id;
        p->appendGoodsList(more);
        QCOMPARE(p->goodsIds().size(), qsizetype(1000));
        server().clearRequests();
        testenv::wait(p->save());
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("每个宣传册商品不能超过999个")));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/album/un_shelves_goods")).size(), qsizetype(0));
        QCOMPARE(server().requestsTo(QStringLiteral("mall/album/info")).size(), qsizetype(0));
        QVERIFY(page());
    }

    // Goods picked again move to the front without repeats, and the list starts over.
    void repickedMovesToFront() {
        AlbumViewPage *p = openStored();
        QVERIFY(p);
        p->appendGoodsList({520, 501});
        QTRY_COMPARE(p->rows.size(), qsizetype(19));
        QCOMPARE(p->goodsIds().size(), qsizetype(45));
        QCOMPARE(p->goodsIds().mid(0, 3), (QList<qint64>{520, 501, 502}));
        QCOMPARE(p->goodsIds().count(520), qsizetype(1));
        QCOMPARE(rowIds(p).mid(0, 3), (QList<qint64>{520, 501, 502}));
    }

    // The row menu: "置顶" moves that goods (a missing goods before it stays where it was);
    // "删除" removes it, and the next page still starts with the goods that followed.
    void rowMenu() {
        AlbumViewPage *p = openStored();
        QVERIFY(p);
        const int at = int(rowIds(p).indexOf(510)); // after the missing 507
        QCOMPARE(at, 8);
        testenv::wait(chooseInMenu(p, at, QStringLiteral("albumRowTop")));
        QCOMPARE(p->goodsIds().mid(0, 8), (QList<qint64>{510, 501, 502, 503, 504, 505, 506, 507}));
        QCOMPARE(p->goodsIds().size(), qsizetype(45));
        QCOMPARE(rowIds(p).first(), qint64(510));
        QVERIFY(p->goodsIds().contains(508) && p->goodsIds().contains(509));

        // The desktop's long press: the menu key on the row.
        QWidget *second = p->rowWidget(1)->content();
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), second->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(second, &key);
        QPushButton *remove = nullptr;
        QTRY_VERIFY((remove = shownNamed<QPushButton>(QStringLiteral("albumRowDelete"))));
        QVERIFY(shownNamed<QLabel>(QStringLiteral("albumRowCaption"))->text().endsWith(QStringLiteral("册1")));
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_VERIFY(!p->goodsIds().contains(501));
        QCOMPARE(p->goodsIds().size(), qsizetype(44));
        QCOMPARE(rowIds(p).mid(0, 2), (QList<qint64>{510, 502}));
        testenv::wait(p->loadListData(false));
        QCOMPARE(p->rows.at(18).id, std::optional<qint64>(521));
        QCOMPARE(p->rows.size(), qsizetype(18 + 19));
    }

    // Goods off the shelves: a yes forces the shelving.
    void unShelvedYes() {
        AlbumViewPage *p = openStored();
        QVERIFY(p);
        m_dialogs->confirmAnswers << true;
        testenv::wait(p->save());
        QCOMPARE(m_dialogs->confirms.value(0),
                 QStringLiteral("所选货品存在未上架商品，不上架将无法显示在商城，是否立即上架相关货品？"));
        QCOMPARE(lastSaved()["force_shelves"], Json(true));
    }

    // Removed: the placeholder shows, the delete button stays, "" is sent and the old object
    // goes after the save. Replaced: the new file is stored under a new key before the save.
    void background_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("removed") << false;
        QTest::newRow("replaced") << true;
    }
    void background() {
        QFETCH(bool, replace);
        AlbumViewPage *p = openStored();
        QVERIFY(p);
        if (replace) {
            const QString path = m_dir.filePath(QStringLiteral("bg.png"));
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(path));
            m_picker->path = path;
            testenv::wait(p->chooseImage());
            QTRY_VERIFY(p->findChild<LoadImage *>(QStringLiteral("backgroundImage")));
            QCOMPARE(p->image().path, std::optional<QString>(path));
        } else {
            QTest::mouseClick(p->findChild<QWidget *>(QStringLiteral("removeBackground")), Qt::LeftButton);
            QTRY_VERIFY(p->findChild<QWidget *>(QStringLiteral("backgroundPlaceholder")));
            QVERIFY(!p->findChild<LoadImage *>(QStringLiteral("backgroundImage")));
            QVERIFY(p->findChild<QWidget *>(QStringLiteral("removeBackground")));
        }
        m_dialogs->confirmAnswers << false;
        testenv::wait(p->save());
        QCOMPARE(testenv::wait(std::move(*m_opened)), QVariant(true));
        QTRY_VERIFY(!cos().objects().contains(QStringLiteral("mall/1001/album_bg.jpg")));
        const QString sent = QString::fromStdString(lastSaved()["image"].get<std::string>());
        if (replace) {
            QVERIFY2(sent.startsWith(QStringLiteral("mall/1001/")) && sent.endsWith(QStringLiteral(".png")), qPrintable(sent));
            QVERIFY(cos().objects().contains(sent));
        } else {
            QCOMPARE(sent, QString());
        }
        QCOMPARE(albums().first()["image"], Json(sent.toStdString()));
    }
};

ERP_WIDGET_TEST_MAIN(TstMallAlbumPage)

#include "tst_mall_album_page.moc"

} // namespace tst_mall_album_page
