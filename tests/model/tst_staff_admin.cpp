// labels: integration
// Staff administration against the stand-in: the staff editor's load and save (what is sent,
// what is asked, what refuses), scopes that must never widen, the module rights choice, the
// staff grid rows, shops and warehouses with the session's warehouse list.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/config/module_rights_state.h"
#include "model/config/owner_edit_state.h"
#include "model/config/owner_model.h"
#include "model/config/shop_model.h"
#include "model/stock/warehouse_model.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_catalogue_routes.h"
#include "standin_fixture.h"
#include "standin_staff_routes.h"
#include "test_env.h"
#include "util/env.h"
#include "util/toast.h"

#include <QtTest>
#include <functional>

namespace tst_staff_admin {

using Json = nlohmann::ordered_json;
using standin::Fault;
using testenv::wait;

namespace {
ModuleData module(qint64 id, const char *group, const char *name) {
    ModuleData m;
    m.id = id;
    m.typeName = QString::fromUtf8(group);
    m.name = QString::fromUtf8(name);
    return m;
}

ModuleMap firmModules() {
    ModuleMap map;
    for (const ModuleData &m : {module(101, "单据", "销售单"), module(102, "单据", "进货单"), module(401, "仓库", "库存"),
                                module(313, "报表", "客户统计"), module(402, "仓库", "盘点")})
        map.insert(*m.id, m);
    return map;
}

// The operator 李四 as the stand-in holds him, with scopes set for a case.
OwnerData operatorRecord() {
    OwnerData r;
    r.id = 2;
    r.name = QStringLiteral("李四");
    r.code = QStringLiteral("13700000002");
    r.tel = QStringLiteral("13700000002");
    r.shopId = 1;
    r.shopName = QStringLiteral("总店");
    r.userId = 3002;
    r.login = true;
    r.admin = false;
    r.moduleList = QStringLiteral("101");
    r.blockList = QStringLiteral("11");
    return r;
}

QList<ScopeEntry> entries(std::initializer_list<qint64> ids) {
    QList<ScopeEntry> out;
    for (qint64 id : ids)
        out.append({id, QString::number(id)});
    return out;
}
} // namespace

class TstStaffAdmin : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    testenv::ScriptedDialogs &dialogs() { return *m_dialogs; }

    // The body of the one staff save sent, or null when none was.
    Json savedStaff() {
        const auto posts = server().requestsTo(QStringLiteral("base/owner/list"));
        for (const standin::Request &r : posts)
            if (r.method == QLatin1String("POST")) {
                if (r.verdict != QLatin1String("ok") || !QByteArray(r.answer).contains("\"retCode\":0"))
                    return Json("refused: " + r.answer.toStdString());
                return r.json();
            }
        return Json();
    }
    int postsTo(const char *path) {
        int n = 0;
        for (const standin::Request &r : server().requestsTo(QString::fromLatin1(path)))
            n += r.method == QLatin1String("POST") ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = true;
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(server());
        standin::installCatalogueRoutes(server());
        standin::installStaffRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        if (server().store().collection(QStringLiteral("customer_label")).rows.isEmpty())
            server().store().seed(QStringLiteral("customer_label"),
                                  {Json{{"id", 71}, {"name", "批发"}, {"type_name", "渠道"}},
                                   Json{{"id", 72}, {"name", "零售"}, {"type_name", "渠道"}}});
        // The module list the own save reloads.
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &,
                                                                                         standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"),
                                            Json::array({Json{{"id", 101}, {"name", "销售单"}, {"type_name", "单据"}}}));
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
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
        Firm::moduleList = firmModules();
        Firm::warehouseList = wait(WarehouseModel::loadList({.pageSize = 1000}));
        BlockData b;
        b.id = 11;
        b.title = QStringLiteral("销售额");
        Firm::blockList = {b};
        m_standin->signIn();
        server().clearRequests();
        server().clearFaults();
        Toast::dismissAll();
        dialogs().toasts.clear();
        dialogs().tips.clear();
        dialogs().confirms.clear();
        dialogs().confirmAnswers.clear();
    }

    // ---- the editor's save --------------------------------------------------------------

    void editorSave_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("asked");   // confirmations, in order (all answered yes)
        QTest::addColumn<QString>("expect");      // "key=value;..." of the body sent, or "none"
        QTest::newRow("new member: defaults, first shop")
            << "new" << QStringList{"确认保存吗？"}
            << "login=false;admin=false;modify_goods=true;view_other_bill=true;excel_export=true;"
               "block_list=101,102,105,104,103;module_list=;shop_list=;whse_list=;attr_list=;shop_id=1;id=null";
        QTest::newRow("admin gets every right, no module question")
            << "admin" << QStringList{"确认保存吗？"}
            << "admin=true;modify_goods=true;view_cost_price=true;delete_bill=true;module_list=";
        QTest::newRow("every warehouse chosen is stored as all")
            << "fullWhse" << QStringList{"确认保存吗？"} << "whse_list=;module_list=101;block_list=11";
        QTest::newRow("own shop joins the shop scope")
            << "ownShop"
            << QStringList{"员工所属机构【总店】将自动加入可查看的机构范围，确认继续保存吗？", "确认保存吗？"}
            << "shop_list=2,1;shop_id=1";
        QTest::newRow("own shop completing the scope makes it all")
            << "ownShopAll"
            << QStringList{"员工所属机构【总店】将自动加入可查看的机构范围，确认继续保存吗？", "确认保存吗？"}
            << "shop_list=";
        QTest::newRow("no modules asks first") << "noModules"
                                               << QStringList{"没有给员工设定任何可用模块，确认保存吗？", "确认保存吗？"}
                                               << "module_list=;login=true";
    }
    void editorSave() {
        QFETCH(QString, scenario);
        QFETCH(QStringList, asked);
        QFETCH(QString, expect);
        std::optional<OwnerData> record;
        if (scenario != QLatin1String("new"))
            record = operatorRecord();
        OwnerEditState state(record);
        wait(state.load());
        QVERIFY(state.failedSources().isEmpty());
        if (scenario == QLatin1String("new"))
            state.name = QStringLiteral("新员工");
        if (scenario == QLatin1String("admin")) {
            state.setAdmin(true);
            state.rights.fill(false);
            state.applyModules({});
        }
        if (scenario == QLatin1String("fullWhse"))
            state.applyScope(OwnerScope::Whse, state.scopeSource(OwnerScope::Whse));
        if (scenario == QLatin1String("ownShop"))
            state.applyScope(OwnerScope::Shop, entries({2}));
        if (scenario == QLatin1String("ownShopAll")) {
            QList<ScopeEntry> allButOwn = state.scopeSource(OwnerScope::Shop);
            allButOwn.removeFirst();
            state.applyScope(OwnerScope::Shop, allButOwn);
        }
        if (scenario == QLatin1String("noModules"))
            state.applyModules({});
        for (int i = 0; i < asked.size(); ++i)
            dialogs().confirmAnswers.append(true);
        QVERIFY(wait(state.save()));
        QCOMPARE(dialogs().confirms, asked);
        const Json body = savedStaff();
        QVERIFY2(body.is_object(), body.dump().c_str());
        QCOMPARE(body.size(), size_t(27));
        for (const QString &pair : expect.split(QLatin1Char(';'))) {
            const QString key = pair.section(QLatin1Char('='), 0, 0), want = pair.section(QLatin1Char('='), 1);
            const Json &v = body[key.toStdString()];
            const QString got = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
            QVERIFY2(got == want, qPrintable(key + ": " + got + " != " + want));
        }
    }

    // Each check stops the save before anything is sent, with its own message.
    void editorValidation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("withModule");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("tips");
        QTest::newRow("blank name") << "  " << "" << true << "名称不能为空!" << "";
        QTest::newRow("blank account") << "孙七" << " " << true << "登录账号不能为空!" << "";
        QTest::newRow("bad account") << "孙七" << "12345" << true << ""
                                     << "员工登录账号必须输入正确的手机号或邮箱地址！因为需要接收系统验证码。";
        QTest::newRow("registered account") << "孙七" << "13800000001" << true << ""
                                            << "员工登录账号【13800000001】在系统中已经注册，不能使用！";
        QTest::newRow("no modules, not confirmed") << "孙七" << "13500000007" << false << "" << "";
    }
    void editorValidation() {
        QFETCH(QString, name);
        QFETCH(QString, account);
        QFETCH(bool, withModule);
        QFETCH(QString, toast);
        QFETCH(QString, tips);
        OwnerEditState state;
        wait(state.load());
        state.name = name;
        state.setLogin(true);
        state.code = account;
        if (withModule)
            state.applyModules({*Firm::moduleList.find(101)});
        QVERIFY(!wait(state.save()));
        QCOMPARE(postsTo("base/owner/list"), 0);
        QCOMPARE(dialogs().toasts.value(0), toast);
        QCOMPARE(dialogs().tips.value(0), tips);
        if (!withModule)
            QCOMPARE(dialogs().confirms, QStringList{"没有给员工设定任何可用模块，确认保存吗？"});
    }

    void ownSaveReloadsBeforeClosing() {
        OwnerData me = operatorRecord();
        me.userId = 3001;
        OwnerEditState state(me);
        wait(state.load());
        dialogs().confirmAnswers = {true};
        Firm::moduleList.clear();
        QVERIFY(wait(state.save()));
        QCOMPARE(server().requestsTo(QStringLiteral("sys/firm/info")).size(), 1);
        QVERIFY(Firm::moduleList.contains(101));
        // Someone else's record reloads nothing.
        server().clearRequests();
        OwnerEditState other(operatorRecord());
        wait(other.load());
        dialogs().confirmAnswers = {true};
        QVERIFY(wait(other.save()));
        QCOMPARE(server().requestsTo(QStringLiteral("sys/firm/info")).size(), 0);
    }

    void refusedSaveKeepsValues() {
        OwnerEditState state(operatorRecord());
        wait(state.load());
        state.name = QStringLiteral("李四改");
        dialogs().confirmAnswers = {true};
        server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/owner/list"), .message = QStringLiteral("账号冲突")});
        QVERIFY(!wait(state.save()));
        QCOMPARE(dialogs().tips, QStringList{"账号冲突"});
        QCOMPARE(state.name, QStringLiteral("李四改"));
        QCOMPARE(dialogs().dismissals > 0, true);
    }

    // ---- scopes that must not widen -----------------------------------------------------

    void scopeSafety_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("expect"); // "key=value;..." sent, or "refused"
        QTest::newRow("a shop on page 2 is found") << "page2" << "shop_list=44;shop_id=44";
        QTest::newRow("failed label load refuses the save") << "labels" << "refused";
        QTest::newRow("failed shop load refuses the save") << "shops" << "refused";
        QTest::newRow("empty session block list loads it") << "blocks" << "block_list=11,13";
        QTest::newRow("failed block load keeps the ids") << "blocksFail" << "block_list=11,13";
        QTest::newRow("unknown attribute id is kept") << "attr" << "attr_list=51,999";
        QTest::newRow("unknown warehouse kept when the rest is chosen") << "whse" << "whse_list=7,8,9,99";
        QTest::newRow("own shop not loaded keeps the record's shop") << "lostShop" << "shop_id=77;shop_list=";
    }
    void scopeSafety() {
        QFETCH(QString, scenario);
        QFETCH(QString, expect);
        OwnerData r = operatorRecord();
        if (scenario == QLatin1String("page2")) {
            r.shopId = 44;
            r.shopList = QStringLiteral("44");
        }
        if (scenario == QLatin1String("labels")) {
            r.tpLabelList = QStringLiteral("71");
            server().addFault({.kind = Fault::Kind::BadGateway, .path = QStringLiteral("base/customer/label_group")});
        }
        if (scenario == QLatin1String("shops")) {
            r.shopList = QStringLiteral("1");
            server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/shop/list")});
        }
        if (scenario.startsWith(QLatin1String("blocks"))) {
            Firm::blockList.clear();
            r.blockList = QStringLiteral("11,13");
            if (scenario == QLatin1String("blocksFail"))
                server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("home/block/list")});
        }
        if (scenario == QLatin1String("attr"))
            r.attrList = QStringLiteral("51,999");
        if (scenario == QLatin1String("whse"))
            r.whseList = QStringLiteral("99");
        if (scenario == QLatin1String("lostShop"))
            r.shopId = 77;
        OwnerEditState state(r);
        wait(state.load());
        if (scenario == QLatin1String("whse"))
            state.applyScope(OwnerScope::Whse, state.scopeSource(OwnerScope::Whse));
        dialogs().confirmAnswers = {true, true};
        const bool saved = wait(state.save());
        if (expect == QLatin1String("refused")) {
            QVERIFY(!saved);
            QCOMPARE(postsTo("base/owner/list"), 0);
            QCOMPARE(dialogs().tips.size(), 1);
            return;
        }
        QVERIFY(saved);
        const Json body = savedStaff();
        QVERIFY2(body.is_object(), body.dump().c_str());
        for (const QString &pair : expect.split(QLatin1Char(';'))) {
            const QString key = pair.section(QLatin1Char('='), 0, 0), want = pair.section(QLatin1Char('='), 1);
            const Json &v = body[key.toStdString()];
            const QString got = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
            QVERIFY2(got == want, qPrintable(key + ": " + got + " != " + want));
        }
    }

    void newMemberWithoutShopIsRefused() {
        server().addFault({.kind = Fault::Kind::NegativeCode, .path = QStringLiteral("base/shop/list")});
        OwnerEditState state;
        OwnerEditSources sources = OwnerEditSources::defaults();
        sources.shops = []() -> QCoro::Task<std::optional<QList<ShopListData>>> { co_return QList<ShopListData>(); };
        wait(state.load(sources));
        state.name = QStringLiteral("新员工");
        QVERIFY(!wait(state.save()));
        QCOMPARE(dialogs().tips.size(), 1);
        QCOMPARE(postsTo("base/owner/list"), 0);
    }

    void sysRecordLocksLoginAndAdmin() {
        OwnerData sys = operatorRecord();
        sys.sys = true;
        sys.admin = true;
        OwnerEditState state(sys);
        wait(state.load());
        state.setLogin(false);
        state.setAdmin(false);
        QVERIFY(state.login());
        QVERIFY(state.admin());
    }

    // ---- module rights --------------------------------------------------------------------

    void moduleRights() {
        ModuleRightsState s(firmModules(), {*firmModules().find(313)});
        QCOMPARE(s.groups().size(), 3);
        QCOMPARE(s.groups()[0].name, QStringLiteral("单据"));
        QCOMPARE(s.groups()[1].name, QStringLiteral("仓库"));
        RoleData keeper;
        keeper.moduleList = QStringLiteral("402,999,401");
        RoleData seller;
        seller.moduleList = QStringLiteral("101");
        s.setRoles({keeper, seller});
        QVERIFY(s.shownRole().has_value()); // the first role's name before any choice
        QCOMPARE(s.chosen().size(), 1);
        const auto ids = [&s] {
            QList<qint64> out;
            for (const ModuleData &m : s.chosen())
                out.append(*m.id);
            return out;
        };
        s.chooseRole(0); // replaces the choice; map order; the unknown 999 skipped
        QCOMPARE(ids(), (QList<qint64>{401, 402}));
        s.chooseRole(0); // the same role again leaves nothing
        QVERIFY(s.chosen().isEmpty());
        s.chooseRole(1);
        QCOMPARE(ids(), (QList<qint64>{101}));
        s.toggle(*firmModules().find(313));
        s.setSelectAll(0, true); // adds 102 and keeps 101 in its place
        QCOMPARE(ids(), (QList<qint64>{101, 313, 102}));
        QVERIFY(!s.groups()[2].selectAll);
        ModuleData other = *firmModules().find(313);
        other.name = QStringLiteral("另一份记录");
        s.toggle(other); // matched by id
        QCOMPARE(ids(), (QList<qint64>{101, 102}));
        s.setSelectAll(0, false);
        QVERIFY(s.chosen().isEmpty());
    }

    // ---- staff lists and the salesperson card ---------------------------------------------

    void gridRowsHideRightsOfSalesmen() {
        OwnerData salesman;
        salesman.name = QStringLiteral("张三");
        salesman.login = false;
        salesman.viewCostPrice = true;
        const Json row = ownerGridRow(salesman);
        for (const OwnerRight &r : OwnerEditState::rightTable())
            QCOMPARE(row[r.key], Json(false));
        QCOMPARE(row["type"], Json("业务员"));
        OwnerData op = operatorRecord();
        op.viewCostPrice = true;
        const Json opRow = ownerGridRow(op);
        QCOMPARE(opRow["view_cost_price"], Json(true));
        QCOMPARE(opRow["type"], Json("业务员+操作员"));
    }

    void salesmanKeepsHisShop() {
        const auto saved = wait(OwnerModel::saveOwnerInfo(QStringLiteral("王五"), {.id = 4, .status = false, .shopId = 9}));
        QVERIFY(saved.accepted && saved.record.has_value());
        const Json body = server().requestsTo(QStringLiteral("base/owner/list")).last().json();
        QCOMPARE(body["shop_id"], Json(9));
        QCOMPARE(body["status"], Json(0));
        // A new one takes the default staff member's shop.
        wait(OwnerModel::saveOwnerInfo(QStringLiteral("赵六"), {.shopId = 9}));
        QCOMPARE(server().requestsTo(QStringLiteral("base/owner/list")).last().json()["shop_id"], Json(1));
    }

    // ---- shops ------------------------------------------------------------------------------

    void shops() {
        QCOMPARE(wait(ShopModel::loadList()).size(), 40);
        const auto all = wait(ShopModel::loadAll());
        QVERIFY(all.has_value());
        QCOMPARE(all->size(), 45);
        server().clearRequests();
        QVERIFY(!wait(ShopModel::saveInfo(QString())).accepted);
        QCOMPARE(dialogs().toasts.value(0), QStringLiteral("名称不能为空!"));
        QCOMPARE(server().requests().size(), 0);
        const auto saved = wait(ShopModel::saveInfo(QStringLiteral("  "))).record;
        QVERIFY(saved && saved->id);
        QCOMPARE(saved->name, QStringLiteral("  "));
        const auto renamed = wait(ShopModel::saveInfo(QStringLiteral("西湖店"), saved->id)).record;
        QCOMPARE(renamed->name, QStringLiteral("西湖店"));
        // The service keeps shop names to 20 characters: 20 are taken, 21 refused.
        QVERIFY(wait(ShopModel::saveInfo(QString(20, QChar(u'店')))).record.has_value());
        QVERIFY(!wait(ShopModel::saveInfo(QString(21, QChar(u'店')))).accepted);
        QVERIFY(!wait(ShopModel::deleteData(1))); // the system shop: the service refuses
        QVERIFY(wait(ShopModel::deleteData(*saved->id)));
    }

    // ---- warehouses -------------------------------------------------------------------------

    void warehouseDuplicate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("id"); // 0: new
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("sent");
        QTest::newRow("own unchanged name") << "主仓库" << qint64(7) << false << false << true;
        QTest::newRow("letter case differs") << "store a" << qint64(0) << false << false << true;
        QTest::newRow("a trailing space differs") << "主仓库 " << qint64(0) << false << false << true;
        QTest::newRow("exact name, not confirmed") << "二号仓" << qint64(0) << true << false << false;
        QTest::newRow("exact name, confirmed") << "二号仓" << qint64(0) << true << true << true;
    }
    void warehouseDuplicate() {
        QFETCH(QString, name);
        QFETCH(qint64, id);
        QFETCH(bool, asks);
        QFETCH(bool, confirm);
        QFETCH(bool, sent);
        dialogs().confirmAnswers = {confirm};
        WhseSaveOptions o;
        if (id)
            o.id = id;
        o.status = false;
        const auto saved = wait(WarehouseModel::saveWhseInfo(name, o)).record;
        QCOMPARE(dialogs().confirms.size(), asks ? 1 : 0);
        QCOMPARE(postsTo("base/warehouse/list"), sent ? 1 : 0);
        QCOMPARE(saved.has_value(), sent);
        if (sent) {
            const Json body = server().requestsTo(QStringLiteral("base/warehouse/list")).last().json();
            QCOMPARE(body["status"], Json(0));
            // The session's list follows in the background.
            QTRY_VERIFY(std::any_of(Firm::warehouseList.begin(), Firm::warehouseList.end(),
                                    [&](const WhseData &w) { return w.id == saved->id && w.status == 0; }));
        }
    }

    void warehouseDelete() {
        const auto extra = wait(WarehouseModel::saveWhseInfo(QStringLiteral("临时仓"), {})).record;
        QVERIFY(extra && extra->id);
        QTRY_COMPARE(Firm::warehouseList.size(), server().store().collection(QStringLiteral("warehouse")).rows.size());
        Firm::defaultWarehouse = Firm::warehouseList.first();
        const auto guard = WarehouseModel::deleteGuard(*Firm::defaultWarehouse->id, Firm::defaultWarehouse->name);
        QVERIFY(guard.has_value());
        QVERIFY(guard->contains(QStringLiteral("【主仓库】为默认仓库")));
        QVERIFY(!WarehouseModel::deleteGuard(*extra->id, extra->name));
        QVERIFY(!wait(WarehouseModel::deleteData(7))); // refused: shown as tips
        QCOMPARE(dialogs().tips, QStringList{"系统仓库不能删除"});
        QVERIFY(wait(WarehouseModel::deleteData(*extra->id)));
        QTRY_VERIFY(std::none_of(Firm::warehouseList.begin(), Firm::warehouseList.end(),
                                 [&](const WhseData &w) { return w.id == extra->id; }));
    }
};

QTEST_GUILESS_MAIN(TstStaffAdmin)

#include "tst_staff_admin.moc"

} // namespace tst_staff_admin
