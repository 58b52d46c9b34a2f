// labels: gui
#include "widget_test_main.h"
#include "widgets/editor/barcode_listener.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_barcode_listener {

namespace {
// Forwards every key it gets to its inner field as the same event, as some composite
// controls do.
class Forwarder : public QLineEdit {
public:
    QLineEdit *inner = new QLineEdit(this);

protected:
    void keyReleaseEvent(QKeyEvent *e) override { QCoreApplication::sendEvent(inner, e); }
};
} // namespace

class TstBarcodeListener : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    BarcodeKeyboardListener *listener = nullptr;
    QLineEdit *other = nullptr;
    ListenController controller;
    QStringList scans;
    qint64 now = 1000;

    // Keys as the window system delivers them, `gap` ms of the listener's clock apart.
    void typeKeys(const QList<int> &keys, qint64 gap, QWidget *target = nullptr) {
        for (int key : keys) {
            if (target) {
                QTest::keyClick(target, Qt::Key(key));
                QCoreApplication::processEvents();
            } else {
                QTest::keyClick(window->windowHandle(), Qt::Key(key));
            }
            now += gap;
        }
    }
    static QList<int> keysOf(const QString &text) {
        QList<int> keys;
        for (QChar c : text)
            keys.append(c.toUpper().unicode());
        return keys;
    }
    void type(const QString &text, qint64 gap, bool enter = true, QWidget *target = nullptr) {
        QList<int> keys = keysOf(text);
        if (enter)
            keys.append(Qt::Key_Return);
        typeKeys(keys, gap, target);
    }

private Q_SLOTS:
    void init() {
        scans.clear();
        controller = {};
        window = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(window.get());
        listener = new BarcodeKeyboardListener(new QLabel(QStringLiteral("商品")),
                                               [this](const QString &t) { scans << t; }, &controller);
        listener->setClock([this] { return now; });
        other = new QLineEdit;
        l->addWidget(listener);
        l->addWidget(other);
        window->resize(400, 200);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTRY_VERIFY(listener->hiddenInput()->hasFocus());
    }
    void cleanup() { window.reset(); }

    void scansAndTyping_data() {
        QTest::addColumn<bool>("viaWidget");
        QTest::newRow("window system") << false;
        QTest::newRow("sent to the widget") << true;
    }
    void scansAndTyping() {
        QFETCH(bool, viaWidget);
        QWidget *target = viaWidget ? listener->hiddenInput() : nullptr;
        // A 13-digit code at 5 ms per key is one scan.
        type(QStringLiteral("6901234567892"), 5, true, target);
        QCOMPARE(scans, QStringList{"6901234567892"});
        // Typed slowly it is ordinary typing: the Enter finds nothing collected.
        scans.clear();
        type(QStringLiteral("1234"), 150, true, target);
        QCOMPARE(scans, QStringList{""});
        // A pause of 150 ms after the fourth character drops the first four.
        scans.clear();
        type(QStringLiteral("6901"), 5, false, target);
        now += 150;
        type(QStringLiteral("234567892"), 5, true, target);
        QCOMPARE(scans, QStringList{"234567892"});
        // Enter alone, or too long after the last character, gives an empty text.
        scans.clear();
        typeKeys({Qt::Key_Return}, 5, target);
        type(QStringLiteral("12"), 5, false, target);
        now += 101;
        typeKeys({Qt::Key_Return}, 5, target);
        QCOMPARE(scans, (QStringList{"", ""}));
    }

    void lettersKeepTheirCase() {
        // Shift+a as a scanner sends an upper-case letter.
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(), Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
        QTest::keyClick(window->windowHandle(), 'b');
        QTest::keyClick(window->windowHandle(), '-');
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        QCOMPARE(scans, QStringList{"Ab-"});
    }

    // A scanner that lets go of Shift before the letter: the letter's press carried Shift, its
    // release does not; the capital is kept.
    void shiftReleasedBeforeTheLetter() {
        QWindow *w = window->windowHandle();
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_Shift, QString(), Qt::ShiftModifier);
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_Shift, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
        QTest::keyClick(w, '1');
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(scans, QStringList{"A1"});
    }

    void onlyCharacterReleasesAndEnterCount() {
        // Numpad Enter ends a scan like Enter.
        type(QStringLiteral("12"), 5, false);
        QTest::keyClick(window->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(scans, QStringList{"12"});
        // Arrows, function keys and Shift neither add characters nor end a scan.
        scans.clear();
        typeKeys({Qt::Key_3, Qt::Key_Left, Qt::Key_F5, Qt::Key_Shift, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_4}, 5);
        QVERIFY(scans.isEmpty());
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        QCOMPARE(scans, QStringList{"34"});
        // Presses and repeats alone add nothing.
        scans.clear();
        listener->setFocused();
        QWidget *input = listener->hiddenInput();
        QTest::keyPress(input, Qt::Key_7);
        QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"), true);
        QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"), true);
        QCoreApplication::sendEvent(input, &repeatRelease);
        QCoreApplication::sendEvent(input, &repeatPress);
        QCoreApplication::processEvents();
        QTest::keyClick(input, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(scans, QStringList{""});
    }

    void keysStillReachTheFocusedControl() {
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        type(QStringLiteral("6901234567892"), 2);
        QCOMPARE(other->text(), QStringLiteral("6901234567892"));
        QCOMPARE(scans, QStringList{"6901234567892"});
        // A control that forwards the event to another one is still one key.
        scans.clear();
        auto *fwd = new Forwarder;
        window->layout()->addWidget(fwd);
        fwd->show();
        fwd->setFocus();
        QTRY_VERIFY(fwd->hasFocus());
        type(QStringLiteral("4455"), 2);
        QCOMPARE(scans, QStringList{"4455"});
    }

    void stopAndOpen() {
        QVERIFY(controller.open && controller.stop);
        controller.stop();
        QVERIFY(!listener->isListening());
        QVERIFY(!listener->hiddenInput()->hasFocus());
        type(QStringLiteral("111"), 5);
        QVERIFY(scans.isEmpty());
        controller.open();
        QTRY_VERIFY(listener->hiddenInput()->hasFocus());
        // Opening twice still counts each key once.
        controller.open();
        type(QStringLiteral("1234"), 5);
        QCOMPARE(scans, QStringList{"1234"});
        // The owner's handle is harmless once the listener is gone.
        window.reset();
        controller.open();
        controller.stop();
    }
};

ERP_WIDGET_TEST_MAIN(TstBarcodeListener)

#include "tst_barcode_listener.moc"

} // namespace tst_barcode_listener
