// labels: gui integration
// The shop and warehouse list forms over the stand-in: shops change in place with no reload,
// a new warehouse goes on top, the default warehouse cannot go, and the session's warehouse
// list follows saves and deletes. A warehouse added from a bill's head is the bill's
// warehouse, also when the service sends no record back.
#include "widget_test_main.h"
#include "forms/base/shop/shop_list_form.h"
#include "forms/base/warehouse/warehouse_list_form.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/stock/warehouse_model.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/combo_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QScopeGuard>
#include <QtTest>

namespace tst_shop_warehouse_lists {

using Json = nlohmann::ordered_json;

namespace {
QString listCellText(FormGridController *c, int row, const QString &field) {
    const auto rows = c->rows();
    for (const LatticeColumnPtr &col : c->columns())
        if (col->field == field && row < int(rows.size()))
            return col->formattedValueForDisplay(rows[row]->cell(field));
    return QStringLiteral("<none>");
}

LatticeRowPtr listRowNamed(FormGridController *c, const QString &name) {
    for (const LatticeRowPtr &r : c->rows())
        if (r->value(QStringLiteral("name")).toString() == name)
            return r;
    return nullptr;
}

template <class Page> Page *openedListPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}

bool warehouseListHolds(const QString &name) {
    return std::any_of(Firm::warehouseList.begin(), Firm::warehouseList.end(),
                       [&name](const WhseData &w) { return w.name == name; });
}
} // namespace

class TstShopWarehouseLists : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    int count(const QString &method, const QString &path) {
        int n = 0;
        for (const standin::Request &r : server().requests())
            n += r.method == method && r.path == path;
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installStaffRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &,
                                                                                         standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        server().clearRequests();
        m_dialogs->confirms.clear();
        m_dialogs->tips.clear();
        m_dialogs->toasts.clear();
        m_dialogs->confirmAnswers.clear();
        m_dialogs->inputAnswers.clear();
        m_dialogs->inputRequests.clear();
    }

    void shopsChangeInPlace() {
        ShopListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 900, 500);
        form.show();
        FormGridController *c = form.controller();
        QTRY_COMPARE(c->rows().size(), size_t(45));
        QCOMPARE(listCellText(c, 0, QStringLiteral("sys")), QStringLiteral("√"));
        QCOMPARE(listCellText(c, 1, QStringLiteral("sys")), QString());
        const int loads = count(QStringLiteral("GET"), QStringLiteral("base/shop/list"));

        // Renaming, cancelled: nothing sent; confirmed: the row changes where it is.
        testenv::wait(form.modifyRow(c->rows()[1]));
        QCOMPARE(m_dialogs->inputRequests.value(0).initial, std::optional<QString>(QStringLiteral("分店2")));
        QCOMPARE(m_dialogs->inputRequests.value(0).maxLength, 20);
        QCOMPARE(count(QStringLiteral("POST"), QStringLiteral("base/shop/list")), 0);
        m_dialogs->inputAnswers = {QStringLiteral("  ")};
        testenv::wait(form.modifyRow(c->rows()[1]));
        QCOMPARE(server().requestsTo(QStringLiteral("base/shop/list")).last().json(), Json({{"id", 2}, {"name", "  "}}));
        QCOMPARE(c->rows()[1]->value(QStringLiteral("name")).toString(), QStringLiteral("  "));

        // An empty name is refused before sending.
        m_dialogs->inputAnswers = {QString()};
        testenv::wait(form.addShop());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("名称不能为空!"));
        QCOMPARE(c->rows().size(), size_t(45));

        m_dialogs->inputAnswers = {QStringLiteral("新店")};
        testenv::wait(form.addShop());
        QCOMPARE(c->rows().size(), size_t(46));
        QCOMPARE(c->rows().back()->value(QStringLiteral("name")).toString(), QStringLiteral("新店"));

        // The system shop: the service refuses, the row stays. Another goes without a reload.
        m_dialogs->confirmAnswers = {true, true};
        testenv::wait(form.deleteRow(c->rows()[0]));
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除【总店】"));
        QCOMPARE(c->rows().size(), size_t(46));
        testenv::wait(form.deleteRow(listRowNamed(c, QStringLiteral("分店3"))));
        QCOMPARE(c->rows().size(), size_t(45));
        QVERIFY(!listRowNamed(c, QStringLiteral("分店3")));
        QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("base/shop/list")), loads);
    }

    // The service accepts a new shop or warehouse and sends no record back: that is a save,
    // not a failure; the list is shown again from page 1 and one record is sent.
    void savedWithoutRecordReloads_data() {
        QTest::addColumn<bool>("warehouse");
        QTest::addColumn<bool>("refused");
        QTest::newRow("warehouse") << true << false;
        QTest::newRow("shop") << false << false;
        QTest::newRow("warehouse refused") << true << true;
        QTest::newRow("shop refused") << false << true;
    }
    void savedWithoutRecordReloads() {
        QFETCH(bool, warehouse);
        QFETCH(bool, refused);
        const QString path = warehouse ? QStringLiteral("base/warehouse/list") : QStringLiteral("base/shop/list");
        standin::Fault answer;
        answer.path = path;
        answer.method = QStringLiteral("POST");
        if (refused) {
            answer.kind = standin::Fault::Kind::NegativeCode;
            answer.message = QStringLiteral("保存失败");
        } else {
            answer.kind = standin::Fault::Kind::Status;
            answer.status = 200;
            answer.body = QByteArrayLiteral(R"({"retCode":0,"msg":"保存成功"})");
        }
        std::unique_ptr<QWidget> form;
        FormGridController *c = nullptr;
        if (warehouse) {
            auto *w = new WarehouseListForm(m_frame->app.get());
            form.reset(w);
            c = w->controller();
        } else {
            auto *w = new ShopListForm(m_frame->app.get());
            form.reset(w);
            c = w->controller();
        }
        form->setGeometry(0, 0, 1000, 500);
        form->show();
        QTRY_VERIFY(!c->rows().empty());
        const int loads = count(QStringLiteral("GET"), path);
        server().addFault(answer);
        if (warehouse) {
            auto adding = static_cast<WarehouseListForm *>(form.get())->addWarehouse();
            WarehouseInfoPage *page = nullptr;
            QTRY_VERIFY((page = openedListPage<WarehouseInfoPage>()));
            page->nameCtrl()->setText(QStringLiteral("五号仓"));
            testenv::wait(page->save());
            QCOMPARE(openedListPage<WarehouseInfoPage>() != nullptr, refused);
            if (refused) {
                QCOMPARE(page->nameCtrl()->text(), QStringLiteral("五号仓"));
                Routes::inst().back();
            }
            testenv::wait(std::move(adding));
        } else {
            m_dialogs->inputAnswers = {QStringLiteral("五号店")};
            testenv::wait(static_cast<ShopListForm *>(form.get())->addShop());
        }
        QCOMPARE(count(QStringLiteral("POST"), path), 1);
        if (refused) {
            QTest::qWait(100); // what must not come has had its time
            QCOMPARE(count(QStringLiteral("GET"), path), loads);
        } else {
            QTRY_VERIFY(count(QStringLiteral("GET"), path) > loads);
        }
    }

    void warehouses() {
        FirmDataConfig config;
        config.defaultWhseId = 8;
        Firm::config = config;
        WhseData main;
        main.id = 7;
        main.name = QStringLiteral("主仓库");
        Firm::defaultWarehouse = main;
        Firm::warehouseList = testenv::wait(WarehouseModel::loadList({.pageSize = 1000}));
        WarehouseListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1100, 500);
        form.show();
        FormGridController *c = form.controller();
        QTRY_COMPARE(c->rows().size(), size_t(3));
        QCOMPARE(listCellText(c, 1, QStringLiteral("id")), QStringLiteral("√"));
        QCOMPARE(listCellText(c, 0, QStringLiteral("id")), QString());
        QCOMPARE(listCellText(c, 2, QStringLiteral("status")), QStringLiteral("停用"));

        // The default bill warehouse: the tips with its name, no question, nothing sent.
        testenv::wait(form.deleteRow(c->rows()[0]));
        QCOMPARE(m_dialogs->tips.size(), 1);
        QVERIFY(m_dialogs->tips[0].contains(QStringLiteral("【主仓库】为默认仓库")));
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(count(QStringLiteral("DELETE"), QStringLiteral("base/warehouse/list")), 0);

        // Added: on top, and in the session's list once the background reload is done.
        auto adding = form.addWarehouse();
        WarehouseInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedListPage<WarehouseInfoPage>()));
        page->nameCtrl()->setText(QStringLiteral("四号仓"));
        page->save();
        testenv::wait(std::move(adding));
        QCOMPARE(c->rows().size(), size_t(4));
        QCOMPARE(c->rows()[0]->value(QStringLiteral("name")).toString(), QStringLiteral("四号仓"));
        QTRY_VERIFY(warehouseListHolds(QStringLiteral("四号仓")));

        // Edited in place.
        auto editing = form.modifyRow(c->rows()[0]);
        QTRY_VERIFY((page = openedListPage<WarehouseInfoPage>()));
        QCOMPARE(page->nameCtrl()->text(), QStringLiteral("四号仓"));
        page->telCtrl()->setText(QStringLiteral("0571-4"));
        page->save();
        testenv::wait(std::move(editing));
        QCOMPARE(c->rows().size(), size_t(4));
        QCOMPARE(c->rows()[0]->value(QStringLiteral("tel")).toString(), QStringLiteral("0571-4"));

        // Deleted after the question: the row goes, and the session's list follows.
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.deleteRow(c->rows()[0]));
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除仓库【四号仓】"));
        QCOMPARE(c->rows().size(), size_t(3));
        QTRY_VERIFY(!warehouseListHolds(QStringLiteral("四号仓")));
        Firm::config.reset();
        Firm::defaultWarehouse.reset();
    }

    // "没找到？" of a sale's warehouse opens the new-warehouse page; once saved, the bill takes
    // the warehouse just made. When the service stores it and sends no record back, the one
    // the session did not know before is found by a reload.
    void warehouseAddedFromBillHead_data() {
        QTest::addColumn<bool>("recordBack");
        QTest::addColumn<QString>("name");
        QTest::newRow("record sent back") << true << QStringLiteral("三号仓");
        QTest::newRow("no record sent back") << false << QStringLiteral("六号仓");
    }
    void warehouseAddedFromBillHead() {
        QFETCH(bool, recordBack);
        QFETCH(QString, name);
        if (!recordBack)
            server().addHandler(QStringLiteral("POST"), QStringLiteral("base/warehouse/list"),
                                [](const standin::Request &req, standin::Server &s) {
                                    Json body = req.json();
                                    body.erase("id");
                                    body["sys"] = false;
                                    body["firm_id"] = 1001;
                                    s.store().create(QStringLiteral("warehouse"), body);
                                    return standin::Reply::envelope(0, QStringLiteral("保存成功"));
                                });
        const auto restore = qScopeGuard([this] {
            server().setProperty("standinStaffRoutes", false);
            standin::installStaffRoutes(server());
            Firm::warehouseList.clear();
        });
        Firm::warehouseList = testenv::wait(WarehouseModel::loadList({.pageSize = 1000}));
        QVERIFY(!Firm::warehouseList.isEmpty());
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        WhseData own;
        own.id = 7;
        own.name = QStringLiteral("主仓库");
        bill->setWarehouse(own);
        BillHeadProvider head;
        int told = 0;
        connect(&head, &BillChangeNotifier::changed, this, [&told] { ++told; });
        auto *picker = new ComboWarehouse(bill.get(), &head, {}, m_frame->app.get());
        const auto dropPicker = qScopeGuard([picker] { delete picker; });
        picker->show();
        m_frame->app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame->app.get()));

        // A name the list does not hold, then Down to "没找到？" and Enter.
        ComboSelector *selector = picker->selector();
        selector->editor()->field()->setFocus();
        QTest::keyClicks(selector->editor()->field(), QStringLiteral("zzz"));
        QTRY_VERIFY(selector->popupOpen() && !selector->loading() && selector->rows().isEmpty() &&
                    selector->notFoundButton());
        QTest::keyClick(selector->editor()->field(), Qt::Key_Down);
        QTRY_COMPARE(QApplication::focusWidget(), selector->notFoundButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        WarehouseInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedListPage<WarehouseInfoPage>()));
        auto *nameEditor = qobject_cast<ItemEditor *>(page->findChild<QWidget *>(QStringLiteral("name")));
        QVERIFY(nameEditor && nameEditor->editor());
        nameEditor->editor()->field()->setFocus();
        // Chinese comes from the input method, as committed text.
        QInputMethodEvent typed;
        typed.setCommitString(name);
        QApplication::sendEvent(nameEditor->editor()->field(), &typed);
        QTRY_COMPARE(page->nameCtrl()->text(), name);
        auto *save = page->findChild<QAbstractButton *>(QStringLiteral("saveButton"));
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!openedListPage<WarehouseInfoPage>());

        QList<Json> made;
        for (const Json &w : server().store().collection(QStringLiteral("warehouse")).rows)
            if (w.value("name", std::string()) == name.toStdString())
                made << w;
        QCOMPARE(made.size(), 1);
        const qint64 madeId = made.first().value("id", qint64(0));
        QTRY_COMPARE(bill->warehouse.id, std::optional<qint64>(madeId));
        QCOMPARE(bill->warehouse.name, name);
        QTRY_COMPARE(told, 1);
        QCOMPARE(count(QStringLiteral("POST"), QStringLiteral("base/warehouse/list")), 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstShopWarehouseLists)

#include "tst_shop_warehouse_lists.moc"

} // namespace tst_shop_warehouse_lists
