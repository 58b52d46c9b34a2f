// The compact home's decisions without screens: the block choice sheet, the dashboard's
// order, the navigator's back presses on a fake clock, the drawer's entries and the push
// start-up.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/home/home_block_sheet.h"
#include "model/home/home_navigator_model.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/jpush_utils.h"

#include <QtTest>

namespace tst_home_block_sheet {

namespace {
BlockData block(qint64 id, std::optional<qint64> sortId, qint64 index) {
    BlockData b;
    b.id = id;
    b.sortId = sortId;
    b.index = index;
    b.title = QStringLiteral("块%1").arg(id);
    return b;
}
// The ids of a list, in order.
QList<qint64> ids(const QList<BlockData> &list) {
    QList<qint64> out;
    for (const BlockData &b : list)
        out << b.id.value_or(-1);
    return out;
}
// id -> chosen, the rows of a sheet.
QList<qint64> chosenIds(const HomeBlockSheet &s) {
    QList<qint64> out;
    for (const BlockData &b : s.rows())
        if (HomeBlockSheet::chosen(b))
            out << *b.id;
    return out;
}
} // namespace

class TstHomeBlockSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    QList<BlockData> m_all;

private Q_SLOTS:
    void initTestCase() { wireCore(); }
    void init() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        // Server order differs from the sheet's ("index").
        m_all = {block(103, std::nullopt, 3), block(101, 0, 0), block(102, 1, 1), block(104, 2, 2),
                 block(105, std::nullopt, 4)};
    }

    void sheetSwitchesAndMoves() {
        testenv::ScriptedDialogs dialogs;
        HomeBlockSheet sheet(m_all);
        QCOMPARE(ids(sheet.rows()), (QList<qint64>{101, 102, 104, 103, 105}));
        // A chosen 101 or 102 stays chosen, with the toast.
        QCOMPARE(sheet.toggle(0), std::optional<QString>(QStringLiteral("此组件不能取消")));
        QCOMPARE(sheet.toggle(1), std::optional<QString>(QStringLiteral("此组件不能取消")));
        QCOMPARE(chosenIds(sheet), (QList<qint64>{101, 102, 104}));
        QVERIFY(!sheet.toggle(2)); // 104 off
        QVERIFY(!sheet.toggle(3)); // 103 on
        QCOMPARE(chosenIds(sheet), (QList<qint64>{101, 102, 103}));
        // Moving a row down: old 2, new 4 as the list reports it, lands on 3.
        sheet.move(2, 4);
        QCOMPARE(ids(sheet.rows()), (QList<qint64>{101, 102, 103, 104, 105}));
        sheet.move(4, 0); // upward: as reported
        QCOMPARE(ids(sheet.rows()), (QList<qint64>{105, 101, 102, 103, 104}));
        QVERIFY(!sheet.toggle(0)); // 105 on
        // Confirming numbers the chosen by their place in the whole list.
        const QList<BlockData> chosen = sheet.confirm();
        QCOMPARE(ids(chosen), (QList<qint64>{105, 101, 102, 103}));
        QCOMPARE(chosen.at(3).sortId, std::optional<qint64>(3));
        // The session's list was not touched.
        QCOMPARE(m_all.at(0).sortId, std::optional<qint64>());
    }

    void unchosenFixedBlockCanBeSwitchedOn() {
        QList<BlockData> all = {block(101, std::nullopt, 0), block(103, 0, 1)};
        HomeBlockSheet sheet(all);
        QVERIFY(!sheet.toggle(0));
        QCOMPARE(chosenIds(sheet), (QList<qint64>{101, 103}));
    }

    void dashboardOrdersBySortIdWithGaps() {
        QList<BlockData> all = {block(104, 7, 0), block(101, 0, 1), block(103, std::nullopt, 2), block(102, 3, 3)};
        QCOMPARE(ids(HomeBlockSheet::chosenBlocks(all)), (QList<qint64>{101, 102, 104}));
    }

    void moreThanTenIsNotSaved() {
        testenv::ScriptedDialogs dialogs;
        QList<BlockData> eleven;
        for (int i = 0; i < 11; ++i)
            eleven << block(200 + i, i, i);
        QVERIFY(!testenv::wait(HomeBlockSheet::saveChoice(eleven)));
        QCOMPARE(dialogs.toasts, QStringList{QStringLiteral("首页最多设置10个栏目")});
    }

    void backPresses_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QList<int>>("actions");
        using A = BackPressSequence::Action;
        QTest::newRow("fourth tab, inner tab 2, quick fourth")
            << 3 << 2 << QList<qint64>{0, 100, 200, 1500}
            << QList<int>{int(A::FirstPage), int(A::FirstTab), int(A::Warn), int(A::Leave)};
        QTest::newRow("fourth after more than 2 s")
            << 3 << 2 << QList<qint64>{0, 100, 200, 2300}
            << QList<int>{int(A::FirstPage), int(A::FirstTab), int(A::Warn), int(A::Warn)};
        QTest::newRow("exactly 2 s leaves") << 0 << 0 << QList<qint64>{1000, 3000} << QList<int>{int(A::Warn), int(A::Leave)};
    }
    void backPresses() {
        QFETCH(int, page);
        QFETCH(int, tab);
        QFETCH(QList<qint64>, times);
        QFETCH(QList<int>, actions);
        BackPressSequence seq;
        qint64 now = 0;
        seq.clock = [&now] { return now; };
        QList<int> got;
        for (qint64 t : times) {
            now = t;
            const auto a = seq.press(page, tab);
            got << int(a);
            // What the navigator does: the first press goes to page 0, the next to tab 0.
            if (a == BackPressSequence::Action::FirstPage)
                page = 0;
            else if (a == BackPressSequence::Action::FirstTab)
                tab = 0;
        }
        QCOMPARE(got, actions);
    }

    void drawerEntriesByAgent() {
        FirmData firm;
        QStringList keys;
        for (const DrawerEntry &e : HomeNavigatorModel::drawerEntries(firm))
            keys << e.key;
        QCOMPARE(keys, (QStringList{"SysConfigPage", "OwnerListPage", "HelpCenterPage", "FeedBackPage", "wechatService",
                                    "whatsApp", "AboutPage"}));
        firm.agentId = 7;
        keys.clear();
        for (const DrawerEntry &e : HomeNavigatorModel::drawerEntries(firm))
            keys << e.key;
        QCOMPARE(keys, (QStringList{"SysConfigPage", "OwnerListPage", "HelpCenterPage", "FeedBackPage", "AboutPage"}));
        // "agent_id" is read from the sign-in record, 0 when absent.
        QCOMPARE(FirmDataFromJson(nlohmann::ordered_json::parse(R"({"agent_id":3})"))->agentId, 3);
    }

    void pushStartUp() {
        QStringList calls;
        JPushUtils::client = PushClient{[&] { calls << "register"; }, [&] { calls << "listen"; },
                                        [&](const QString &a) { calls << "alias:" + a; }, [&] { calls << "stop"; }};
        QList<std::pair<qint64, std::function<void()>>> timers;
        const auto later = [&timers](std::chrono::milliseconds d, std::function<void()> f) { timers.append({d.count(), f}); };
        FirmData firm;
        firm.firmId = 1001;
        firm.userId = 2001;
        firm.pushMsg = true;
        HomeNavigatorModel::startPush(firm, later);
        QCOMPARE(calls, (QStringList{"register", "listen"}));
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.first().first, 3000);
        timers.first().second();
        QCOMPARE(calls.last(), QStringLiteral("alias:firm1001user2001"));
        calls.clear();
        firm.pushMsg = false;
        HomeNavigatorModel::startPush(firm, later);
        QCOMPARE(calls, (QStringList{"register", "stop"}));
        JPushUtils::client.reset();
    }
};

QTEST_GUILESS_MAIN(TstHomeBlockSheet)

#include "tst_home_block_sheet.moc"

} // namespace tst_home_block_sheet
