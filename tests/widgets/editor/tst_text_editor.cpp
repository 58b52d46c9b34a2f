// labels: gui
#include "widget_test_main.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_text_editor {

namespace {
TextEditorParams decimalParams(bool sign, std::optional<int> places) {
    TextEditorParams p;
    p.keyboardType = TextInputType::numberWithOptions(sign, true);
    p.decimalPlaces = places;
    return p;
}
} // namespace

class TstTextEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;

    TextEditor *add(TextEditorParams p) {
        auto *e = new TextEditor(std::move(p));
        layout->addWidget(e);
        e->show();
        return e;
    }
    // Puts the keyboard focus into the editor as a user would.
    void focus(TextEditor *e) {
        e->field()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(e->fieldHasFocus());
    }
    void paste(TextEditor *e, const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(e->field(), Qt::Key_V, Qt::ControlModifier);
    }

private Q_SLOTS:
    void init() {
        firmFormat() = FirmFormat();
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        window.reset();
        firmFormat() = FirmFormat();
        Currency::init();
    }

    void numberFilter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimalChar");
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma, 2 places") << "12,345" << "," << 2 << false << "12,34";
        QTest::newRow("full stop is not the mark") << "1.5" << "," << 2 << false << "1";
        QTest::newRow("4 places") << "1.23456" << "." << 4 << false << "1.2345";
        QTest::newRow("0 places keeps the mark") << "3." << "." << 0 << false << "3.";
        QTest::newRow("0 places drops the digit") << "3.5" << "." << 0 << false << "3.";
        QTest::newRow("unsigned drops minus") << "-5" << "." << 2 << false << "";
        QTest::newRow("leading zeros stay") << "007" << "." << 2 << false << "007";
        QTest::newRow("letters first") << "abc12" << "." << 2 << false << "";
        QTest::newRow("wide digits") << QString::fromUtf8("１２") << "." << 2 << false << "";
        QTest::newRow("signed keeps minus") << "-5" << "." << 2 << true << "-5";
        QTest::newRow("signed minus alone") << "-" << "." << 2 << true << "-";
        QTest::newRow("signed plain") << "42" << "." << 2 << true << "42";
        // One anchored match: never glued into another number.
        QTest::newRow("signed too many places") << "12.345" << "." << 2 << true << "12.34";
        QTest::newRow("signed two marks") << "1.2.3" << "." << 2 << true << "1.2";
        QTest::newRow("signed two minus") << "-5-3" << "." << 2 << true << "-5";
        QTest::newRow("signed minus inside") << "5-3" << "." << 2 << true << "5";
        QTest::newRow("signed comma") << "-1,25" << "," << 2 << true << "-1,25";
        QTest::newRow("empty") << "" << "." << 2 << true << "";
    }
    void numberFilter() {
        QFETCH(QString, text);
        QFETCH(QString, decimalChar);
        QFETCH(int, places);
        QFETCH(bool, sign);
        QFETCH(QString, expected);
        QCOMPARE(TextEditor::filterNumber(text, decimalChar, places, sign), expected);
    }

    void typedAndPastedNumbers_data() {
        QTest::addColumn<int>("currencyStyle");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<int>("places"); // -1: not given
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Style 3 uses the comma as decimal character.
        QTest::newRow("comma typed") << 3 << false << 2 << false << "1.5" << "1,5"; // a typed "." is the mark
        // A paste is taken whole as the firm's notation reads it, or not at all.
        QTest::newRow("comma pasted") << 3 << false << 2 << true << "1.5" << "";
        QTest::newRow("grouped typed") << 3 << false << 2 << false << "1.234,5" << "1234,5";
        QTest::newRow("grouped typed, spaces") << 4 << false << 2 << false << "1.234,5" << "1234,5";
        QTest::newRow("thousand typed") << 3 << false << 2 << false << "1.234" << "1234";
        QTest::newRow("grouped pasted") << 3 << false << 2 << true << "1.234,56" << "1234,56";
        QTest::newRow("grouped pasted, too many places") << 3 << false << 2 << true << "1.234,567" << "";
        QTest::newRow("comma places typed") << 3 << false << 2 << false << "12,345" << "12,34";
        QTest::newRow("default places") << 0 << false << -1 << false << "0.123456" << "0.1234";
        QTest::newRow("zero places") << 0 << false << 0 << false << "3.5" << "3.";
        QTest::newRow("unsigned minus pasted") << 0 << false << 2 << true << "-5" << "";
        QTest::newRow("unsigned minus typed") << 0 << false << 2 << false << "-5" << "5";
        QTest::newRow("signed typed") << 0 << true << 2 << false << "-12.345" << "-12.34";
        QTest::newRow("signed second minus") << 0 << true << 2 << false << "-5-3" << "-53";
        QTest::newRow("signed pasted two marks") << 0 << true << 2 << true << "1.2.3" << "";
        QTest::newRow("signed pasted two minus") << 0 << true << 2 << true << "-5-3" << "";
        QTest::newRow("signed pasted grouped") << 1 << true << 2 << true << "-1,234.5" << "-1234.5";
    }
    void typedAndPastedNumbers() {
        QFETCH(int, currencyStyle);
        QFETCH(bool, sign);
        QFETCH(int, places);
        QFETCH(bool, pasted);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        firmFormat().currencyStyle = currencyStyle;
        QStringList changes;
        TextEditorParams p = decimalParams(sign, places < 0 ? std::nullopt : std::optional<int>(places));
        p.onChanged = [&](const QString &t) { changes << t; };
        TextEditor *e = add(p);
        focus(e);
        if (pasted)
            paste(e, input);
        else
            QTest::keyClicks(e->field(), input);
        QCOMPARE(e->lineEdit()->text(), expected);
        QCOMPARE(e->text(), expected);
        // Every reported change is what the field shows, never a refused text.
        if (!changes.isEmpty())
            QCOMPARE(changes.last(), expected);
        for (int i = 1; i < changes.size(); ++i)
            QVERIFY(changes[i] != changes[i - 1]);
    }

    // A key typed inside a number that the field refuses leaves the number as it was: the digits
    // after it are not cut. Over a selection a key replaces it, as in any field.
    void keyInsideANumber_data() {
        QTest::addColumn<int>("currencyStyle");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("cursor"); // -2: all selected
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letter") << 0 << "12.5" << 1 << "a" << "12.5";
        QTest::newRow("second mark") << 3 << "12,5" << 1 << "," << "12,5";
        QTest::newRow("point by habit, mark there") << 3 << "12,5" << 1 << "." << "12,5";
        QTest::newRow("digit") << 3 << "12,5" << 1 << "3" << "132,5";
        QTest::newRow("letter over the whole") << 0 << "12.5" << -2 << "a" << "";
        QTest::newRow("digit over the whole") << 3 << "12,5" << -2 << "7" << "7";
    }
    void keyInsideANumber() {
        QFETCH(int, currencyStyle);
        QFETCH(QString, initial);
        QFETCH(int, cursor);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        firmFormat().currencyStyle = currencyStyle;
        TextEditorParams p = decimalParams(false, 2);
        p.iniValue = initial;
        p.autoSelection = false;
        TextEditor *e = add(p);
        focus(e);
        QTRY_COMPARE(e->lineEdit()->cursorPosition(), int(initial.size()));
        if (cursor == -2)
            e->lineEdit()->selectAll();
        else
            e->lineEdit()->setCursorPosition(cursor);
        QTest::keyClicks(e->field(), key);
        QCOMPARE(e->lineEdit()->text(), expected);
        QCOMPARE(e->text(), expected);
    }

    // Ctrl+V takes what typing the same keys would: as much as the limit holds, and the text
    // around the cursor stays. A number is taken whole or not at all: a part of it is another
    // value.
    void pasteTakesWhatTypingTakes_data() {
        QTest::addColumn<QString>("kind"); // text, lines, decimal, signed, upper, noblanks
        QTest::addColumn<int>("maxLength"); // 0: none
        QTest::addColumn<int>("currencyStyle");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("cursor"); // -1: at the end
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCursor");
        const QString eighty = QString(80, u'字');
        QTest::newRow("long name fills the limit") << "text" << 50 << 0 << "" << -1 << eighty << QString(50, u'字') << 50;
        QTest::newRow("limit, pasted in the middle") << "text" << 5 << 0 << "ab" << 1 << "xyz12" << "axyzb" << 4;
        QTest::newRow("limit over a selection") << "text" << 4 << 0 << "abcd" << -2 << "123456" << "1234" << 4;
        QTest::newRow("full field") << "text" << 3 << 0 << "abc" << -1 << "de" << "abc" << 3;
        QTest::newRow("line breaks in one line") << "text" << 50 << 0 << "" << -1 << "ab\ncd\r\n" << "ab cd" << 5;
        QTest::newRow("lines keep their breaks") << "lines" << 5 << 0 << "" << -1 << "ab\ncdef" << "ab\ncd" << 5;
        QTest::newRow("rate's 8 digits") << "decimal" << 8 << 0 << "" << -1 << "123456789" << "" << 0;
        QTest::newRow("rate's 8 digits, grouped") << "decimal" << 8 << 1 << "" << -1 << "1,234,567.8" << "1234567.8"
                                                  << 9;
        QTest::newRow("decimals") << "decimal" << 0 << 0 << "" << -1 << "3.14159" << "" << 0;
        QTest::newRow("letters after digits") << "decimal" << 0 << 0 << "" << -1 << "12a" << "" << 0;
        QTest::newRow("number keeps what follows") << "decimal" << 0 << 0 << "15" << 1 << "2a" << "15" << 1;
        QTest::newRow("digits in the middle") << "decimal" << 0 << 0 << "15" << 1 << "23" << "1235" << 3;
        QTest::newRow("comma firm") << "decimal" << 0 << 3 << "" << -1 << "12,345" << "" << 0;
        QTest::newRow("comma firm, grouped") << "decimal" << 0 << 3 << "" << -1 << "1.234,56" << "1234,56" << 7;
        QTest::newRow("comma firm, over a selection") << "decimal" << 0 << 3 << "7,5" << -2 << " 1.234,5 " << "1234,5"
                                                      << 6;
        QTest::newRow("signed") << "signed" << 0 << 0 << "" << -1 << "-7.5x" << "" << 0;
        QTest::newRow("caller's formatter") << "upper" << 0 << 0 << "" << -1 << "abc" << "ABC" << 3;
        QTest::newRow("formatter dropping blanks") << "noblanks" << 10 << 0 << "" << -1 << "a b c" << "abc" << 3;
    }
    void pasteTakesWhatTypingTakes() {
        QFETCH(QString, kind);
        QFETCH(int, maxLength);
        QFETCH(int, currencyStyle);
        QFETCH(QString, initial);
        QFETCH(int, cursor);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        QFETCH(int, expectedCursor);
        firmFormat().currencyStyle = currencyStyle;
        TextEditorParams p = kind == "decimal" || kind == "signed" ? decimalParams(kind == "signed", 2)
                                                                    : TextEditorParams();
        if (kind == "lines")
            p.maxLines = 3;
        if (kind == "upper")
            p.inputFormatters = QList<TextInputFormatter>{[](const QString &, const QString &t) { return t.toUpper(); }};
        if (kind == "noblanks")
            p.inputFormatters = QList<TextInputFormatter>{[](const QString &, QString t) { return t.remove(u' '); }};
        if (maxLength > 0)
            p.maxLength = maxLength;
        p.iniValue = initial;
        p.autoSelection = false;
        QStringList changes;
        p.onChanged = [&](const QString &t) { changes << t; };
        TextEditor *e = add(p);
        focus(e);
        if (e->lineEdit()) {
            QTRY_COMPARE(e->lineEdit()->cursorPosition(), int(initial.size()));
            if (cursor == -2)
                e->lineEdit()->selectAll();
            else if (cursor >= 0)
                e->lineEdit()->setCursorPosition(cursor);
        } else {
            e->textEdit()->moveCursor(QTextCursor::End);
        }
        paste(e, clipboard);
        const QString shown = e->lineEdit() ? e->lineEdit()->text() : e->textEdit()->toPlainText();
        QCOMPARE(shown, expected);
        QCOMPARE(e->text(), expected);
        QCOMPARE(changes.isEmpty() ? initial : changes.last(), expected);
        const int at = e->lineEdit() ? e->lineEdit()->cursorPosition() : e->textEdit()->textCursor().position();
        QCOMPARE(at, expectedCursor);
    }

    void otherKeyboardsAreNotFiltered() {
        TextEditorParams whole;
        whole.keyboardType = TextInputType::numberWithOptions();
        TextEditor *a = add(whole);
        focus(a);
        QTest::keyClicks(a->field(), "-1.5x");
        QCOMPARE(a->text(), QStringLiteral("-1.5x"));
        // The caller's formatters replace the number filtering.
        TextEditorParams own = decimalParams(true, 2);
        own.inputFormatters = QList<TextInputFormatter>{[](const QString &, const QString &t) { return t.toUpper(); }};
        TextEditor *b = add(own);
        focus(b);
        QTest::keyClicks(b->field(), "ab-1.234");
        QCOMPARE(b->text(), QStringLiteral("AB-1.234"));
    }

    void scannerBurstKeepsEveryKeyInOrder() {
        QStringList changes, submitted;
        TextEditorParams p;
        p.textInputAction = TextInputAction::done;
        p.onChanged = [&](const QString &t) { changes << t; };
        p.onSubmitted = [&](const QString &t) { submitted << t; };
        TextEditor *e = add(p);
        focus(e);
        const QString code = QStringLiteral("6901234567892");
        QTest::keyClicks(e->field(), code);
        QTest::keyClick(e->field(), Qt::Key_Return);
        QCOMPARE(e->text(), code);
        QCOMPARE(changes.size(), code.size());
        for (int i = 0; i < code.size(); ++i)
            QCOMPARE(changes[i], code.left(i + 1));
        QCOMPARE(submitted, QStringList{code});
    }

    void clearButtonShowsWhileFocusedAndNotEmpty() {
        QStringList log;
        TextEditorParams p;
        p.showClear = true;
        p.iniValue = QStringLiteral("abc");
        p.onChanged = [&](const QString &t) { log << "changed:" + t; };
        p.onClear = [&] { log << "clear"; };
        TextEditor *e = add(p);
        TextEditor *other = add({});
        QVERIFY(e->clearButton());
        QVERIFY(!e->clearButton()->isVisible());
        focus(e);
        QVERIFY(e->clearButton()->isVisible());
        QCOMPARE(e->clearButton()->focusPolicy(), Qt::NoFocus);
        focus(other);
        QVERIFY(!e->clearButton()->isVisible());
        focus(e);
        QTest::mouseClick(e->clearButton(), Qt::LeftButton);
        QCOMPARE(e->text(), QString());
        QCOMPARE(log, (QStringList{"changed:", "clear"}));
        QVERIFY(e->fieldHasFocus());
        QVERIFY(!e->clearButton()->isVisible());
        QTest::keyClicks(e->field(), "x");
        QVERIFY(e->clearButton()->isVisible());
        // Without showClear there is no button at all.
        QVERIFY(!other->clearButton());
    }

    void focusSelectsAllAndReports() {
        QStringList log;
        TextEditorParams p;
        p.iniValue = QStringLiteral("12.50");
        p.onFocus = [&] { log << "focus"; };
        p.onBlur = [&](const QString &t) { log << "blur:" + t; };
        TextEditor *e = add(p);
        TextEditorParams keep;
        keep.iniValue = QStringLiteral("kept");
        keep.autoSelection = false;
        TextEditor *k = add(keep);
        // A click focuses and still selects the whole text.
        QTest::mouseClick(e->field(), Qt::LeftButton, {}, QPoint(3, e->field()->height() / 2));
        QTRY_VERIFY(e->fieldHasFocus());
        QTRY_COMPARE(e->lineEdit()->selectedText(), QStringLiteral("12.50"));
        focus(k);
        QCOMPARE(k->lineEdit()->selectedText(), QString());
        QCOMPARE(log, (QStringList{"focus", "blur:12.50"}));
    }

    void keysRightAfterTheFocusAreKept_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("clicked") << true;
        QTest::newRow("tabbed") << false;
    }
    // Keys that come before the loop's next turn (a scanner, a fast typist) stay: the selection
    // the focus makes a turn later must not cover them, or the next key replaces them.
    void keysRightAfterTheFocusAreKept() {
        QFETCH(bool, byClick);
        TextEditor *e = add({});
        if (byClick)
            QTest::mouseClick(e->field(), Qt::LeftButton, {}, QPoint(3, e->field()->height() / 2));
        else
            e->field()->setFocus(Qt::TabFocusReason);
        QVERIFY(e->fieldHasFocus());
        QTest::keyClicks(e->field(), QStringLiteral("69"));
        QCoreApplication::processEvents();
        QTest::keyClicks(e->field(), QStringLiteral("01"));
        QCOMPARE(e->text(), QStringLiteral("6901"));
    }

    void submitMovesToTheNextFieldOnlyWithNext() {
        QStringList submitted;
        TextEditorParams next;
        next.onSubmitted = [&](const QString &t) { submitted << t; };
        TextEditor *a = add(next);
        TextEditorParams done;
        done.textInputAction = TextInputAction::done;
        TextEditor *b = add(done);
        TextEditor *c = add({});
        focus(a);
        QTest::keyClicks(a->field(), "qty");
        QTest::keyClick(a->field(), Qt::Key_Return);
        QCOMPARE(submitted, QStringList{"qty"});
        QTRY_VERIFY(b->fieldHasFocus());
        QTest::keyClick(b->field(), Qt::Key_Enter);
        QVERIFY(b->fieldHasFocus());
        QVERIFY(!c->fieldHasFocus());
    }

    void keyboardTypeFollowsMaxLines() {
        TextEditor *one = add({});
        QCOMPARE(one->effectiveKeyboardType().kind, TextInputType::text);
        QVERIFY(one->lineEdit() && !one->textEdit());
        TextEditorParams two;
        two.maxLines = 2;
        two.height = 60;
        TextEditor *multi = add(two);
        QCOMPARE(multi->effectiveKeyboardType().kind, TextInputType::multiline);
        QVERIFY(multi->textEdit() && !multi->lineEdit());
        focus(multi);
        QTest::keyClicks(multi->field(), "a");
        QTest::keyClick(multi->field(), Qt::Key_Return);
        QTest::keyClicks(multi->field(), "b");
        QCOMPARE(multi->text(), QStringLiteral("a\nb"));
        QCOMPARE(one->height(), 40);
        QCOMPARE(one->shownHint(), QStringLiteral("请输入"));
        QCOMPARE(one->lineEdit()->placeholderText(), QStringLiteral("请输入"));
    }

    void controllerIsSharedWithTheCaller() {
        TextEditingController ctl(QStringLiteral("first"));
        int changes = 0;
        TextEditorParams p;
        p.controller = &ctl;
        p.iniValue = QStringLiteral("ignored");
        p.onChanged = [&](const QString &) { ++changes; };
        TextEditor *e = add(p);
        QCOMPARE(e->lineEdit()->text(), QStringLiteral("first"));
        // Setting the text from the caller shows it, unfiltered and unreported.
        ctl.setText(QStringLiteral("second"));
        QCOMPARE(e->lineEdit()->text(), QStringLiteral("second"));
        QCOMPARE(changes, 0);
        focus(e);
        QTest::keyClick(e->field(), Qt::Key_End);
        QTest::keyClicks(e->field(), "!");
        QCOMPARE(ctl.text(), QStringLiteral("second!"));
        QCOMPARE(changes, 1);
        TextEditorParams own;
        own.iniValue = QStringLiteral("start");
        QCOMPARE(add(own)->text(), QStringLiteral("start"));
    }

    void readOnlyAndObscured() {
        TextEditorParams ro;
        ro.readOnly = true;
        ro.iniValue = QStringLiteral("fixed");
        TextEditor *r = add(ro);
        focus(r);
        QTest::keyClicks(r->field(), "zz");
        QCOMPARE(r->text(), QStringLiteral("fixed"));
        TextEditorParams pw;
        pw.obscureText = true;
        TextEditor *w = add(pw);
        QCOMPARE(w->lineEdit()->echoMode(), QLineEdit::Password);
        TextEditorParams limited;
        limited.maxLength = 3;
        TextEditor *l = add(limited);
        focus(l);
        QTest::keyClicks(l->field(), "abcdef");
        QCOMPARE(l->text(), QStringLiteral("abc"));
    }

    // A number field shows the widest value it takes whole, however narrow the window or the
    // width it was given: the firm's largest total as a field edits it, or as many digits as its
    // limit lets in.
    void numberFieldShowsItsWidestValue_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<int>("maxLength"); // 0: none
        QTest::addColumn<int>("width");     // 0: as laid out
        QTest::addColumn<QString>("shown");
        for (int style : {0, 1, 3}) {
            const QString mark = style == 3 ? QStringLiteral(",") : QStringLiteral(".");
            const QString total = QStringLiteral("9999999999") + mark + QStringLiteral("99");
            QTest::addRow("style %d amount", style) << style << false << 0 << 0 << total;
            QTest::addRow("style %d signed", style) << style << true << 0 << 0 << QStringLiteral("-") + total;
            QTest::addRow("style %d limit 10", style) << style << false << 10 << 0 << QStringLiteral("999999999") + mark + "9";
            QTest::addRow("style %d limit 10, width 80", style)
                << style << false << 10 << 80 << QStringLiteral("999999999") + mark + "9";
            QTest::addRow("style %d width 90 signed", style) << style << true << 0 << 90 << QStringLiteral("-") + total;
        }
        QTest::newRow("limit 6, comma") << 3 << true << 6 << 0 << "-99999,9";
        QTest::newRow("limit 6, point, width 40") << 0 << false << 6 << 40 << "99999.9";
    }
    void numberFieldShowsItsWidestValue() {
        QFETCH(int, style);
        QFETCH(bool, sign);
        QFETCH(int, maxLength);
        QFETCH(int, width);
        QFETCH(QString, shown);
        firmFormat().currencyStyle = style;
        firmFormat().decimalTotal = 2;
        Currency::init();
        TextEditorParams p = decimalParams(sign, 2);
        if (maxLength > 0)
            p.maxLength = maxLength;
        if (width > 0)
            p.width = width;
        p.showClear = true;
        TextEditor *e = add(p);
        window->resize(40, 300); // as narrow as its fields let it be
        e->controller()->setText(shown);
        focus(e);
        QLineEdit *line = e->lineEdit();
        QCOMPARE(line->text(), shown);
        // The text has not scrolled: with the caret at its end its first character is still at
        // the left of the field, and the caret inside it.
        QTRY_VERIFY(line->isVisible() && line->width() < 300);
        line->end(false);
        line->repaint(); // the field scrolls its text as it paints
        QCOMPARE(line->cursorPositionAt(QPoint(1, line->height() / 2)), 0);
        QVERIFY(line->inputMethodQuery(Qt::ImCursorRectangle).toRect().right() <= line->width());
    }
};

ERP_WIDGET_TEST_MAIN(TstTextEditor)

#include "tst_text_editor.moc"

} // namespace tst_text_editor
