// labels: gui
#include "widget_test_main.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/datetime_editor.h"
#include "widgets/editor/time_picker.h"
#include "widgets/hosted_test.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_date_editors {

using widgettest::Frame;

namespace {
QDateTime at(QDate d, int h = 0, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); }

CalendarPanel *shownCalendar() {
    DialogRoute *r = DialogRoute::top();
    return r ? qobject_cast<CalendarPanel *>(r->content()) : nullptr;
}
QAbstractItemView *dayView(CalendarPanel *panel) {
    return panel->calendar()->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
}
// A click on a day of the shown month (days 8..21 appear once in the grid).
void clickDay(CalendarPanel *panel, int day) {
    QAbstractItemView *view = dayView(panel);
    QVERIFY(view);
    QAbstractItemModel *m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            if (m->data(i).toString() == QString::number(day)) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
                return;
            }
        }
    QFAIL("day not shown");
}
// Enter on the calendar picks its current day.
void enterDay(CalendarPanel *panel, QDate d) {
    panel->calendar()->setSelectedDate(d);
    QTest::keyClick(dayView(panel), Qt::Key_Return);
}
template <class T> T *shownPanel() {
    DialogRoute *r = DialogRoute::top();
    return r ? qobject_cast<T *>(r->content()) : nullptr;
}
} // namespace

class TstDateEditors : public widgettest::HostedTest {
    Q_OBJECT
    void noRouteLeft() { QTRY_VERIFY(DialogRoute::stack().isEmpty()); }

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<Frame>(); }
    void cleanupTestCase() { frame.reset(); }
    void init() {
        firmFormat() = FirmFormat();
        TimeUtils::clock = [] { return at(QDate(2026, 3, 20), 11, 30, 15); };
        openHost(QRect(0, 0, 600, 400));
    }
    void cleanup() {
        closeHost();
        TimeUtils::clock = nullptr;
        firmFormat() = FirmFormat();
    }

    void pickedDayInTheFirmsFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("iso") << "yyyy-MM-dd" << "2026-03-08" << "2026-03-15";
        QTest::newRow("day first") << "dd/MM/yyyy" << "08/03/2026" << "15/03/2026";
        QTest::newRow("chinese") << "yyyy年MM月dd日" << "2026年03月08日" << "2026年03月15日";
    }
    void pickedDayInTheFirmsFormat() {
        QFETCH(QString, format);
        firmFormat().dateFormat = format;
        QList<QDateTime> got;
        DateSelectorParams p;
        p.date = at(QDate(2026, 3, 8), 10, 5);
        p.onChanged = [&](const QDateTime &d) { got << d; };
        auto *s = add(new DateSelector(p));
        QTEST(s->shownText(), "before");
        QTEST(s->button()->text(), "before");
        QTest::mouseClick(s->button(), Qt::LeftButton);
        CalendarPanel *cal = shownCalendar();
        QVERIFY(cal);
        QCOMPARE(cal->calendar()->selectedDate(), QDate(2026, 3, 8)); // opens on the held date
        QCOMPARE(cal->size(), QSize(CalendarPanel::kWidth, CalendarPanel::kHeight));
        clickDay(cal, 15);
        QTRY_COMPARE(got.size(), 1);
        QCOMPARE(got[0], at(QDate(2026, 3, 15))); // the day, without the time of day
        QTEST(s->shownText(), "after");
        QTEST(s->button()->text(), "after");
        noRouteLeft();
    }

    void withoutDateAndCancelled() {
        int calls = 0;
        DateSelectorParams p;
        p.onChanged = [&](const QDateTime &) { ++calls; };
        auto *s = add(new DateSelector(p));
        QCOMPARE(s->shownText(), QStringLiteral("选择"));
        QCOMPARE(s->height(), 36);
        QTest::mouseClick(s->button(), Qt::LeftButton);
        CalendarPanel *cal = shownCalendar();
        QVERIFY(cal);
        QCOMPARE(cal->calendar()->selectedDate(), QDate(2026, 3, 20)); // today
        QCOMPARE(cal->calendar()->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(cal->calendar()->maximumDate(), QDate(2100, 1, 1));
        QTest::keyClick(DialogRoute::top(), Qt::Key_Escape);
        noRouteLeft();
        QTest::qWait(10); // a call that must not come has had its time
        QCOMPARE(calls, 0);
        QCOMPARE(s->date(), std::nullopt);

        // With a date, a press beside the calendar keeps it.
        s->setDate(at(QDate(2025, 1, 2)));
        QTest::mouseClick(s->button(), Qt::LeftButton);
        QVERIFY(shownCalendar());
        QTest::mouseClick(DialogRoute::top(), Qt::LeftButton, {}, QPoint(3, 3));
        noRouteLeft();
        QTest::qWait(10); // a call that must not come has had its time
        QCOMPARE(calls, 0);
        QCOMPARE(s->shownText(), QStringLiteral("2025-01-02"));
    }

    void disabledShowsOnly() {
        DateSelectorParams p;
        p.date = at(QDate(2026, 1, 5));
        p.enabled = false;
        auto *s = add(new DateSelector(p));
        QTest::mouseClick(s, Qt::LeftButton);
        QTest::mouseClick(s->button(), Qt::LeftButton);
        QTest::qWait(10); // a picker that must not open has had its time
        QVERIFY(DialogRoute::stack().isEmpty());
        QCOMPARE(s->button()->focusPolicy(), Qt::NoFocus);
    }

    void twoDatesReportFirstAndLastSecond() {
        QList<std::pair<std::optional<QDateTime>, std::optional<QDateTime>>> got;
        TwoDateSelectorParams p;
        p.onChanged = [&](auto s, auto e) { got.append({s, e}); };
        auto *two = add(new TwoDateSelector(p));
        QVERIFY(!two->clearButton()); // only with onClear
        QTest::mouseClick(two->startSelector()->button(), Qt::LeftButton);
        enterDay(shownCalendar(), QDate(2026, 5, 5));
        QTRY_COMPARE(got.size(), 1);
        QCOMPARE(got[0].first, std::optional(at(QDate(2026, 5, 5))));
        QCOMPARE(got[0].second, std::nullopt);
        noRouteLeft();
        // An end before the start is passed on as picked.
        QTest::mouseClick(two->endSelector()->button(), Qt::LeftButton);
        enterDay(shownCalendar(), QDate(2026, 5, 3));
        QTRY_COMPARE(got.size(), 2);
        QCOMPARE(got[1].first, std::nullopt);
        QCOMPARE(got[1].second, std::optional(at(QDate(2026, 5, 3), 23, 59, 59)));

        int cleared = 0;
        TwoDateSelectorParams c;
        c.start = at(QDate(2026, 5, 1));
        c.onClear = [&] { ++cleared; };
        auto *withClear = add(new TwoDateSelector(c));
        QVERIFY(withClear->clearButton());
        QCOMPARE(withClear->startSelector()->shownText(), QStringLiteral("2026-05-01"));
        QCOMPARE(withClear->endSelector()->shownText(), QStringLiteral("选择"));
        QTest::mouseClick(withClear->clearButton(), Qt::LeftButton);
        QCOMPARE(cleared, 1);
    }

    void dateTimeKeepsTheOtherPart() {
        firmFormat().dateFormat = QStringLiteral("dd.MM.yyyy");
        firmFormat().timeFormat = QStringLiteral("HH:mm:ss");
        QList<QDateTime> got;
        DateTimeEditorParams p;
        p.label = new QLabel(QStringLiteral("创建时间："));
        p.dateTime = at(QDate(2026, 3, 8), 14, 25, 37);
        p.onChanged = [&](const QDateTime &v) { got << v; };
        auto *e = add(new DateTimeEditor(p));
        QCOMPARE(e->dateSelector()->shownText(), QStringLiteral("08.03.2026"));
        QCOMPARE(e->shownTime(), QStringLiteral("14:25:37"));
        QCOMPARE(e->shownStyle().color, RGB::primary);

        QTest::mouseClick(e->dateSelector()->button(), Qt::LeftButton);
        enterDay(shownCalendar(), QDate(2026, 3, 10));
        QTRY_COMPARE(got.size(), 1);
        QCOMPARE(got[0], at(QDate(2026, 3, 10), 14, 25, 37));
        noRouteLeft();

        QTest::mouseClick(e->timeButton(), Qt::LeftButton);
        auto *tp = shownPanel<TimePickerPanel>();
        QVERIFY(tp);
        QCOMPARE(tp->timeEdit()->time(), QTime(14, 25));
        tp->timeEdit()->setTime(QTime(9, 5));
        QTest::mouseClick(tp->okButton(), Qt::LeftButton);
        QTRY_COMPARE(got.size(), 2);
        QCOMPARE(got[1], at(QDate(2026, 3, 10), 9, 5, 0));
        QCOMPARE(qobject_cast<QLabel *>(e->timeButton()->caption())->text(), QStringLiteral("09:05:00"));
        QCOMPARE(e->dateSelector()->shownText(), QStringLiteral("10.03.2026"));
        noRouteLeft();

        // Cancelling the time picker keeps the value.
        QTest::mouseClick(e->timeButton(), Qt::LeftButton);
        tp = shownPanel<TimePickerPanel>();
        QVERIFY(tp);
        tp->timeEdit()->setTime(QTime(20, 0));
        QTest::mouseClick(tp->cancelButton(), Qt::LeftButton);
        noRouteLeft();
        QTest::qWait(10); // a third report that must not come has had its time
        QCOMPARE(got.size(), 2);
        QCOMPARE(e->dateTime(), at(QDate(2026, 3, 10), 9, 5, 0));

        // The owner's new value replaces the held one; none does not.
        e->setDateTime(at(QDate(2026, 4, 1), 8, 0));
        QCOMPARE(e->dateSelector()->shownText(), QStringLiteral("01.04.2026"));
        e->setDateTime(std::nullopt);
        QCOMPARE(e->dateTime(), at(QDate(2026, 4, 1), 8, 0));
    }

    void dateTimeNotEditable() {
        DateTimeEditorParams p;
        p.editable = false;
        p.style = textStyle(16, Qt::red, true);
        auto *e = add(new DateTimeEditor(p));
        // Without a value: now.
        QCOMPARE(e->dateTime(), at(QDate(2026, 3, 20), 11, 30, 15));
        const TextStyle s = e->shownStyle();
        QCOMPARE(s.color, QColor::fromRgba(0xFFA5A5A5));
        QCOMPARE(s.size, 16.0);
        QCOMPARE(s.weight, 700);
        QTest::mouseClick(e->dateSelector()->button(), Qt::LeftButton);
        QTest::mouseClick(e->timeButton(), Qt::LeftButton);
        QTest::qWait(10); // a picker that must not open has had its time
        QVERIFY(DialogRoute::stack().isEmpty());
        // Editable with a given style: its size and weight in the primary colour.
        DateTimeEditorParams q;
        q.style = textStyle(16, Qt::red, true);
        auto *f = add(new DateTimeEditor(q));
        QCOMPARE(f->shownStyle().color, RGB::primary);
        QCOMPARE(f->shownStyle().size, 16.0);
    }

    void timeRangePicker() {
        auto task = selectTimeRange();
        auto *panel = shownPanel<TimeRangePanel>();
        QVERIFY(panel);
        QCOMPARE(panel->startEdit()->time(), QTime(9, 0));
        QCOMPARE(panel->endEdit()->time(), QTime(18, 0));
        QCOMPARE(TimeRangeDial::clockLabels(), QStringList({"0", "3", " 6", "9", "12", "15", "18", "21"}));
        // Dragging the end handle onto the "21" mark.
        TimeRangeDial *dial = panel->dial();
        const QPoint from = dial->handlePos(false).toPoint();
        const QPointF mark = dial->labelPos(7);
        const QPointF c = QRectF(dial->rect()).center();
        const QPoint to = (c + (mark - c) * 1.3).toPoint();
        QTest::mousePress(dial, Qt::LeftButton, {}, from);
        QTest::mouseMove(dial, to);
        QTest::mouseRelease(dial, Qt::LeftButton, {}, to);
        QCOMPARE(panel->endEdit()->time(), QTime(21, 0));
        panel->startEdit()->setTime(QTime(0, 0));
        QCOMPARE(dial->range().start, QTime(0, 0));
        QTest::mouseClick(panel->okButton(), Qt::LeftButton);
        const std::optional<TimeRange> r = testenv::wait(std::move(task));
        QVERIFY(r);
        QCOMPARE(r->start, QTime(0, 0));
        QCOMPARE(r->end, QTime(21, 0));

        auto dismissed = selectTimeRange(QTime(8, 30), QTime(12, 0));
        panel = shownPanel<TimeRangePanel>();
        QVERIFY(panel);
        QCOMPARE(panel->startEdit()->time(), QTime(8, 30));
        QTest::keyClick(DialogRoute::top(), Qt::Key_Escape);
        QCOMPARE(testenv::wait(std::move(dismissed)), std::nullopt);
    }
};

ERP_WIDGET_TEST_MAIN(TstDateEditors)

#include "tst_date_editors.moc"

} // namespace tst_date_editors
