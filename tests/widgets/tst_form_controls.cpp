// labels: gui offscreen
// Check boxes, switches, the status row, list states and the text tab bar, as the user sees
// and drives them.
#include "widget_test_main.h"
#include "ui/util/toast_widget.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/f_switch.h"
#include "widgets/common_widget/circular_spinner.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/tovana/status_bar.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QtTest>
#include <memory>

namespace tst_form_controls {

namespace {
QString toastText() { return ToastWidget::current() && ToastWidget::current()->isVisible() ? ToastWidget::current()->text() : QString(); }

void showAt(QWidget *w, QSize size = {}) {
    if (size.isValid())
        w->resize(size);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void drag(QWidget *w, QPointF from, double dx) {
    QTest::mousePress(w, Qt::LeftButton, {}, from.toPoint());
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        QMouseEvent move(QEvent::MouseMove, from + QPointF(dx * i / steps, 0), w->mapToGlobal(from + QPointF(dx * i / steps, 0)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, (from + QPointF(dx, 0)).toPoint());
}
} // namespace

class TstFormControls : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> frame;

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { frame.reset(); }
    void init() { Toast::dismissAll(); }

    // ---- check boxes

    void checkBoxStates_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("keepChecked");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("onCaption");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QString>("reported"); // "" none, else "true"/"false"
        QTest::addColumn<QString>("toast");
        const QString boxRefusal = QStringLiteral("内部控制，不能改变状态");
        const QString captionRefusal = QStringLiteral("内部控制列，不能改变状态");
        for (bool caption : {false, true}) {
            const char *where = caption ? "caption" : "box";
            QTest::addRow("%s: off -> on", where) << true << false << false << caption << true << "true" << "";
            QTest::addRow("%s: on -> off", where) << true << false << true << caption << false << "false" << "";
            QTest::addRow("%s: keep checked, on stays", where) << true << true << true << caption << true << "" << "";
            QTest::addRow("%s: keep checked, off -> on", where) << true << true << false << caption << true << "true" << "";
            QTest::addRow("%s: disabled off", where) << false << false << false << caption << false << ""
                                                     << (caption ? captionRefusal : boxRefusal);
            QTest::addRow("%s: disabled on", where) << false << true << true << caption << true << ""
                                                    << (caption ? captionRefusal : boxRefusal);
        }
    }
    void checkBoxStates() {
        QFETCH(bool, enabled);
        QFETCH(bool, keepChecked);
        QFETCH(bool, value);
        QFETCH(bool, onCaption);
        QFETCH(bool, after);
        QFETCH(QString, reported);
        QFETCH(QString, toast);
        QStringList calls;
        ExCheckBoxParams p;
        p.text = QStringLiteral("选择");
        p.enabled = enabled;
        p.keepChecked = keepChecked;
        p.value = value;
        p.onChanged = [&](bool v) { calls << (v ? QStringLiteral("true") : QStringLiteral("false")); };
        ExCheckBox box(p);
        showAt(&box);
        QTest::mouseClick(onCaption ? box.caption() : static_cast<QWidget *>(box.box()), Qt::LeftButton);
        QCOMPARE(box.value(), after);
        QCOMPARE(box.box()->checked(), after);
        QCOMPARE(calls, reported.isEmpty() ? QStringList() : QStringList{reported});
        QCOMPARE(toastText(), toast);
    }

    void checkBoxRefusalMessageAndOwnerValue() {
        ExCheckBoxParams p;
        p.enabled = false;
        p.refusalMessage = QStringLiteral("已审核，不能修改");
        ExCheckBox locked(p);
        showAt(&locked);
        QVERIFY(!locked.caption()); // the bare box
        QVERIFY(locked.toolTip().isEmpty());
        QTest::mouseClick(locked.box(), Qt::LeftButton);
        QCOMPARE(toastText(), QStringLiteral("已审核，不能修改"));

        int calls = 0;
        ExCheckBoxParams q;
        q.text = QStringLiteral("A");
        q.tooltip = QStringLiteral("提示");
        q.onChanged = [&](bool) { ++calls; };
        ExCheckBox box(q);
        showAt(&box);
        QCOMPARE(box.toolTip(), QStringLiteral("提示"));
        QTest::mouseClick(box.box(), Qt::LeftButton);
        QVERIFY(box.value());
        box.setValue(false); // the owner did not store the toggle: its value wins
        QVERIFY(!box.value());
        QVERIFY(!box.box()->checked());
        QCOMPARE(calls, 1);
    }

    void checkBoxPaintsTickAndRing() {
        ExCheckBoxParams p;
        p.value = true;
        p.checkColor = QColor(Qt::red);
        p.borderColor = QColor(Qt::blue);
        ExCheckBox box(p);
        showAt(&box);
        const QImage on = box.grab().toImage();
        QVERIFY(widgettest::countColor(on, Qt::red, 20) > 20);
        QVERIFY(widgettest::countColor(on, Qt::white, 20) > 3); // the tick
        box.setValue(false);
        const QImage off = box.grab().toImage();
        QCOMPARE(widgettest::countColor(off, Qt::red, 20), 0);
        QVERIFY(widgettest::countColor(off, Qt::blue, 40) > 10); // the ring stays
        QCOMPARE(off.size(), on.size());
    }

    void checkBoxList_data() {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QList<int>>("start");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QList<int>>("last");
        QTest::addColumn<int>("reports");
        QTest::newRow("multiple keeps tap order") << true << QList<int>{} << QList<int>{2, 0, 1} << QList<int>{2, 0, 1} << 3;
        QTest::newRow("multiple untaps") << true << QList<int>{1, 2} << QList<int>{1} << QList<int>{2} << 1;
        QTest::newRow("multiple drops duplicates") << true << QList<int>{0, 0, 2} << QList<int>{1} << QList<int>{0, 2, 1} << 1;
        QTest::newRow("single moves") << false << QList<int>{0} << QList<int>{2} << QList<int>{2} << 1;
        QTest::newRow("single retap reports again") << false << QList<int>{1} << QList<int>{1, 1} << QList<int>{1} << 2;
    }
    void checkBoxList() {
        QFETCH(bool, multiple);
        QFETCH(QList<int>, start);
        QFETCH(QList<int>, taps);
        QFETCH(QList<int>, last);
        QFETCH(int, reports);
        QList<QList<int>> got;
        CheckBoxListParams p;
        p.labels = {QStringLiteral("零"), QStringLiteral("一"), QStringLiteral("二")};
        p.selectedList = start;
        p.multiple = multiple;
        p.textStyle = textStyle(13, QColor(Qt::black));
        p.selectedColor = QColor(Qt::red);
        p.onChanged = [&](const QList<int> &s) { got << s; };
        CheckBoxList list(p);
        showAt(&list);
        for (int i : taps)
            QTest::mouseClick(list.boxes().at(i)->caption(), Qt::LeftButton);
        QCOMPARE(got.size(), reports);
        QCOMPARE(got.last(), last);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(list.boxes().at(i)->value(), last.contains(i));
            const QColor c = list.boxes().at(i)->caption()->palette().color(QPalette::WindowText);
            QCOMPARE(c, last.contains(i) ? QColor(Qt::red) : QColor(Qt::black));
        }
    }

    void checkBoxListStartAndTooltips() {
        CheckBoxListParams p;
        p.labels = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        p.tooltips = {QStringLiteral("ta")};
        p.selectedIndex = 1;
        p.onChanged = [](const QList<int> &) {};
        CheckBoxList list(p);
        QCOMPARE(list.selection(), QList<int>{1});
        QCOMPARE(list.boxes().at(0)->toolTip(), QStringLiteral("ta"));
        QCOMPARE(list.boxes().at(2)->toolTip(), QString());
        p.labels = {QStringLiteral("a")};
        p.tooltips = {QStringLiteral("ta"), QStringLiteral("tb")};
        p.selectedList = QList<int>{}; // the list wins over the index
        CheckBoxList fewer(p);
        QCOMPARE(fewer.boxes().size(), 1);
        QCOMPARE(fewer.selection(), QList<int>{});
    }

    // ---- switch

    void switchGeometry() {
        QCOMPARE(qRound(FSwitch::diameter(20) * 100), 1807);
        QCOMPARE(qRound(FSwitch::inset(20) * 100), 111);
        QCOMPARE(qRound(FSwitch::travel(20) * 100), 1971);
        QCOMPARE(qRound(FSwitch::dragLimit(20) * 100), 971);
    }

    void switchTapAlwaysReports() {
        QList<bool> got;
        FSwitchParams p;
        p.onChanged = [&](bool v) { got << v; };
        FSwitch sw(p);
        showAt(&sw);
        QTest::mouseClick(&sw, Qt::LeftButton, {}, sw.trackRect().center().toPoint());
        QCOMPARE(got, QList<bool>{true});
        QCOMPARE(sw.fixOffset(), FSwitch::travel(20));
        sw.setValue(false); // the owner keeps its old value: it wins
        QVERIFY(!sw.value());
        QCOMPARE(sw.fixOffset(), 0.0);
        QTest::mouseClick(&sw, Qt::LeftButton, {}, sw.trackRect().center().toPoint());
        QCOMPARE(got, (QList<bool>{true, true}));
        QTRY_COMPARE(widgettest::pixel(&sw, sw.trackRect().topLeft().toPoint() + QPoint(20, 2)), QColor::fromRgba(0xFFFFC900));
    }

    void switchDrag_data() {
        QTest::addColumn<bool>("start");
        QTest::addColumn<double>("dx");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QList<bool>>("reports");
        QTest::newRow("off, short drag stays off") << false << 3.0 << false << QList<bool>{};
        QTest::newRow("off, drag to the end turns on") << false << 30.0 << true << QList<bool>{true};
        QTest::newRow("on, drag to the start turns off") << true << -30.0 << false << QList<bool>{false};
        QTest::newRow("on, drag right stays on") << true << 10.0 << true << QList<bool>{};
    }
    void switchDrag() {
        QFETCH(bool, start);
        QFETCH(double, dx);
        QFETCH(bool, after);
        QFETCH(QList<bool>, reports);
        QList<bool> got;
        FSwitchParams p;
        p.value = start;
        p.onChanged = [&](bool v) { got << v; };
        FSwitch sw(p);
        showAt(&sw);
        drag(&sw, sw.trackRect().center(), dx);
        QCOMPARE(sw.value(), after);
        QVERIFY(!sw.dragging());
        QCOMPARE(sw.fixOffset(), after ? FSwitch::travel(20) : 0.0);
        QCOMPARE(got, reports);
    }

    void switchDragLimitsAndCancel() {
        FSwitch sw(FSwitchParams{});
        sw.dragStart();
        QVERIFY(sw.dragging());
        sw.dragUpdate(-5);
        QCOMPARE(sw.fixOffset(), 0.0);
        sw.dragUpdate(100);
        QCOMPARE(sw.fixOffset(), FSwitch::dragLimit(20));
        sw.dragUpdate(-4);
        sw.dragCancel();
        QVERIFY(!sw.dragging());
        QCOMPARE(sw.fixOffset(), FSwitch::dragLimit(20) - 4); // stays between the ends
        QVERIFY(!sw.value());
    }

    void itemSwitchColours() {
        widgettest::setDark(false);
        ItemSwitchParams p;
        p.label = new QLabel(QStringLiteral("库存预警"));
        ItemSwitch row(p);
        QCOMPARE(*row.fswitch()->params().openColor, QColor::fromRgba(0xFFFBCE53));
        QCOMPARE(row.fswitch()->params().color, std::optional<QColor>(WidgetTheme::hint()));
    }

    // ---- status row

    void statusBar() {
        QList<bool> got;
        StatusBarParams p;
        p.title = new QLabel(QStringLiteral("批次管理"));
        p.stateTexts = QStringList{QStringLiteral("已关闭"), QStringLiteral("已开启")};
        p.extra = new QLabel(QStringLiteral("更多设置"));
        p.onChanged = [&](bool v) { got << v; };
        StatusBar bar(p);
        showAt(&bar, QSize(400, 100));
        QCOMPARE(bar.stateLabel()->text(), QStringLiteral("已关闭"));
        QVERIFY(!bar.extra()->isVisible());
        QVERIFY(bar.height() >= StatusBar::kMinHeight);
        FSwitch *sw = bar.fswitch();
        QVERIFY(sw->mapTo(&bar, sw->trackRect().topRight().toPoint()).x() >= 400 - 15 - 2); // at the right
        QTest::mouseClick(sw, Qt::LeftButton, {}, sw->trackRect().center().toPoint());
        QCOMPARE(got, QList<bool>{true});
        QCOMPARE(bar.stateLabel()->text(), QStringLiteral("已开启"));
        QVERIFY(bar.extra()->isVisible());
        QCOMPARE(bar.stateLabel()->palette().color(QPalette::WindowText), TST::primaryBold().color);
        bar.setValue(false); // the owner's value wins
        QVERIFY(!sw->value());
        QCOMPARE(bar.stateLabel()->text(), QStringLiteral("已关闭"));
        QVERIFY(!bar.extra()->isVisible());

        StatusBarParams bare;
        bare.title = new QLabel(QStringLiteral("标题"));
        StatusBar empty(bare);
        showAt(&empty, QSize(300, 60));
        QVERIFY(!empty.stateLabel());
        QVERIFY(empty.fswitch()->mapTo(&empty, empty.fswitch()->trackRect().topRight().toPoint()).x() >= 300 - 15 - 2);
    }

    // ---- list states

    void footer_data() {
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("showTotal");
        QTest::addColumn<bool>("endWidget");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("text");
        const QString end = QStringLiteral("全部共7条数据");
        using S = ListFooter::Shown;
        QTest::newRow("first page short") << true << true << true << false << int(S::total) << end;
        QTest::newRow("finished, no total") << true << false << false << false << int(S::nothing) << "";
        QTest::newRow("nothing requested yet") << false << false << true << false << int(S::total) << end;
        QTest::newRow("loading") << false << true << true << false << int(S::loading) << "加载中...";
        QTest::newRow("loading without total") << false << true << false << false << int(S::loading) << "加载中...";
        QTest::newRow("end element") << true << false << true << true << int(S::endWidget) << "";
    }
    void footer() {
        QFETCH(bool, finished);
        QFETCH(bool, loading);
        QFETCH(bool, showTotal);
        QFETCH(bool, endWidget);
        QFETCH(int, shown);
        QFETCH(QString, text);
        ListFooterParams p;
        p.finished = finished;
        p.loading = loading;
        p.showTotal = showTotal;
        p.total = 7;
        p.endWidget = endWidget ? new QWidget : nullptr;
        ListFooter f(p);
        if (shown != int(ListFooter::Shown::nothing))
            showAt(&f, QSize(300, 120));
        QCOMPARE(int(f.shown()), shown);
        QCOMPARE(f.text(), text);
        QCOMPARE(f.findChild<CircularSpinner *>() != nullptr, shown == int(ListFooter::Shown::loading));
        if (shown == int(ListFooter::Shown::nothing))
            QCOMPARE(f.maximumHeight(), 0);
    }

    void footerZeroAndEmptyList() {
        ListFooterParams p;
        p.total = 0;
        ListFooter f(p);
        QCOMPARE(f.text(), QStringLiteral("全部共0条数据"));
        EmptyListWidget empty;
        auto *label = qobject_cast<QLabel *>(empty.textWidget());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("没有数据"));
        QVERIFY(empty.findChild<ExIcon *>(QStringLiteral("emptyIcon")));
    }

    void selectAll() {
        int taps = 0;
        SelectAllWidget none(SelectAllParams{false, [&] { ++taps; }, 0});
        showAt(&none);
        QVERIFY(!none.countLabel());
        QTest::mouseClick(none.tapArea(), Qt::LeftButton);
        QTest::mouseClick(none.checkBox()->box(), Qt::LeftButton);
        QCOMPARE(taps, 2);
        SelectAllWidget some(SelectAllParams{true, [] {}, 3});
        QCOMPARE(some.countLabel()->text(), QStringLiteral("3"));
        QVERIFY(some.checkBox()->value());
    }

    // ---- text tabs

    void tabBar() {
        QList<int> got;
        TextTabBarParams p;
        p.tabs = {QStringLiteral("今日"), QStringLiteral("本周"), QStringLiteral("本月"), QStringLiteral("本年")};
        p.initialIndex = 3;
        p.showCheck = true;
        p.onChanged = [&](int i) { got << i; };
        TextTabBar bar(p);
        showAt(&bar, QSize(500, 50));
        QCOMPARE(bar.selectedIndex(), 3);
        QTest::mouseClick(bar.tabButtons().at(3), Qt::LeftButton);
        QVERIFY(got.isEmpty());
        QVERIFY(bar.indicatorShown(3));
        const int widthBefore = bar.tabButtons().at(1)->width();
        QTest::mouseClick(bar.tabButtons().at(1), Qt::LeftButton);
        QCOMPARE(got, QList<int>{1});
        QCOMPARE(bar.selectedIndex(), 1);
        QVERIFY(bar.indicatorShown(1));
        QVERIFY(!bar.indicatorShown(3));
        QVERIFY(bar.captionLabel(1)->font().bold());
        QVERIFY(!bar.captionLabel(3)->font().bold());
        QCOMPARE(bar.captionLabel(3)->palette().color(QPalette::WindowText), WidgetTheme::grey());
        QCOMPARE(bar.checkBox(3)->width(), 22); // the check's place is kept in every tab
        QCOMPARE(bar.tabButtons().at(1)->width(), widthBefore);
        const QImage img = bar.tabButtons().at(1)->grab().toImage();
        QVERIFY(widgettest::countColor(img, RGB::primary, 10) > 20); // the underline
    }

    void tabBarOwnStyle() {
        TextTabBarParams p;
        p.tabs = {QStringLiteral("a"), QStringLiteral("b")};
        p.textStyle = textStyle(12, QColor(Qt::darkGreen));
        p.showIndicator = false;
        TextTabBar bar(p);
        QCOMPARE(bar.captionStyle(true).weight, 700);
        QCOMPARE(bar.captionStyle(true).color, QColor(Qt::darkGreen));
        QCOMPARE(bar.captionStyle(false).weight, 400);
        QCOMPARE(bar.captionStyle(false).color, WidgetTheme::grey());
        QVERIFY(!bar.indicatorShown(0));
    }

    void exTabNeverWraps() {
        ExTab tab(QStringLiteral("一个很长很长很长很长的标签标题"), textStyle(14));
        showAt(&tab, QSize(60, 40));
        QCOMPARE(tab.height(), 40);
        QCOMPARE(tab.sizeHint().height(), 40);
        const QImage img = tab.grab().toImage();
        // Drawn from the start and faded out: the last columns are lighter than the first.
        auto inkIn = [&](int x0, int x1) {
            int n = 0;
            for (int x = x0; x < x1; ++x)
                for (int y = 0; y < img.height(); ++y)
                    n += 255 - qGray(img.pixel(x * tab.devicePixelRatioF(), y * tab.devicePixelRatioF())) > 60;
            return n;
        };
        QVERIFY(inkIn(0, 10) > 0);
        QVERIFY(inkIn(54, 60) < inkIn(0, 6) + 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstFormControls)

#include "tst_form_controls.moc"

} // namespace tst_form_controls
