// labels: integration
// The choice of the often-used modules: what is offered and how it is grouped, the limit of 15
// counting a module still flying, quick taps, and the save with the reload of the modules.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/home/module_model.h"
#include "model/home/often_module_chooser.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/toast.h"

#include <QtTest>

namespace tst_often_module_chooser {

using Json = nlohmann::ordered_json;
using Added = OftenModuleChooser::Added;

namespace {
ModuleData oftenModule(qint64 id, const char *type, const char *icon = "m.png", bool power = true, bool routes = true) {
    ModuleData m;
    m.id = id;
    m.name = QStringLiteral("m%1").arg(id);
    m.typeName = QString::fromUtf8(type);
    m.icon = QString::fromUtf8(icon);
    m.power = power;
    m.namedRoutes = routes;
    return m;
}

ModuleMap firmModules(int count) {
    ModuleMap map;
    for (int i = 1; i <= count; ++i)
        map.insert(i, oftenModule(i, i % 2 ? "基础资料" : "销售"));
    return map;
}

QList<qint64> idsOf(const QList<ModuleData> &list) {
    QList<qint64> ids;
    for (const ModuleData &m : list)
        ids.append(m.id.value_or(0));
    return ids;
}
} // namespace

class TstOftenModuleChooser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { wireCore(); }

    void offersGroupsInFirstOrder() {
        ModuleMap map;
        map.insert(1, oftenModule(1, "销售"));
        map.insert(2, oftenModule(2, "基础资料"));
        map.insert(3, oftenModule(3, "销售", "", true, true));        // no icon: not in its group
        map.insert(4, oftenModule(4, "库存", "s.png", false, true));  // no right
        map.insert(5, oftenModule(5, "库存", "s.png", true, false));  // no named route
        map.insert(6, oftenModule(6, "报表", ""));                    // the type's only module has no icon
        map.insert(7, oftenModule(7, "销售"));
        // A module the user has no right to stays among the chosen ones until removed.
        OftenModuleChooser c({map.find(4) ? *map.find(4) : ModuleData()}, map);
        QCOMPARE(idsOf(c.offered()), (QList<qint64>{1, 2, 3, 6, 7}));
        QCOMPARE(c.groups().size(), 3);
        QCOMPARE(c.groups().at(0).typeName, QStringLiteral("销售"));
        QCOMPARE(idsOf(c.groups().at(0).list), (QList<qint64>{1, 7}));
        QCOMPARE(c.groups().at(1).typeName, QStringLiteral("基础资料"));
        QCOMPARE(c.groups().at(2).typeName, QStringLiteral("报表"));
        QVERIFY(c.groups().at(2).list.isEmpty());
        QCOMPARE(c.chosenIds(), QList<qint64>{4});
        c.remove(4);
        QVERIFY(c.chosenIds().isEmpty());
    }

    void limitCountsTheFlyingModule() {
        const ModuleMap map = firmModules(20);
        QList<ModuleData> current;
        for (int i = 1; i <= 14; ++i)
            current.append(*map.find(i));
        OftenModuleChooser c(current, map);
        QCOMPARE(c.add(*map.find(15)), Added::Started); // the 15th is flying
        QCOMPARE(c.add(*map.find(16)), Added::Full);
        QCOMPARE(c.pending().size(), 1);
        c.land();
        QCOMPARE(c.chosen().size(), 15);
        QCOMPARE(c.add(*map.find(17)), Added::Full);
        QCOMPARE(c.chosen().size(), 15);
        QVERIFY(c.fullTips().startsWith(QStringLiteral("这么多功能都要常用？最多选择15个常用哦？")));
        c.remove(3);
        QCOMPARE(c.add(*map.find(17)), Added::Started);
        c.land();
        QCOMPARE(c.chosenIds().last(), 17);
        QCOMPARE(c.chosen().size(), 15);
    }

    void quickTapsAddEachOnceInOrder() {
        const ModuleMap map = firmModules(6);
        OftenModuleChooser c({*map.find(1)}, map);
        QCOMPARE(c.add(*map.find(1)), Added::Chosen);
        QCOMPARE(c.add(*map.find(4)), Added::Started);
        QCOMPARE(c.add(*map.find(2)), Added::Started); // the first flight lands at once
        QCOMPARE(c.chosenIds(), (QList<qint64>{1, 4}));
        QCOMPARE(c.add(*map.find(2)), Added::Started); // tapped again while flying
        c.land();
        c.land(); // a flight ending with nothing pending changes nothing
        QCOMPARE(c.chosenIds(), (QList<qint64>{1, 4, 2}));
        QVERIFY(c.pending().isEmpty());
        QCOMPARE(c.add(*map.find(2)), Added::Chosen);
        c.remove(4);
        QCOMPARE(c.add(*map.find(4)), Added::Started);
        c.land();
        QCOMPARE(c.chosenIds(), (QList<qint64>{1, 2, 4}));
    }

    void saveSendsTheIdsAndReloads() {
        testenv::PrefsFixture prefs;
        testenv::StandinFixture standin;
        standin::installAdminRoutes(standin.server());
        QVERIFY(standin->loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        standin.signIn();
        Firm::moduleList = firmModules(3);

        OftenModuleChooser c({*Firm::moduleList.find(3), *Firm::moduleList.find(1)}, Firm::moduleList);
        QVERIFY(testenv::wait(c.save()));
        const auto saves = standin->requestsTo(QStringLiteral("sys/module/often"));
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().json().dump(), std::string(R"({"module_id_list":[3,1]})"));
        QCOMPARE(standin->requestsTo(QStringLiteral("sys/module/list")).size(), 1);
        QVERIFY(Firm::moduleList.find(101)); // the service's list replaced the old one
        QVERIFY(!Firm::moduleList.find(3));

        // A refused save: false, no reload, the choice kept for another try.
        standin::Fault refuse;
        refuse.kind = standin::Fault::Kind::NegativeCode;
        refuse.path = QStringLiteral("sys/module/often");
        standin->addFault(refuse);
        OftenModuleChooser none({}, Firm::moduleList);
        QVERIFY(!testenv::wait(none.save()));
        QCOMPARE(standin->requestsTo(QStringLiteral("sys/module/often")).last().json().dump(),
                 std::string(R"({"module_id_list":[]})"));
        QCOMPARE(standin->requestsTo(QStringLiteral("sys/module/list")).size(), 1);
        Toast::dismissAll();
        Firm::reset();
    }

    // The often-used calls change the places the module list then answers.
    void oftenCallsMoveTheListsPlaces() {
        testenv::PrefsFixture prefs;
        testenv::StandinFixture standin;
        standin::installAdminRoutes(standin.server());
        QVERIFY(standin->loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
        // From a firm without often-used modules (the demo has some).
        for (Json &m : standin->store().collection(QStringLiteral("module_list")).rows)
            m.erase("sort_id");
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        standin.signIn();
        auto places = [] {
            const ModuleMap map = testenv::wait(ModuleModel::loadModuleList());
            QList<std::pair<qint64, qint64>> out;
            for (const auto &[id, m] : map)
                if (m.sortId)
                    out.append({id, *m.sortId});
            return out;
        };
        QVERIFY(places().isEmpty());
        QVERIFY(testenv::wait(ModuleModel::moveToOften(101, true)));
        QVERIFY(testenv::wait(ModuleModel::moveToOften(402, true)));
        QCOMPARE(places(), (QList<std::pair<qint64, qint64>>{{101, 1}, {402, 2}}));
        QVERIFY(testenv::wait(ModuleModel::moveToOften(101, false)));
        QCOMPARE(places(), (QList<std::pair<qint64, qint64>>{{402, 1}}));
        QVERIFY(testenv::wait(ModuleModel::saveOftenModule({306, 102, 402})));
        QCOMPARE(places(), (QList<std::pair<qint64, qint64>>{{102, 2}, {306, 1}, {402, 3}}));
        Firm::reset();
    }
};

QTEST_GUILESS_MAIN(TstOftenModuleChooser)

#include "tst_often_module_chooser.moc"

} // namespace tst_often_module_chooser
