// labels: gui
// Controls bound to a screen's busy slots: a row drawn anew many times leaves no listener of
// the rows that went, and no freed control is touched when the slot starts or ends later,
// whichever of the work and the control goes first.
#include "widget_test_main.h"
#include "ui/util/screen_work_ui.h"
#include "util/screen_work.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace tst_screen_work_ui {

namespace {
struct SwuRow {
    QWidget *row = nullptr;
    QPushButton *save = nullptr;
    QPushButton *draft = nullptr;
    QPushButton *remove = nullptr;
};

SwuRow swuRow(ScreenWork &work, QWidget *parent) {
    SwuRow r;
    r.row = new QWidget(parent);
    auto *layout = new QHBoxLayout(r.row);
    r.save = new QPushButton(QStringLiteral("保存"));
    r.draft = new QPushButton(QStringLiteral("草稿"));
    r.remove = new QPushButton(QStringLiteral("删除"));
    for (QPushButton *b : {r.save, r.draft, r.remove})
        layout->addWidget(b);
    bindBusy(work, slot::save, r.save);
    bindBusy(work, slot::save, r.draft);
    bindBusy(work, slot::write, r.remove);
    return r;
}
} // namespace

class TstScreenWorkUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows freed at once or later (deleteLater, as a screen redraws inside a handler).
    void redrawnRow_data() {
        QTest::addColumn<bool>("later");
        QTest::newRow("deleted") << false;
        QTest::newRow("deleteLater") << true;
    }
    void redrawnRow() {
        QFETCH(bool, later);
        QWidget screen;
        ScreenWork work;
        SwuRow row = swuRow(work, &screen);
        QCOMPARE(work.busyListenerCount(), 3);
        QList<QPointer<QPushButton>> gone;
        for (int i = 0; i < 100; ++i) {
            gone << row.save << row.remove;
            if (later)
                row.row->deleteLater();
            else
                delete row.row;
            row = swuRow(work, &screen);
            if (i % 10 == 0)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QPushButton> &b : std::as_const(gone))
            QVERIFY(!b);
        QCOMPARE(work.busyListenerCount(), 3);

        // The row on screen shows the save; the other slot's control stays as it was.
        {
            const ScreenWork::Busy busy = work.once(slot::save);
            QVERIFY(busy);
            QVERIFY(!row.save->isEnabled() && !row.draft->isEnabled());
            QVERIFY(row.remove->isEnabled());
        }
        QVERIFY(row.save->isEnabled() && row.draft->isEnabled());
    }

    // A control freed while its slot runs: the end of the action touches nothing, and a row
    // drawn meanwhile starts disabled and comes back when the action ends.
    void rowFreedWhileBusy() {
        QWidget screen;
        ScreenWork work;
        SwuRow row = swuRow(work, &screen);
        ScreenWork::Busy busy = work.once(slot::save);
        QVERIFY(!row.save->isEnabled());
        delete row.row;
        QCOMPARE(work.busyListenerCount(), 0);
        row = swuRow(work, &screen);
        QVERIFY(!row.save->isEnabled() && !row.draft->isEnabled());
        busy.release();
        QVERIFY(row.save->isEnabled() && row.draft->isEnabled() && row.remove->isEnabled());
    }

    // The work goes before its controls (a screen's members end before its children), or
    // ends while the screen stays: freeing the controls afterwards is safe.
    void workGoesFirst_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("work destroyed") << true;
        QTest::newRow("work ended") << false;
    }
    void workGoesFirst() {
        QFETCH(bool, destroyed);
        auto work = std::make_unique<ScreenWork>();
        auto screen = std::make_unique<QWidget>();
        SwuRow row = swuRow(*work, screen.get());
        ScreenWork::Busy busy = work->once(slot::save);
        if (destroyed)
            work.reset();
        else
            work->end();
        busy.release();
        QPointer<QPushButton> save = row.save;
        screen.reset();
        QVERIFY(!save);
        if (work)
            QCOMPARE(work->busyListenerCount(), 0);
    }
};

ERP_WIDGET_TEST_MAIN(TstScreenWorkUi)

#include "tst_screen_work_ui.moc"

} // namespace tst_screen_work_ui
