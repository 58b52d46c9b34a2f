// labels: integration gui
// timeout: 900
// A purchase in the compact layout, the program started as main starts it with "--compact" on
// the demo firm: from the home page's purchase tab its "进货单" tile opens a new purchase on the
// bill page, the supplier is taken from its list, a new goods is added from the goods
// selection, counted on the cart sheet and saved with the bill; the stored purchase holds the new
// goods with the quantity tapped, and the day's purchase totals page shows it.
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_controller.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_page.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/tovana/module_icon.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QtTest>

namespace tst_road_compact_trade {

using Json = nlohmann::ordered_json;

class TstRoadCompactTrade : public QObject {
    Q_OBJECT
    std::unique_ptr<roads::App> m_app;
    int m_made = 0;

    HomeNavigator *home() const { return roads::compactHome(*m_app); }

    static QWidget *shownNamed(const QString &name, const QWidget *root) {
        for (QWidget *w : root->findChildren<QWidget *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    static void scrollTo(QWidget *w) {
        for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p)) {
                area->ensureWidgetVisible(w);
                return;
            }
    }

private Q_SLOTS:
    void initTestCase() { roads::startCompact(m_app); }
    void cleanupTestCase() { m_app.reset(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        if (m_app)
            m_app->closeScreens();
    }

    void purchaseWithANewGoods_data() { roads::typingWays(); }
    void purchaseWithANewGoods() {
        QFETCH(bool, burst);
        QPointer<HomeNavigator> nav = home();
        QVERIFY(nav);
        roads::click(nav->tabButtons()[0]);
        HomePage *homePage = nav->homePage();
        QTRY_VERIFY(homePage && homePage->isVisible());
        // The home page's purchase tab, its "进货单" tile.
        roads::click(roads::findByName(QStringLiteral("pageTab2"), homePage));
        auto *tile = qobject_cast<ModuleIcon *>(roads::waitForName(QStringLiteral("module202"), homePage));
        QVERIFY2(tile, "no 进货单 tile on the purchase tab");
        QTRY_VERIFY(tile->isVisible());
        roads::click(tile->button());
        QPointer<BillInfoPage> made;
        QTRY_VERIFY2_WITH_TIMEOUT((made = qobject_cast<BillInfoPage *>(m_app->screen())),
                                  qPrintable(roads::shownToast() + (roads::topDialog() ? roads::shownTexts(roads::topDialog()).join(QLatin1Char(' ')) : QString())),
                                  15000);
        QCOMPARE(made->controller()->bm->typeId, BillType::Purchase);
        QVERIFY(!made->controller()->bm->id);
        QVERIFY(roads::settle(m_app->server()));

        // The supplier from its list.
        if (!made->controller()->bm->tp.id) {
            QWidget *supplier = roads::waitForName(QStringLiteral("BillHeadSupplier"), made);
            QVERIFY(supplier);
            QPointer<DialogRoute> before = roads::topDialog();
            roads::click(supplier);
            // The list comes as a sheet or as a page over the bill.
            QWidget *list = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT((list = roads::topDialog() != before.data() ? static_cast<QWidget *>(roads::topDialog())
                                              : m_app->screen() != made.data()   ? m_app->screen()
                                                                                  : nullptr),
                                      "the supplier field opened no list", 10000);
            QWidget *row = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((row = shownNamed(QStringLiteral("selectorRow"), list)), 15000);
            roads::click(row);
            QTRY_VERIFY_WITH_TIMEOUT(made->controller()->bm->tp.id.value_or(0) > 0, 15000);
        }
        const qint64 supplierId = made->controller()->bm->tp.id.value_or(0);
        QVERIFY(roads::settle(m_app->server()));

        // The goods selection; below its rows the button for a new goods opens the goods editor.
        roads::click(roads::findByName(QStringLiteral("goodsSelect"), made));
        QPointer<QWidget> select;
        QTRY_VERIFY_WITH_TIMEOUT((select = m_app->screen()) && select->objectName() == QLatin1String("BillSelectGoodsPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        QWidget *add = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((add = roads::findByName(QStringLiteral("addGoods"), select)), 15000);
        scrollTo(add);
        QTRY_VERIFY(add->isVisible());
        roads::click(add);
        QPointer<QWidget> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = m_app->screen()) && editor->objectName() == QLatin1String("GoodsEditPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        const QString name = QStringLiteral("掌上新品%1").arg(++m_made);
        auto *nameRow = qobject_cast<ItemEditor *>(roads::waitForName(QStringLiteral("field_品名"), editor));
        QVERIFY2(nameRow && nameRow->editor() && nameRow->editor()->field(), "the goods editor has no name field");
        roads::click(nameRow->editor()->field());
        QVERIFY(roads::waitForFocusIn(editor));
        if (burst)
            roads::burst(name);
        else
            roads::type(name);
        const qsizetype goodsBefore = roads::stored(m_app->server(), QStringLiteral("goods_info")).size();
        QWidget *save = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((save = shownNamed(QStringLiteral("saveButton"), editor)) && save->isEnabled(), 15000);
        roads::click(save);
        for (int i = 0; i < 3 && editor && m_app->screen() == editor.data(); ++i)
            if (roads::waitForDialog(3000))
                roads::answerDialog(Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(m_app->screen() == select.data(), qPrintable(roads::shownToast()), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(roads::stored(m_app->server(), QStringLiteral("goods_info")).size(), goodsBefore + 1, 15000);
        const Json goods = roads::stored(m_app->server(), QStringLiteral("goods_info")).last();
        QCOMPARE(goods.value("name", std::string()), name.toStdString());
        const qint64 goodsId = goods.value("id", qint64(0));
        QVERIFY(goodsId > 0);
        QVERIFY(roads::settle(m_app->server()));

        // The new goods in the selection: tapped, two counted on the cart sheet.
        QWidget *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *r : select->findChildren<QWidget *>())
                    if (r->objectName().startsWith(QStringLiteral("goodsRow_")) &&
                        roads::shownTexts(r).join(QString()).contains(name))
                        return (row = r) != nullptr;
                return false;
            }(),
            15000);
        scrollTo(row);
        QTRY_VERIFY(row->isVisible());
        QPointer<DialogRoute> none = roads::topDialog();
        roads::click(row);
        DialogRoute *sheetRoute = roads::waitForDialog(10000, none);
        QVERIFY(sheetRoute);
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = sheetRoute->findChild<QWidget *>(QStringLiteral("cartSheetPage"))));
        QVERIFY(roads::settle(m_app->server()));
        QTRY_VERIFY(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0")));
        for (int i = 0; i < 2; ++i) {
            roads::click(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))->plusButton());
            if (!burst)
                QTRY_COMPARE(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))->qty(), double(i + 1));
        }
        QTRY_COMPARE(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))->qty(), 2.0);
        roads::click(roads::findByName(QStringLiteral("sheetClose"), sheet));
        QTRY_VERIFY(!roads::topDialog() || roads::topDialog() == none.data());
        roads::click(roads::findByName(QStringLiteral("saveButton"), select));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->screen() == made.data(), 15000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));

        // Saved from the page's action bar: the stored purchase holds the new goods.
        const QString type = QStringLiteral("1");
        const qsizetype was = roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size();
        roads::click(roads::findByName(QStringLiteral("saveFirst"), made));
        for (int i = 0; i < 5 && roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size() == was; ++i)
            if (roads::waitForDialog(3000))
                roads::answerDialog(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(
            roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).size(), was + 1, 15000);
        const Json saved = roads::storedWhere(m_app->server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), type).last();
        QCOMPARE(saved.value("tp_id", qint64(0)), supplierId);
        const Json rows = saved.value("rows", Json::array());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].value("goods_id", qint64(0)), goodsId);
        QCOMPARE(rows[0].value("qty", 0.0), 2.0);
        QTRY_VERIFY_WITH_TIMEOUT(made->controller()->bm->isSaved, 10000);

        // The goods totals of the day, from the statistics tab's "今日进货": the page shows every
        // goods the service answers, in its order, the new one among them.
        m_app->closeScreens();
        nav = home();
        QVERIFY(nav);
        roads::click(nav->tabButtons()[3]);
        QWidget *report = nav->page(3);
        QTRY_VERIFY(report->isVisible());
        QVERIFY(roads::settle(m_app->server()));
        QWidget *card = roads::waitForName(QStringLiteral("amountCard0"), report);
        QVERIFY(card);
        const qsizetype asked = m_app->server().requests().size();
        roads::click(card);
        QPointer<QWidget> totals;
        QTRY_VERIFY_WITH_TIMEOUT((totals = m_app->screen()) && totals->objectName() == QLatin1String("GoodsPurListPage"), 15000);
        QVERIFY(roads::settle(m_app->server()));
        QList<Json> answered;
        QString raw;
        const QList<standin::Request> all = m_app->server().requests();
        for (qsizetype i = asked; i < all.size(); ++i)
            if (all[i].method == QLatin1String("GET") && all[i].path == QLatin1String("report/goods_pur/list")) {
                raw = QString::fromUtf8(all[i].answer.left(600)) + QStringLiteral(" for ") + QString::fromUtf8(all[i].body) +
                      QStringLiteral(" ") + QString::number(all[i].query.size());
                for (const auto &[k, v] : all[i].query)
                    raw += QLatin1Char(' ') + k + QLatin1Char('=') + v;
                const Json a = Json::parse(all[i].answer.constData(), nullptr, false);
                answered.clear();
                const Json data = a.is_object() ? a.value("data", Json()) : Json();
                const Json list = data.is_array() ? data : data.is_object() ? data.value("ls", Json::array()) : Json::array();
                for (const Json &r : list)
                    answered << r;
            }
        QStringList names;
        for (const Json &r : answered)
            names << QString::fromStdString(r.value("name", std::string()));
        QVERIFY2(names.contains(name), qPrintable(names.join(QLatin1Char(',')) + QStringLiteral(" | ") + raw));
        const QString shown = roads::shownTexts(totals).join(QLatin1Char('\n'));
        qsizetype at = 0;
        for (const QString &n : names) {
            const qsizetype found = shown.indexOf(n, at);
            QVERIFY2(found >= 0, qPrintable(n + QStringLiteral(" is not shown after the rows before it:\n") + shown));
            at = found + n.size();
        }
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadCompactTrade)

#include "tst_road_compact_trade.moc"

} // namespace tst_road_compact_trade
