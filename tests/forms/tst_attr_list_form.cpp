// labels: gui integration
// The attribute list form and its type editor over the stand-in: the header's add from the
// 11th detail on, a refused multi-choice switch going back, a new type without a name, the
// delete of a type that goods use with its second question.
#include "widget_test_main.h"
#include "forms/base/attr/attr_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "pages/base/attribute/attr_info_page.h"
#include "scripted_dialogs.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_fixture.h"

#include <QtTest>

namespace tst_attr_list_form {

using Json = nlohmann::ordered_json;

namespace {
AttrInfoPage *openedAttrPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<AttrInfoPage *>(w->page()))
            return p;
    return nullptr;
}

void closeAttrWindows() {
    for (int i = 0; i < 5 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

QString attrQueryValue(const standin::Request &r, const QString &key) {
    for (const auto &[k, v] : r.query)
        if (k == key)
            return v;
    return QString();
}

int attrDetailButtons(AttrInfoPage *page) {
    return int(page->bodyWidget()->findChildren<ExButton *>(QStringLiteral("attrDetail")).size());
}
} // namespace

class TstAttrListForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }
    QList<standin::Request> sent(const QString &method, const QString &path) {
        QList<standin::Request> out;
        for (const standin::Request &r : server().requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    void seedDetails(qint64 typeId, int count, qint64 firstId) {
        for (int i = 0; i < count; ++i)
            rows("attr") << Json{{"id", firstId + i}, {"name", QStringLiteral("值%1").arg(i + 1).toStdString()},
                                 {"type_id", typeId}, {"sort_id", i + 1}};
    }
    std::unique_ptr<AttrListForm> openForm() {
        auto form = std::make_unique<AttrListForm>(m_frame->app.get());
        form->setGeometry(0, 0, 1000, 500);
        form->show();
        (void)QTest::qWaitFor([&] { return form->controller()->rows().size() == size_t(rows("attr_type").size()); }, 5000);
        return form;
    }
    LatticeRowPtr rowNamed(AttrListForm &form, const QString &name) {
        for (const LatticeRowPtr &r : form.controller()->rows())
            if (r->value(QStringLiteral("name")).toString() == name)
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
        closeAttrWindows();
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
        testenv::wait(Firm::loadModuleList()); // pages open only with the firm's modules known
        rows("attr_type") = {Json::parse(R"({"id": 5, "name": "品牌", "multi": false})"),
                             Json::parse(R"({"id": 6, "name": "产地", "multi": false})")};
        rows("attr").clear();
        seedDetails(5, 10, 100);
        seedDetails(6, 11, 200);
        rows("goods_attr") = {Json::parse(R"({"id": 1, "attr_id": 100})")};
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() {
        closeAttrWindows();
        m_dialogs.reset();
    }

    // The header's "新增" shows from the 11th detail on; the dashed add is always there.
    void headerAddFromEleventh_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("details");
        QTest::newRow("10 details") << "品牌" << 10;
        QTest::newRow("11 details") << "产地" << 11;
    }
    void headerAddFromEleventh() {
        QFETCH(QString, type);
        QFETCH(int, details);
        auto form = openForm();
        QCOMPARE(rowNamed(*form, QStringLiteral("品牌"))->value(QStringLiteral("multi")).toBool(), false);
        auto result = form->modifyRow(rowNamed(*form, type));
        AttrInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedAttrPage()));
        QTRY_COMPARE(attrDetailButtons(page), details);
        QVERIFY(page->headerAdd());
        QCOMPARE(!page->headerAdd()->isHidden(), details > 10);
        QVERIFY(page->bodyWidget()->findChild<QWidget *>(QStringLiteral("attrAddDetail")));
        QCOMPARE(attrQueryValue(sent("GET", "base/attr/list").value(0), QStringLiteral("page_size")), QStringLiteral("100"));
        // Closed any way, the list reloads.
        const int loads = int(sent("GET", "base/attr/type").size());
        page->cancel();
        testenv::wait(std::move(result));
        QTRY_VERIFY(int(sent("GET", "base/attr/type").size()) > loads);
    }

    // A switch the service refuses shows the old value again; a taken one the new value.
    void refusedSwitchGoesBack() {
        AttrTypeData type;
        type.id = 5;
        type.name = QStringLiteral("品牌");
        auto result = Routes::inst().to(new AttrInfoPage(InfoAction::EDIT, type));
        AttrInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedAttrPage()));
        QTRY_VERIFY(page->bodyWidget()->findChild<ItemSwitch *>(QStringLiteral("attrMulti")));
        standin::Fault f;
        f.kind = standin::Fault::Kind::NegativeCode;
        f.path = QStringLiteral("base/attr/type");
        f.code = -3;
        f.message = QStringLiteral("服务繁忙");
        server().addFault(f);
        testenv::wait(page->switchMulti(true));
        QTRY_COMPARE(page->bodyWidget()->findChild<ItemSwitch *>(QStringLiteral("attrMulti"))->fswitch()->value(), false);
        QCOMPARE(page->state().type().multi, false);
        testenv::wait(page->switchMulti(true));
        QTRY_COMPARE(page->bodyWidget()->findChild<ItemSwitch *>(QStringLiteral("attrMulti"))->fswitch()->value(), true);
        QCOMPARE(rows("attr_type")[0]["multi"], Json(true));
        page->cancel();
        testenv::wait(std::move(result));
    }

    // A new type whose name dialog is cancelled shows only the label and an empty name
    // button; a name then shows the switch and the details' add; "保存" closes with true and
    // the list reloads with the new type.
    void newTypeGetsNameFirst() {
        auto form = openForm();
        auto result = form->addType();
        AttrInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedAttrPage()));
        QTRY_COMPARE(m_dialogs->inputs.size(), 1); // asked at once, cancelled
        QCOMPARE(m_dialogs->inputs[0], QStringLiteral("请输入类型名称"));
        QVERIFY(!page->bodyWidget()->findChild<ItemSwitch *>());
        QVERIFY(!page->bodyWidget()->findChild<QWidget *>(QStringLiteral("attrAddDetail")));
        QVERIFY(sent("POST", "base/attr/type").isEmpty());

        m_dialogs->inputAnswers = {QStringLiteral("季节")};
        QTest::mouseClick(page->bodyWidget()->findChild<ExButton *>(QStringLiteral("attrTypeName")), Qt::LeftButton);
        QTRY_VERIFY(page->bodyWidget()->findChild<QWidget *>(QStringLiteral("attrAddDetail")));
        // Three names in the add dialog, an empty one, then closed: three requests.
        m_dialogs->inputAnswers = {QStringLiteral("春"), QStringLiteral("夏"), QString(), QStringLiteral("秋"), std::nullopt};
        testenv::wait(page->addDetails());
        QCOMPARE(sent("POST", "base/attr/list").size(), 3);
        QTRY_COMPARE(attrDetailButtons(page), 3);
        QCOMPARE(m_dialogs->inputRequests.last().maxLength, 48);
        page->findChild<QWidget *>(QStringLiteral("saveButton"))->setFocus();
        QTest::mouseClick(qobject_cast<ExIconButton *>(page->findChild<QWidget *>(QStringLiteral("saveButton"))), Qt::LeftButton);
        testenv::wait(std::move(result));
        QTRY_VERIFY(rowNamed(*form, QStringLiteral("季节")));
    }

    // Deleting a type goods use: the question, -1, the second question; declining it sends
    // no forced delete and does not reload; confirming deletes the type.
    void deleteUsedType() {
        auto form = openForm();
        m_dialogs->confirmAnswers = {true, false};
        const int loads = int(sent("GET", "base/attr/type").size());
        testenv::wait(form->deleteRow(rowNamed(*form, QStringLiteral("品牌"))));
        QCOMPARE(m_dialogs->confirms, (QStringList{"确认删除【品牌】及其所有的明细",
                                                   "有货品使用了此类属性，确认删除此类属性及所有货品涉及的属性?"}));
        QCOMPARE(sent("DELETE", "base/attr/type").size(), 1);
        QCOMPARE(int(sent("GET", "base/attr/type").size()), loads);
        m_dialogs->confirmAnswers = {true, true};
        testenv::wait(form->deleteRow(rowNamed(*form, QStringLiteral("品牌"))));
        const QList<standin::Request> deletes = sent("DELETE", "base/attr/type");
        QCOMPARE(deletes.size(), 3);
        QCOMPARE(deletes[2].json()["force"], Json(true));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(1));
    }
};

ERP_WIDGET_TEST_MAIN(TstAttrListForm)

#include "tst_attr_list_form.moc"

} // namespace tst_attr_list_form
