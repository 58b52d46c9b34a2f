// timeout: 1500
// labels: integration gui
// A scanner gun at the counter, through the whole program against the stand-in with the demo
// firm: codes typed into the goods grid of a sale with their Enter (a carriage return or a line
// feed) and what follows, in one burst or paced, while the service answers late. Keys that come
// while a goods is looked up wait for it; a number cell refuses a code with a word and takes
// nothing of it; an unknown code says so on every line; the spec and unit chooser of a goods
// takes the keys typed ahead of it, and the quantity after them lands on the line; the 扫码录入
// field takes each code of a burst, ended either way. The saved bill is read back from the
// stand-in, to the cent.
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/goods_bill_overlay.h"
#include "forms/bill/info/bill_select_color_size_form.h"
#include "road_bill_support.h"
#include "util/dialog_hooks.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

namespace tst_road_scanner {

using Json = nlohmann::ordered_json;

// One key of the keys sent together, handed over when the event loop reaches it.
class QueuedKey : public QEvent {
public:
    static QEvent::Type kind() {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    explicit QueuedKey(QChar c) : QEvent(kind()), key(c) {}
    QChar key;
};

// Sends a key to the focused widget of its moment, as the window system does: '\r' is the
// Return key, '\n' a line feed as a scanner may end its code with (a key that only carries the
// character), '↓' the Down arrow, '\t' Tab, '§' Alt+S, anything else the character's key.
void sendKey(QChar c) {
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return;
    if (c == u'\t' || c == QChar(0xA7)) {
        const Qt::Key key = c == u'\t' ? Qt::Key_Tab : Qt::Key_S;
        const Qt::KeyboardModifiers mods = c == u'\t' ? Qt::NoModifier : Qt::AltModifier;
        QTest::sendKeyEvent(QTest::Press, w, key, c == u'\t' ? QStringLiteral("\t") : QStringLiteral("s"), mods);
        if (QWidget *now = QApplication::focusWidget())
            QTest::sendKeyEvent(QTest::Release, now, key, QString(), mods);
    } else if (c == QChar(0x2193)) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_Down, QString(), Qt::NoModifier);
        if (QWidget *now = QApplication::focusWidget())
            QTest::sendKeyEvent(QTest::Release, now, Qt::Key_Down, QString(), Qt::NoModifier);
    } else if (c == u'\r') {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        if (QWidget *now = QApplication::focusWidget())
            QTest::sendKeyEvent(QTest::Release, now, Qt::Key_Return, QString(), Qt::NoModifier);
    } else if (c == u'\n') {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\n"));
        QApplication::sendEvent(w, &down);
        if (QWidget *now = QApplication::focusWidget()) {
            QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QStringLiteral("\n"));
            QApplication::sendEvent(now, &up);
        }
    } else {
        QTest::keyEvent(QTest::Press, w, c.toLatin1());
        if (QWidget *now = QApplication::focusWidget())
            QTest::keyEvent(QTest::Release, now, c.toLatin1());
    }
}

class KeySender : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent *e) override {
        if (e->type() != QueuedKey::kind())
            return QObject::event(e);
        ++handled;
        sendKey(static_cast<QueuedKey *>(e)->key);
        return true;
    }
};

// Types text as the road's typing says: a burst (every key queued at once, no wait for anything)
// or paced (a pause before each key, as a person types).
void typeKeys(const QString &text) {
    if (roads::typing() == roads::Typing::burst) {
        KeySender sender;
        for (const QChar c : text)
            QCoreApplication::postEvent(&sender, new QueuedKey(c));
        QTRY_COMPARE_WITH_TIMEOUT(sender.handled, int(text.size()), 10000);
        return;
    }
    for (const QChar c : text) {
        QTest::qWait(40); // a typist's pace
        sendKey(c);
    }
}

class TstRoadScanner : public QObject {
    Q_OBJECT
    roads::App m_app;
    QStringList m_toasts;
    std::function<void(ToastRequest)> m_realToast;

    GoodsBillForm *newSale() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        if (!form)
            return nullptr;
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        return QTest::currentTestFailed() ? nullptr : form;
    }
    // Clicks the entry row's code cell, as the cashier does before scanning.
    static void toEntryCode(GoodsBillForm *form) {
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(grid);
        const int entry = int(grid->stateManager().rows().size()) - 1;
        roads::clickCell(grid, entry, QStringLiteral("code"));
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("code"));
        QTRY_COMPARE(roads::currentRow(grid), entry);
    }
    // The stored lines of a posted bill: code, quantity and amount in cents, in order.
    static QStringList storedLines(const Json &bill) {
        QStringList out;
        for (const Json &row : bill.value("rows", Json::array()))
            out << QStringLiteral("%1 %2 %3")
                       .arg(QString::fromStdString(row.value("goods_code", std::string())))
                       .arg(row.value("qty", 0.0))
                       .arg(qRound64(row.value("cart_total", 0.0) * 100));
        return out;
    }
    // The goods rows shown: code, spec, quantity and amount.
    static QStringList shownLines(GoodsBillForm *form) {
        const roads::GridCells rows = roads::goodsRows(form);
        QStringList out;
        for (int i = 0; i < rows.rows.size(); ++i)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rows.cell(i, QStringLiteral("code")), rows.cell(i, QStringLiteral("spec_name")),
                            rows.cell(i, QStringLiteral("sku_qty")), rows.cell(i, QStringLiteral("sku_cart_total")));
        return out;
    }
    // Posts by Ctrl+S where the keyboard is and reads the bill back from the stand-in.
    QStringList postAndRead(GoodsBillForm *form, qint64 *cents = nullptr) {
        if (!roads::settle(m_app.server()))
            return {QStringLiteral("not settled")};
        roads::press(Qt::Key_S, Qt::ControlModifier);
        QStringList asked;
        const QString code = roads::leaveSaved(QStringLiteral("退出"), &asked);
        if (code.isEmpty())
            return {QStringLiteral("not saved: ") + asked.join(u'|')};
        const Json bill = roads::storedBill(m_app.server(), code);
        if (cents) {
            double total = 0;
            for (const Json &row : bill.value("rows", Json::array()))
                total += row.value("cart_total", 0.0);
            *cents = qRound64(total * 100);
        }
        Q_UNUSED(form);
        return storedLines(bill);
    }

private Q_SLOTS:
    void initTestCase() {
        m_app.start();
        m_realToast = DialogHooks::showToast;
        DialogHooks::showToast = [this](ToastRequest r) {
            m_toasts << r.text;
            if (m_realToast)
                m_realToast(std::move(r));
        };
    }
    void cleanupTestCase() { DialogHooks::showToast = m_realToast; }
    void init() { m_toasts.clear(); }
    void cleanup() {
        m_app.server().setAnswerDelay(0);
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // Five codes scanned into the code cell of the first row, the service answering late: the
    // first is looked up and the cursor waits in its quantity; the codes after it are refused
    // there with a word, and no cell of the line takes any of their keys.
    void codesIntoTheNumberCellsAreRefused_data() { roads::typingWays(); }
    void codesIntoTheNumberCellsAreRefused() {
        roads::useTyping();
        GoodsBillForm *form = newSale();
        QVERIFY(form);
        toEntryCode(form);
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().setAnswerDelay(400);
        typeKeys(QStringLiteral("G2001\rG2004\rG2006\rG2001\rG2003\r"));
        QTRY_VERIFY_WITH_TIMEOUT(m_toasts.contains(QStringLiteral("请输入正确的数值")), 15000);
        m_app.server().setAnswerDelay(0);
        QVERIFY(roads::settle(m_app.server()));
        // A picked goods comes with no quantity yet: the line keeps none and its own price.
        QCOMPARE(shownLines(form), QStringList{QStringLiteral("G2001 瓶  ")});
        const roads::GridCells rows = roads::goodsRows(form);
        QCOMPARE(rows.cell(0, QStringLiteral("sku_cart_price")), QStringLiteral("2"));
        QCOMPARE(rows.cell(0, QStringLiteral("sku_discount")), QStringLiteral("1"));
        LatticeGrid *grid = roads::goodsGrid(form);
        QCOMPARE(roads::currentField(grid), QStringLiteral("sku_qty"));
        // The quantity the cashier then types is taken.
        QTest::qWait(400); // past the refused burst
        roads::type(QStringLiteral("3"));
        roads::press(Qt::Key_Return);
        QTRY_COMPARE(shownLines(form), QStringList{QStringLiteral("G2001 瓶 3 6")});
        QCOMPARE(roads::billTotalShown(form), QStringLiteral("¥6"));
        qint64 cents = 0;
        QCOMPARE(postAndRead(form, &cents), QStringList{QStringLiteral("G2001 3 600")});
        QCOMPARE(cents, 600);
    }

    // A number cell refuses a key it cannot take, and a figure with more decimals than it
    // holds, with a word; it keeps what it had.
    void numberCellRefusesWhatItCannotHold_data() {
        QTest::addColumn<bool>("burst");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("qty");
        QTest::newRow("letter, paced") << false << QStringLiteral("3x\r") << QString();
        QTest::newRow("letter, burst") << true << QStringLiteral("3x\r") << QString();
        QTest::newRow("decimals past the cell, paced") << false << QStringLiteral("2.34567\r") << QString();
        QTest::newRow("decimals past the cell, burst") << true << QStringLiteral("2.34567\r") << QString();
        QTest::newRow("a figure it takes") << true << QStringLiteral("2.5\r") << QStringLiteral("2.5");
    }
    void numberCellRefusesWhatItCannotHold() {
        roads::useTyping();
        QFETCH(QString, typed);
        QFETCH(QString, qty);
        GoodsBillForm *form = newSale();
        QVERIFY(form);
        toEntryCode(form);
        typeKeys(QStringLiteral("G2003\r"));
        LatticeGrid *grid = roads::goodsGrid(form);
        QTRY_COMPARE_WITH_TIMEOUT(roads::currentField(grid), QStringLiteral("sku_qty"), 15000);
        QTRY_VERIFY(grid->stateManager().isEditing());
        QVERIFY(roads::settle(m_app.server()));
        typeKeys(typed);
        QVERIFY(roads::settle(m_app.server()));
        const bool refused = qty.isEmpty(); // the new line had no quantity and keeps none
        QCOMPARE(m_toasts.contains(QStringLiteral("请输入正确的数值")), refused);
        QCOMPARE(roads::goodsRows(form).cell(0, QStringLiteral("sku_qty")), qty);
        if (refused) {
            // The refused figure's Enter went with it: the cursor is still on the quantity.
            QCOMPARE(roads::currentField(grid), QStringLiteral("sku_qty"));
            // A figure typed after a pause is taken.
            QTest::qWait(400); // a pause, so the figure is no part of the burst
            roads::type(QStringLiteral("4"));
            roads::press(Qt::Key_Return);
            QTRY_COMPARE(roads::goodsRows(form).cell(0, QStringLiteral("sku_qty")), QStringLiteral("4"));
        }
        const QString cents = QString::number(qRound64(roads::goodsRows(form).cell(0, QStringLiteral("sku_qty")).toDouble() * 1800));
        QCOMPARE(postAndRead(form), QStringList{QStringLiteral("G2003 %1 %2")
                                                    .arg(roads::goodsRows(form).cell(0, QStringLiteral("sku_qty")), cents)});
    }

    // An unknown code says so on every line, not only the first, and adds no line.
    void unknownCodeOnALaterLine_data() { roads::typingWays(); }
    void unknownCodeOnALaterLine() {
        roads::useTyping();
        GoodsBillForm *form = newSale();
        QVERIFY(form);
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("2"));
        QVERIFY(!QTest::currentTestFailed());
        toEntryCode(form);
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().setAnswerDelay(300);
        typeKeys(QStringLiteral("G9999\r"));
        QTRY_VERIFY_WITH_TIMEOUT(m_toasts.contains(QStringLiteral("没找到输入相关的货品")), 15000);
        m_app.server().setAnswerDelay(0);
        QVERIFY(roads::settle(m_app.server()));
        QVERIFY2(!form->overlayOpen(), "the goods list opened on the unknown code");
        QCOMPARE(shownLines(form), QStringList{QStringLiteral("G2001 瓶 2 4")});
        QCOMPARE(postAndRead(form), QStringList{QStringLiteral("G2001 2 400")});
    }

    // A code may end with a carriage return or a line feed: either is its Enter in the goods
    // cell, and the list closes with the line.
    void eitherEndOfACodeIsItsEnter_data() {
        QTest::addColumn<bool>("burst");
        QTest::addColumn<QString>("end");
        QTest::newRow("CR paced") << false << QStringLiteral("\r");
        QTest::newRow("CR burst") << true << QStringLiteral("\r");
        QTest::newRow("LF paced") << false << QStringLiteral("\n");
        QTest::newRow("LF burst") << true << QStringLiteral("\n");
    }
    void eitherEndOfACodeIsItsEnter() {
        roads::useTyping();
        QFETCH(QString, end);
        GoodsBillForm *form = newSale();
        QVERIFY(form);
        toEntryCode(form);
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().setAnswerDelay(300);
        typeKeys(QStringLiteral("G2001") + end + QStringLiteral("2") + end);
        QTRY_COMPARE_WITH_TIMEOUT(shownLines(form), QStringList{QStringLiteral("G2001 瓶 2 4")}, 15000);
        QVERIFY(roads::settle(m_app.server()));
        QVERIFY2(!form->overlayOpen(), "the goods list stayed open after the code's line came");

        QCOMPARE(postAndRead(form), QStringList{QStringLiteral("G2001 2 400")});
    }

    // A quantity typed a while after the code's Enter, while the line comes or just after it,
    // is the line's quantity.
    void quantityTypedAfterTheEnter_data() {
        QTest::addColumn<bool>("burst");
        QTest::addColumn<int>("answerDelay");
        QTest::addColumn<int>("pause");
        QTest::newRow("prompt service, 1.2 s") << false << 0 << 1200;
        QTest::newRow("late service, 1 s") << false << 800 << 1000;
        QTest::newRow("late service, 1.5 s") << true << 800 << 1500;
    }
    void quantityTypedAfterTheEnter() {
        roads::useTyping();
        QFETCH(int, answerDelay);
        QFETCH(int, pause);
        GoodsBillForm *form = newSale();
        QVERIFY(form);
        toEntryCode(form);
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().setAnswerDelay(answerDelay);
        typeKeys(QStringLiteral("G2004\r"));
        QTest::qWait(pause); // the cashier looks up before typing the quantity
        typeKeys(QStringLiteral("5\r"));
        QTRY_COMPARE_WITH_TIMEOUT(shownLines(form), QStringList{QStringLiteral("G2004 支 5 60")}, 15000);
        m_app.server().setAnswerDelay(0);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(shownLines(form), QStringList{QStringLiteral("G2004 支 5 60")});
        QCOMPARE(postAndRead(form), QStringList{QStringLiteral("G2004 5 6000")});
    }

    // A goods of two specs or two units typed with the keys for its chooser and the quantity
    // after them, the service answering late: the chooser, opening and loading late, takes its
    // keys (the arrow and the Enter); the quantity lands on the line (the service stores a
    // package's quantity in the base unit: 2 箱 of 12 are 24).
    void chooserTakesTheKeysTypedAhead_data() {
        QTest::addColumn<bool>("burst");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("stored");
        for (const bool burst : {false, true}) {
            const char *way = burst ? "burst" : "paced";
            QTest::addRow("G2012 first spec, %s", way) << burst << QStringLiteral("G2012\r\r3\r")
                                                       << QStringLiteral("G2012 罐 3 15") << QStringLiteral("G2012 3 1500");
            QTest::addRow("G2012 second spec, %s", way) << burst << QStringLiteral("G2012\r\u2193\r2\r")
                                                        << QStringLiteral("G2012 箱(12罐) 2 120") << QStringLiteral("G2012 24 12000");
            QTest::addRow("G2014 two units, %s", way) << burst << QStringLiteral("G2014\r\r5\r")
                                                      << QStringLiteral("G2014 个 5 5") << QStringLiteral("G2014 5 500");
        }
    }
    void chooserTakesTheKeysTypedAhead() {
        roads::useTyping();
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QFETCH(QString, stored);
        GoodsBillForm *form = newSale();
        QVERIFY(form);
        toEntryCode(form);
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().setAnswerDelay(400);
        typeKeys(typed);
        QTRY_VERIFY_WITH_TIMEOUT(!shownLines(form).isEmpty() && !roads::topDialog(), 15000);
        m_app.server().setAnswerDelay(0);
        QVERIFY(roads::settle(m_app.server()));
        QTRY_COMPARE(shownLines(form), QStringList{line});
        // The quantity's Enter took the cursor on from it.
        QCOMPARE(roads::currentField(roads::goodsGrid(form)), QStringLiteral("sku_cart_price"));
        QCOMPARE(postAndRead(form), QStringList{stored});
    }

    // The quantity typed a while after the code's Enter of a goods with a chooser, whether the
    // chooser is still on its way or already shown: the quantity is not swallowed by the
    // chooser; its Enter takes the first unit and the quantity is the line's.
    void quantityTypedAheadOfTheChooser_data() {
        QTest::addColumn<bool>("burst");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answerDelay");
        QTest::addColumn<int>("pause");
        QTest::addColumn<QString>("line");
        QTest::newRow("G2014 prompt service, 1.2 s") << false << QStringLiteral("G2014") << 0 << 1200
                                                     << QStringLiteral("G2014 个 5 5");
        QTest::newRow("G2014 late service, 1 s") << false << QStringLiteral("G2014") << 800 << 1000
                                                 << QStringLiteral("G2014 个 5 5");
        QTest::newRow("G2014 late service, 1.5 s, burst") << true << QStringLiteral("G2014") << 800 << 1500
                                                          << QStringLiteral("G2014 个 5 5");
        QTest::newRow("G2012 at once, burst") << true << QStringLiteral("G2012") << 400 << 0
                                              << QStringLiteral("G2012 罐 5 25");
    }
    void quantityTypedAheadOfTheChooser() {
        roads::useTyping();
        QFETCH(QString, code);
        QFETCH(int, answerDelay);
        QFETCH(int, pause);
        QFETCH(QString, line);
        GoodsBillForm *form = newSale();
        QVERIFY(form);
        toEntryCode(form);
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().setAnswerDelay(answerDelay);
        typeKeys(code + QStringLiteral("\r"));
        if (pause > 0)
            QTest::qWait(pause); // the cashier looks up before typing the quantity
        typeKeys(QStringLiteral("5\r"));
        QTRY_VERIFY_WITH_TIMEOUT(!shownLines(form).isEmpty() && !roads::topDialog(), 15000);
        m_app.server().setAnswerDelay(0);
        QVERIFY(roads::settle(m_app.server()));
        QTRY_COMPARE(shownLines(form), QStringList{line});
        const QStringList parts = line.split(u' ');
        QCOMPARE(postAndRead(form), QStringList{QStringLiteral("%1 5 %2").arg(code).arg(parts.last().toInt() * 100)});
    }

    // A goods of colours and sizes (T恤: 红 蓝 黑 × S M L), its code and Enter, then the keys of
    // its matrix (the first cell's quantity, Tab, the next one's) and Alt+S, with the service
    // answering late: typed at once, the keys wait until the matrix has loaded and its first
    // cell has the keyboard and then fill it in order; Alt+S saves it after them. The line
    // holds what was typed, and so does the stored bill.
    void colourSizeMatrixTakesTheKeysTypedAhead_data() { roads::typingWays(); }
    void colourSizeMatrixTakesTheKeysTypedAhead() {
        roads::useTyping();
        GoodsBillForm *form = newSale();
        QVERIFY(form);
        toEntryCode(form);
        QVERIFY(roads::settle(m_app.server()));
        m_app.server().setAnswerDelay(400);
        const QString matrixKeys = QStringLiteral("2\t3\u00a7");
        if (roads::typing() == roads::Typing::burst) {
            typeKeys(QStringLiteral("G2021\r") + matrixKeys);
        } else {
            typeKeys(QStringLiteral("G2021\r"));
            QPointer<BillSelectColorSizeForm> matrix;
            QTRY_VERIFY_WITH_TIMEOUT((matrix = roads::topDialog() ? roads::topDialog()->findChild<BillSelectColorSizeForm *>()
                                                                  : nullptr) &&
                                         matrix->focusTaken(),
                                     15000);
            typeKeys(matrixKeys);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!roads::topDialog() && !shownLines(form).isEmpty(), 15000);
        m_app.server().setAnswerDelay(0);
        QVERIFY(roads::settle(m_app.server()));
        const auto skus = [form] {
            QStringList out;
            for (const CartGoods *line : std::as_const(form->bm->cartGoodsList))
                for (const auto &sku : line->itemList)
                    out << QStringLiteral("%1 %2 %3 %4")
                               .arg(line->code, sku->nameMap.value(SkuKey::colour), sku->nameMap.value(SkuKey::size))
                               .arg(sku->qty());
            return out;
        };
        QTRY_COMPARE(skus(), (QStringList{QStringLiteral("G2021 红 S 2"), QStringLiteral("G2021 红 M 3")}));
        const QStringList stored = postAndRead(form);
        QCOMPARE(stored.size(), 1);
        QVERIFY2(stored.first().startsWith(QStringLiteral("G2021 5 ")), qPrintable(stored.first()));
    }

    // Codes scanned into the 扫码录入 field while the code before is still looked up, each ended
    // by a carriage return or a line feed: each code is a request of its own and gives its line,
    // a code read twice counts twice, and the field is left empty.
    void scanFieldTakesEachCodeOfABurst_data() {
        QTest::addColumn<bool>("burst");
        QTest::addColumn<QString>("end");
        QTest::newRow("CR paced") << false << QStringLiteral("\r");
        QTest::newRow("CR burst") << true << QStringLiteral("\r");
        QTest::newRow("LF paced") << false << QStringLiteral("\n");
        QTest::newRow("LF burst") << true << QStringLiteral("\n");
    }
    void scanFieldTakesEachCodeOfABurst() {
        roads::useTyping();
        QFETCH(QString, end);
        GoodsBillForm *form = newSale();
        QVERIFY(form);
        TextEditor *scan = form->scanField(1);
        QVERIFY(scan && scan->lineEdit());
        QVERIFY(roads::settle(m_app.server()));
        roads::click(scan->lineEdit());
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(scan->lineEdit()));
        const qsizetype asked = m_app.server().requestsTo(QStringLiteral("bill/goods/list")).size();
        m_app.server().setAnswerDelay(300);
        typeKeys(QStringLiteral("6902002") + end + QStringLiteral("6902001") + end + QStringLiteral("6902002") + end +
                 QStringLiteral("6902003") + end);
        QTRY_COMPARE_WITH_TIMEOUT(shownLines(form),
                                  (QStringList{QStringLiteral("G2002 包 2 9"), QStringLiteral("G2001 瓶 1 2"),
                                               QStringLiteral("G2003 袋 1 18")}),
                                  15000);
        m_app.server().setAnswerDelay(0);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(m_app.server().requestsTo(QStringLiteral("bill/goods/list")).size(), asked + 4);
        QCOMPARE(scan->lineEdit()->text(), QString());
        QCOMPARE(roads::focused(), static_cast<QWidget *>(scan->lineEdit()));
        qint64 cents = 0;
        QCOMPARE(postAndRead(form, &cents), (QStringList{QStringLiteral("G2002 2 900"), QStringLiteral("G2001 1 200"),
                                                          QStringLiteral("G2003 1 1800")}));
        QCOMPARE(cents, 2900);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadScanner)
#include "tst_road_scanner.moc"

} // namespace tst_road_scanner
