// labels: integration gui
// Small faults of the main window met from the menu after sign-in on the demo firm: the staff
// editor's shops, a unit saved unchanged, the tab bar's right-click menu, the about page's mail
// row, the top-bar search, the bill centre's detail search, row menus, the module menu's keys and
// Esc on an untouched new record.
#include "fake_services.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "forms/home/home_tab_view.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/main_form.h"
#include "platform/platform_services.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/image/load_image.h"
#include "widgets/list/context_menu.h"
#include "widgets/list/super_selector.h"
#include "widgets/state_page/info_page_state.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>

namespace tst_road_main_window {

using Json = nlohmann::ordered_json;

class TstRoadMainWindow : public QObject {
    Q_OBJECT
    roads::App m_app;

    static FormTabController &tabs() { return FormRoutes::formTabController(); }

    // The row of the list screen on top that shows text, once listed; -1 when none came.
    static int rowShowing(LatticeGrid *&grid, const QString &text) {
        QWidget *screen = tabs().selectedContent();
        int row = -1;
        (void)QTest::qWaitFor(
            [&] {
                grid = screen ? roads::findGrid(screen) : nullptr;
                const roads::GridCells cells = roads::gridCells(grid);
                for (int r = 0; r < cells.rows.size(); ++r)
                    if (cells.rows[r].contains(text)) {
                        row = r;
                        return true;
                    }
                return false;
            },
            15000);
        return row;
    }

    // The record page shown in a window (its object name), once its parts have settled.
    InfoPageState *shownPage(const QString &name) {
        auto *page = qobject_cast<InfoPageState *>(roads::waitForName(name, nullptr, 15000));
        if (!page)
            return nullptr;
        (void)roads::settle(m_app.server());
        return page;
    }

    // The staff list's row of 李四 opened by a click on it and Enter.
    InfoPageState *openStaffLi() {
        m_app.openFromMenu(QStringLiteral("系统"), QStringLiteral("员工管理"));
        LatticeGrid *grid = nullptr;
        const int row = rowShowing(grid, QStringLiteral("李四"));
        if (row < 0)
            return nullptr;
        (void)roads::settle(m_app.server());
        roads::clickCell(grid, row, QStringLiteral("name"));
        if (!QTest::qWaitFor([&] { return roads::currentRow(grid) == row; }, 5000))
            return nullptr;
        roads::press(Qt::Key_Return);
        return shownPage(QStringLiteral("OwnerInfoPage"));
    }

    // WCAG contrast of two colours.
    static double contrast(QColor a, QColor b) {
        const auto lum = [](QColor c) {
            const auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
        };
        const double la = lum(a), lb = lum(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    // The colour most pixels of an image have (its background).
    static QColor commonest(const QImage &img) {
        QHash<QRgb, int> count;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ++count[img.pixel(x, y) | 0xFF000000];
        QRgb best = 0;
        int most = -1;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() > most)
                best = it.key(), most = it.value();
        return QColor::fromRgb(best);
    }
    // The pixel farthest from the background colour (the text drawn on it).
    static QColor farthest(const QImage &img, QColor background) {
        QColor best = background;
        double most = 1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = QColor::fromRgb(img.pixel(x, y));
                if (const double k = contrast(c, background); k > most)
                    best = c, most = k;
            }
        return best;
    }
    // How many pixels differ clearly between two grabs of one widget.
    static int changedPixels(const QImage &a, const QImage &b) {
        if (a.size() != b.size())
            return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = QColor::fromRgb(a.pixel(x, y)), q = QColor::fromRgb(b.pixel(x, y));
                if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 90)
                    ++n;
            }
        return n;
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() { m_app.closeScreens(); }

    // 员工管理 › 李四: every shop of the firm comes (the list is longer than one page), 机构 shows
    // his shop and 保存 is there to press.
    // Also after the access token ran out (a long day at the desk): the editor's requests go
    // through the token refresh.
    void staffEditorLoadsItsShops_data() {
        QTest::addColumn<bool>("expired");
        QTest::newRow("fresh token") << false;
        QTest::newRow("expired token") << true;
    }
    void staffEditorLoadsItsShops() {
        QFETCH(bool, expired);
        if (expired)
            m_app.server().expireTokens();
        m_app.server().clearRequests();
        InfoPageState *page = openStaffLi();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->partsLoaded(), 15000);
        QVERIFY(!m_app.server().requestsTo(QStringLiteral("base/shop/list")).isEmpty());
        QWidget *bar = roads::findByName(QStringLiteral("loadFailedBar"), page);
        QVERIFY2(!bar || !bar->isVisible(), qPrintable(roads::shownTexts(page).join(u'|')));
        QWidget *save = roads::findByName(QStringLiteral("saveButton"), page);
        QVERIFY(save);
        QVERIFY(save->isEnabled());
        QWidget *shop = roads::findByName(QStringLiteral("shop"), page);
        QVERIFY(shop);
        QVERIFY2(!roads::shownTexts(shop).contains(QStringLiteral("请选择")), qPrintable(roads::shownTexts(shop).join(u'|')));
    }

    // When the shops do not come, the editor says so in words one can read on its strip.
    void staffEditorFailureIsReadable() {
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("base/shop/list");
        f.times = -1;
        f.message = QStringLiteral("服务暂不可用");
        m_app.server().addFault(f);
        InfoPageState *page = openStaffLi();
        m_app.server().clearFaults();
        QVERIFY(page);
        QWidget *bar = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bar = roads::findByName(QStringLiteral("loadFailedBar"), page)) && bar->isVisible(), 15000);
        QVERIFY(roads::shownTexts(bar).join(u'|').contains(QStringLiteral("机构未能加载，请重新加载后再保存")));
        QWidget *text = roads::findByName(QStringLiteral("loadFailedText"), bar);
        QVERIFY(text);
        const QImage shot = text->grab().toImage();
        const QColor back = commonest(shot);
        const QColor ink = farthest(shot, back);
        QVERIFY2(contrast(ink, back) >= 4.5, qPrintable(QStringLiteral("%1 on %2").arg(ink.name(), back.name())));
        // Loaded again, it can be saved.
        QWidget *save = roads::findByName(QStringLiteral("saveButton"), page);
        QVERIFY(save && !save->isEnabled());
        roads::click(roads::findByName(QStringLiteral("reloadParts"), bar));
        QTRY_VERIFY_WITH_TIMEOUT(page->partsLoaded(), 15000);
        QTRY_VERIFY(!bar->isVisible());
        QVERIFY(save->isEnabled());
    }

    // 计量单位 › 个, opened and saved unchanged, is stored, not refused for its own name.
    void unitSavedUnchanged() {
        m_app.openFromMenu(QStringLiteral("货品"), QStringLiteral("计量单位"));
        LatticeGrid *grid = nullptr;
        int row = rowShowing(grid, QStringLiteral("个"));
        QVERIFY(row >= 0);
        const roads::GridCells cells = roads::gridCells(grid);
        for (int r = 0; r < cells.rows.size(); ++r)
            if (cells.cell(r, QStringLiteral("name")) == u"个" && cells.cell(r, QStringLiteral("unit_type")) == u"基本单位") {
                row = r;
                break;
            }
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().clearRequests();
        roads::clickCell(grid, row, QStringLiteral("name"));
        QTRY_COMPARE(roads::currentRow(grid), row);
        roads::press(Qt::Key_Return);
        InfoPageState *page = shownPage(QStringLiteral("UnitInfoPage"));
        QVERIFY(page);
        QWidget *name = roads::findByName(QStringLiteral("unitName"), page);
        QVERIFY(name);
        QTRY_VERIFY(roads::shownTexts(name).contains(QStringLiteral("个")));
        const QPointer<InfoPageState> guard(page);
        roads::press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!guard || roads::topDialog() != DialogRoute::of(guard), 15000);
        DialogRoute *top = roads::topDialog();
        QVERIFY2(!top || !roads::shownTexts(top).join(u'|').contains(QStringLiteral("单位名称已存在")),
                 qPrintable(top ? roads::shownTexts(top).join(u'|') : QString()));
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 15000);
        QCOMPARE(roads::sentBodies(m_app.server(), QStringLiteral("base/unit/list"), {QStringLiteral("PUT")}).size(), 1);
    }

    // A right press on a tab's head closes that tab at once; the home tab stays.
    void rightPressClosesTab() {
        m_app.openFromMenu(QStringLiteral("系统"), QStringLiteral("员工管理"));
        FormTabController &t = tabs();
        QTRY_COMPARE(t.tabs().at(t.selectedIndex()).text, QStringLiteral("员工管理"));
        const int count = t.count();
        auto *view = m_app.mainForm()->findChild<HomeTabView *>();
        QVERIFY(view);
        QWidget *head = view->tabHead(t.selectedIndex());
        QVERIFY(head);
        QTest::mousePress(head, Qt::RightButton, Qt::NoModifier, head->rect().center());
        QTRY_COMPARE(t.count(), count - 1);
        QTest::mousePress(view->tabHead(0), Qt::RightButton, Qt::NoModifier, view->tabHead(0)->rect().center());
        QTest::qWait(200); // a close that must not come
        QCOMPARE(t.count(), count - 1);
    }

    // 关于我们 › 公司邮箱 shows the support address to copy; it is no button and opens nothing.
    void aboutMailShowsTheAddress() {
        auto launcher = std::make_shared<testenv::FakeUrlLauncher>();
        PlatformServices::instance().registerService(launcher);
        m_app.openFromMenu(QStringLiteral("系统"), QStringLiteral("关于我们"));
        QWidget *about = nullptr;
        QTRY_VERIFY((about = roads::findByName(QStringLiteral("AboutPage"))));
        QWidget *row = roads::findByName(QStringLiteral("emailEntry"), about);
        QVERIFY(row);
        QVERIFY(!qobject_cast<QAbstractButton *>(row));
        QVERIFY(!roads::shownText(row->findChild<QWidget *>(QStringLiteral("entryValue"))).isEmpty());
        QTest::mouseClick(row, Qt::LeftButton);
        QTest::qWait(100); // a launch that must not come has had its time
        QVERIFY(launcher->launched.isEmpty());
    }

    // A 销售退货单 found by the top-bar search opens as that bill.
    void homeSearchOpensReturnBill() {
        m_app.activate();
        roads::click(roads::findByName(QStringLiteral("searchButton"), m_app.mainForm()));
        QWidget *field = nullptr;
        QTRY_VERIFY((field = roads::findByName(QStringLiteral("homeSearchField"))));
        roads::click(field);
        roads::type(QStringLiteral("XT-9105"));
        QWidget *hit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((hit = roads::findByName(QStringLiteral("searchResult"))), 15000);
        roads::click(hit);
        GoodsBillForm *bill = roads::shownGoodsBill(5);
        QVERIFY(bill);
        QVERIFY(roads::settle(m_app.server()));
        QStringList asked;
        for (const standin::Request &r : m_app.server().requestsTo(QStringLiteral("bill/info")))
            asked << r.method + u' ' + r.queryValue(QStringLiteral("id")).value_or(QString());
        QVERIFY2(asked.contains(QStringLiteral("GET 9105")), qPrintable(asked.join(u',') + u'|' + roads::shownTexts(bill).join(u'|')));
        QTRY_VERIFY_WITH_TIMEOUT(!roads::goodsRows(bill).rows.isEmpty(), 15000);
    }

    // 单据中心 › 按明细找: nothing is asked and nothing says it is loading until a word is typed.
    void detailSearchWaitsForAWord() {
        m_app.openFromMenu(QStringLiteral("单据"), QStringLiteral("全部"));
        QWidget *button = nullptr;
        QTRY_VERIFY((button = roads::findByName(QStringLiteral("billListDetailSearch"))));
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().clearRequests();
        roads::click(button);
        QWidget *selector = nullptr;
        QTRY_VERIFY((selector = roads::findByName(QStringLiteral("billListDetailSelector"))));
        QVERIFY(roads::settle(m_app.server()));
        QVERIFY(m_app.server().requestsTo(QStringLiteral("bill/search_list")).isEmpty());
        for (const QString &t : roads::shownTexts(selector))
            QVERIFY2(!t.contains(QStringLiteral("加载中")), qPrintable(t));
        roads::type(QStringLiteral("XS"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.server().requestsTo(QStringLiteral("bill/search_list")).isEmpty(), 10000);
    }

    // The entries of a bill centre row's menu are drawn inside its box, as the user sees it.
    // A row near the window's foot opens the menu upwards.
    void rowMenuDrawnInsideItsBox_data() {
        QTest::addColumn<bool>("lastRow");
        QTest::newRow("first row") << false;
        QTest::newRow("last row shown") << true;
    }
    void rowMenuDrawnInsideItsBox() {
        QFETCH(bool, lastRow);
        m_app.openFromMenu(QStringLiteral("单据"), QStringLiteral("全部"));
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(tabs().selectedContent())) && !roads::gridCells(grid).rows.isEmpty(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        int row = 0;
        if (lastRow) {
            const int rows = int(roads::gridCells(grid).rows.size());
            LatticeColumnPtr code;
            for (const LatticeColumnPtr &c : grid->stateManager().columns())
                if (c && c->field == u"code")
                    code = c;
            QVERIFY(code);
            for (int r = rows - 1; r > 0; --r)
                if (const std::optional<QRectF> at = grid->cellRect(r, *code); at && grid->rect().adjusted(0, 0, 0, -80).contains(at->toRect())) {
                    row = r;
                    break;
                }
            QVERIFY(row > 0);
        }
        roads::clickCell(grid, row, QStringLiteral("code"), Qt::RightButton);
        // A menu closed before may still be fading out: the one shown is the one opened.
        const auto shownMenu = [this]() -> ContextMenuWidget * {
            for (ContextMenuWidget *m : m_app.window()->findChildren<ContextMenuWidget *>())
                if (m->isVisible() && !ModalRoute::of(m)->testAttribute(Qt::WA_TransparentForMouseEvents))
                    return m;
            return nullptr;
        };
        ContextMenuWidget *menu = nullptr;
        QTRY_VERIFY((menu = shownMenu()));
        // Faded in and measured.
        QTRY_VERIFY(ModalRoute::of(menu) && !ModalRoute::of(menu)->opacityEffect());
        const QRect box = menu->panelRect();
        const QImage shot = menu->grab().toImage();
        // Below the box nothing but what lay there before: no entry's text.
        for (QWidget *e : menu->entries()) {
            const QRect r(e->mapTo(menu, QPoint(0, 0)), e->size());
            QVERIFY2(box.contains(r), qPrintable(roads::shownText(e) + QStringLiteral(" outside the box")));
        }
        const QImage under = shot.copy(QRect(box.left(), box.bottom() + 2, box.width(), std::min(60, shot.height() - box.bottom() - 2)));
        if (!under.isNull() && under.height() > 0) {
            const QColor back = commonest(under);
            QVERIFY2(contrast(farthest(under, back), back) < 2.5, "an entry is painted below the menu's box");
        }
        roads::press(Qt::Key_Escape);
    }

    // F10 shows where the keyboard is on the rail; in a panel the arrows move as Tab does.
    void menuKeysShowAndMove() {
        m_app.activate();
        auto *menu = m_app.mainForm()->findChild<LeftMenuWidget *>();
        QVERIFY(menu);
        ExIconButton *first = menu->groupButtons().value(0);
        QVERIFY(first);
        // As the user sees it: the button on the rail, in the window's picture.
        const auto seen = [this, first] {
            QWidget *win = m_app.window();
            return win->grab(QRect(first->mapTo(win, QPoint(0, 0)), first->size())).toImage();
        };
        const QImage before = seen();
        roads::press(Qt::Key_F10);
        QTRY_VERIFY(first->hasFocus());
        QTRY_VERIFY(changedPixels(before, seen()) > before.width() * before.height() / 20);
        const QImage after = seen();
        QWidget *ring = first->findChild<QWidget *>(QStringLiteral("menuGroupFocus"));
        QVERIFY2(changedPixels(before, after) > before.width() * before.height() / 20,
                 qPrintable(QStringLiteral("no visible mark on the focused group: %1 %2 %3x%4 ring %5")
                                .arg(changedPixels(before, after)).arg(ring ? ring->isVisible() : -1)
                                .arg(before.width()).arg(before.height()).arg(ring ? QStringLiteral("%1,%2 %3x%4").arg(ring->x()).arg(ring->y()).arg(ring->width()).arg(ring->height()) : QString())));

        QVERIFY(roads::pressUntil([](QWidget *w) { return w->toolTip() == u"销售"; }));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY(menu->panel() && menu->panel()->isVisible());
        QTRY_VERIFY(qobject_cast<MenuEntry *>(roads::focused()));
        auto *start = qobject_cast<MenuEntry *>(roads::focused());
        roads::press(Qt::Key_Down);
        auto *down = qobject_cast<MenuEntry *>(roads::focused());
        QVERIFY(down && down != start);
        QVERIFY(down->geometry().top() > start->geometry().top());
        roads::press(Qt::Key_Up);
        QCOMPARE(qobject_cast<MenuEntry *>(roads::focused()), start);
        roads::press(Qt::Key_Right);
        auto *right = qobject_cast<MenuEntry *>(roads::focused());
        QVERIFY(right && right != start);
        QVERIFY(right->geometry().left() > start->geometry().right());
        roads::press(Qt::Key_Left);
        QCOMPARE(qobject_cast<MenuEntry *>(roads::focused()), start);
        // Enter on the entry reached by arrows opens it.
        roads::press(Qt::Key_Down);
        const QString caption = roads::shownText(roads::focused());
        roads::press(Qt::Key_Return);
        QTRY_COMPARE(tabs().tabs().at(tabs().selectedIndex()).text, caption);
    }

    // Esc on a new goods with nothing typed leaves at once (its given code is no input); with
    // a name typed it asks first.
    void escapeOnUntouchedNewGoods() {
        m_app.openFromMenu(QStringLiteral("货品"), QStringLiteral("货品资料"));
        QWidget *add = nullptr;
        QTRY_VERIFY((add = roads::findByName(QStringLiteral("goodsListAdd"))));
        QVERIFY(roads::settle(m_app.server()));
        roads::click(add);
        QWidget *page = roads::waitForName(QStringLiteral("GoodsEditPage"), nullptr, 15000);
        QVERIFY(page);
        QVERIFY(roads::settle(m_app.server()));
        const QPointer<QWidget> guard(page);
        const QPointer<DialogRoute> window = roads::topDialog();
        QVERIFY(window);
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!guard || !window, 5000);
        DialogRoute *top = roads::topDialog();
        QVERIFY2(!top || !roads::shownTexts(top).join(u'|').contains(QStringLiteral("确认放弃输入的内容吗")),
                 "an untouched new goods asked before leaving");
    }

    // Signed out and in again in one run, the menu and the help cards look as they did.
    void secondSignInLooksTheSame() {
        const auto look = [this](QStringList &menu, QStringList &thumbs) {
            auto *rail = m_app.mainForm()->findChild<LeftMenuWidget *>();
            QVERIFY(rail);
            QTRY_VERIFY(!rail->groupButtons().isEmpty());
            menu.clear();
            for (ExIconButton *b : rail->groupButtons())
                menu << roads::shownTexts(b).join(u'|') + u'/' + QString::number(b->width());
            roads::click(rail->groupButtons().first());
            QTRY_VERIFY(rail->panel() && rail->panel()->isVisible());
            for (MenuEntry *e : rail->panelEntries())
                menu << e->text();
            rail->closePanel();
            tabs().select(0);
            QWidget *help = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((help = roads::findByName(QStringLiteral("HelpWidget"))) &&
                                         !help->findChildren<LoadImage *>(QStringLiteral("helpThumb")).isEmpty(),
                                     15000);
            QVERIFY(roads::settle(m_app.server()));
            thumbs.clear();
            for (LoadImage *t : help->findChildren<LoadImage *>(QStringLiteral("helpThumb")))
                thumbs << QStringLiteral("%1 %2").arg(int(t->shown())).arg(t->pixmap().isNull() ? u"none" : u"picture");
        };
        QStringList menu, thumbs;
        look(menu, thumbs);
        if (QTest::currentTestFailed())
            return;
        roads::click(roads::findByName(QStringLiteral("signOutButton"), m_app.mainForm()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.mainForm(), 15000);
        m_app.signIn(roads::kDemoAccount, roads::kDemoPassword);
        QTRY_VERIFY_WITH_TIMEOUT(m_app.mainForm(), 20000);
        QStringList menu2, thumbs2;
        look(menu2, thumbs2);
        QCOMPARE(menu2, menu);
        QCOMPARE(thumbs2, thumbs);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadMainWindow)
#include "tst_road_main_window.moc"

} // namespace tst_road_main_window
