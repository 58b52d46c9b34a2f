// labels: gui integration
// The staff screens over the stand-in: the desktop staff grid, the module rights page, the
// staff record editor's window and the compact staff list with its long-press menu.
#include "widget_test_main.h"
#include "forms/base/owner/owner_list_form.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/stock/warehouse_model.h"
#include "pages/base/owner/owner_info_page.h"
#include "pages/base/owner/owner_list_page.h"
#include "pages/base/owner/owner_module_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace tst_staff_screens {

using Json = nlohmann::ordered_json;

namespace {
QString staffCell(FormGridController *c, const QString &name, const QString &field) {
    for (const LatticeRowPtr &r : c->rows())
        if (r->value(QStringLiteral("name")).toString() == name)
            for (const LatticeColumnPtr &col : c->columns())
                if (col->field == field)
                    return col->formattedValueForDisplay(r->cell(field));
    return QStringLiteral("<none>");
}

LatticeRowPtr staffRow(FormGridController *c, const QString &name) {
    for (const LatticeRowPtr &r : c->rows())
        if (r->value(QStringLiteral("name")).toString() == name)
            return r;
    return nullptr;
}

template <class Page> Page *openedStaffPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}

// The shown widget of that class and name (any name when empty).
template <class W> W *shownNamed(const QString &name) {
    for (QWidget *w : QApplication::allWidgets())
        if ((name.isEmpty() || w->objectName() == name) && w->isVisible())
            if (auto *x = qobject_cast<W *>(w))
                return x;
    return nullptr;
}

QList<qint64> moduleIds(const QList<ModuleData> &list) {
    QList<qint64> out;
    for (const ModuleData &m : list)
        out << m.id.value_or(0);
    return out;
}

std::optional<OwnerData> storedOwner(standin::Server &s, qint64 id) {
    const auto row = s.store().find(QStringLiteral("owner"), QString::number(id));
    return row ? OwnerDataFromJson(*row) : std::nullopt;
}
} // namespace

class TstStaffScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    int count(const char *method, const char *path) {
        int n = 0;
        for (const standin::Request &r : server().requestsTo(QString::fromLatin1(path)))
            n += r.method == QLatin1String(method);
        return n;
    }
    Json lastPost() {
        for (auto rs = server().requestsTo(QStringLiteral("base/owner/list")); !rs.isEmpty(); rs.removeLast())
            if (rs.last().method == QLatin1String("POST"))
                return rs.last().json();
        return Json();
    }
    void closeWindows() {
        for (int i = 0; i < 5 && !FormRoutes::windows().isEmpty(); ++i) {
            Routes::inst().back();
            QTest::qWait(20); // the closed screens are deleted before the next test
        }
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installCatalogueRoutes(server());
        standin::installStaffRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &,
                                                                                         standin::Server &) {
            return standin::Reply::envelope(
                0, QStringLiteral("ok"),
                Json::array({Json{{"id", 101}, {"name", "销售单"}, {"type_name", "单据"}, {"power", true}},
                             Json{{"id", 102}, {"name", "进货单"}, {"type_name", "单据"}, {"power", true}},
                             Json{{"id", 401}, {"name", "库存"}, {"type_name", "仓库"}, {"power", true}},
                             Json{{"id", 402}, {"name", "盘点"}, {"type_name", "仓库"}, {"power", true}}}));
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanupTestCase() {
        closeWindows();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.userId = 3001;
        Firm::signIn(record);
        OwnerData owner;
        owner.shopId = 1;
        Firm::defaultOwner = owner;
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        Firm::warehouseList = testenv::wait(WarehouseModel::loadList({.pageSize = 1000}));
        BlockData b;
        b.id = 1;
        b.title = QStringLiteral("销售额");
        Firm::blockList = {b};
        server().clearRequests();
        m_dialogs->confirms.clear();
        m_dialogs->confirmAnswers.clear();
        m_dialogs->tips.clear();
        m_dialogs->toasts.clear();
    }
    void cleanup() { closeWindows(); }

    // A salesman shows no right whatever the service holds; a delete asks, then reloads.
    void desktopGrid() {
        Json salesman = *server().store().find(QStringLiteral("owner"), QStringLiteral("3"));
        salesman["view_cost_price"] = true;
        server().store().update(QStringLiteral("owner"), salesman);
        OwnerListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1200, 500);
        form.show();
        FormGridController *c = form.controller();
        QTRY_VERIFY(c->rows().size() >= size_t(4));
        QCOMPARE(staffCell(c, QStringLiteral("张三"), QStringLiteral("view_cost_price")), QString());
        QCOMPARE(staffCell(c, QStringLiteral("张三"), QStringLiteral("type")), QStringLiteral("业务员"));
        QCOMPARE(staffCell(c, QStringLiteral("李四"), QStringLiteral("type")), QStringLiteral("业务员+操作员"));
        QCOMPARE(staffCell(c, QStringLiteral("李四"), QStringLiteral("modify_bill")), QStringLiteral("√"));
        QCOMPARE(staffCell(c, QStringLiteral("李四"), QStringLiteral("login")), QStringLiteral("√"));
        QCOMPARE(c->pageSize(), 40);

        // Refused: nothing sent. Confirmed: deleted and reloaded from page 1.
        testenv::wait(form.deleteRow(staffRow(c, QStringLiteral("王五"))));
        QCOMPARE(m_dialogs->confirms.value(0), QStringLiteral("确认删除员工【王五】"));
        QCOMPARE(count("DELETE", "base/owner/list"), 0);
        const int loads = count("GET", "base/owner/list");
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.deleteRow(staffRow(c, QStringLiteral("王五"))));
        QTRY_VERIFY(count("GET", "base/owner/list") > loads);
        QTRY_VERIFY(!staffRow(c, QStringLiteral("王五")));

        // A new member through the editor: saved with the defaults, and the grid reloads.
        auto adding = form.addOwner();
        OwnerInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedStaffPage<OwnerInfoPage>()));
        QTRY_VERIFY(page->state().loaded());
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("powerList")));
        page->nameCtrl()->setText(QStringLiteral("赵六"));
        m_dialogs->confirmAnswers = {true};
        page->save();
        testenv::wait(std::move(adding));
        const Json body = lastPost();
        QCOMPARE(body["name"], Json("赵六"));
        QCOMPARE(body["login"], Json(false));
        QCOMPARE(body["block_list"], Json("101,102,105,104,103"));
        QCOMPARE(body["shop_id"], Json(1));
        QCOMPARE(body["modify_goods"], Json(true));
        QTRY_VERIFY(staffRow(c, QStringLiteral("赵六")));
    }

    void moduleRights() {
        ModuleData chosen = *Firm::moduleList.find(101);
        auto result = Routes::inst().to(new OwnerModulePage({chosen}));
        OwnerModulePage *page = nullptr;
        QTRY_VERIFY((page = openedStaffPage<OwnerModulePage>()));
        QTRY_COMPARE(page->state().roles().size(), 2);
        QCOMPARE(page->state().groups().size(), 2);
        auto *button = page->findChild<ExIconButton *>(QStringLiteral("module_101"));
        QVERIFY(button);
        QVERIFY(button->property("chosen").toBool());

        page->chooseRole(0); // 仓管员: 401, 402 in place of what was handed over
        QCOMPARE(moduleIds(page->state().chosen()), (QList<qint64>{401, 402}));
        page->chooseRole(0); // the same role again: nothing
        QVERIFY(page->state().chosen().isEmpty());
        page->toggle(*Firm::moduleList.find(102));
        page->setSelectAll(0, true); // 单据: the rest added after what is there
        QCOMPARE(moduleIds(page->state().chosen()), (QList<qint64>{102, 101}));
        page->toggle(*Firm::moduleList.find(102));
        QVERIFY(!page->findChild<ExIconButton *>(QStringLiteral("module_102"))->property("chosen").toBool());
        page->finish();
        const QVariant r = testenv::wait(std::move(result));
        QVERIFY(r.canConvert<QList<ModuleData>>());
        QCOMPARE(moduleIds(r.value<QList<ModuleData>>()), QList<qint64>{101});
    }

    // Closing the editor while its lists or its save are on their way: nothing is written
    // into the closed page; a save of one's own record still reloads the session's rights.
    void closedDuringRequest_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("own");
        QTest::newRow("shop load") << QStringLiteral("base/shop/list") << false << false;
        QTest::newRow("label load") << QStringLiteral("base/customer/label_group") << false << false;
        QTest::newRow("save") << QStringLiteral("base/owner/list") << true << false;
        QTest::newRow("own record, save") << QStringLiteral("base/owner/list") << true << true;
    }
    void closedDuringRequest() {
        QFETCH(QString, path);
        QFETCH(bool, save);
        QFETCH(bool, own);
        std::optional<OwnerData> record = storedOwner(server(), 2);
        QVERIFY(record);
        if (own)
            record->userId = Firm::data.userId;
        auto result = Routes::inst().to(new OwnerInfoPage(record));
        QPointer<OwnerInfoPage> page;
        if (save) {
            QTRY_VERIFY((page = openedStaffPage<OwnerInfoPage>()));
            QTRY_VERIFY(page->state().loaded());
            server().clearRequests();
            server().addFault({.kind = standin::Fault::Kind::Stall, .path = path, .delayMs = 300});
            m_dialogs->confirmAnswers = {true};
            page->save();
            QTRY_COMPARE(count("POST", "base/owner/list"), 1);
        } else {
            server().addFault({.kind = standin::Fault::Kind::Stall, .path = path, .delayMs = 300});
            QTRY_VERIFY((page = openedStaffPage<OwnerInfoPage>()));
            QVERIFY(!page->state().loaded());
        }
        Routes::inst().back();
        QTRY_VERIFY(!page);
        QTest::qWait(600); // past the stalled answer: nothing more is sent
        if (save)
            QCOMPARE(count("POST", "base/owner/list"), 1);
        QCOMPARE(count("GET", "sys/firm/info"), own ? 1 : 0);
        QCOMPARE(count("GET", "sys/module/list"), own ? 1 : 0);
        testenv::wait(std::move(result));
    }

    // The module rights page closed before its roles arrive.
    void moduleRightsClosedDuringLoad() {
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("sys/module/role"), .delayMs = 300});
        auto result = Routes::inst().to(new OwnerModulePage({}));
        QPointer<OwnerModulePage> page;
        QTRY_VERIFY((page = openedStaffPage<OwnerModulePage>()));
        Routes::inst().back();
        QTRY_VERIFY(!page);
        QTest::qWait(600); // past the stalled answer: nothing more is sent
        testenv::wait(std::move(result));
    }

    // The module groups are named as the service writes them, never as markup.
    void moduleGroupNamesArePlainText() {
        auto result = Routes::inst().to(new OwnerModulePage({}));
        OwnerModulePage *page = nullptr;
        QTRY_VERIFY((page = openedStaffPage<OwnerModulePage>()));
        QTRY_COMPARE(page->state().groups().size(), 2);
        const QList<QLabel *> labels = page->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *l) { return l->text() == QStringLiteral("单据"); }));
        for (const QLabel *l : labels)
            if (l->text() == QStringLiteral("单据") || l->text() == QStringLiteral("仓库"))
                QCOMPARE(l->textFormat(), Qt::PlainText);
        Routes::inst().back();
        testenv::wait(std::move(result));
    }

    // An operator's record: the lines show what he holds; admin hides the rights; saved.
    void editorWindow() {
        const std::optional<OwnerData> record = storedOwner(server(), 2);
        QVERIFY(record);
        auto result = Routes::inst().to(new OwnerInfoPage(record));
        OwnerInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedStaffPage<OwnerInfoPage>()));
        QTRY_VERIFY(page->state().loaded());
        QCOMPARE(page->nameCtrl()->text(), QStringLiteral("李四"));
        QCOMPARE(page->modulesLine(), QStringLiteral("销售单,    进货单"));
        QCOMPARE(page->blocksLine(), QStringLiteral("销售额"));
        QCOMPARE(page->scopeLine(OwnerScope::Whse), QStringLiteral("主仓库"));
        QCOMPARE(page->scopeLine(OwnerScope::Attr), QStringLiteral("全部货品..."));
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("powerList")));
        page->setAdmin(true);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("powerList")));
        page->setAdmin(false);
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("powerList")));

        // The confirmation refused: nothing sent, the window stays.
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms, QStringList{"确认保存吗？"});
        QVERIFY(openedStaffPage<OwnerInfoPage>());
        QCOMPARE(count("POST", "base/owner/list"), 0);
        m_dialogs->confirmAnswers = {true};
        page->save();
        const QVariant r = testenv::wait(std::move(result));
        QCOMPARE(r, QVariant(true));
        const Json body = lastPost();
        QCOMPARE(body["id"], Json(2));
        QCOMPARE(body["module_list"], Json("101,102"));
        QCOMPARE(body["whse_list"], Json("7"));
        QCOMPARE(body["shop_list"], Json("1"));
    }

    // The sheets: every warehouse chosen is stored as all; no block chosen is stored as none.
    void scopeSheets() {
        auto result = Routes::inst().to(new OwnerInfoPage(storedOwner(server(), 2)));
        OwnerInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedStaffPage<OwnerInfoPage>()));
        QTRY_VERIFY(page->state().loaded());
        QCOMPARE(page->scopeLine(OwnerScope::Whse), QStringLiteral("主仓库"));

        auto choosing = page->openScope(OwnerScope::Whse);
        BottomDataSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownNamed<BottomDataSheet>(QString())));
        QCOMPARE(sheet->entries().size(), 3);
        QCOMPARE(sheet->selection().size(), 1);
        sheet->tapEntry(1);
        sheet->tapEntry(2);
        sheet->confirm();
        testenv::wait(std::move(choosing));
        QCOMPARE(page->scopeLine(OwnerScope::Whse), QStringLiteral("全部仓库..."));

        auto blocks = page->openBlocks();
        QTRY_VERIFY((sheet = shownNamed<BottomDataSheet>(QString())));
        sheet->tapEntry(0);
        sheet->confirm();
        testenv::wait(std::move(blocks));
        QCOMPARE(page->blocksLine(), QStringLiteral("添加区块...."));

        m_dialogs->confirmAnswers = {true};
        page->save();
        QCOMPARE(testenv::wait(std::move(result)), QVariant(true));
        QCOMPARE(lastPost()["whse_list"], Json(""));
        QCOMPARE(lastPost()["block_list"], Json(""));
    }

    // A staff member who may see customer labels 90 and 100 of 120: the sheet shows the first
    // labels only, label 3 is ticked there and confirmed, and the save still sends 90 and 100
    // beside 3.
    void labelScopeKeepsChoicesNotShown() {
        QList<Json> labels;
        for (int i = 1; i <= 120; ++i)
            labels << Json{{"id", i}, {"name", "标签" + std::to_string(i)}, {"type_name", "等级"}};
        server().store().collection(QStringLiteral("customer_label")).rows = labels;
        std::optional<OwnerData> owner = storedOwner(server(), 2);
        QVERIFY(owner);
        owner->tpLabelList = QStringLiteral("90,100");
        auto result = Routes::inst().to(new OwnerInfoPage(owner));
        OwnerInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedStaffPage<OwnerInfoPage>()));
        QTRY_VERIFY(page->state().loaded());
        auto choosing = page->openScope(OwnerScope::TpLabel);
        BottomDataSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownNamed<BottomDataSheet>(QString())));
        QTRY_VERIFY(sheet->entries().size() >= 3);
        QVERIFY(sheet->entries().size() < 90); // 90 and 100 are never shown
        sheet->tapEntry(2);
        sheet->confirm();
        testenv::wait(std::move(choosing));
        m_dialogs->confirmAnswers = {true};
        page->save();
        QCOMPARE(testenv::wait(std::move(result)), QVariant(true));
        QStringList sent = QString::fromStdString(lastPost()["tp_label_list"].get<std::string>()).split(QLatin1Char(','));
        sent.sort();
        QCOMPARE(sent, (QStringList{"100", "3", "90"}));
    }

    void compactList() {
        OwnerListPage page;
        page.resize(400, 700);
        page.show();
        QTRY_VERIFY(page.rows.size() >= 3);
        // The built-in account: no menu.
        const auto find = [&page](const QString &name) {
            for (const OwnerData &o : page.rows)
                if (o.name == name)
                    return o;
            return OwnerData{};
        };
        testenv::wait(page.longPress(find(QStringLiteral("管理员"))));
        QVERIFY(!shownNamed<QPushButton>(QStringLiteral("deleteEntry")));

        // An operator: the share entry, which answers that it is not available here.
        auto pressed = page.longPress(find(QStringLiteral("李四")));
        QPushButton *share = nullptr;
        QTRY_VERIFY((share = shownNamed<QPushButton>(QStringLiteral("shareEntry"))));
        QTest::mouseClick(share, Qt::LeftButton);
        testenv::wait(std::move(pressed));
        QCOMPARE(m_dialogs->tips, QStringList{"分享微信失败，请确认微信已安装或已打开"});
        QVERIFY(OwnerListPage::shareText(find(QStringLiteral("李四"))).contains(QStringLiteral("13700000002")));

        // A salesman: no share entry; delete goes at once and the list reloads.
        auto pressedAgain = page.longPress(find(QStringLiteral("张三")));
        QPushButton *remove = nullptr;
        QTRY_VERIFY((remove = shownNamed<QPushButton>(QStringLiteral("deleteEntry"))));
        QVERIFY(!shownNamed<QPushButton>(QStringLiteral("shareEntry")));
        QTest::mouseClick(remove, Qt::LeftButton);
        testenv::wait(std::move(pressedAgain));
        QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(count("DELETE", "base/owner/list"), 1);
        QTRY_VERIFY(find(QStringLiteral("张三")).name != QStringLiteral("张三"));
    }
};

ERP_WIDGET_TEST_MAIN(TstStaffScreens)

#include "tst_staff_screens.moc"

} // namespace tst_staff_screens
