#include "util/env.h"
#include "util/state_notify.h"

#include <QtTest>

namespace tst_state_notify {

namespace {
// Two owners of one class: the bus must tell them apart.
class Screen : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QVariantList got;
    void listenTo(const QString &event) {
        StateNotify::inst().listen(event, this, [this](const QVariant &v) { got.append(v); });
    }
};
} // namespace

class TstStateNotify : public QObject {
    Q_OBJECT
    StateNotify &bus = StateNotify::inst();

private Q_SLOTS:
    void publishReachesListenersInOrderWithValue() {
        QStringList order;
        Screen a, b;
        bus.listen("e1", &a, [&](const QVariant &v) { order << "a:" + v.toString(); });
        bus.listen("e1", &b, [&](const QVariant &v) { order << "b:" + v.toString(); });
        bus.publish("e1", QStringLiteral("apple"));
        QCOMPARE(order, QStringList({"a:apple", "b:apple"}));
        // Registering again moves the owner to the end.
        order.clear();
        bus.listen("e1", &a, [&](const QVariant &v) { order << "a2:" + v.toString(); });
        QCOMPARE(bus.listenerCount("e1"), 2);
        bus.publish("e1");
        QCOMPARE(order, QStringList({"b:", "a2:"}));
        bus.cancel("e1", &a);
        bus.cancel("e1", &b);
    }

    void ownersOfOneClassKeepTheirOwnRegistrations() {
        Screen first, second;
        first.listenTo("deskTopMultiGoodsSelect1");
        second.listenTo("deskTopMultiGoodsSelect1");
        second.listenTo("deskTopMultiGoodsSelect2");
        bus.publish("deskTopMultiGoodsSelect1", 7);
        QCOMPARE(first.got, QVariantList({7}));
        QCOMPARE(second.got, QVariantList({7}));
        // The other tab's event reaches only its own form.
        QVariantMap cell{{"ctrlId", 1}, {"cell", QStringLiteral("c")}};
        bus.publish("deskTopMultiGoodsSelect2", cell);
        QCOMPARE(first.got.size(), 1);
        QCOMPARE(second.got.last().toMap(), cell);
        // One form cancelling does not cancel the other.
        bus.cancel("deskTopMultiGoodsSelect1", &first);
        bus.publish("deskTopMultiGoodsSelect1", 8);
        QCOMPARE(first.got.size(), 1);
        QCOMPARE(second.got.size(), 3);
        bus.cancel("deskTopMultiGoodsSelect1", &second);
        bus.cancel("deskTopMultiGoodsSelect2", &second);
        QVERIFY(!bus.hasEvent("deskTopMultiGoodsSelect1"));
    }

    void destroyedOwnerIsNeverCalledAndDrops() {
        int calls = 0;
        Screen kept;
        bus.listen("refreshOftenModule", &kept, [&](const QVariant &) { ++calls; });
        {
            Screen gone;
            bus.listen("refreshOftenModule", &gone, [&](const QVariant &) { calls += 100; });
            QCOMPARE(bus.listenerCount("refreshOftenModule"), 2);
        }
        QCOMPARE(bus.listenerCount("refreshOftenModule"), 1);
        bus.publish("refreshOftenModule");
        QCOMPARE(calls, 1);
        {
            Screen alone;
            alone.listenTo("lonely");
        }
        QVERIFY(!bus.hasEvent("lonely"));
        bus.cancel("refreshOftenModule", &kept);
    }

    void cancelLastRemovesNameAndListenCreatesItAgain() {
        Screen s;
        bus.cancel("never", &s); // nothing registered: nothing happens
        QVERIFY(!bus.hasEvent("never"));
        bus.publish("refreshHomePage"); // no listener: nothing happens
        s.listenTo("refreshHomePage");
        QVERIFY(bus.hasEvent("refreshHomePage"));
        bus.cancel("refreshHomePage", &s);
        QVERIFY(!bus.hasEvent("refreshHomePage"));
        s.listenTo("refreshHomePage");
        bus.publish("refreshHomePage");
        QCOMPARE(s.got.size(), 1);
        QVERIFY(!s.got.first().isValid()); // published without a value
        bus.cancel("refreshHomePage", &s);
    }

    void listenersMayChangeTheBusWhilePublishing() {
        Screen a, b, c;
        QStringList order;
        bus.listen("busy", &a, [&](const QVariant &) {
            order << "a";
            bus.cancel("busy", &b);                                            // removed: not called
            bus.listen("busy", &c, [&](const QVariant &) { order << "c"; });  // added: next time
            bus.cancel("busy", &a);
        });
        bus.listen("busy", &b, [&](const QVariant &) { order << "b"; });
        bus.publish("busy");
        QCOMPARE(order, QStringList({"a"}));
        bus.publish("busy");
        QCOMPARE(order, QStringList({"a", "c"}));
        bus.cancel("busy", &c);
        QVERIFY(!bus.hasEvent("busy"));
    }

    void registerButtonEvent() {
        Screen s;
        s.listenTo("refreshRegisterButton");
        ENV::showRegisterButton();
        QCOMPARE(s.got.size(), 1);
        bus.cancel("refreshRegisterButton", &s);
    }
};

QTEST_GUILESS_MAIN(TstStateNotify)

#include "tst_state_notify.moc"

} // namespace tst_state_notify
