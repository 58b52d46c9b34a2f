// labels: gui integration
// The colour list form and its group editor over the stand-in: the editor opened from a row,
// typed into and saved; the duplicate questions, the refusal naming a bill, the leave
// question, and the renaming of the type from the form's title.
#include "widget_test_main.h"
#include "forms/base/sku/sku_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "pages/base/sku/sku_info_page.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/dialog_hooks.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/list/item_action_sheet.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

namespace tst_sku_list_form {

using Json = nlohmann::ordered_json;

namespace {
SkuInfoPage *openedSkuPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<SkuInfoPage *>(w->page()))
            return p;
    return nullptr;
}

void closeSkuWindows() {
    for (int i = 0; i < 5 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

// Typed as an input method commits it (Chinese text has no key codes).
void typeSku(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

QString skuColumnTitle(SkuListForm &form, const char *field) {
    for (const LatticeColumnPtr &c : form.controller()->columns())
        if (c->field == QLatin1String(field))
            return c->title;
    return QStringLiteral("(none)");
}

QStringList skuFieldTexts(SkuInfoPage *page) {
    QStringList out;
    for (TextEditor *e : page->itemEditors())
        out << e->text();
    return out;
}
} // namespace

class TstSkuListForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    decltype(ItemActionSheet::show) m_realSheet = ItemActionSheet::show;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> sent(const QString &method, const QString &path) {
        QList<standin::Request> out;
        for (const standin::Request &r : server().requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    std::unique_ptr<SkuListForm> openForm() {
        auto form = std::make_unique<SkuListForm>(2, m_frame->app.get());
        form->setGeometry(0, 0, 1000, 500);
        form->show();
        (void)QTest::qWaitFor([&] { return !form->controller()->rows().empty(); }, 5000);
        return form;
    }
    LatticeRowPtr rowNamed(SkuListForm &form, const QString &name) {
        for (const LatticeRowPtr &r : form.controller()->rows())
            if (r->value(QStringLiteral("group_name")).toString() == name)
                return r;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        Routes::routesList = FormRouteList::pageRoutes();
    }
    void cleanupTestCase() {
        closeSkuWindows();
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
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList()); // pages open only with the firm's modules known
        server().store().collection("sku_group").idKey = "group_id";
        rows("sku_group") = {Json::parse(R"({"group_id": 3, "group_name": "常用色", "type_id": 2, "sku_list": [
                                            {"id": 31, "std_id": null, "name": "红"}, {"id": 32, "std_id": null, "name": "蓝"}]})"),
                             Json::parse(R"({"group_id": 4, "group_name": "大码", "type_id": 1, "sku_list": [
                                            {"id": 41, "std_id": null, "name": "XL"}]})")};
        rows("bill_sku") = {Json::parse(R"({"id": 1, "sku_id": 32, "bill_id": 880, "bill_type": 4})")};
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        closeSkuWindows();
        ItemActionSheet::show = m_realSheet;
        m_dialogs.reset();
    }

    // "改" on a row: the items as fields; a second "红" asks once per field, declining sends
    // nothing; a refusal naming a bill whose "查看单据" is chosen closes the page and keeps
    // the grid as it was.
    void editGroupAsksAndRefuses() {
        auto form = openForm();
        QCOMPARE(form->controller()->rows().size(), size_t(1)); // the colours only
        QCOMPARE(skuColumnTitle(*form, "group_name"), QStringLiteral("颜色 组名称"));
        auto result = form->modifyRow(rowNamed(*form, QStringLiteral("常用色")));
        SkuInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedSkuPage()));
        QTRY_COMPARE(skuFieldTexts(page), (QStringList{"红", "蓝"}));

        typeSku(page->itemEditors()[1]->lineEdit(), QStringLiteral("红"));
        m_dialogs->confirmAnswers = {true, false};
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms, (QStringList{"红出现了重名，继续保存吗？", "红出现了重名，继续保存吗？"}));
        QVERIFY(sent("PUT", "base/sku/list").isEmpty());
        QCOMPARE(openedSkuPage(), page);
        QCOMPARE(skuFieldTexts(page), (QStringList{"红", "红"}));

        // "蓝" left out while a bill uses it: the refusal offers the bill.
        QLineEdit *second = page->itemEditors()[1]->lineEdit();
        second->setFocus();
        second->selectAll();
        QTest::keyClick(second, Qt::Key_Backspace);
        QCOMPARE(page->state().fields[1].text, QString());
        QList<BillRefusalRequest> shown;
        DialogHooks::showBillRefusal = [&shown](BillRefusalRequest r) -> QCoro::Task<void> {
            shown << r;
            if (r.beforeOpen)
                r.beforeOpen();
            co_return;
        };
        const int loads = int(sent("GET", "base/sku/list").size());
        testenv::wait(page->save());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].billId, qint64(880));
        QCOMPARE(shown[0].typeId, BillType::Sale);
        QTRY_VERIFY(!openedSkuPage());
        testenv::wait(std::move(result));
        QCOMPARE(int(sent("GET", "base/sku/list").size()), loads); // nothing saved: no reload
        QCOMPARE(rows("sku_group")[0]["sku_list"].size(), size_t(2));
    }

    // "新增": four empty fields; saved as they are, the group goes with an empty item list,
    // the page closes with true and the grid shows the new group.
    void addEmptyGroup() {
        auto form = openForm();
        auto result = form->addGroup();
        SkuInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedSkuPage()));
        QTRY_COMPARE(page->itemEditors().size(), 4);
        QCOMPARE(page->groupNameEditor()->text(), QStringLiteral("未命名"));
        testenv::wait(page->save());
        const QList<standin::Request> posts = sent("POST", "base/sku/list");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].json()["sku_list"], Json::array());
        QCOMPARE(posts[0].json()["group_id"], Json(0));
        QTRY_VERIFY(!openedSkuPage());
        testenv::wait(std::move(result));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(2));
    }

    // Enter in the last two fields adds one; leaving unchanged asks nothing; after "删除" from
    // an item's sheet it asks, with "返回" to stay.
    void fieldsAndLeaving() {
        auto form = openForm();
        auto result = form->modifyRow(rowNamed(*form, QStringLiteral("常用色")));
        SkuInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedSkuPage()));
        QTRY_COMPARE(page->itemEditors().size(), 2);
        page->fieldSubmitted(0);
        QTRY_COMPARE(page->itemEditors().size(), 3);
        QVERIFY(!page->state().changed()); // adding fields changes nothing

        ItemActionSheet::show = [](QString name, QStringList entries) -> QCoro::Task<std::optional<int>> {
            if (name != QStringLiteral("蓝") || entries.value(0) != QStringLiteral("删除"))
                co_return std::nullopt;
            co_return 0;
        };
        testenv::wait(page->openFieldMenu(1));
        QTRY_COMPARE(skuFieldTexts(page), (QStringList{"红", "", ""}));
        m_dialogs->confirmAnswers = {false};
        page->cancel();
        QTRY_COMPARE(m_dialogs->confirms.size(), 1);
        QCOMPARE(m_dialogs->confirmRequests[0].content, QStringLiteral("确认放弃输入的内容吗？"));
        QCOMPARE(m_dialogs->confirmRequests[0].cancel, QStringLiteral("返回"));
        QTest::qWait(50); // a close that must not come: a fixed wait is the check
        QCOMPARE(openedSkuPage(), page);
        m_dialogs->confirmAnswers = {true};
        page->cancel();
        QTRY_VERIFY(!openedSkuPage());
        testenv::wait(std::move(result));
        QVERIFY(sent("PUT", "base/sku/list").isEmpty());

        // An unchanged editor closes at once.
        const int asked = int(m_dialogs->confirms.size());
        auto again = form->modifyRow(rowNamed(*form, QStringLiteral("常用色")));
        QTRY_VERIFY((page = openedSkuPage()));
        page->cancel();
        QTRY_VERIFY(!openedSkuPage());
        testenv::wait(std::move(again));
        QCOMPARE(int(m_dialogs->confirms.size()), asked);
    }

    // Renaming the type from the title: once the service took it the export and print
    // titles follow, the column keeps its title until the form opens again; a refusal keeps
    // the old name everywhere.
    void renameType() {
        auto form = openForm();
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("base/sku/type");
        f.code = -3;
        f.message = QStringLiteral("服务繁忙");
        server().addFault(f);
        m_dialogs->inputAnswers = {QStringLiteral("色彩")};
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->renameType());
        QCOMPARE(form->typeName(), QStringLiteral("颜色"));
        QCOMPARE(Firm::config->colorTypeName, std::optional<QString>(QStringLiteral("颜色")));
        QCOMPARE(form->exportTitle(), QStringLiteral("颜色"));

        m_dialogs->inputAnswers = {QStringLiteral("色彩")};
        m_dialogs->confirmAnswers = {true};
        testenv::wait(form->renameType());
        QCOMPARE(m_dialogs->confirms.last(), QStringLiteral("系统所有涉及该SKU的类型名称都将改为【色彩】，确认进行吗？"));
        QCOMPARE(form->typeName(), QStringLiteral("色彩"));
        QCOMPARE(Firm::config->colorTypeName, std::optional<QString>(QStringLiteral("色彩")));
        QCOMPARE(form->exportTitle(), QStringLiteral("色彩"));
        QCOMPARE(form->printTitle(), QStringLiteral("色彩 列表"));
        QCOMPARE(skuColumnTitle(*form, "group_name"), QStringLiteral("颜色 组名称"));
        QCOMPARE(m_dialogs->inputRequests.last().maxLength, 20);

        // The same name asks nothing more.
        m_dialogs->inputAnswers = {QStringLiteral("色彩")};
        const int asked = int(m_dialogs->confirms.size());
        testenv::wait(form->renameType());
        QCOMPARE(int(m_dialogs->confirms.size()), asked);
    }
};

ERP_WIDGET_TEST_MAIN(TstSkuListForm)

#include "tst_sku_list_form.moc"

} // namespace tst_sku_list_form
