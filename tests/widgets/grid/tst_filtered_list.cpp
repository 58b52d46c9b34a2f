#include "widgets/grid/lattice_grid/model/filtered_list.h"

#include <QtTest>

namespace tst_filtered_list {

using Ints = std::vector<int>;

namespace {

enum class Filt { None, Even, Nothing, Big };

FilteredList<int>::Filter makeFilter(Filt f) {
    switch (f) {
    case Filt::None: return {};
    case Filt::Even: return [](const int &v) { return v % 2 == 0; };
    case Filt::Nothing: return [](const int &) { return false; };
    case Filt::Big: return [](const int &v) { return v >= 5; };
    }
    return {};
}

QString show(const Ints &v) {
    QStringList s;
    for (int x : v)
        s << QString::number(x);
    return "[" + s.join(",") + "]";
}

} // namespace

class TstFilteredList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One operation on a list with a filter and/or range; checks the base list and the view.
    void operations_data() {
        QTest::addColumn<Ints>("base");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("from"); // -99: no range
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("value");
        QTest::addColumn<Ints>("wantBase");
        QTest::addColumn<Ints>("wantView");
        const int E = int(Filt::Even), N = int(Filt::None), Z = int(Filt::Nothing), B = int(Filt::Big);
        const Ints b4{1, 2, 3, 4};
        QTest::newRow("plain view") << b4 << N << -99 << 0 << "none" << 0 << 0 << b4 << b4;
        QTest::newRow("plain insert") << b4 << N << -99 << 0 << "insert" << 1 << 9 << Ints{1, 9, 2, 3, 4} << Ints{1, 9, 2, 3, 4};
        QTest::newRow("even view") << b4 << E << -99 << 0 << "none" << 0 << 0 << b4 << Ints{2, 4};
        QTest::newRow("even insert 1") << b4 << E << -99 << 0 << "insert" << 1 << 9 << Ints{1, 2, 3, 9, 4} << Ints{2, 4};
        QTest::newRow("even insert past end") << b4 << E << -99 << 0 << "insert" << 2 << 9 << Ints{1, 2, 3, 4, 9} << Ints{2, 4};
        QTest::newRow("even insert shows") << b4 << E << -99 << 0 << "insert" << 1 << 8 << Ints{1, 2, 3, 8, 4} << Ints{2, 8, 4};
        QTest::newRow("even removeAt 0") << b4 << E << -99 << 0 << "removeAt" << 0 << 0 << Ints{1, 3, 4} << Ints{4};
        QTest::newRow("even clear") << b4 << E << -99 << 0 << "clear" << 0 << 0 << Ints{1, 3} << Ints{};
        QTest::newRow("even clearFromOriginal") << b4 << E << -99 << 0 << "clearFromOriginal" << 0 << 0 << Ints{} << Ints{};
        QTest::newRow("even remove hidden") << b4 << E << -99 << 0 << "remove" << 0 << 3 << b4 << Ints{2, 4};
        QTest::newRow("even removeFromOriginal hidden") << b4 << E << -99 << 0 << "removeFromOriginal" << 0 << 3 << Ints{1, 2, 4} << Ints{2, 4};
        QTest::newRow("even removeWhere >2") << b4 << E << -99 << 0 << "removeWhere>2" << 0 << 0 << Ints{1, 2, 3} << Ints{2};
        QTest::newRow("even removeWhereFromOriginal >2") << b4 << E << -99 << 0 << "removeWhereFromOriginal>2" << 0 << 0 << Ints{1, 2} << Ints{2};
        QTest::newRow("even set 1") << b4 << E << -99 << 0 << "set" << 1 << 6 << Ints{1, 2, 3, 6} << Ints{2, 6};
        QTest::newRow("even set to hidden") << b4 << E << -99 << 0 << "set" << 0 << 7 << Ints{1, 7, 3, 4} << Ints{4};
        QTest::newRow("even sort desc") << b4 << E << -99 << 0 << "sortDesc" << 0 << 0 << Ints{4, 3, 2, 1} << Ints{4, 2};
        QTest::newRow("even add hidden") << b4 << E << -99 << 0 << "add" << 0 << 5 << Ints{1, 2, 3, 4, 5} << Ints{2, 4};
        QTest::newRow("nothing add") << b4 << Z << -99 << 0 << "add" << 0 << 6 << Ints{1, 2, 3, 4, 6} << Ints{};
        QTest::newRow("nothing clear") << b4 << Z << -99 << 0 << "clear" << 0 << 0 << b4 << Ints{};
        QTest::newRow("nothing insert 0") << b4 << Z << -99 << 0 << "insert" << 0 << 9 << Ints{9, 1, 2, 3, 4} << Ints{};
        // Range without a filter: writes land on the shown row, not on the base position.
        const Ints b6{10, 11, 12, 13, 14, 15};
        QTest::newRow("range set") << b6 << N << 2 << 4 << "set" << 0 << 99 << Ints{10, 11, 99, 13, 14, 15} << Ints{99, 13};
        QTest::newRow("range removeAt") << b6 << N << 2 << 4 << "removeAt" << 1 << 0 << Ints{10, 11, 12, 14, 15} << Ints{12, 14};
        QTest::newRow("range insert") << b6 << N << 2 << 4 << "insert" << 1 << 99 << Ints{10, 11, 12, 99, 13, 14, 15} << Ints{12, 99};
        QTest::newRow("range insert past end") << b6 << N << 2 << 4 << "insert" << 2 << 99 << Ints{10, 11, 12, 13, 99, 14, 15} << Ints{12, 13};
        QTest::newRow("range clear") << b6 << N << 2 << 4 << "clear" << 0 << 0 << Ints{10, 11, 14, 15} << Ints{14, 15};
        QTest::newRow("range negative") << b6 << N << -3 << 2 << "none" << 0 << 0 << b6 << Ints{10, 11};
        QTest::newRow("range negative to") << b6 << N << 1 << -2 << "none" << 0 << 0 << b6 << Ints{};
        // Filter and range together.
        const Ints b8{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("both view") << b8 << E << 1 << 3 << "none" << 0 << 0 << b8 << Ints{4, 6};
        QTest::newRow("both set") << b8 << E << 1 << 3 << "set" << 1 << 10 << Ints{1, 2, 3, 4, 5, 10, 7, 8} << Ints{4, 10};
        QTest::newRow("both removeAt") << b8 << E << 1 << 3 << "removeAt" << 0 << 0 << Ints{1, 2, 3, 5, 6, 7, 8} << Ints{6, 8};
        QTest::newRow("both insert past end") << b8 << E << 1 << 3 << "insert" << 5 << 20 << Ints{1, 2, 3, 4, 5, 6, 20, 7, 8} << Ints{4, 6};
        QTest::newRow("big filter range") << b8 << B << 0 << 2 << "clear" << 0 << 0 << Ints{1, 2, 3, 4, 7, 8} << Ints{7, 8};
        // Repeated values: the occurrence at the view position is the one changed.
        const Ints rep{2, 1, 2, 2, 3, 2};
        QTest::newRow("repeat even set 2") << rep << E << -99 << 0 << "set" << 2 << 8 << Ints{2, 1, 2, 8, 3, 2} << Ints{2, 2, 8, 2};
        QTest::newRow("repeat even removeAt 3") << rep << E << -99 << 0 << "removeAt" << 3 << 0 << Ints{2, 1, 2, 2, 3} << Ints{2, 2, 2};
        QTest::newRow("repeat range set") << rep << N << 2 << 5 << "set" << 1 << 8 << Ints{2, 1, 2, 8, 3, 2} << Ints{2, 8, 3};
        QTest::newRow("repeat range remove") << rep << N << 3 << 6 << "remove" << 0 << 2 << Ints{2, 1, 2, 3, 2} << Ints{3, 2};
        QTest::newRow("repeat range clear") << rep << N << 2 << 4 << "clear" << 0 << 0 << Ints{2, 1, 3, 2} << Ints{3, 2};
        QTest::newRow("repeat insert before 2nd") << rep << E << -99 << 0 << "insert" << 1 << 4 << Ints{2, 1, 4, 2, 2, 3, 2} << Ints{2, 4, 2, 2, 2};
    }
    void operations() {
        QFETCH(Ints, base);
        QFETCH(int, filter);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, op);
        QFETCH(int, pos);
        QFETCH(int, value);
        QFETCH(Ints, wantBase);
        QFETCH(Ints, wantView);

        Ints initial = base;
        FilteredList<int> l(initial);
        l.setFilter(makeFilter(Filt(filter)));
        if (from != -99) {
            auto r = std::make_shared<FilteredListRange>();
            r->setRange(from, to);
            l.setFilterRange(r);
        }
        if (op == "insert")
            l.insert(pos, value);
        else if (op == "set")
            l.set(pos, value);
        else if (op == "removeAt")
            l.removeAt(pos);
        else if (op == "clear")
            l.clear();
        else if (op == "clearFromOriginal")
            l.clearFromOriginal();
        else if (op == "remove")
            QCOMPARE(l.remove(value), wantBase.size() != base.size());
        else if (op == "removeFromOriginal")
            QVERIFY(l.removeFromOriginal(value));
        else if (op == "removeWhere>2")
            l.removeWhere([](int v) { return v > 2; });
        else if (op == "removeWhereFromOriginal>2")
            l.removeWhereFromOriginal([](int v) { return v > 2; });
        else if (op == "sortDesc")
            l.sort([](int a, int b) { return a > b; });
        else if (op == "add")
            l.add(value);
        else
            QCOMPARE(op, QString("none"));

        QCOMPARE(show(initial), show(wantBase)); // the caller's list object holds the changes
        QCOMPARE(show(l.originalList()), show(wantBase));
        QCOMPARE(show(l.toVector()), show(wantView));
        QCOMPARE(l.length(), int(wantView.size()));
        Ints iterated(l.begin(), l.end());
        QCOMPARE(show(iterated), show(wantView));
    }

    void rangeClamping_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("wantFirst");
        QTest::addColumn<int>("wantLength");
        QTest::newRow("40..80 of 45") << 40 << 80 << 40 << 5;
        QTest::newRow("60..80 of 45") << 60 << 80 << -1 << 0;
        QTest::newRow("-5..3") << -5 << 3 << 0 << 3;
        QTest::newRow("44..45") << 44 << 45 << 44 << 1;
        QTest::newRow("to below from") << 10 << 5 << -1 << 0;
    }
    void rangeClamping() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, wantFirst);
        QFETCH(int, wantLength);
        Ints base(45);
        std::iota(base.begin(), base.end(), 0);
        FilteredList<int> l(std::move(base));
        auto r = std::make_shared<FilteredListRange>();
        l.setFilterRange(r);
        r->setRange(from, to); // a shared range is read on every access
        QCOMPARE(l.length(), wantLength);
        if (wantLength)
            QCOMPARE(l.first(), wantFirst);
        else
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.first());
        QCOMPARE(l.originalLength(), 45);
    }

    void readsSeeView() {
        FilteredList<int> l(Ints{5, 6, 7, 8, 9, 10});
        l.setFilter(makeFilter(Filt::Even));
        QCOMPARE(l.indexOf(8), 1);
        QVERIFY(!l.contains(7));
        QCOMPARE(l.last(), 10);
        QCOMPARE(show(l.where([](int v) { return v > 6; })), QString("[8,10]"));
        QCOMPARE(show(l.filteredList()), QString("[6,8,10]"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.at(3));
        QCOMPARE(l.toOriginalIndex(2), 5);
        l.setFilter({});
        QCOMPARE(l.length(), 6);
        QCOMPARE(show(l.filteredList()), QString("[]"));
        // An empty view translates a position to itself.
        l.setFilter(makeFilter(Filt::Nothing));
        QCOMPARE(l.toOriginalIndex(3), 3);
    }

    // A filter over mutable state is evaluated again only when asked.
    void updateFilteredList() {
        int limit = 7;
        FilteredList<int> l(Ints{5, 6, 7, 8, 9});
        l.setFilter([&](const int &v) { return v >= limit; });
        QCOMPARE(show(l.toVector()), QString("[7,8,9]"));
        limit = 9;
        QCOMPARE(l.length(), 3);
        l.updateFilteredList();
        QCOMPARE(show(l.toVector()), QString("[9]"));
    }

    void sortWithFilterKeepsHiddenOrder() {
        FilteredList<int> l(Ints{4, 1, 3, 2, 6, 5});
        l.setFilter(makeFilter(Filt::Even));
        l.sort();
        QCOMPARE(show(l.originalList()), QString("[1,2,3,4,5,6]"));
        QCOMPARE(show(l.toVector()), QString("[2,4,6]"));
    }
};

QTEST_GUILESS_MAIN(TstFilteredList)

#include "tst_filtered_list.moc"

} // namespace tst_filtered_list
