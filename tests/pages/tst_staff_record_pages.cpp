// labels: gui integration
// The salesperson card and the warehouse record page against the stand-in: what they show
// from a record, what they send, and the record they hand back.
#include "widget_test_main.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/stock/warehouse_model.h"
#include "pages/base/owner/owner_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "widgets/button/f_switch.h"
#include "widgets/editor/text_editor.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QtTest>

namespace tst_staff_record_pages {

using Json = nlohmann::ordered_json;

namespace {
template <class Page> Page *openedPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    return nullptr;
}

void closeWindows() {
    for (int i = 0; i < 5 && !FormRoutes::windows().isEmpty(); ++i) {
        Routes::inst().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}
} // namespace

class TstStaffRecordPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installStaffRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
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
        record.userId = 3001;
        Firm::signIn(record);
        OwnerData owner;
        owner.shopId = 1;
        Firm::defaultOwner = owner;
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        QVERIFY(Firm::moduleListLoaded());
        Firm::warehouseList = testenv::wait(WarehouseModel::loadList({.pageSize = 1000}));
        server().clearRequests();
        m_dialogs->toasts.clear();
        m_dialogs->confirms.clear();
    }
    void cleanup() { closeWindows(); }

    // A disabled salesperson of another shop is shown off and saved off, in his own shop.
    void salespersonCard() {
        OwnerData r;
        r.id = 4;
        r.name = QStringLiteral("王五");
        r.tel = QStringLiteral("139");
        r.status = 0;
        r.shopId = 9;
        auto result = Routes::inst().to(new OwnerPage(r));
        OwnerPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<OwnerPage>()));
        auto *status = page->findChild<StatusBar *>(QStringLiteral("status"));
        QTRY_VERIFY(status);
        QVERIFY(!status->value());
        QCOMPARE(status->stateLabel()->text(), QStringLiteral("停用"));
        QCOMPARE(page->nameCtrl()->text(), QStringLiteral("王五"));
        page->save();
        const QVariant saved = testenv::wait(std::move(result));
        QVERIFY(saved.canConvert<OwnerData>());
        QCOMPARE(saved.value<OwnerData>().id, std::optional<qint64>(4));
        const Json body = server().requestsTo(QStringLiteral("base/owner/list")).last().json();
        QCOMPARE(body["status"], Json(0));
        QCOMPARE(body["shop_id"], Json(9));
    }

    // Accepted without a record: the card closes with none (the bill head keeps its
    // salesperson); refused, it stays with its input.
    void salespersonSavedWithoutRecord_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted without a record") << false;
        QTest::newRow("refused") << true;
    }
    void salespersonSavedWithoutRecord() {
        QFETCH(bool, refused);
        standin::Fault answer;
        answer.path = QStringLiteral("base/owner/list");
        answer.method = QStringLiteral("POST");
        if (refused) {
            answer.kind = standin::Fault::Kind::NegativeCode;
        } else {
            answer.kind = standin::Fault::Kind::Status;
            answer.status = 200;
            answer.body = QByteArrayLiteral(R"({"retCode":0,"msg":"保存成功"})");
        }
        server().addFault(answer);
        auto result = Routes::inst().to(new OwnerPage);
        OwnerPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<OwnerPage>()));
        page->nameCtrl()->setText(QStringLiteral("孙七"));
        testenv::wait(page->save());
        QCOMPARE(server().requestsTo(QStringLiteral("base/owner/list")).size(), 1);
        if (refused) {
            QCOMPARE(openedPage<OwnerPage>(), page);
            QCOMPARE(page->nameCtrl()->text(), QStringLiteral("孙七"));
            Routes::inst().back();
        }
        const QVariant closed = testenv::wait(std::move(result));
        QVERIFY(!closed.canConvert<OwnerData>());
        QVERIFY(!openedPage<OwnerPage>());
    }

    void emptySalespersonNameStays() {
        Routes::inst().to(new OwnerPage);
        OwnerPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<OwnerPage>()));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("业务员名称不能为空!"));
        QVERIFY(openedPage<OwnerPage>());
        QVERIFY(server().requestsTo(QStringLiteral("base/owner/list")).isEmpty());
    }

    void warehousePage() {
        auto result = Routes::inst().to(new WarehouseInfoPage);
        WarehouseInfoPage *page = nullptr;
        QTRY_VERIFY((page = openedPage<WarehouseInfoPage>()));
        // An existing name is asked about; refused, the page stays with its input.
        page->nameCtrl()->setText(QStringLiteral("二号仓"));
        page->telCtrl()->setText(QStringLiteral("0571-2"));
        testenv::wait(page->save());
        QCOMPARE(m_dialogs->confirms, QStringList{"已经存在相同名称的仓库，确认继续保存吗？"});
        QVERIFY(openedPage<WarehouseInfoPage>());
        QCOMPARE(page->telCtrl()->text(), QStringLiteral("0571-2"));
        page->nameCtrl()->setText(QStringLiteral("三号仓"));
        page->setEnabledFlag(false);
        page->save();
        const QVariant saved = testenv::wait(std::move(result));
        QVERIFY(saved.canConvert<WhseData>());
        QCOMPARE(saved.value<WhseData>().name, QStringLiteral("三号仓"));
        QCOMPARE(saved.value<WhseData>().status, std::optional<qint64>(0));
        QTRY_VERIFY(std::any_of(Firm::warehouseList.begin(), Firm::warehouseList.end(),
                                [](const WhseData &w) { return w.name == QStringLiteral("三号仓"); }));
    }
};

ERP_WIDGET_TEST_MAIN(TstStaffRecordPages)

#include "tst_staff_record_pages.moc"

} // namespace tst_staff_record_pages
