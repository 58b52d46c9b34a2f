// labels: integration gui
// Goods records and warehouses on bills, driven through the whole program against the stand-in
// with the demo firm, signed in once through the sign-in form: a sale's warehouse stored,
// reopened and listed in the bill centre; the default warehouse in the warehouse list; a
// warehouse added from the bill head picked; a goods saved unchanged from its editor; the goods
// detail's stock; a partner page opened by id.
#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/state_page/info_page_state.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_road_goods_warehouse {

using Json = nlohmann::ordered_json;

class TstRoadGoodsWarehouse : public QObject {
    Q_OBJECT
    roads::App m_app;

    // The name a bill head's warehouse box shows.
    static QString shownWarehouse(QWidget *form) {
        QWidget *box = roads::findByName(QStringLiteral("comboWarehouse"), form);
        auto *editor = box ? box->findChild<TextEditor *>(QStringLiteral("comboField")) : nullptr;
        return editor ? roads::shownText(editor->field()) : QString();
    }

    // A new sale to 李氏批发 with one line of G2001, typed by keys; null when the road failed.
    GoodsBillForm *saleWithLine() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        if (!form)
            return nullptr;
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("2"));
        return QTest::currentTestFailed() ? nullptr : form;
    }

    // The row of a list screen's grid that shows text: its index and the field of that cell.
    static std::pair<int, QString> rowShowing(LatticeGrid *grid, const QString &text) {
        const roads::GridCells cells = roads::gridCells(grid);
        for (int r = 0; r < cells.rows.size(); ++r)
            if (const qsizetype c = cells.rows[r].indexOf(text); c >= 0)
                return {r, cells.fields[c]};
        return {-1, QString()};
    }

    // Opens the row of the selected list screen that shows text: a click on it and Enter, or,
    // with actionField, a click on the row's cell of that field (its "改").
    void openRow(const QString &text, const QString &actionField = {}) {
        QWidget *screen = FormRoutes::formTabController().selectedContent();
        QVERIFY(screen);
        LatticeGrid *grid = nullptr;
        std::pair<int, QString> at{-1, QString()};
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(screen)) && (at = rowShowing(grid, text)).first >= 0, 15000);
        QVERIFY(roads::settle(m_app.server()));
        if (!actionField.isEmpty()) {
            roads::clickCell(grid, at.first, actionField);
            return;
        }
        roads::clickCell(grid, at.first, at.second);
        QTRY_COMPARE(roads::currentRow(grid), at.first);
        roads::press(Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // The goods editor opened from the goods list and saved unchanged by its key: no question
    // about a duplicate name, one save.
    void goodsSavedUnchangedAsksNothing() {
        m_app.openFromMenu(QStringLiteral("货品"), QStringLiteral("货品资料"));
        openRow(QStringLiteral("矿泉水"), FormGridFields::modify);
        GoodsEditPage *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() && (page = roads::topDialog()->findChild<GoodsEditPage *>()), 15000);
        QPointer<GoodsEditPage> guard(page);
        QTRY_VERIFY_WITH_TIMEOUT(!guard || guard->partsLoaded(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        QVERIFY(guard);
        const qsizetype before = m_app.server().requestsTo(QStringLiteral("base/goods/info")).size();
        // The user clicks into the form and saves by its key.
        auto *remark = qobject_cast<ItemEditor *>(roads::findByName(QStringLiteral("field_备注"), guard));
        QVERIFY(remark && remark->editor());
        roads::click(remark->editor()->field());
        QVERIFY(roads::waitForFocusIn(guard));
        const QPointer<DialogRoute> editor = roads::topDialog();
        roads::press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!guard || (roads::topDialog() && roads::topDialog() != editor.data()), 15000);
        if (guard) {
            DialogRoute *asked = roads::topDialog();
            QFAIL(qPrintable(QStringLiteral("asked: ") + roads::shownTexts(asked).join(QLatin1Char(' '))));
        }
        QVERIFY(roads::settle(m_app.server()));
        QList<standin::Request> sent = m_app.server().requestsTo(QStringLiteral("base/goods/info"));
        sent.remove(0, before);
        QStringList writes;
        for (const standin::Request &r : std::as_const(sent))
            if (r.method != QLatin1String("GET"))
                writes << r.method;
        QCOMPARE(writes, QStringList{QStringLiteral("PUT")});
    }

    // The goods detail tells the stock the stock query shows.
    void goodsDetailShowsTheStock() {
        const roads::StockShown stock = roads::shownStock(m_app.server(), QStringLiteral("矿泉水"));
        QVERIFY(stock.found);
        QVERIFY(!stock.qty.isEmpty() && stock.qty != QLatin1String("0"));
        m_app.openFromMenu(QStringLiteral("货品"), QStringLiteral("货品资料"));
        openRow(QStringLiteral("矿泉水"));
        GoodsInfoPage *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() && (page = roads::topDialog()->findChild<GoodsInfoPage *>()), 15000);
        QVERIFY(roads::settle(m_app.server()));
        QTRY_COMPARE_WITH_TIMEOUT(roads::shownText(roads::findByName(QStringLiteral("line_合计"), roads::topDialog()))
                                      .simplified(),
                                  stock.qty + QStringLiteral(" 瓶"), 10000);
    }

    // A partner opened from its list by id shows that partner only: an answer that holds another
    // one opens no page of it.
    void partnerPageIsThePartnerAskedFor_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("path");
        QTest::newRow("customer") << "销售" << "客户" << "张记便利店" << "base/customer/list";
        QTest::newRow("supplier") << "进货" << "供应商" << "" << "base/supplier/list";
    }
    void partnerPageIsThePartnerAskedFor() {
        QFETCH(QString, group);
        QFETCH(QString, entry);
        QFETCH(QString, row);
        QFETCH(QString, path);
        roads::StandinView server = m_app.server();
        m_app.openFromMenu(group, entry);
        QWidget *screen = nullptr;
        LatticeGrid *grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = FormRoutes::formTabController().selectedContent()) &&
                                     (grid = roads::findGrid(screen)) && !roads::gridCells(grid).rows.isEmpty(),
                                 15000);
        if (row.isEmpty())
            row = roads::gridCells(grid).cell(0, QStringLiteral("name"));
        QVERIFY(!row.isEmpty());
        QVERIFY(roads::settle(server));
        // The service answers the look-up by id with another partner.
        standin::Fault other;
        other.kind = standin::Fault::Kind::Status;
        other.status = 200;
        other.path = path;
        other.method = QStringLiteral("GET");
        other.body = QByteArrayLiteral(R"({"retCode":0,"msg":"ok","data":[{"id":987654,"name":"别家商行","tel":"1"}]})");
        server.addFault(other);
        openRow(row);
        QVERIFY(roads::waitForToast(QStringLiteral("所选项已删除或权限限制")));
        QVERIFY(roads::settle(server));
        QVERIFY(!roads::topDialog());
    }

    // A sale made in the default warehouse keeps it: stored with its name, shown again when the
    // saved bill is reopened from the bill centre, and in the centre's 仓库 column.
    void saleKeepsItsWarehouse_data() { roads::typingWays(); }
    void saleKeepsItsWarehouse() {
        roads::useTyping();
        GoodsBillForm *form = saleWithLine();
        QVERIFY(form);
        QCOMPARE(shownWarehouse(form), QStringLiteral("总仓"));
        const QString code = roads::postAndLeave(form, QStringLiteral("查看单据"));
        QVERIFY(!code.isEmpty());
        const Json bill = roads::storedBill(m_app.server(), code);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bill.value("whse_id", Json()), Json(1));
        QCOMPARE(bill.value("whse_name", std::string()), std::string("总仓"));
        QCOMPARE(bill["rows"].at(0).value("whse_name", std::string()), std::string("总仓"));
        // The saved bill as "查看单据" shows it.
        QTRY_COMPARE_WITH_TIMEOUT(roads::goodsRows(form).rows.size(), 1, 15000);
        QTRY_COMPARE(shownWarehouse(form), QStringLiteral("总仓"));
        QVERIFY(roads::settle(m_app.server()));

        m_app.openFromMenu(QStringLiteral("单据"), QStringLiteral("全部"));
        BillListForm *centre = nullptr;
        QTRY_VERIFY((centre = qobject_cast<BillListForm *>(FormRoutes::formTabController().selectedContent())));
        auto *search = qobject_cast<SearchEditor *>(roads::waitForName(QStringLiteral("billListSearch"), centre));
        QVERIFY(search);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(search->editor()->field());
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(search->editor()->field()));
        roads::type(code);
        roads::press(Qt::Key_Return);
        LatticeGrid *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = roads::findGrid(centre)) && roads::gridCells(list).rows.size() == 1 &&
                                     roads::gridCells(list).rows.first().contains(code),
                                 15000);
        QCOMPARE(roads::gridCells(list).cell(0, QStringLiteral("whse_name")), QStringLiteral("总仓"));
        const roads::GridCells cells = roads::gridCells(list);
        roads::clickCell(list, 0, cells.fields.value(cells.rows.first().indexOf(code)));
        QTRY_COMPARE(roads::currentRow(list), 0);
        FormTabController &tabs = FormRoutes::formTabController();
        const int tabsBefore = tabs.count();
        roads::press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(tabs.count(), tabsBefore + 1, 15000);
        GoodsBillForm *opened = roads::shownGoodsBill();
        QVERIFY(opened && opened != form);
        QTRY_COMPARE_WITH_TIMEOUT(roads::goodsRows(opened).rows.size(), 1, 15000);
        QCOMPARE(shownWarehouse(opened), QStringLiteral("总仓"));
    }

    // The warehouse new bills start in is one of the firm's warehouses, marked as the default
    // one in the warehouse list.
    void defaultWarehouseIsListed() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        const QString shown = shownWarehouse(form);
        QCOMPARE(shown, QStringLiteral("总仓"));
        QVERIFY(roads::settle(m_app.server()));
        m_app.openFromMenu(QStringLiteral("库存"), QStringLiteral("仓库"));
        QWidget *screen = nullptr;
        QTRY_VERIFY((screen = FormRoutes::formTabController().selectedContent()) &&
                    screen->objectName() == QLatin1String("WarehouseListForm"));
        LatticeGrid *grid = nullptr;
        std::pair<int, QString> at{-1, QString()};
        QTRY_VERIFY_WITH_TIMEOUT((grid = roads::findGrid(screen)) && (at = rowShowing(grid, shown)).first >= 0, 15000);
        QCOMPARE(roads::gridCells(grid).cell(at.first, QStringLiteral("id")), QStringLiteral("√"));
    }

    // A warehouse added from the sale's head by "没找到？" is the bill's warehouse once saved.
    void warehouseAddedFromHeadIsPicked_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("burst");
        QTest::newRow("paced") << QStringLiteral("三号仓") << false;
        QTest::newRow("burst") << QStringLiteral("五号仓") << true;
    }
    void warehouseAddedFromHeadIsPicked() {
        QFETCH(QString, name);
        roads::useTyping();
        roads::StandinView server = m_app.server();
        GoodsBillForm *form = saleWithLine();
        QVERIFY(form);
        QWidget *box = roads::findByName(QStringLiteral("comboWarehouse"), form);
        QVERIFY(box);
        roads::click(roads::findByName(QStringLiteral("comboDrop"), box));
        QWidget *add = roads::waitForName(QStringLiteral("comboNotFound"));
        QVERIFY(add);
        QVERIFY(roads::settle(server));
        roads::click(add);
        WarehouseInfoPage *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() && (page = roads::topDialog()->findChild<WarehouseInfoPage *>()),
                                 10000);
        auto *nameEditor = qobject_cast<ItemEditor *>(roads::findByName(QStringLiteral("name"), page));
        QVERIFY(nameEditor && nameEditor->editor());
        roads::click(nameEditor->editor()->field());
        QTRY_COMPARE(roads::focused(), nameEditor->editor()->field());
        roads::type(name);
        QTRY_COMPARE(page->nameCtrl()->text(), name);
        roads::press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::topDialog(), 10000);
        QVERIFY(roads::settle(server));
        const QList<Json> made = roads::storedWhere(server, QStringLiteral("warehouse"), QStringLiteral("name"), name);
        QCOMPARE(made.size(), 1);
        QTRY_COMPARE(shownWarehouse(form), name);
        // The bill is saved in it: the user clicks back into the bill and posts it.
        roads::clickCell(roads::goodsGrid(form), 0, QStringLiteral("sku_qty"));
        QTRY_VERIFY(roads::waitForFocusIn(form));
        const QString code = roads::postAndLeave(form);
        QVERIFY(!code.isEmpty());
        const Json bill = roads::storedBill(server, code);
        QCOMPARE(bill.value("whse_id", Json()), made.first()["id"]);
    }

};

ERP_WIDGET_TEST_MAIN(TstRoadGoodsWarehouse)
#include "tst_road_goods_warehouse.moc"

} // namespace tst_road_goods_warehouse
