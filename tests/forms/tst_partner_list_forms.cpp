// labels: gui integration
// The customer and supplier list forms over the stand-in: what a
// delete, a batch delete, a search, an add and a merge send, and what the checks become.
#include "widget_test_main.h"
#include "forms/base/tp/customer_list_form.h"
#include "forms/base/tp/price_level_form.h"
#include "forms/base/tp/supplier_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "widgets/editor/text_editor.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_customer_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/route_names.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_scroll_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/tovana/tp_label_tree_panel.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_partner_list_forms {

using Json = nlohmann::ordered_json;

namespace {
LatticeRowPtr partnerFormRow(FormGridController *c, const QString &name) {
    for (const LatticeRowPtr &r : c->rows())
        if (r->value(QStringLiteral("name")).toString() == name)
            return r;
    return nullptr;
}

// A click on a column's title, away from its resize strip.
bool partnerFormClickTitle(TpListFormBase &form, const QString &field) {
    LatticeGrid *grid = form.grid() ? form.grid()->grid() : nullptr;
    if (!grid)
        return false;
    for (const LatticeColumnPtr &c : grid->stateManager().refColumns().original())
        if (c->field == field) {
            const std::optional<QRectF> r = grid->titleRect(*c);
            if (!r)
                return false;
            QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(int(r->left() + 20), int(r->center().y())));
            return true;
        }
    return false;
}

QStringList partnerFormNames(FormGridController *c) {
    QStringList out;
    for (const LatticeRowPtr &r : c->rows())
        out << r->value(QStringLiteral("name")).toString();
    return out;
}
} // namespace

class TstPartnerListForms : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> deletes() {
        QList<standin::Request> out;
        for (const standin::Request &r : server().requests())
            if (r.method == QLatin1String("DELETE") && r.path == QLatin1String("base/tp/list"))
                out << r;
        return out;
    }
    // The supplier or the customer list, shown, with no module switched off.
    std::unique_ptr<TpListFormBase> shownPartnerForm(bool customers) {
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        testenv::wait(Firm::loadModuleList());
        std::unique_ptr<TpListFormBase> form;
        if (customers)
            form = std::make_unique<CustomerListForm>(m_frame->app.get());
        else
            form = std::make_unique<SupplierListForm>(m_frame->app.get());
        form->setGeometry(0, 0, 1200, 600);
        form->show();
        return form;
    }
    // Presses "新增" and waits for the partner page it opens.
    static bool pressAdd(QWidget *form, InfoPageState *&page) {
        auto *add = form->findChild<QWidget *>(QStringLiteral("addPartner"));
        if (!add)
            return false;
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        page = nullptr;
        return QTest::qWaitFor([&page] {
            for (WindowFrame *w : FormRoutes::windows())
                if (auto *p = qobject_cast<InfoPageState *>(w->page()))
                    page = p;
            return page != nullptr;
        });
    }
    static TextEditingController *partnerName(InfoPageState *page) {
        if (auto *c = qobject_cast<CustomerInfoPage *>(page))
            return c->nameCtrl();
        if (auto *s = qobject_cast<SupplierInfoPage *>(page))
            return s->nameCtrl();
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustomerRoutes(server());
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.modifyTp = true;
        Firm::signIn(record);
        m_standin->signIn();
    }
    void cleanupTestCase() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        server().store().collection("tp").rows = {
            Json::parse(R"({"id": 11, "name": "张三", "tel": "135", "type": 1, "status": 1, "debt": 12.5, "label_list": [1], "source": 1})"),
            Json::parse(R"({"id": 12, "name": "李四", "tel": "139", "type": 1, "status": 0, "debt": 0, "label_list": []})"),
            Json::parse(R"({"id": 21, "name": "宏达", "tel": "021", "type": 0, "status": 1, "label_list": []})"),
            Json::parse(R"({"id": 22, "name": "永利", "tel": "022", "type": 0, "status": 1, "label_list": []})")};
        TpData def;
        def.id = 21;
        def.name = QStringLiteral("宏达");
        Firm::defaultSupplier = def;
        server().clearRequests();
    }
    void cleanup() { m_dialogs.reset(); }

    // The default supplier's own delete sends nothing; checked among others it goes in a
    // batch delete, which the service decides.
    void defaultSupplier() {
        SupplierListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        testenv::wait(form.deleteRow(partnerFormRow(form.controller(), QStringLiteral("宏达"))));
        QCOMPARE(m_dialogs->tips.size(), 1);
        QVERIFY(m_dialogs->tips[0].contains(QStringLiteral("指定了【宏达】为默认供应商")));
        QVERIFY(m_dialogs->confirms.isEmpty());
        QVERIFY(deletes().isEmpty());

        form.controller()->stateManager()->setRowChecked(partnerFormRow(form.controller(), QStringLiteral("宏达")), true);
        form.controller()->stateManager()->setRowChecked(partnerFormRow(form.controller(), QStringLiteral("永利")), true);
        QCOMPARE(form.checkedIds(), (QList<qint64>{21, 22}));
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.batchDelete());
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认删除2个供应商吗?")});
        QCOMPARE(deletes().size(), 1);
        QCOMPARE(deletes()[0].json(), Json::parse(R"({"id_list": [21, 22]})"));
        QVERIFY(form.checkedIds().isEmpty());
        QTRY_VERIFY(form.controller()->rows().empty());
    }

    // A search reloads from page 1: the checks of the old rows go, so a batch delete then
    // asks nothing and sends nothing; the batch edit only toasts.
    void checksGoWithASearch() {
        CustomerListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        form.controller()->stateManager()->setRowChecked(partnerFormRow(form.controller(), QStringLiteral("李四")), true);
        QCOMPARE(form.checkedIds(), QList<qint64>{12});
        form.search(QStringLiteral("张"));
        QTRY_COMPARE(partnerFormNames(form.controller()), QStringList{QStringLiteral("张三")});
        QVERIFY(form.checkedIds().isEmpty());
        testenv::wait(form.batchDelete());
        QVERIFY(m_dialogs->confirms.isEmpty());
        QVERIFY(deletes().isEmpty());
        testenv::wait(form.batchEdit());
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("请选择客户后修改")});
        QCOMPARE(m_dialogs->toastDurations, QList<int>{2000});
        // The query carried the search.
        const auto lists = server().requestsTo(QStringLiteral("base/customer/list"));
        QCOMPARE(lists.last().queryValue(QStringLiteral("q")), std::optional<QString>(QStringLiteral("张")));
        QCOMPARE(lists.last().queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("40")));
    }

    // A click on a server-sorted title reloads page 1 sorted by the service over the whole
    // list; the names the service sorts by an id go out as that id.
    void headerSortsOnTheService_data() {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("sent"); // "" no request: a local sort
        QTest::newRow("累计欠款") << true << "debt" << "debt";
        QTest::newRow("报价类型") << true << "level_name" << "level_id";
        QTest::newRow("业务员") << true << "owner_name" << "owner_id";
        QTest::newRow("客户名称") << true << "name" << "name";
        QTest::newRow("属性") << true << "labels" << "";
        QTest::newRow("累计应付") << false << "debt" << "debt";
        QTest::newRow("供应商状态") << false << "status" << "status";
    }
    void headerSortsOnTheService() {
        QFETCH(bool, customers);
        QFETCH(QString, column);
        QFETCH(QString, sent);
        // 60 partners of the kind, the largest debt on one that page 1 does not hold.
        QList<Json> all;
        for (int i = 1; i <= 60; ++i)
            all << Json{{"id", 100 + i}, {"name", QStringLiteral("伙伴%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()},
                        {"type", customers ? 1 : 0}, {"status", 1}, {"debt", i == 55 ? 9000.0 : double(i)},
                        {"level_id", 1 + i % 3}, {"owner_id", 3000 + i % 4}, {"label_list", Json::array()}};
        server().store().collection("tp").rows = all;
        std::unique_ptr<TpListFormBase> form;
        if (customers)
            form = std::make_unique<CustomerListForm>(m_frame->app.get());
        else
            form = std::make_unique<SupplierListForm>(m_frame->app.get());
        form->setGeometry(0, 0, 2600, 600); // every column on screen
        form->show();
        const size_t pageSize = customers ? 40 : 50;
        QTRY_COMPARE(form->controller()->rows().size(), pageSize);
        const QString path = customers ? QStringLiteral("base/customer/list") : QStringLiteral("base/supplier/list");
        const qsizetype loads = server().requestsTo(path).size();
        QTest::qWait(50); // past a double click: a new press
        QVERIFY(partnerFormClickTitle(*form, column));
        if (sent.isEmpty()) {
            QTest::qWait(100); // what must not come has had its time
            QCOMPARE(server().requestsTo(path).size(), loads);
            return;
        }
        QTRY_COMPARE(server().requestsTo(path).size(), loads + 1);
        const standin::Request r = server().requestsTo(path).last();
        QCOMPARE(r.queryValue(QStringLiteral("desc")), std::optional<QString>(sent));
        QCOMPARE(r.queryValue(QStringLiteral("page")), std::optional<QString>(QStringLiteral("1")));
        QTRY_VERIFY(!form->controller()->isLoading());
        QTRY_COMPARE(form->controller()->rows().size(), pageSize);
        if (column == QLatin1String("debt"))
            QCOMPARE(form->controller()->rows().front()->value(QStringLiteral("name")).toString(), QStringLiteral("伙伴55"));
    }

    // The label tree may be dragged up to the form's width less 400, whatever the form's size
    // when it was built.
    void treeWidthFollowsTheForm() {
        SpUtil::remove(QString::fromLatin1(TpListFormBase::kClassWidthKey));
        Routes::routesList = FormRouteList::pageRoutes();
        std::unique_ptr<QWidget> built(FormRouteList::buildForm(route::CustomerListForm));
        auto *form = qobject_cast<TpListFormBase *>(built.get());
        QVERIFY(form);
        form->resize(1200, 600);
        form->show();
        QTRY_COMPARE(form->controller()->rows().size(), size_t(2));
        TreePanelFrame *tree = form->treePanel()->frame();
        QCOMPARE(tree->panelWidth(), 260.0);
        tree->dragBy(200);
        QCOMPARE(tree->panelWidth(), 460.0);
        QCOMPARE(form->classWidth(), 460.0);
        // Narrower (the form keeps its own minimum width): the limit follows it down.
        form->resize(600, 600);
        QVERIFY(form->width() < 860);
        tree->dragBy(200);
        QCOMPARE(tree->panelWidth(), double(form->width() - 400));
    }

    // Partners saved with "继续添加" are in the list once the page is left.
    void continueModeSavesReachTheList_data() {
        QTest::addColumn<bool>("customers");
        QTest::newRow("supplier") << false;
        QTest::newRow("customer") << true;
    }
    void continueModeSavesReachTheList() {
        QFETCH(bool, customers);
        const std::unique_ptr<TpListFormBase> form = shownPartnerForm(customers);
        QTRY_COMPARE(form->controller()->rows().size(), size_t(2));
        InfoPageState *page = nullptr;
        QVERIFY(pressAdd(form.get(), page));
        const auto nameOf = [page] { return partnerName(page); };
        QVERIFY(nameOf());
        m_dialogs->confirmAnswers = {true}; // "继续添加"
        nameOf()->setText(QStringLiteral("甲方"));
        testenv::wait(page->save());
        nameOf()->setText(QStringLiteral("乙方"));
        testenv::wait(page->save());
        m_dialogs->confirmAnswers = {true}; // leave the emptied page
        page->cancel();
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
        QTRY_VERIFY(partnerFormRow(form->controller(), QStringLiteral("甲方")));
        QTRY_VERIFY(partnerFormRow(form->controller(), QStringLiteral("乙方")));
    }

    // After "新增" a list scrolled down shows its top: the customers reload from page 1, the new
    // supplier stands first.
    void newPartnerShowsTheTop_data() {
        QTest::addColumn<bool>("customers");
        QTest::newRow("supplier") << false;
        QTest::newRow("customer") << true;
    }
    void newPartnerShowsTheTop() {
        QFETCH(bool, customers);
        QList<Json> &tp = server().store().collection("tp").rows;
        for (int i = 0; i < 60; ++i)
            tp << Json{{"id", 100 + i}, {"name", QStringLiteral("伙伴%1").arg(i).toStdString()}, {"tel", "1"},
                       {"type", customers ? 1 : 0}, {"status", 1}, {"label_list", Json::array()}};
        const std::unique_ptr<TpListFormBase> form = shownPartnerForm(customers);
        QTRY_VERIFY(form->controller()->rows().size() >= 20);
        LatticeGridScrollController *scroll = form->controller()->stateManager()->scroll();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->maxScrollVertical() > 100);
        scroll->jumpVertical(scroll->maxScrollVertical());
        QTRY_VERIFY(scroll->verticalOffset() > 100);
        InfoPageState *page = nullptr;
        QVERIFY(pressAdd(form.get(), page));
        QVERIFY(partnerName(page));
        partnerName(page)->setText(QStringLiteral("新伙伴"));
        m_dialogs->confirmAnswers = {false}; // no "继续添加": the page closes with the record
        const qsizetype loads = server().requestsTo(QStringLiteral("base/customer/list")).size();
        testenv::wait(page->save());
        QTRY_VERIFY(FormRoutes::windows().isEmpty());
        QTRY_COMPARE(scroll->verticalOffset(), 0.0);
        if (customers) {
            // The list loads again from its first page.
            const auto reloaded = [this, loads] {
                const QList<standin::Request> lists = server().requestsTo(QStringLiteral("base/customer/list"));
                for (qsizetype i = loads; i < lists.size(); ++i)
                    if (lists[i].queryValue(QStringLiteral("page")) == std::optional<QString>(QStringLiteral("1")))
                        return true;
                return false;
            };
            QTRY_VERIFY(reloaded());
        } else {
            QTRY_VERIFY(!partnerFormNames(form->controller()).isEmpty());
            QCOMPARE(partnerFormNames(form->controller()).first(), QStringLiteral("新伙伴"));
        }
    }

    // Merging a customer into itself: the service's tips, no merge sent, no reload.
    void mergeWithItself() {
        CustomerListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        const int loads = int(server().requestsTo(QStringLiteral("base/customer/list")).size());
        m_dialogs->pickAnswers = {Json::parse(R"({"id": 11, "name": "张三"})")};
        m_dialogs->warningAnswers = {true};
        testenv::wait(form.merge(partnerFormRow(form.controller(), QStringLiteral("张三"))));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("合并客户相同！无需合并。")});
        QVERIFY(server().requestsTo(QStringLiteral("base/tp/merge")).isEmpty());
        QCOMPARE(int(server().requestsTo(QStringLiteral("base/customer/list")).size()), loads);
    }

    // A row delete removes that row without a reload.
    void customerRowDelete() {
        CustomerListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        const int loads = int(server().requestsTo(QStringLiteral("base/customer/list")).size());
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form.deleteRow(partnerFormRow(form.controller(), QStringLiteral("李四"))));
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认删除【李四】")});
        QCOMPARE(deletes().size(), 1);
        QCOMPARE(partnerFormNames(form.controller()), QStringList{QStringLiteral("张三")});
        QCOMPARE(int(server().requestsTo(QStringLiteral("base/customer/list")).size()), loads);
    }

    // "来源" draws the channel's icon: the mini-program in green, a customer without a source as
    // offline in grey.
    void sourceIcons() {
        CustomerListForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1200, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(2));
        QList<std::pair<int, QRgb>> shown;
        QTRY_COMPARE(form.findChildren<ExIcon *>(QStringLiteral("sourceIcon")).size(), 2);
        for (ExIcon *i : form.findChildren<ExIcon *>(QStringLiteral("sourceIcon")))
            shown << std::pair<int, QRgb>{i->icon(), i->shownColor().rgba()};
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, (QList<std::pair<int, QRgb>>{{0xE799, 0xFF59B21E}, {0xE7AE, 0xFFCCCCCC}}));
        QCOMPARE(CustomerListForm::sourceIcon(2).codePoint, 0xE77F);
        QCOMPARE(CustomerListForm::sourceIcon(2).color.rgba(), QRgb(0xFFEEA300));
        QCOMPARE(CustomerListForm::sourceIcon(3).codePoint, 0xE7E6);
    }

    // All levels come with page 1: the grid's next page adds none, so 55 levels show once.
    void priceLevelsListedOnce() {
        QList<Json> levels;
        for (int i = 1; i <= 55; ++i)
            levels << Json{{"id", i}, {"firm_id", 1001}, {"name", QStringLiteral("价%1").arg(i).toStdString()}, {"type", "S"}, {"sys", i == 1}};
        server().store().collection(QStringLiteral("price_level")).rows = levels;
        PriceLevelForm form(m_frame->app.get());
        form.setGeometry(0, 0, 1000, 600);
        form.show();
        QTRY_COMPARE(form.controller()->rows().size(), size_t(55));
        QVERIFY(!form.controller()->isLastPage());
        const int loads = int(server().requestsTo(QStringLiteral("base/price/level")).size());
        testenv::wait(form.controller()->buildGridData(false));
        QCOMPARE(form.controller()->rows().size(), size_t(55));
        QVERIFY(form.controller()->isLastPage());
        QCOMPARE(int(server().requestsTo(QStringLiteral("base/price/level")).size()), loads);
        QStringList names = partnerFormNames(form.controller());
        names.removeDuplicates();
        QCOMPARE(names.size(), 55);
    }
};

ERP_WIDGET_TEST_MAIN(TstPartnerListForms)

#include "tst_partner_list_forms.moc"

} // namespace tst_partner_list_forms
