// labels: gui integration
// The dialog steps of the catalogue and partner calls as the user meets them: the level's
// name with its tracking switch, the refusal that offers the bill, the customer picker with
// its marked rows and the merge warning.
#include "widget_test_main.h"
#include "model/config/firm.h"
#include "model/goods/price_level_model.h"
#include "model/goods/sku_model.h"
#include "model/config/tp_model.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_partner_routes.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_catalogue_dialogs {

using Json = nlohmann::ordered_json;

namespace {
template <class W = QWidget> W *inTop(const QString &name = QString()) {
    DialogRoute *r = DialogRoute::top();
    return r ? r->findChild<W *>(name) : nullptr;
}
template <class T> T finish(QCoro::Task<T> &task) {
    if (!task.isReady())
        for (auto *r : DialogRoute::stack())
            r->pop();
    return testenv::wait(std::move(task));
}
SuperSelector *shownSelector() {
    for (auto *s : DialogRoute::defaultHost()->findChildren<SuperSelector *>())
        if (DialogRoute::of(s) && !DialogRoute::of(s)->isClosed())
            return s;
    return nullptr;
}
QString shownText(QWidget *w) {
    auto *t = w ? w->findChild<SuperRichText *>() : nullptr;
    return t ? t->plainText() : QString();
}
} // namespace

class TstCatalogueDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCatalogueRoutes(server());
        standin::installPartnerRoutes(server());
        // The customer list of the picker: the customers among the partners.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("base/customer/list"), [](const standin::Request &, standin::Server &s) {
            Json data = Json::array();
            for (const Json &r : s.store().collection(QStringLiteral("tp")).rows)
                if (r.value("type", 0) == 1)
                    data.push_back(r);
            return standin::Reply::envelope(0, QStringLiteral("操作成功"), data);
        });
    }
    void cleanupTestCase() {
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        rows("price_level") = {Json::parse(R"({"id": 2, "name": "批发价", "type": "S", "sys": false, "track": false})")};
        PriceLevelData wholesale;
        wholesale.id = 2;
        wholesale.name = QStringLiteral("批发价");
        wholesale.type = QStringLiteral("S");
        Firm::priceLevelList = {wholesale};
        server().clearRequests();
    }
    void cleanup() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        QTest::qWait(5); // the closed routes are deleted before the next test
    }

    void levelNameWithTrackingSwitch() {
        const PriceLevelData mine = Firm::priceLevelList[0];
        // The switch turned on, then "取消": nothing sent, the level as it was.
        auto cancelled = PriceLevelModel::postLevel(mine);
        QTRY_VERIFY(inTop<ItemSwitch>("switchRow"));
        auto *row = inTop<ItemSwitch>("switchRow");
        QCOMPARE(shownText(row), QStringLiteral("价格跟踪\n开启后能记忆客户上一次批发价，下次开单自动带入"));
        QCOMPARE(inTop<TextEditor>("inputField")->lineEdit()->text(), QStringLiteral("批发价"));
        QVERIFY(!row->fswitch()->value());
        QTest::mouseClick(row->fswitch(), Qt::LeftButton);
        QVERIFY(row->fswitch()->value());
        QTest::mouseClick(inTop<ExIconButton>("cancelButton"), Qt::LeftButton);
        QVERIFY(!finish(cancelled));
        QVERIFY(server().requestsTo("base/price/level").isEmpty());
        QCOMPARE(Firm::priceLevelList[0].track, false);

        // Turned on and saved under a new name: the switch's state goes, the list follows.
        auto saved = PriceLevelModel::postLevel(mine);
        QTRY_VERIFY(inTop<ItemSwitch>("switchRow"));
        QTest::mouseClick(inTop<ItemSwitch>("switchRow")->fswitch(), Qt::LeftButton);
        QLineEdit *field = inTop<TextEditor>("inputField")->lineEdit();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("VIP2"));
        QTest::mouseClick(inTop<ExIconButton>("okButton"), Qt::LeftButton);
        QTRY_VERIFY(saved.isReady());
        const std::optional<PriceLevelData> level = finish(saved);
        QVERIFY(level);
        QCOMPARE(level->track, true);
        QCOMPARE(server().requestsTo("base/price/level").value(0).json().value("track", false), true);
        QCOMPARE(Firm::priceLevelList[0].name, std::optional<QString>("VIP2"));
        QCOMPARE(mine.track, false);
    }

    void groupRefusalOffersItsBill() {
        server().store().collection("sku_group").idKey = "group_id";
        rows("sku_group") = {Json::parse(R"({"group_id": 3, "group_name": "常用色", "type_id": 2, "sku_list": [
                                            {"id": 32, "std_id": null, "name": "蓝"}]})")};
        rows("bill_sku") = {Json::parse(R"({"id": 1, "sku_id": 32, "bill_id": 880, "bill_type": 4})")};
        auto task = SkuModel::deleteSkuGroup(2, 3);
        QTRY_VERIFY(inTop<QWidget>("billRefusal"));
        QWidget *box = inTop<QWidget>("billRefusal");
        QCOMPARE(DialogRoute::stack().size(), 1);
        QVERIFY(box->findChild<QLabel *>() && box->findChild<QLabel *>()->text() == QStringLiteral("删除失败"));
        QCOMPARE(shownText(box), QStringLiteral("【蓝】已被单据使用，不能删除"));
        const QList<TextSpanPart> spans = box->findChild<SuperRichText *>()->spans();
        QVERIFY(std::any_of(spans.begin(), spans.end(), [](const TextSpanPart &p) { return p.marked && p.text == "蓝"; }));
        // "查看单据" closes the dialog (and goes to the bill); the call ends.
        QTest::mouseClick(box->findChild<ExIconButton *>("openBillButton"), Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        finish(task);
        QCOMPARE(rows("sku_group").size(), 1);
    }

    void mergePickerAndWarning() {
        rows("tp") = {Json::parse(R"({"id": 11, "name": "张三", "tel": "135", "type": 1, "debt": 12.5})"),
                      Json::parse(R"({"id": 12, "name": "李四", "tel": "139", "type": 1, "debt": 0})")};
        // Pages open without a module check only outside a session whose modules are loaded.
        Firm::reset();
        for (bool confirm : {false, true}) {
            auto task = TpModel::mergeTpSelect(QStringLiteral("李四"));
            QTRY_VERIFY(shownSelector() && shownSelector()->rows().size() == 2);
            SuperSelector *picker = shownSelector();
            QTRY_COMPARE(picker->rowWidgets().size(), 2);
            QCOMPARE(shownText(picker->rowWidgets()[0]), QStringLiteral("电话：135\n客户：张三"));
            auto *debt = picker->rowWidgets()[0]->findChild<QLabel *>("trailing");
            QVERIFY(debt && debt->text().startsWith(QStringLiteral("欠款：12.5")));
            QVERIFY(!picker->rowWidgets()[1]->findChild<QLabel *>("trailing")); // no debt, no text
            picker->tapRow(0);
            QTRY_VERIFY(inTop<QWidget>("warningPanel"));
            QWidget *panel = inTop<QWidget>("warningPanel");
            QCOMPARE(shownText(panel), QStringLiteral("确认将【李四】的资料删除？\n同时将其资料和业务数据并入到【张三】？\n此操作不可逆，请谨慎进行！"));
            auto *buttons = panel->findChild<SaveAndCancel *>();
            QCOMPARE(buttons->saveButton()->findChild<QLabel *>() ? buttons->saveButton()->findChild<QLabel *>()->text() : QString(),
                     QStringLiteral("确定"));
            QTest::mouseClick(confirm ? buttons->saveButton() : buttons->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(task.isReady());
            const std::optional<Json> chosen = finish(task);
            QCOMPARE(chosen.has_value(), confirm);
            if (confirm)
                QCOMPARE(chosen->value("id", 0), 11);
        }
        // Left without a choice: none, and no warning.
        auto left = TpModel::mergeTpSelect(QStringLiteral("李四"));
        QTRY_VERIFY(shownSelector());
        QVERIFY(!finish(left));
    }
};

ERP_WIDGET_TEST_MAIN(TstCatalogueDialogs)

#include "tst_catalogue_dialogs.moc"

} // namespace tst_catalogue_dialogs
