// labels: gui integration
// The unit editor page against the stand-in: opened from its route (as the goods editor does),
// typed into, saved; what it sends, what it hands back, and what it keeps on a refusal.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "json/json_convert.h"
#include "model/config/firm.h"
#include "pages/base/goods/goods_spec_action.h"
#include "pages/base/unit/unit_info_page.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_unit_info_page {

using Json = nlohmann::ordered_json;

namespace {
UnitInfoPage *openedUnitPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<UnitInfoPage *>(w->page()))
            return p;
    return nullptr;
}

void closeUnitWindows() {
    for (int i = 0; i < 5 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

// The line edits of one named editor row of the page's current body, in order.
QList<QLineEdit *> fieldsNamed(UnitInfoPage *page, const QString &name) {
    QList<QLineEdit *> out;
    for (ItemEditor *e : page->bodyWidget()->findChildren<ItemEditor *>(name))
        if (e->editor() && e->editor()->lineEdit())
            out << e->editor()->lineEdit();
    return out;
}

// Typed as an input method commits it (Chinese text has no key codes).
void typeInto(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

void click(UnitInfoPage *page, const QString &button, int index = 0) {
    const QList<ExButton *> found = page->bodyWidget()->findChildren<ExButton *>(button);
    QVERIFY2(index < found.size(), qPrintable(button));
    QTest::mouseClick(found[index], Qt::LeftButton);
}

const char *kStoredBox = R"({"id": 7, "name": "箱", "unit_type": 3, "default_spec_id": 71, "spec_list": [
    {"id": 71, "name": "箱", "unit_rate": 1, "sort_id": 1}, {"id": 72, "name": "件", "unit_rate": 12, "sort_id": 2}]})";
} // namespace

class TstUnitInfoPage : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    Json lastBody(const QString &method) {
        Json body;
        for (const standin::Request &r : server().requests())
            if (r.method == method && r.path == QLatin1String("base/unit/list"))
                body = r.json();
        return body;
    }

    // Opens the page the way the goods editor does; the page and the pending result.
    QCoro::Task<QList<UnitData>> openThroughGoodsEditor(std::optional<UnitData> unit, InfoAction action) {
        return GoodsSpecAction::specAction(nullptr, std::move(unit), action);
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
        closeUnitWindows();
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
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        rows("unit") = {Json::parse(kStoredBox)};
        rows("goods_unit") = {Json::parse(R"({"id": 1, "name": "可乐", "unit_id": 7, "spec_id": 71})")};
        server().clearRequests();
    }
    void cleanup() {
        closeUnitWindows();
        m_dialogs.reset();
    }

    // The goods editor's "add a unit": a new multi-package unit typed in the page comes back
    // to it as the stored unit; the name fills the first row with the rate 1. The rate is typed
    // in the firm's notation.
    void goodsEditorAddsPackageUnit_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("rate");
        QTest::newRow("style 0") << 0 << "20" << 20.0;
        QTest::newRow("style 1, decimals") << 1 << "2.5" << 2.5;
        QTest::newRow("style 3, comma decimals") << 3 << "2,5" << 2.5;
        QTest::newRow("style 4, comma decimals") << 4 << "0,5" << 0.5;
    }
    void goodsEditorAddsPackageUnit() {
        QFETCH(int, style);
        QFETCH(QString, typed);
        QFETCH(double, rate);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
        auto result = openThroughGoodsEditor(std::nullopt, InfoAction::ADD);
        UnitInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedUnitPage()));
        click(page, QStringLiteral("kind3"));
        QTRY_COMPARE(fieldsNamed(page, QStringLiteral("rowRate")).size(), 2);
        typeInto(fieldsNamed(page, QStringLiteral("unitName")).value(0), QStringLiteral("包"));
        QCOMPARE(fieldsNamed(page, QStringLiteral("rowName")).value(0)->text(), QStringLiteral("包"));
        QCOMPARE(fieldsNamed(page, QStringLiteral("rowRate")).value(0)->text(), QStringLiteral("1"));
        QVERIFY(!fieldsNamed(page, QStringLiteral("rowRate")).value(0)->isEnabled());
        typeInto(fieldsNamed(page, QStringLiteral("rowName")).value(1), QStringLiteral("盒"));
        typeInto(fieldsNamed(page, QStringLiteral("rowRate")).value(1), typed);
        page->save();
        const QList<UnitData> back = testenv::wait(std::move(result));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].name, std::optional<QString>(QStringLiteral("包")));
        QVERIFY(back[0].id.value_or(0) > 0);
        const Json body = lastBody(QStringLiteral("POST"));
        QCOMPARE(body["unit_type"], Json(3));
        Json lines = body["spec_list"];
        QCOMPARE(lines[1]["rate"].get<double>(), rate);
        lines[1].erase("rate");
        QCOMPARE(lines, Json::parse(R"([{"id": null, "name": "包", "rate": 1.0, "sort_id": 1},
                                        {"id": null, "name": "盒", "sort_id": 2}])"));
        QVERIFY(!openedUnitPage());
    }

    // Refusals keep the page and what was typed; a trailing blank package row stops the save.
    void refusalsKeepThePage() {
        auto result = openThroughGoodsEditor(std::nullopt, InfoAction::ADD);
        UnitInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedUnitPage()));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("基本单位不能为空！"));
        click(page, QStringLiteral("kind3"));
        QTRY_COMPARE(fieldsNamed(page, QStringLiteral("rowRate")).size(), 2);
        typeInto(fieldsNamed(page, QStringLiteral("unitName")).value(0), QStringLiteral("包"));
        typeInto(fieldsNamed(page, QStringLiteral("rowName")).value(1), QStringLiteral("盒"));
        typeInto(fieldsNamed(page, QStringLiteral("rowRate")).value(1), QStringLiteral("20"));
        click(page, QStringLiteral("addRow"));
        QTRY_COMPARE(fieldsNamed(page, QStringLiteral("rowName")).size(), 3);
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("规格名称不能为空！"));
        QVERIFY(openedUnitPage());
        QTRY_COMPARE(fieldsNamed(page, QStringLiteral("rowName")).size(), 3);
        QCOMPARE(fieldsNamed(page, QStringLiteral("rowName")).value(1)->text(), QStringLiteral("盒"));
        QCOMPARE(fieldsNamed(page, QStringLiteral("rowRate")).value(1)->text(), QStringLiteral("20"));
        QVERIFY(lastBody(QStringLiteral("POST")).is_null());
        page->cancel();
        QCOMPARE(testenv::wait(std::move(result)).size(), 0);
    }

    // EDIT from the goods editor: the default spec cannot be deleted, another row asks first;
    // leaving returns nothing and sends nothing.
    void editDeletesRowsAndLeaves() {
        const UnitData box = *JsonConvert::fromJsonAsT<UnitData>(Json::parse(kStoredBox));
        auto result = openThroughGoodsEditor(box, InfoAction::EDIT);
        UnitInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedUnitPage()));
        QCOMPARE(page->nameCtrl()->text(), QStringLiteral("箱"));
        QTRY_COMPARE(fieldsNamed(page, QStringLiteral("rowRate")).size(), 2);
        QCOMPARE(fieldsNamed(page, QStringLiteral("rowRate")).value(1)->text(), QStringLiteral("12"));
        // The first row has no delete button; row 2 is not the default spec and asks.
        m_dialogs->confirmAnswers = {false};
        click(page, QStringLiteral("rowDelete"), 1);
        QTRY_COMPARE(m_dialogs->confirms.size(), 1);
        QCOMPARE(m_dialogs->confirms[0], QStringLiteral("确认删除此行规格吗？"));
        QCOMPARE(page->state().rows.size(), 2);
        page->state().rows.swapItemsAt(0, 1); // the default spec off the fixed first place
        testenv::wait(page->deleteRow(1));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("默认规格不能删除"));
        QCOMPARE(page->state().rows.size(), 2);
        page->cancel();
        QCOMPARE(testenv::wait(std::move(result)).size(), 0);
        QVERIFY(server().requestsTo(QStringLiteral("base/unit/list")).isEmpty());
    }

    // Under the comma-decimal styles a stored rate opens in the firm's notation and a rate typed
    // the firm's way is sent as typed ("2,5" was read as 25).
    void commaRates_data() {
        QTest::addColumn<int>("style");
        QTest::newRow("style 3") << 3;
        QTest::newRow("style 4") << 4;
    }
    void commaRates() {
        QFETCH(int, style);
        const int was = firmFormat().currencyStyle;
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto restore = qScopeGuard([was] {
            firmFormat().currencyStyle = was;
            Currency::init();
        });
        Json stored = Json::parse(kStoredBox);
        stored["spec_list"][1]["unit_rate"] = 2.5;
        rows("unit") = {stored};
        const UnitData box = *JsonConvert::fromJsonAsT<UnitData>(stored);
        auto result = openThroughGoodsEditor(box, InfoAction::EDIT);
        UnitInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedUnitPage()));
        QTRY_COMPARE(fieldsNamed(page, QStringLiteral("rowRate")).size(), 2);
        QCOMPARE(fieldsNamed(page, QStringLiteral("rowRate")).value(1)->text(), QStringLiteral("2,5"));
        typeInto(fieldsNamed(page, QStringLiteral("rowRate")).value(1), QStringLiteral("12,5"));
        QCOMPARE(fieldsNamed(page, QStringLiteral("rowRate")).value(1)->text(), QStringLiteral("12,5"));
        m_dialogs->confirmAnswers = {true, true};
        page->save();
        testenv::wait(std::move(result));
        const Json body = lastBody(QStringLiteral("PUT"));
        QVERIFY2(!body.is_null(), qPrintable(m_dialogs->toasts.join(u'|')));
        QCOMPARE(body["spec_list"][1]["rate"], Json(12.5));
    }

    // Lowering a used unit to a basic one asks; confirmed, the stored unit is returned.
    void editLowersUsedUnit() {
        const UnitData box = *JsonConvert::fromJsonAsT<UnitData>(Json::parse(kStoredBox));
        auto result = openThroughGoodsEditor(box, InfoAction::EDIT);
        UnitInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedUnitPage()));
        click(page, QStringLiteral("kind0"));
        QTRY_COMPARE(fieldsNamed(page, QStringLiteral("specName")).size(), 1);
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("kindTip"))->text(), QStringLiteral("单位就是规格，有且只有一个规格"));
        m_dialogs->confirmAnswers = {true};
        page->save();
        const QList<UnitData> back = testenv::wait(std::move(result));
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY(m_dialogs->confirms[0].startsWith(QStringLiteral("有【可乐】等【1】个货品引用了此单位")));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].id, std::optional<qint64>(7));
        const Json body = lastBody(QStringLiteral("PUT"));
        QCOMPARE(body["unit_type"], Json(0));
        QCOMPARE(body["base_unit_id"], Json(7));
    }

    // The route's arguments: a mode and a unit map; EDIT needs the unit.
    void routeArguments_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("title"); // "" builds nothing
        QTest::newRow("no map") << "null" << "添加货品单位";
        QTest::newRow("add") << R"({"action": "ADD", "unit": null})" << "添加货品单位";
        QTest::newRow("edit") << QString::fromUtf8(R"({"action": "EDIT", "unit": )") + QString::fromUtf8(kStoredBox) + "}"
                              << "修改货品单位";
        QTest::newRow("edit without unit") << R"({"action": "EDIT", "unit": null})" << "";
        QTest::newRow("unknown mode") << R"({"action": "COPY"})" << "";
        QTest::newRow("mode of wrong kind") << R"({"action": 1})" << "";
        QTest::newRow("unit not a map") << R"({"action": "EDIT", "unit": [7]})" << "";
    }
    void routeArguments() {
        QFETCH(QString, given);
        QFETCH(QString, title);
        const RouteBuilder *build = Routes::routesList.find(QStringLiteral("/UnitInfoPage"));
        QVERIFY(build);
        std::unique_ptr<QWidget> page((*build)(nullptr, Json::parse(given.toStdString())));
        if (title.isEmpty()) {
            QVERIFY(!page);
            return;
        }
        auto *unitPage = qobject_cast<UnitInfoPage *>(page.get());
        QVERIFY(unitPage);
        QCOMPARE(Routes::pageName(unitPage), QStringLiteral("UnitInfoPage"));
        unitPage->show();
        QTRY_VERIFY(unitPage->findChild<QLabel *>(QStringLiteral("kindTip")));
        bool shown = false;
        for (QLabel *l : unitPage->findChildren<QLabel *>())
            shown = shown || l->text() == title;
        QVERIFY2(shown, qPrintable(title));
    }
};

ERP_WIDGET_TEST_MAIN(TstUnitInfoPage)

#include "tst_unit_info_page.moc"

} // namespace tst_unit_info_page
