// labels: gui
// A screen built in parts: the parts come a turn apart and in order, a key pressed meanwhile
// meets the whole screen (text typed into a field waits for no part), Tab walks the parts in the order they are shown whatever was made
// in between, and a screen built again stops the parts of the one before.
#include "widget_test_main.h"
#include "ui/util/parts_in_turns.h"
#include "util/screen_work.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_parts_in_turns {

namespace {
// A window with a body of fields and a button made after the body, as a page's window has.
struct PitScreen {
    QWidget window;
    QWidget *body = nullptr;
    QVBoxLayout *column = nullptr;
    QPushButton *after = nullptr;
    QLineEdit *first = nullptr;
    PitScreen() {
        auto *outer = new QVBoxLayout(&window);
        body = new QWidget;
        column = new QVBoxLayout(body);
        first = new QLineEdit(QStringLiteral("p0"));
        first->setObjectName(QStringLiteral("p0"));
        column->addWidget(first);
        column->addStretch(1);
        outer->addWidget(body);
        after = new QPushButton(QStringLiteral("保存"));
        after->setObjectName(QStringLiteral("after"));
        outer->addWidget(after);
    }
    // Part i: two fields placed above the stretch.
    QList<PartsInTurns::Part> parts(int count, QList<int> *built = nullptr) {
        QList<PartsInTurns::Part> out;
        for (int i = 1; i <= count; ++i)
            out << [this, i, built] {
                if (built)
                    *built << i;
                QList<QWidget *> made;
                for (int j = 0; j < 2; ++j) {
                    auto *e = new QLineEdit(QStringLiteral("p%1.%2").arg(i).arg(j));
                    e->setObjectName(e->text());
                    column->insertWidget(column->count() - 1, e);
                    made << e;
                }
                return made;
            };
        return out;
    }
};
} // namespace

class TstPartsInTurns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void partsComeInOrderAndShown() {
        PitScreen s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        ScreenWork work;
        QList<int> built;
        bool done = false;
        auto *parts = new PartsInTurns(s.body, &s.window, s.body, work.latest(slot::body), s.parts(4, &built));
        parts->onDone = [&] { done = true; };
        QVERIFY(built.isEmpty());
        QTRY_VERIFY(!parts->building());
        QCOMPARE(built, (QList<int>{1, 2, 3, 4}));
        QVERIFY(done);
        for (int i = 1; i <= 4; ++i)
            QVERIFY(s.body->findChild<QLineEdit *>(QStringLiteral("p%1.1").arg(i))->isVisible());
    }

    // Typed into the first field while the rest is coming: the key builds the rest, then Tab
    // goes down the body part by part and leaves it for the button made before the parts.
    void keyMeetsTheWholeScreen() {
        PitScreen s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.first->setFocus();
        QTRY_VERIFY(s.first->hasFocus());
        ScreenWork work;
        auto *parts = new PartsInTurns(s.body, &s.window, s.body, work.latest(slot::body), s.parts(3));
        QVERIFY(parts->building());
        QTest::keyClick(s.first, Qt::Key_Tab);
        QVERIFY(!parts->building());
        QStringList walked{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QCOMPARE(walked, (QStringList{"p1.0", "p1.1", "p2.0", "p2.1", "p3.0", "p3.1", "after"}));
    }

    // Which keys on the screen build the rest at once: text typed into a field that takes it
    // does not (the parts keep their turns, and a body built again under the typing does not
    // stall each key); Tab, Enter, a key with Ctrl or Alt, or text on a read-only field do.
    void keysThatNeedTheWholeScreen_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("buildsAll");
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false << false;
        QTest::newRow("capital") << int(Qt::Key_A) << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false << false;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << true;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << false << true;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << false << true;
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << false << true;
        QTest::newRow("letter on a read-only field") << int(Qt::Key_A) << int(Qt::NoModifier) << true << true;
    }
    void keysThatNeedTheWholeScreen() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, readOnly);
        QFETCH(bool, buildsAll);
        PitScreen s;
        s.first->setReadOnly(readOnly);
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.first->setFocus();
        QTRY_VERIFY(s.first->hasFocus());
        ScreenWork work;
        QList<int> built;
        auto *parts = new PartsInTurns(s.body, &s.window, s.body, work.latest(slot::body), s.parts(3, &built));
        QTest::keyClick(s.first, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(!parts->building(), buildsAll);
        QCOMPARE(built.size(), buildsAll ? 3 : 0);
        QTRY_VERIFY(!parts->building());
        QCOMPARE(built, (QList<int>{1, 2, 3}));
    }

    // A burst typed while the parts come: every key lands in the field, in order, and the parts
    // still come one a turn.
    void burstTypedWhileThePartsCome() {
        PitScreen s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.first->clear();
        s.first->setFocus();
        QTRY_VERIFY(s.first->hasFocus());
        ScreenWork work;
        QList<int> built;
        auto *parts = new PartsInTurns(s.body, &s.window, s.body, work.latest(slot::body), s.parts(3, &built));
        QTest::keyClicks(s.first, QStringLiteral("6901234567892"));
        QVERIFY(parts->building());
        QCOMPARE(s.first->text(), QStringLiteral("6901234567892"));
        QTRY_VERIFY(!parts->building());
        QCOMPARE(built, (QList<int>{1, 2, 3}));
        QVERIFY(s.first->hasFocus());
    }

    // A key elsewhere (another window) builds nothing ahead of its turn.
    void keyElsewhereWaits() {
        PitScreen s;
        QLineEdit other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        ScreenWork work;
        QList<int> built;
        auto *parts = new PartsInTurns(s.body, &s.window, s.body, work.latest(slot::body), s.parts(3, &built));
        QTest::keyClick(&other, Qt::Key_A);
        QVERIFY(built.isEmpty());
        QTRY_VERIFY(!parts->building());
    }

    // Built again (a later ticket) or gone: no part after, and a key builds nothing.
    void staleScreenStops_data() {
        QTest::addColumn<bool>("bodyGone");
        QTest::newRow("built again") << false;
        QTest::newRow("body gone") << true;
    }
    void staleScreenStops() {
        QFETCH(bool, bodyGone);
        PitScreen s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.first->setFocus();
        ScreenWork work;
        QList<int> built;
        QPointer<PartsInTurns> parts =
            new PartsInTurns(s.body, &s.window, s.body, work.latest(slot::body), s.parts(500, &built));
        QTRY_VERIFY(!built.isEmpty());
        if (bodyGone) {
            delete s.body;
            s.body = nullptr;
            QVERIFY(!parts);
        } else {
            work.latest(slot::body);
            QVERIFY(!parts->building());
            QTest::keyClick(s.first, Qt::Key_Tab);
        }
        const qsizetype stopped = built.size();
        QTest::qWait(40); // parts that must not be built: a fixed wait is the check
        QCOMPARE(built.size(), stopped);
        QVERIFY(stopped < 500);
    }
};

ERP_WIDGET_TEST_MAIN(TstPartsInTurns)

#include "tst_parts_in_turns.moc"

} // namespace tst_parts_in_turns
