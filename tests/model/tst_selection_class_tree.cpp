// labels: unit
// The class picker's rows and choices over a small class tree: children served from the
// store once loaded (an empty load asked again), collapse of every level below, the cascade
// of unchoosing, attribute types in several and in single choice, and the order of choices.
#include "model/goods/selection_class_tree.h"
#include "test_env.h"

#include <QtTest>

namespace tst_selection_class_tree {

// Three levels of goods classes: 1 > 11 > 111, and 2; two attribute types, -7 with two
// values and -8 with none.
struct Fixture {
    QList<qint64> classAsks;
    QList<qint64> attrAsks;
    bool emptyOnce = false;
    SelectionClassTree::Loaders loaders() {
        SelectionClassTree::Loaders l;
        l.goodsClasses = [this](qint64 par) -> QCoro::Task<QList<GoodsClassData>> {
            classAsks << par;
            QList<GoodsClassData> out;
            if (emptyOnce) {
                emptyOnce = false;
                co_return out;
            }
            const auto cls = [](qint64 id, const char *name, qint64 parent, qint64 sons) {
                GoodsClassData c;
                c.id = id;
                c.name = QString::fromUtf8(name);
                c.parId = parent;
                c.sonCount = sons;
                return c;
            };
            if (par == 0)
                out << cls(1, "服装", 0, 1) << cls(2, "鞋", 0, 0);
            else if (par == 1)
                out << cls(11, "上衣", 1, 1) << cls(12, "裤子", 1, 0);
            else if (par == 11)
                out << cls(111, "衬衫", 11, 0);
            co_return out;
        };
        l.attributes = [this](qint64 type) -> QCoro::Task<QList<AttrData>> {
            attrAsks << type;
            QList<AttrData> out;
            if (type == 7)
                for (qint64 id : {71, 72}) {
                    AttrData a;
                    a.id = id;
                    a.name = QStringLiteral("值%1").arg(id);
                    out << a;
                }
            co_return out;
        };
        l.sysClasses = []() -> QCoro::Task<QList<SysGoodsClassData>> {
            SysGoodsClassData s;
            s.id = 5;
            s.name = QStringLiteral("女装");
            s.tips = QStringLiteral("系统");
            co_return QList<SysGoodsClassData>{s};
        };
        l.attrTypes = [] {
            AttrTypeData a, b;
            a.id = 7;
            a.name = QStringLiteral("颜色");
            b.id = 8;
            b.name = QStringLiteral("尺码");
            return QList<AttrTypeData>{a, b};
        };
        return l;
    }
};

QStringList names(const SelectionClassTree &t) {
    QStringList out;
    for (const SelectionClassItem &r : t.rows())
        out << r.indent + r.name;
    return out;
}

int rowOf(const SelectionClassTree &t, qint64 id) {
    for (int i = 0; i < t.rows().size(); ++i)
        if (t.rows()[i].id == id)
            return i;
    return -1;
}

MallSelectionDataL entry(qint64 id, qint64 kind, const char *name) {
    MallSelectionDataL e;
    e.listId = id;
    e.listType = kind;
    e.listName = QString::fromUtf8(name);
    return e;
}

class TstSelectionClassTree : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Expanding indents the children; collapsing takes every shown level below; expanding
    // again shows the direct children collapsed, from the store without asking.
    void expandCollapseAndCache() {
        Fixture f;
        SelectionClassTree t({}, true, 0, f.loaders());
        testenv::wait(t.open());
        QCOMPARE(names(t), (QStringList{"服装", "鞋"}));
        testenv::wait(t.onExpand(rowOf(t, 1)));
        testenv::wait(t.onExpand(rowOf(t, 11)));
        const QString nine(9, QLatin1Char(' '));
        QCOMPARE(names(t), (QStringList{"服装", nine + "上衣", nine + nine + "衬衫", nine + "裤子", "鞋"}));
        QCOMPARE(f.classAsks, (QList<qint64>{0, 1, 11}));
        testenv::wait(t.onExpand(rowOf(t, 1)));
        QCOMPARE(names(t), (QStringList{"服装", "鞋"}));
        testenv::wait(t.onExpand(rowOf(t, 1)));
        QCOMPARE(names(t), (QStringList{"服装", nine + "上衣", nine + "裤子", "鞋"}));
        QVERIFY(!t.rows()[rowOf(t, 11)].expanded);
        testenv::wait(t.switchTab(2));
        testenv::wait(t.switchTab(0));
        QCOMPARE(f.classAsks, (QList<qint64>{0, 1, 11})); // no request after the first loads
    }

    // A load that brought nothing is not kept: the next expansion asks again.
    void emptyLoadAskedAgain() {
        Fixture f;
        SelectionClassTree t({}, true, 0, f.loaders());
        testenv::wait(t.open());
        f.emptyOnce = true;
        testenv::wait(t.onExpand(rowOf(t, 1)));
        QVERIFY(t.rows()[rowOf(t, 1)].expanded);
        QCOMPARE(t.rows().size(), qsizetype(2));
        testenv::wait(t.onExpand(rowOf(t, 1)));
        testenv::wait(t.onExpand(rowOf(t, 1)));
        QCOMPARE(t.rows().size(), qsizetype(4));
        QCOMPARE(f.classAsks, (QList<qint64>{0, 1, 1}));
    }

    // Unchoosing an expanded class unchooses its shown direct children, those that came with
    // the caller's entries too, but not deeper ones; entries keep their order, new ones after.
    void unchooseCascadesAndOrder() {
        Fixture f;
        SelectionClassTree t({entry(12, 0, "裤子"), entry(5, 1, "女装"), entry(111, 0, "衬衫")}, true, 0, f.loaders());
        testenv::wait(t.open());
        testenv::wait(t.onCheck(rowOf(t, 2)));
        QCOMPARE(t.result().size(), qsizetype(4));
        QCOMPARE(t.result().last().listId, std::optional<qint64>(2));
        QCOMPARE(t.result().first().listId, std::optional<qint64>(12));
        testenv::wait(t.onCheck(rowOf(t, 1))); // chosen
        testenv::wait(t.onExpand(rowOf(t, 1)));
        testenv::wait(t.onExpand(rowOf(t, 11)));
        testenv::wait(t.onCheck(rowOf(t, 1))); // unchosen, with 12 but not 111
        QList<qint64> ids;
        for (const MallSelectionDataL &e : t.result())
            ids << e.listId.value_or(0);
        QCOMPARE(ids, (QList<qint64>{5, 111, 2}));
        // A system class is chosen on its own tab; the same id of another kind is another choice.
        testenv::wait(t.switchTab(1));
        QCOMPARE(t.rows().value(0).note, QStringLiteral("\n┋系统┋"));
        QVERIFY(t.isChosen(t.rows().value(0)));
    }

    // An attribute type expands in several choice and is chosen, with its negated id, in single.
    void attributeTypes() {
        Fixture f;
        SelectionClassTree multi({}, true, 2, f.loaders());
        testenv::wait(multi.open());
        QCOMPARE(names(multi), (QStringList{"颜色", "尺码"}));
        testenv::wait(multi.onCheck(0));
        QVERIFY(multi.chosen().isEmpty());
        QCOMPARE(multi.rows().size(), qsizetype(4));
        QCOMPARE(f.attrAsks, (QList<qint64>{7}));
        testenv::wait(multi.onCheck(1));
        QCOMPARE(multi.result().value(0).listId, std::optional<qint64>(71));
        SelectionClassTree single({entry(71, 2, "值71")}, false, 2, f.loaders());
        testenv::wait(single.open());
        testenv::wait(single.onCheck(1));
        QCOMPARE(single.result().size(), qsizetype(1));
        QCOMPARE(single.result().value(0).listId, std::optional<qint64>(-8));
        QCOMPARE(single.result().value(0).listType, std::optional<qint64>(2));
    }
};

QTEST_GUILESS_MAIN(TstSelectionClassTree)

#include "tst_selection_class_tree.moc"

} // namespace tst_selection_class_tree
