// labels: gui
#include "widget_test_main.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/editor/date_selector.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_date_scope {

namespace {
QDateTime at(QDate d, int h = 0, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); }
void setToday(QDate d) {
    // Mid-afternoon: no period may start or end at the current time of day.
    TimeUtils::clock = [d] { return at(d, 15, 42, 7); };
}

struct Change {
    std::optional<QDateTime> start, end;
    TimeScopeType type;
};
} // namespace

class TstDateScope : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
    QList<Change> changes;

    DateScopeCombo *combo(DateScopeComboParams p = {}) {
        p.onChanged = [this](auto s, auto e, TimeScopeType t) { changes.append({s, e, t}); };
        auto *c = new DateScopeCombo(p);
        layout->addWidget(c);
        c->show();
        QCoreApplication::processEvents();
        return c;
    }
    void choose(DateScopeCombo *c, const QString &entry) {
        QTest::mouseClick(c->menuButton(), Qt::LeftButton);
        QVERIFY(c->menuSheet().popup());
        auto *b = c->menuSheet().popup()->findChild<ExButton *>(entry);
        QVERIFY2(b, qPrintable(entry));
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!c->menuSheet().entry());
    }

private Q_SLOTS:
    void init() {
        changes.clear();
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        window->resize(600, 400);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        window.reset();
        TimeUtils::clock = nullptr;
        QCoreApplication::processEvents();
    }

    void periods_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("index");
        // One record to check in full.
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");

        const QDate dec16(2026, 12, 16); // a Wednesday
        QTest::newRow("今年: oldest") << dec16 << "今年" << 20 << 20 << 19 << 0 << "2007" << QDate(2007, 1, 1) << QDate(2007, 12, 31);
        QTest::newRow("今年: current") << dec16 << "今年" << 20 << 20 << 19 << 19 << "2026" << QDate(2026, 1, 1) << QDate(2026, 12, 31);
        QTest::newRow("去年 selects the one before") << dec16 << "去年" << 20 << 20 << 18 << 18 << "2025" << QDate(2025, 1, 1) << QDate(2025, 12, 31);
        QTest::newRow("本季 in December: oldest") << dec16 << "本季" << 6 << 6 << 5 << 0 << "Q3" << QDate(2025, 7, 1) << QDate(2025, 9, 30);
        QTest::newRow("本季 in December: current") << dec16 << "本季" << 6 << 6 << 5 << 5 << "Q4" << QDate(2026, 10, 1) << QDate(2026, 12, 31);
        QTest::newRow("上季 across the year") << QDate(2027, 2, 10) << "上季" << 6 << 6 << 4 << 4 << "Q4" << QDate(2026, 10, 1) << QDate(2026, 12, 31);
        QTest::newRow("本月 in January: December before") << QDate(2027, 1, 15) << "本月" << 20 << 20 << 19 << 18 << "12月" << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("上月 in January") << QDate(2027, 1, 15) << "上月" << 20 << 20 << 18 << 18 << "12月" << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("February of a leap year") << QDate(2024, 2, 10) << "本月" << 12 << 12 << 11 << 11 << "2月" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("February, other year") << QDate(2025, 2, 10) << "本月" << 12 << 12 << 11 << 11 << "2月" << QDate(2025, 2, 1) << QDate(2025, 2, 28);
        QTest::newRow("leap February from the 31st") << QDate(2024, 3, 31) << "上月" << 12 << 12 << 10 << 10 << "2月" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("leap February seen a year on") << QDate(2025, 3, 5) << "本月" << 14 << 14 << 13 << 0 << "2月" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("本周 on a Wednesday") << dec16 << "本周" << 20 << 20 << 19 << 19 << "50周" << QDate(2026, 12, 14) << QDate(2026, 12, 20);
        QTest::newRow("本周 on a Sunday") << QDate(2026, 12, 20) << "本周" << 20 << 20 << 19 << 19 << "51周" << QDate(2026, 12, 14) << QDate(2026, 12, 20);
        QTest::newRow("本周 across the new year") << QDate(2027, 1, 2) << "本周" << 7 << 7 << 6 << 6 << "1周" << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        QTest::newRow("上周 in the old year") << QDate(2027, 1, 2) << "上周" << 7 << 7 << 5 << 5 << "52周" << QDate(2026, 12, 21) << QDate(2026, 12, 27);
        QTest::newRow("今天") << QDate(2024, 3, 1) << "今天" << 20 << 20 << 19 << 19 << "1" << QDate(2024, 3, 1) << QDate(2024, 3, 1);
        QTest::newRow("昨天 is the leap day") << QDate(2024, 3, 1) << "昨天" << 20 << 20 << 18 << 18 << "29" << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("明天: count - 1 days from tomorrow") << QDate(2024, 2, 28) << "明天" << 20 << 19 << 0 << 0 << "29" << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("明天: the last") << QDate(2024, 2, 28) << "明天" << 20 << 19 << 0 << 18 << "18" << QDate(2024, 3, 18) << QDate(2024, 3, 18);
        QTest::newRow("unknown kind") << dec16 << "下月" << 20 << 0 << 19 << -1 << "" << QDate() << QDate();
    }
    void periods() {
        QFETCH(QDate, today);
        QFETCH(QString, kind);
        QFETCH(int, count);
        setToday(today);
        TimePeriodList list{TimePeriod{QStringLiteral("stale"), at(today), at(today)}};
        const int index = DateScopeMixin::getDateScope(kind, list, count);
        QTEST(int(list.size()), "size");
        QTEST(index, "index");
        QFETCH(int, at);
        if (at >= 0) {
            const TimePeriod &p = list.at(at);
            QTEST(p.title, "title");
            QFETCH(QDate, first);
            QFETCH(QDate, last);
            QCOMPARE(p.start, std::optional(tst_date_scope::at(first)));
            QCOMPARE(p.end, std::optional(tst_date_scope::at(last, 23, 59, 59)));
        }
        // Oldest first; every period from its first second to its last, no fraction.
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(list[i].start->time(), QTime(0, 0, 0));
            QCOMPARE(list[i].end->time(), QTime(23, 59, 59));
            QVERIFY(*list[i].start < *list[i].end);
            if (i > 0)
                QVERIFY(*list[i - 1].end < *list[i].start);
        }
    }

    void quarterTitlesRunAcrossYears() {
        setToday(QDate(2026, 12, 16));
        TimePeriodList list;
        DateScopeMixin::getDateScope(QStringLiteral("本季"), list, 6);
        QStringList titles;
        for (const auto &p : list)
            titles << p.title;
        QCOMPARE(titles, QStringList({"Q3", "Q4", "Q1", "Q2", "Q3", "Q4"}));
    }

    void comboKindReportsTheChosenPeriodAndShowsTheStrip() {
        setToday(QDate(2026, 12, 16));
        DateScopeComboParams p;
        p.width = 240;
        DateScopeCombo *c = combo(p);
        QCOMPARE(c->timeType(), TimeScopeType::scope);
        QVERIFY(c->dateSelector());
        // The default range: 30 days back to now, with the time of day.
        QCOMPARE(c->start(), std::optional(at(QDate(2026, 11, 16), 15, 42, 7)));
        choose(c, QStringLiteral("kind_今天"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].start, std::optional(at(QDate(2026, 12, 16))));
        QCOMPARE(changes[0].end, std::optional(at(QDate(2026, 12, 16), 23, 59, 59)));
        QCOMPARE(c->timeType(), TimeScopeType::section);
        QCOMPARE(c->periodButtons().size(), 20);
        QCOMPARE(c->periodButtons().last()->text(), QStringLiteral("16"));
        QVERIFY(c->periodButtons().last()->property("selected").toBool());
        // The latest periods are in view.
        QScrollBar *bar = c->strip()->scrollArea()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());

        // A tapped title becomes the range.
        QTest::mouseClick(c->periodButtons().at(17), Qt::LeftButton);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[1].start, std::optional(at(QDate(2026, 12, 14))));
        QCOMPARE(changes[1].end, std::optional(at(QDate(2026, 12, 14), 23, 59, 59)));
        QCOMPARE(c->scopeIndex(), 17);
        QVERIFY(c->periodButtons().at(17)->property("selected").toBool());
        QVERIFY(!c->periodButtons().last()->property("selected").toBool());

        // Tomorrow's run starts at the first period: the strip goes to its beginning.
        choose(c, QStringLiteral("kind_明天"));
        QCOMPARE(c->periodButtons().size(), 19);
        QCOMPARE(changes.last().start, std::optional(at(QDate(2026, 12, 17))));
        QTRY_COMPARE(c->strip()->scrollArea()->horizontalScrollBar()->value(), 0);
    }

    void comboAllTimeAndCustomRange() {
        setToday(QDate(2026, 5, 20));
        DateScopeComboParams p;
        p.initialType = TimeScopeType::all;
        p.start = at(QDate(2026, 5, 1));
        p.end = at(QDate(2026, 5, 10), 23, 59, 59);
        DateScopeCombo *c = combo(p);
        QVERIFY(c->allLabel());
        QCOMPARE(c->allLabel()->text(), QStringLiteral("全部时间   "));
        QVERIFY(c->allLabel()->alignment() & Qt::AlignRight);

        choose(c, QStringLiteral("chooseScope"));
        QCOMPARE(c->timeType(), TimeScopeType::scope);
        QVERIFY(changes.isEmpty()); // nothing until a date is picked
        QCOMPARE(c->dateSelector()->startSelector()->shownText(), QStringLiteral("2026-05-01"));
        QCOMPARE(c->dateSelector()->endSelector()->shownText(), QStringLiteral("2026-05-10"));

        choose(c, QStringLiteral("chooseAll"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].start, std::nullopt);
        QCOMPARE(changes[0].end, std::nullopt);
        QCOMPARE(changes[0].type, TimeScopeType::all);

        // By keyboard: Space opens, Up wraps to the last entry, Enter chooses, Escape closes.
        c->menuButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c->menuButton(), Qt::Key_Space);
        QVERIFY(c->menuSheet().entry());
        QWidget *first = QApplication::focusWidget();
        QVERIFY(first && c->menuSheet().popup()->isAncestorOf(first));
        QTest::keyClick(first, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("chooseAll"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(c->timeType(), TimeScopeType::scope);
        QVERIFY(!c->menuSheet().entry());
        QTest::keyClick(c->menuButton(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!c->menuSheet().entry());
        QVERIFY(c->menuButton()->hasFocus());

        // The owner's new range replaces the held one; the mode stays.
        c->setRange(at(QDate(2026, 4, 1)), at(QDate(2026, 4, 30), 23, 59, 59));
        QCOMPARE(c->timeType(), TimeScopeType::scope);
        QCOMPARE(c->start(), std::optional(at(QDate(2026, 4, 1))));
        QCOMPARE(c->dateSelector()->startSelector()->shownText(), QStringLiteral("2026-04-01"));
    }

    void menuOpensBelowTheControl() {
        auto frame = std::make_unique<widgettest::Frame>();
        setToday(QDate(2026, 5, 20));
        DateScopeComboParams p;
        p.width = 300;
        auto *c = new DateScopeCombo(p, frame->app.get());
        c->move(40, 60);
        c->show();
        QCOMPARE(c->height(), DateScopeCombo::kHeight);
        QCOMPARE(c->width(), 300);
        QTest::mouseClick(c->menuButton(), Qt::LeftButton);
        QWidget *popup = c->menuSheet().popup();
        QVERIFY(popup);
        const QRect r = c->menuSheet().popupRect();
        const QPoint bottomLeft = c->mapTo(c->window(), QPoint(0, c->height()));
        QCOMPARE(r.topLeft(), bottomLeft + QPoint(0, 10));
        QCOMPARE(r.width(), DateScopeCombo::kMenuWidth);
        // Seven kinds, then the custom range and all time, in this order.
        QStringList shown;
        for (auto *b : popup->findChildren<ExButton *>())
            shown << b->text();
        QCOMPARE(shown, QStringList({"今天", "昨天", "明天", "本周", "本月", "本季", "今年", "时间段", "全部时间"}));
        // A press outside closes the menu without a choice.
        QTest::mouseClick(c->menuSheet().entry(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!c->menuSheet().entry());
        QCOMPARE(c->timeType(), TimeScopeType::scope);
        delete c;
    }
};

ERP_WIDGET_TEST_MAIN(TstDateScope)

#include "tst_date_scope.moc"

} // namespace tst_date_scope
