// labels: gui
#include "widget_test_main.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QtTest>

namespace tst_flex_list {

namespace {
QList<QWidget *> boxes(int n, QSize size = QSize(20, 20)) {
    QList<QWidget *> out;
    for (int i = 0; i < n; ++i) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("child%1").arg(i));
        w->setMinimumSize(size);
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        out << w;
    }
    return out;
}

void showAt(QWidget *w, QSize size) {
    w->resize(size);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}
} // namespace

class TstFlexList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void weightsRepeat_data() {
        QTest::addColumn<QList<int>>("flex");
        QTest::addColumn<int>("children");
        QTest::addColumn<QList<int>>("weights");
        QTest::newRow("none") << QList<int>{} << 3 << QList<int>{0, 0, 0};
        QTest::newRow("[1]") << QList<int>{1} << 3 << QList<int>{1, 1, 1};
        QTest::newRow("[4,3,5] over five") << QList<int>{4, 3, 5} << 5 << QList<int>{4, 3, 5, 4, 3};
        QTest::newRow("longer than children") << QList<int>{2, 1, 7} << 2 << QList<int>{2, 1};
    }
    void weightsRepeat() {
        QFETCH(QList<int>, flex);
        QFETCH(int, children);
        QFETCH(QList<int>, weights);
        QList<int> got;
        for (const auto &s : FlexList::childList(children, flex, {}, false))
            got << s.flex;
        QCOMPARE(got, weights);
    }

    void alignmentsRepeatAndSeparatorsSitBetween() {
        const auto slots_ = FlexList::childList(3, {}, {0, 2}, true);
        QCOMPARE(slots_.size(), 5); // n children, n - 1 separators
        QCOMPARE(slots_[0].align, std::optional<Qt::Alignment>(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(slots_[1].childIndex, -1);
        QCOMPARE(slots_[2].align, std::optional<Qt::Alignment>(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(slots_[4].align, std::optional<Qt::Alignment>(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(FlexList::childList(1, {}, {}, true).size(), 1);
    }

    void weightedChildrenShareTheRow() {
        auto kids = boxes(3);
        FlexParams p;
        p.flexList = {2, 1};
        FlexList row(kids, p);
        showAt(&row, QSize(300, 40));
        QCOMPARE(kids[0]->width(), 120);
        QCOMPARE(kids[1]->width(), 60);
        QCOMPARE(kids[2]->width(), 120);
        QCOMPARE(kids[2]->geometry().right(), 299);
    }

    void separatorsKeepTheirSizeBetweenEqualSlots() {
        auto kids = boxes(3);
        FlexParams p;
        p.flexList = {1};
        p.separator = FlexList::gap(15);
        p.padding = EdgeInsets::symmetric(10, 0);
        FlexList row(kids, p);
        showAt(&row, QSize(320, 40));
        QCOMPARE(row.findChildren<QWidget *>(QStringLiteral("gap")).size(), 2);
        QCOMPARE(kids[0]->width(), 90);
        QCOMPARE(kids[1]->x(), 10 + 90 + 15);
        QCOMPARE(kids[0]->width(), kids[2]->width());
    }

    void mainAxisAlignment_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QList<int>>("xs");
        QTest::newRow("start") << int(MainAxisAlignment::start) << QList<int>{0, 20};
        QTest::newRow("end") << int(MainAxisAlignment::end) << QList<int>{160, 180};
        QTest::newRow("center") << int(MainAxisAlignment::center) << QList<int>{80, 100};
        QTest::newRow("spaceBetween") << int(MainAxisAlignment::spaceBetween) << QList<int>{0, 180};
        QTest::newRow("spaceEvenly") << int(MainAxisAlignment::spaceEvenly) << QList<int>{53, 127};
    }
    void mainAxisAlignment() {
        QFETCH(int, alignment);
        QFETCH(QList<int>, xs);
        auto kids = boxes(2);
        for (auto *k : kids)
            k->setFixedSize(20, 20);
        FlexParams p;
        p.mainAxisAlignment = MainAxisAlignment(alignment);
        FlexList row(kids, p);
        showAt(&row, QSize(200, 40));
        for (int i = 0; i < 2; ++i)
            QVERIFY2(std::abs(kids[i]->x() - xs[i]) <= 1, qPrintable(QString::number(kids[i]->x())));
        QCOMPARE(kids[0]->y(), 10); // centred across
    }

    void alignedInsideWeightedSlot() {
        auto *label = new QLabel(QStringLiteral("右"));
        FlexParams p;
        p.axis = FlexAxis::column;
        p.flexList = {1};
        p.alignList = {2};
        FlexList col({label}, p);
        showAt(&col, QSize(200, 100));
        QCOMPARE(label->geometry().right(), 199);
        QVERIFY(label->width() < 200);
        QCOMPARE(label->parentWidget()->height(), 100);
    }

    void decorationIsPainted() {
        FlexParams p;
        p.color = QColor(Qt::red);
        p.margin = EdgeInsets::all(5);
        p.borderRadius = BorderRadius::circular(4);
        p.border = Border::all(QColor(Qt::blue));
        FlexList box({}, p);
        showAt(&box, QSize(60, 40));
        QCOMPARE(widgettest::pixel(&box, QPoint(30, 20)), QColor(Qt::red));
        QCOMPARE(widgettest::pixel(&box, QPoint(30, 5)), QColor(Qt::blue));
        const QColor outside = widgettest::pixel(&box, QPoint(2, 2)); // the margin stays clear
        QVERIFY(outside != QColor(Qt::red) && outside != QColor(Qt::blue));
    }
};

ERP_WIDGET_TEST_MAIN(TstFlexList)

#include "tst_flex_list.moc"

} // namespace tst_flex_list
