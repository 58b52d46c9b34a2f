// labels: gui
#include "widget_test_main.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/editor/date_selector.h"
#include "widgets/list/list_sheet.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/hosted_test.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_date_scope_page_selector {

using widgettest::Frame;

namespace {
QDateTime at(QDate d, int h = 0, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); }

struct Report {
    TimePeriodList list;
    int index;
    TimeScopeType type;
};

void enterDay(QDate d) {
    DialogRoute *r = DialogRoute::top();
    QVERIFY(r);
    auto *panel = qobject_cast<CalendarPanel *>(r->content());
    QVERIFY(panel);
    panel->calendar()->setSelectedDate(d);
    QTest::keyClick(panel->calendar()->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview")),
                    Qt::Key_Return);
}
} // namespace

class TstDateScopePageSelector : public widgettest::HostedTest {
    Q_OBJECT
    QList<Report> reports;

    DateScopePageSelector *make(DateScopePageSelectorParams p) {
        p.onChanged = [this](const TimePeriodList &l, int i, TimeScopeType t) { reports.append({l, i, t}); };
        auto *s = new DateScopePageSelector(p);
        layout->addWidget(s);
        s->show();
        QCoreApplication::processEvents();
        return s;
    }
    ShowListWidget *openMenu(DateScopePageSelector *s) {
        QTest::mouseClick(s->menuButton(), Qt::LeftButton);
        return s->menu();
    }
    void menuClick(DateScopePageSelector *s, const QString &name) {
        ShowListWidget *m = s->menu();
        QVERIFY(m);
        auto *b = m->findChild<ExButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<Frame>(); }
    void cleanupTestCase() { frame.reset(); }
    void init() {
        reports.clear();
        TimeUtils::clock = [] { return at(QDate(2026, 12, 16), 9, 15); };
        openHost(QRect(0, 100, 500, 300));
    }
    void cleanup() {
        closeHost();
        TimeUtils::clock = nullptr;
    }

    void kindRefillsTheOwnersListAndJumpsFirst() {
        PageController pages(0);
        TimePeriodList owned(12);
        DateScopePageSelectorParams p;
        p.pageController = &pages;
        p.periods = &owned;
        p.count = 12;
        p.visibleCount = 5;
        auto *s = make(p);
        QCOMPARE(s->timeType(), TimeScopeType::all);
        QCOMPARE(s->allButton()->text(), QStringLiteral("全部时间"));
        QCOMPARE(s->selectedIndex(), 11); // the last of a given list
        QVERIFY(openMenu(s));
        QStringList kinds;
        for (auto *b : s->menu()->findChildren<ExButton *>())
            if (b->objectName().startsWith(QStringLiteral("kind_")))
                kinds << b->text();
        QCOMPARE(kinds, DateScopePageSelector::kinds());
        int jumpedTo = -1;
        connect(&pages, &PageController::jumped, this, [&](int page) {
            jumpedTo = page;
            QVERIFY(reports.isEmpty()); // the view moves before the owner hears of it
        });
        menuClick(s, QStringLiteral("kind_本月"));
        QTRY_VERIFY(DialogRoute::stack().isEmpty());
        QTRY_VERIFY(!reports.isEmpty());
        QCOMPARE(jumpedTo, 11);
        const Report &r = reports.last();
        QCOMPARE(r.index, 11);
        QCOMPARE(r.type, TimeScopeType::section);
        QCOMPARE(r.list.size(), 12);
        QCOMPARE(r.list[11].start, std::optional(at(QDate(2026, 12, 1))));
        // Refilled in place.
        QCOMPARE(owned, r.list);
        QVERIFY(s->pageBar());
        QCOMPARE(s->start(), std::optional(at(QDate(2026, 12, 1))));

        // The same kind on the shown period does nothing more.
        const int before = reports.size();
        openMenu(s);
        menuClick(s, QStringLiteral("kind_本月"));
        QTest::qWait(20); // a report that must not come has had its time
        QCOMPARE(reports.size(), before);

        // All time: a new list whose first record has no dates; the owner's list stays.
        openMenu(s);
        menuClick(s, QStringLiteral("chooseAll"));
        QTRY_VERIFY(DialogRoute::stack().isEmpty());
        const Report &a = reports.last();
        QCOMPARE(a.type, TimeScopeType::all);
        QCOMPARE(a.index, 0);
        QCOMPARE(a.list.size(), 12);
        QVERIFY(a.list[0].isEmpty());
        QCOMPARE(owned[11].title, QStringLiteral("12月"));
        QCOMPARE(s->currentKind(), QStringLiteral("全部时间"));
    }

    void withoutAttachedViewTheKindNameShows() {
        PageController pages(0);
        pages.attach(false);
        DateScopePageSelectorParams p;
        p.pageController = &pages;
        p.count = 7;
        auto *s = make(p);
        openMenu(s);
        menuClick(s, QStringLiteral("kind_今天"));
        QTRY_VERIFY(!reports.isEmpty());
        QVERIFY(s->kindLabel());
        QCOMPARE(s->kindLabel()->text(), QStringLiteral("今天"));
        QCOMPARE(reports.last().list.size(), 7);
        // The strip appears once the view is there.
        pages.attach(true);
        QVERIFY(s->pageBar());
    }

    void menuDatesKeepTheSheetOpenUntilTheEnd() {
        DateScopePageSelectorParams p;
        p.count = 20;
        p.start = at(QDate(2026, 12, 1));
        p.end = at(QDate(2026, 12, 10), 23, 59, 59);
        p.alignment = Qt::AlignRight;
        auto *s = make(p);
        QVERIFY(openMenu(s));
        auto *dates = s->menu()->findChild<TwoDateSelector *>(QStringLiteral("menuDates"));
        QVERIFY(dates);
        QTest::mouseClick(dates->startSelector()->button(), Qt::LeftButton);
        enterDay(QDate(2026, 12, 3));
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports[0].type, TimeScopeType::scope);
        QCOMPARE(reports[0].index, 0);
        QCOMPARE(reports[0].list.size(), 20);
        QCOMPARE(reports[0].list[0].start, std::optional(at(QDate(2026, 12, 3))));
        QCOMPARE(reports[0].list[0].end, std::optional(at(QDate(2026, 12, 10), 23, 59, 59)));
        QVERIFY(s->menu()); // still open
        QTest::mouseClick(dates->endSelector()->button(), Qt::LeftButton);
        enterDay(QDate(2026, 12, 12));
        QTRY_COMPARE(reports.size(), 2);
        QCOMPARE(reports[1].list[0].end, std::optional(at(QDate(2026, 12, 12), 23, 59, 59)));
        QTRY_VERIFY(DialogRoute::stack().isEmpty());
        QCOMPARE(s->timeType(), TimeScopeType::scope);
        QVERIFY(s->dateSelector());
        QCOMPARE(s->dateSelector()->startSelector()->shownText(), QStringLiteral("2026-12-03"));
    }
};

ERP_WIDGET_TEST_MAIN(TstDateScopePageSelector)

#include "tst_date_scope_page_selector.moc"

} // namespace tst_date_scope_page_selector
