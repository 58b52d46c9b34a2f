// labels: gui
#include "widget_test_main.h"
#include "widgets/list/group_list_view.h"

#include <QLabel>
#include <QtTest>

namespace tst_group_list_view {

namespace {
struct Rec {
    int id;
    QString key;
};

// Builds a list over the keys; every built widget is named after what it stands for.
GroupListViewOf<Rec, QString> *makeList(const QStringList &keys, QList<GroupPosition> *positions,
                                        GroupListOptions options = {}) {
    QList<Rec> recs;
    for (int i = 0; i < keys.size(); ++i)
        recs.append({i, keys[i]});
    return new GroupListViewOf<Rec, QString>(
        recs,
        [](const Rec &r) {
            auto *l = new QLabel(r.key);
            l->setObjectName(QStringLiteral("header%1").arg(r.id));
            return l;
        },
        [](const Rec &r) { return r.key; },
        [positions](QWidget *, const Rec &r, int index, GroupPosition pos) {
            if (positions)
                positions->append(pos);
            auto *l = new QLabel(QString::number(index));
            l->setObjectName(QStringLiteral("item%1").arg(r.id));
            return l;
        },
        std::move(options));
}

// What stands before each record: "H" header, "S" separator.
QString before(GroupListView *list, int k) {
    QWidget *w = list->rowWidget(2 * k);
    if (k == 0)
        return w->findChild<QLabel *>(QStringLiteral("header0")) ? "H" : "?";
    if (w->objectName().startsWith("header"))
        return "H";
    if (w->objectName() == "sep")
        return "S";
    return "?";
}
} // namespace
} // namespace tst_group_list_view
Q_DECLARE_METATYPE(GroupPosition)
namespace tst_group_list_view {

class TstGroupListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void positionsHeadersAndSeparators_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<GroupPosition>>("positions");
        QTest::addColumn<QString>("before");
        using P = GroupPosition;
        QTest::newRow("groups") << QStringList{"A", "A", "B", "C", "C", "C"}
                                << QList<P>{P::TOP, P::BOTTOM, P::ALL, P::TOP, P::CENTER, P::BOTTOM} << "HSHHSS";
        QTest::newRow("unsorted") << QStringList{"A", "B", "A"} << QList<P>{P::ALL, P::ALL, P::ALL} << "HHH";
        QTest::newRow("one") << QStringList{"A"} << QList<P>{P::ALL} << "H";
    }
    void positionsHeadersAndSeparators() {
        QFETCH(QStringList, keys);
        QFETCH(QList<GroupPosition>, positions);
        QFETCH(QString, before);
        QList<GroupPosition> got;
        GroupListOptions options;
        options.separator = [] {
            auto *w = new QWidget;
            w->setObjectName("sep");
            return w;
        };
        std::unique_ptr<GroupListView> list(makeList(keys, &got, options));
        QCOMPARE(list->rowCount(), 2 * keys.size() + 1);
        QCOMPARE(got, positions);
        QString seen;
        for (int k = 0; k < keys.size(); ++k) {
            seen += tst_group_list_view::before(list.get(), k);
            // Each record's own row holds it, in order.
            QWidget *row = list->rowWidget(k == 0 ? 0 : 2 * k + 1);
            const QString name = QStringLiteral("item%1").arg(k);
            QVERIFY(row->objectName() == name || row->findChild<QLabel *>(name));
        }
        QCOMPARE(seen, before);
        // Row 1 is an empty box.
        QCOMPARE(list->rowWidget(1)->size(), QSize(0, 0));
    }

    // Appending keeps the rows already built; the last old record is built again, as its place
    // in its group changes when the new records continue the group.
    void appendKeepsEarlierRows() {
        QList<GroupPosition> got;
        auto *more = new QLabel(QStringLiteral("more"));
        GroupListOptions options;
        options.loadMoreWidget = more;
        std::unique_ptr<GroupListViewOf<Rec, QString>> list(makeList({"a", "a", "b"}, &got, options));
        QWidget *first = list->rowWidget(0);
        QWidget *second = list->rowWidget(3);
        got.clear();
        list->appendElements({{3, "b"}, {4, "c"}});
        QCOMPARE(list->rowCount(), 11);
        QCOMPARE(list->rowWidget(0), first);
        QCOMPARE(list->rowWidget(3), second);
        // Record 2 ("b") went from ALL to TOP; then the two new ones.
        QCOMPARE(got, (QList<GroupPosition>{GroupPosition::TOP, GroupPosition::BOTTOM, GroupPosition::ALL}));
        QCOMPARE(tst_group_list_view::before(list.get(), 3), QStringLiteral("?")); // no separator builder: an empty box
        QCOMPARE(list->rowWidget(2 * 4)->objectName(), QStringLiteral("header4"));
        QCOMPARE(list->rowWidget(10), more);
        QVERIFY(list->rowWidget(5)->findChild<QLabel *>(QStringLiteral("item2")) ||
                list->rowWidget(5)->objectName() == QStringLiteral("item2"));
    }

    // On a shown list the new rows appear, laid out below the earlier ones; a row its builder
    // hid stays hidden.
    void appendOnAShownListShowsTheNewRows() {
        QList<Rec> recs{{0, "a"}, {1, "a"}};
        auto *more = new QLabel(QStringLiteral("more"));
        GroupListOptions options;
        options.loadMoreWidget = more;
        GroupListViewOf<Rec, QString> list(
            recs, nullptr, [](const Rec &r) { return r.key; },
            [](QWidget *, const Rec &r, int, GroupPosition) {
                auto *l = new QLabel(QString::number(r.id));
                l->setMinimumHeight(20);
                if (r.id == 3)
                    l->hide();
                return l;
            },
            std::move(options));
        list.resize(200, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.appendElements({{2, "a"}, {3, "b"}, {4, "b"}});
        QCoreApplication::processEvents();
        QVERIFY(list.rowWidget(5)->isVisible());
        QVERIFY(!list.rowWidget(7)->isVisible());
        QVERIFY(list.rowWidget(9)->isVisible());
        QVERIFY(more->isVisible());
        QCOMPARE(list.rowWidget(10), more);
        QVERIFY(list.rowWidget(5)->y() >= list.rowWidget(3)->y() + 20);
        QVERIFY(list.rowWidget(9)->y() >= list.rowWidget(5)->y() + 20);
        QVERIFY(more->y() >= list.rowWidget(9)->y() + 20);
    }

    void emptyListShowsOnlyTheLoadMoreRow() {
        auto *more = new QLabel("more");
        GroupListOptions options;
        options.loadMoreWidget = more;
        std::unique_ptr<GroupListViewOf<Rec, QString>> list(makeList({}, nullptr, options));
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->rowWidget(0), more);
        // A new page keeps the same load-more widget at the end.
        QPointer<QLabel> alive(more);
        list->setElements({{0, "A"}, {1, "A"}});
        QVERIFY(alive);
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(list->rowWidget(4), more);
        std::unique_ptr<GroupListView> bare(makeList({}, nullptr));
        QCOMPARE(bare->rowCount(), 1);
        QCOMPARE(bare->rowWidget(0)->size(), QSize(0, 0));
    }

    void shrinkWrapFollowsItsRows() {
        GroupListOptions options;
        options.shrinkWrap = true;
        std::unique_ptr<GroupListViewOf<Rec, QString>> list(makeList({"A", "B"}, nullptr, options));
        const int two = list->sizeHint().height();
        list->setElements({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}});
        QVERIFY(list->sizeHint().height() > two);
    }
};

ERP_WIDGET_TEST_MAIN(TstGroupListView)

#include "tst_group_list_view.moc"

} // namespace tst_group_list_view
