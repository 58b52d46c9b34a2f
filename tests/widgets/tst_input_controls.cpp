// labels: gui offscreen
// Input dialogs, sliders, the save/cancel pair, the search editor and the menu buttons.
#include "widget_test_main.h"
#include "util/dialog_hooks.h"
#include "util/pub_function.h"
#include "ui/util/toast_widget.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QtTest>
#include <memory>

namespace tst_input_controls {

namespace {
QString toastText() { return ToastWidget::current() && ToastWidget::current()->isVisible() ? ToastWidget::current()->text() : QString(); }

template <class W = QWidget> W *inTop(const QString &name) {
    DialogRoute *r = DialogRoute::top();
    return r ? r->findChild<W *>(name) : nullptr;
}
QLineEdit *field(const QString &name = QStringLiteral("inputField")) {
    auto *ed = inTop<TextEditor>(name);
    return ed ? ed->lineEdit() : nullptr;
}
void press(const QString &name) {
    auto *b = inTop<ExIconButton>(name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}
template <class T> T finish(QCoro::Task<T> &task) {
    if (!task.isReady())
        for (auto *r : DialogRoute::stack())
            r->pop();
    return testenv::wait(std::move(task));
}
QLabel *heading(const QString &t = QStringLiteral("请输入名称")) { return new QLabel(t); }

// A clock for the search delay: callbacks run when the test moves time on.
struct FakeDelay {
    struct Item {
        int due;
        std::function<void()> fn;
    };
    int now = 0;
    QList<Item> items;
    SearchDelay delay() {
        return [this](int ms, std::function<void()> fn) { items.append({now + ms, std::move(fn)}); };
    }
    void advance(int ms) {
        now += ms;
        std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.due < b.due; });
        while (!items.isEmpty() && items.first().due <= now) {
            auto fn = items.takeFirst().fn;
            fn();
        }
    }
};

QMenu *openMenu() {
    QMenu *m = nullptr;
    [&] { QTRY_VERIFY((m = qobject_cast<QMenu *>(QApplication::activePopupWidget()))); }();
    return m;
}
} // namespace

class TstInputControls : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> frame;

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<widgettest::Frame>(); }
    void cleanupTestCase() { frame.reset(); }
    void init() { Toast::dismissAll(); }
    void cleanup() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        QTest::qWait(5); // the closed routes are deleted before the next test
    }

    // ---- input dialog

    void inputSelectsInitialValue() {
        InputDialogOptions o;
        o.iniValue = QStringLiteral("abc");
        auto task = showInputDialog(heading(), o);
        QLineEdit *f = field();
        QVERIFY(f);
        QTRY_VERIFY(f->hasFocus());
        QCOMPARE(f->selectedText(), QStringLiteral("abc"));
        QTest::keyClicks(f, QStringLiteral("x"));
        press(QStringLiteral("okButton"));
        QCOMPARE(finish(task), std::optional<QString>(QStringLiteral("x")));
    }

    void inputCancelIgnoresTypedText() {
        QStringList oks;
        InputDialogOptions o;
        o.onOk = [&](const QString &t) { oks << t; };
        auto task = showInputDialog(heading(), o);
        QTest::keyClicks(field(), QStringLiteral("typed"));
        // A click beside does not cancel; Escape does, as "取消" would.
        QTest::mouseClick(DialogRoute::top(), Qt::LeftButton, {}, QPoint(3, 3));
        QTest::qWait(20); // a cancel that must not come: a fixed wait is the check
        QVERIFY(!task.isReady());
        QTest::keyClick(field(), Qt::Key_Escape);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(finish(task), std::nullopt);
        QVERIFY(oks.isEmpty());

        // "取消" from the keyboard: Tab to it, Space.
        auto tabbed = showInputDialog(heading(), o);
        QTest::keyClicks(field(), QStringLiteral("typed"));
        auto *cancel = inTop<ExIconButton>(QStringLiteral("cancelButton"));
        QVERIFY(cancel);
        for (int i = 0; i < 6 && QApplication::focusWidget() != cancel; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cancel);
        QTest::keyClick(cancel, Qt::Key_Space);
        QTRY_VERIFY(tabbed.isReady());
        QCOMPARE(finish(tabbed), std::nullopt);
        QVERIFY(oks.isEmpty());
    }

    // A value the caller refuses is asked again; Escape ends the asking with nothing.
    void refusedValueEndsWithEscape() {
        InputRequest r;
        r.title = QStringLiteral("数量");
        r.accept = [](const QString &) { return false; };
        auto task = DialogHooks::showInput(r);
        QTRY_VERIFY(field());
        QTest::keyClicks(field(), QStringLiteral("x"));
        QTest::keyClick(field(), Qt::Key_Return);
        QTRY_VERIFY(field() && field()->text() == QStringLiteral("x")); // asked again
        QTest::keyClick(field(), Qt::Key_Escape);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(testenv::wait(std::move(task)), std::nullopt);
        QVERIFY(DialogRoute::stack().isEmpty());
    }

    // Dialogs that are left and used from the keyboard: Enter saves a one-line text, Escape
    // closes a drawer, Enter presses "确定".
    void keyboardOnlyDialogs() {
        MultiInputDialogOptions o;
        o.text = QStringLiteral("旧");
        auto saved = showMultiInputDialog(o);
        QTest::keyClicks(field(), QStringLiteral("+1"));
        QTest::keyClick(field(), Qt::Key_Return);
        QTRY_VERIFY(saved.isReady());
        QCOMPARE(finish(saved), std::optional<QString>(QStringLiteral("旧+1")));

        auto drawer = showDrawerDialog(new QLabel(QStringLiteral("筛选")));
        QTRY_VERIFY(DialogRoute::top());
        QTest::keyClick(DialogRoute::top(), Qt::Key_Escape);
        QTRY_VERIFY(drawer.isReady());
        QVERIFY(!testenv::wait(std::move(drawer)).isValid());

        auto certain = showCertainDialog(QStringLiteral("验证码已发送"));
        QTRY_VERIFY(QApplication::focusWidget() && inTop<ExIconButton>(QStringLiteral("confirmButton")) == QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(certain.isReady());
        QCOMPARE(testenv::wait(std::move(certain)), true);
    }

    void inputEnterReturnsUntrimmedText() {
        QStringList oks;
        InputDialogOptions o;
        o.onOk = [&](const QString &t) { oks << t; };
        auto task = showInputDialog(heading(), o);
        QTest::keyClicks(field(), QStringLiteral(" a b "));
        QTest::keyClick(field(), Qt::Key_Return);
        QCOMPARE(finish(task), std::optional<QString>(QStringLiteral(" a b ")));
        QCOMPARE(oks, QStringList{QStringLiteral(" a b ")});
    }

    void inputContinues() {
        QStringList oks;
        InputDialogOptions o;
        o.continueInput = true;
        o.onOk = [&](const QString &t) { oks << t; };
        auto task = showInputDialog(heading(), o);
        for (const QString &t : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}) {
            QTRY_VERIFY(field()->hasFocus());
            QTest::keyClicks(field(), t);
            QTest::keyClick(field(), Qt::Key_Return);
            QCOMPARE(field()->text(), QString());
            QTest::qWait(250); // the focus comes back after 200 ms
            QVERIFY(field()->hasFocus());
        }
        QCOMPARE(oks, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
        QVERIFY(!task.isReady());
        QTest::keyClicks(field(), QStringLiteral("four"));
        press(QStringLiteral("okButton")); // OK also keeps the dialog open
        QCOMPARE(oks.size(), 4);
        QVERIFY(!task.isReady());
        press(QStringLiteral("cancelButton"));
        QCOMPARE(finish(task), std::nullopt);
    }

    void inputPaste() {
        InputDialogOptions o;
        o.iniValue = QStringLiteral("keep");
        auto task = showInputDialog(heading(), o);
        QGuiApplication::clipboard()->setText(QString());
        press(QStringLiteral("pasteButton"));
        QCOMPARE(field()->text(), QStringLiteral("keep"));
        QGuiApplication::clipboard()->setText(QStringLiteral("粘贴的"));
        press(QStringLiteral("pasteButton"));
        QCOMPARE(field()->text(), QStringLiteral("粘贴的"));
        press(QStringLiteral("okButton"));
        QCOMPARE(finish(task), std::optional<QString>(QStringLiteral("粘贴的")));

        InputDialogOptions none;
        none.enablePaste = false;
        none.maxLength = 3;
        auto t2 = showInputDialog(heading(), none);
        QVERIFY(!inTop<ExIconButton>(QStringLiteral("pasteButton")));
        QTest::keyClicks(field(), QStringLiteral("abcdef"));
        QCOMPARE(field()->text(), QStringLiteral("abc"));
        press(QStringLiteral("okButton"));
        QCOMPARE(finish(t2), std::optional<QString>(QStringLiteral("abc")));
    }

    // "粘贴" puts the clipboard in as typed: the field's limit and number filter hold (a number
    // whole or not at all), and the dialog returns what the field shows.
    void inputPasteKeepsTheFieldsLimits_data() {
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        QTest::newRow("long") << false << QString(80, u'长') << QString(50, u'长');
        QTest::newRow("number") << true << "12a" << "";
        QTest::newRow("number in blanks") << true << " 12.5 " << "12.5";
        QTest::newRow("one line") << false << "班组\n甲" << "班组 甲";
    }
    void inputPasteKeepsTheFieldsLimits() {
        QFETCH(bool, number);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        InputDialogOptions o;
        if (number)
            o.keyboardType = TextInputType::numberWithOptions(false, true);
        auto task = showInputDialog(heading(), o);
        QGuiApplication::clipboard()->setText(clipboard);
        press(QStringLiteral("pasteButton"));
        QCOMPARE(field()->text(), expected);
        press(QStringLiteral("okButton"));
        QCOMPARE(finish(task), std::optional<QString>(expected));
    }

    // ---- several lines

    void multiInput() {
        MultiInputDialogOptions o;
        o.title = QStringLiteral("备注");
        o.text = QStringLiteral("旧");
        auto task = showMultiInputDialog(o);
        QVERIFY(inTop<QLabel>(QStringLiteral("multiInputTitle")));
        QTest::keyClicks(field(), QStringLiteral("new "));
        QTest::mouseClick(DialogRoute::top(), Qt::LeftButton, {}, QPoint(3, 3)); // a click outside
        QCOMPARE(finish(task), std::nullopt);

        auto saved = showMultiInputDialog(o);
        QTest::keyClicks(field(), QStringLiteral("+1 "));
        press(QStringLiteral("saveButton"));
        QCOMPARE(finish(saved), std::optional<QString>(QStringLiteral("旧+1 ")));

        auto dropped = showMultiInputDialog({});
        QVERIFY(!inTop<QLabel>(QStringLiteral("multiInputTitle")));
        press(QStringLiteral("cancelButton"));
        QCOMPARE(finish(dropped), std::nullopt);
    }

    // ---- specification name and rate

    void specWithRate() {
        auto task = showSpecInputDialog(QStringLiteral("个"), QString(), 3, 1.0);
        QCOMPARE(inTop<QLabel>(QStringLiteral("rateLabel"))->text(), QStringLiteral("输入单位换算倍数，例如几个"));
        QCOMPARE(inTop<TextEditor>(QStringLiteral("specRate"))->text(), QStringLiteral("1"));
        QLineEdit *rate = field(QStringLiteral("specRate"));
        rate->clear();
        inTop<TextEditor>(QStringLiteral("specRate"))->controller()->setText(QStringLiteral("  "));
        press(QStringLiteral("confirmButton"));
        QCOMPARE(toastText(), QStringLiteral("换算倍数不能为空！"));
        QVERIFY(!task.isReady());
        inTop<TextEditor>(QStringLiteral("specRate"))->controller()->setText(QStringLiteral("12"));
        press(QStringLiteral("confirmButton"));
        const std::optional<Json> got = finish(task);
        QVERIFY(got);
        QCOMPARE(QString::fromStdString(got->dump()), QStringLiteral("{\"name\":\"1\",\"unit_rate\":12.0}"));

        // Enter in the rate runs the same checks.
        Toast::dismissAll();
        auto typed = showSpecInputDialog(QStringLiteral("个"), QString(), 3, 1.0);
        rate = field(QStringLiteral("specRate"));
        rate->setFocus();
        rate->selectAll();
        QTest::keyClick(rate, Qt::Key_Backspace);
        QTest::keyClick(rate, Qt::Key_Return);
        QCOMPARE(toastText(), QStringLiteral("换算倍数不能为空！"));
        QTest::qWait(20); // an answer that must not come: a fixed wait is the check
        QVERIFY(!typed.isReady());
        QTest::keyClicks(rate, QStringLiteral("12"));
        QTest::keyClick(rate, Qt::Key_Return);
        QTRY_VERIFY(typed.isReady());
        const std::optional<Json> byKey = finish(typed);
        QVERIFY(byKey);
        QCOMPARE((*byKey)["unit_rate"].get<double>(), 12.0);
    }

    void specWithoutRate() {
        // The default specification's rate is never asked for.
        auto task = showSpecInputDialog(QStringLiteral("箱"), QStringLiteral(" 大 "), 3, 6, true);
        QVERIFY(!inTop<TextEditor>(QStringLiteral("specRate")));
        QVERIFY(inTop<QLabel>(QStringLiteral("specLabel"))->text().endsWith(QStringLiteral("：20ml，100ml，50*50")));
        QTest::keyClick(field(QStringLiteral("specName")), Qt::Key_Return);
        const std::optional<Json> got = finish(task);
        QVERIFY(got);
        QCOMPARE(QString::fromStdString((*got)["name"].get<std::string>()), QStringLiteral("大"));
        QCOMPARE((*got)["unit_rate"].get<double>(), 6.0);

        auto empty = showSpecInputDialog(QStringLiteral("箱"), QString(), 1, 1);
        QTest::keyClick(field(QStringLiteral("specName")), Qt::Key_Return); // Enter skips the checks
        QCOMPARE(QString::fromStdString((*finish(empty))["name"].get<std::string>()), QString());

        auto closed = showSpecInputDialog(QStringLiteral("箱"), QStringLiteral("x"), 3, 2);
        press(QStringLiteral("closeButton"));
        QCOMPARE(finish(closed), std::nullopt);
    }

    // ---- sliders

    void sliderBar() {
        QList<double> got;
        SliderBarParams p;
        p.min = 0;
        p.max = 7.456;
        p.step = 0; // counts as 1
        p.value = 20;
        p.onChanged = [&](double v) { got << v; };
        SliderBar bar(p);
        QCOMPARE(bar.sliderValue(), 7.456); // above the maximum: the maximum
        QCOMPARE(bar.slider()->divisions(), 7);
        bar.sliderChanged(7.456);
        QCOMPARE(bar.valueText(), QStringLiteral("7.46"));
        QCOMPARE(got, QList<double>{7.456});
        p.value = 0;
        p.min = 3;
        p.max = 10;
        SliderBar low(p);
        QCOMPARE(low.valueText(), QStringLiteral("3.0")); // at or below the minimum: the minimum
        low.slider()->slider()->setValue(7);
        QCOMPARE(low.valueText(), QStringLiteral("10.0"));
    }

    void sliderBarVertTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("after");
        QTest::addColumn<bool>("reported");
        QTest::newRow("minimum") << "-2" << -2.0 << true;
        QTest::newRow("maximum") << "8" << 8.0 << true;
        QTest::newRow("inside") << "3.5" << 3.5 << true;
        QTest::newRow("above") << "9" << 5.0 << false;
        QTest::newRow("unreadable keeps the value") << "abc" << 5.0 << false;
        QTest::newRow("blank keeps the value") << "" << 5.0 << false;
    }
    void sliderBarVertTyped() {
        QFETCH(QString, typed);
        QFETCH(double, after);
        QFETCH(bool, reported);
        QList<double> got;
        SliderBarVertParams p;
        p.min = -2;
        p.max = 8;
        p.value = 5;
        p.onChanged = [&](double v) { got << v; };
        SliderBarVert bar(p);
        bar.show();
        QCOMPARE(bar.valueText(), numToStr(5, NumToStrOptions{.len = 1}));
        QTest::mouseClick(bar.valueButton(), Qt::LeftButton);
        QTRY_VERIFY(field());
        QCOMPARE(field()->text(), QStringLiteral("5"));
        inTop<TextEditor>(QStringLiteral("inputField"))->controller()->setText(typed);
        press(QStringLiteral("okButton"));
        QTRY_VERIFY(!DialogRoute::top());
        QTest::qWait(5); // a report that must not come has had its time
        QCOMPARE(bar.sliderValue(), after);
        QCOMPARE(got, reported ? QList<double>{after} : QList<double>{});
    }

    void sliderBarVertMovesAndOwner() {
        QList<double> got;
        SliderBarVertParams p;
        p.min = 0;
        p.max = 10;
        p.value = 2;
        p.decimals = 2;
        p.onChanged = [&](double v) { got << v; };
        SliderBarVert bar(p);
        QCOMPARE(bar.slider()->divisions(), 10);
        QSlider *s = bar.slider()->slider();
        s->setSliderDown(true);
        s->setValue(6); // moving: follows without telling
        QCOMPARE(bar.valueText(), numToStr(6, NumToStrOptions{.len = 2}));
        QVERIFY(got.isEmpty());
        s->setSliderDown(false); // the movement ends
        QCOMPARE(got, QList<double>{6.0});
        bar.setValue(3);
        QCOMPARE(bar.sliderValue(), 3.0);
        QCOMPARE(s->value(), 3);
    }

    // ---- save and cancel

    void saveAndCancel() {
        int saves = 0, cancels = 0;
        SaveAndCancelParams p;
        p.onSave = [&] { ++saves; };
        p.onCancel = [&] { ++cancels; };
        SaveAndCancel pair(p);
        pair.resize(400, 60);
        pair.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pair));
        QCOMPARE(*pair.saveButton()->params().fillColor, RGB::deepPrimary);
        QCOMPARE(qobject_cast<QLabel *>(pair.saveButton()->caption())->text(), QStringLiteral("保存"));
        QCOMPARE(qobject_cast<QLabel *>(pair.cancelButton()->caption())->text(), QStringLiteral("放弃"));
        QCOMPARE(pair.saveButton()->width(), pair.cancelButton()->width());
        QCOMPARE(pair.saveButton()->contentBox()->height(), 36);
        QTest::mouseClick(pair.saveButton(), Qt::LeftButton);
        QTest::mouseClick(pair.cancelButton(), Qt::LeftButton);
        QCOMPARE(saves, 1);
        QCOMPARE(cancels, 1);
        p.saveFirst = false;
        p.saveCaption = QStringLiteral("提交");
        SaveAndCancel other(p);
        QCOMPARE(*other.cancelButton()->params().fillColor, RGB::deepPrimary);
        QCOMPARE(*other.saveButton()->params().fillColor, WidgetTheme::canvas());
        QCOMPARE(qobject_cast<QLabel *>(other.saveButton()->caption())->text(), QStringLiteral("提交"));
    }

    // ---- search editor

    void searchDebounce() {
        FakeDelay clock;
        QStringList got;
        SearchEditorParams p;
        p.onSearch = [&](const QString &s) { got << s; };
        p.delay = clock.delay();
        SearchEditor ed(p);
        ed.show();
        QLineEdit *f = ed.editor()->lineEdit();
        QCOMPARE(f->placeholderText().isEmpty() ? ed.editor()->shownHint() : f->placeholderText(),
                 QStringLiteral("输入名称，编号，电话等查找"));
        QTest::keyClicks(f, QStringLiteral("abc"));
        clock.advance(299);
        QVERIFY(got.isEmpty());
        clock.advance(1);
        QCOMPARE(got, QStringList{QStringLiteral("abc")});
        clock.advance(1000);
        QCOMPARE(got.size(), 1);

        // A pause between keys reports both texts.
        got.clear();
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
        QCOMPARE(got, QStringList{QString()}); // the empty text at once
        clock.advance(400);
        QCOMPARE(got, QStringList{QString()}); // and nothing after it
        QTest::keyClicks(f, QStringLiteral("a"));
        clock.advance(400);
        QTest::keyClicks(f, QStringLiteral("b"));
        clock.advance(300);
        QCOMPARE(got, (QStringList{QString(), QStringLiteral("a"), QStringLiteral("ab")}));
    }

    void searchClearWhileTyping() {
        FakeDelay clock;
        QStringList got;
        SearchEditorParams p;
        p.onSearch = [&](const QString &s) { got << s; };
        p.delay = clock.delay();
        SearchEditor ed(p);
        QLineEdit *f = ed.editor()->lineEdit();
        QTest::keyClicks(f, QStringLiteral("xy"));
        clock.advance(100);
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
        clock.advance(1000);
        QCOMPARE(got, QStringList{QString()});
        QCOMPARE(ed.pending(), 0);
    }

    void searchSpacesAndLength() {
        FakeDelay clock;
        QStringList got;
        SearchEditorParams p;
        p.onSearch = [&](const QString &s) { got << s; };
        p.delay = clock.delay();
        SearchEditor ed(p);
        QLineEdit *f = ed.editor()->lineEdit();
        QTest::keyClicks(f, QStringLiteral(" "));
        QCOMPARE(ed.pending(), 0);
        clock.advance(400);
        QVERIFY(got.isEmpty());
        QTest::keyClicks(f, QStringLiteral("a"));
        clock.advance(300);
        QCOMPARE(got, QStringList{QStringLiteral(" a")});
        f->clear();
        QTest::keyClicks(f, QStringLiteral("123456789012345678901234"));
        QCOMPARE(f->text().size(), SearchEditor::kMaxLength);
    }

    // ---- menu buttons

    void menuCaption_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::newRow("inside") << 1 << "本月";
        QTest::newRow("-1") << -1 << "请选择";
        QTest::newRow("beyond") << 2 << "请选择";
    }
    void menuCaption() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        MenuButtonParams p;
        p.texts = {QStringLiteral("本周"), QStringLiteral("本月")};
        p.selectedIndex = index;
        MenuButton b(p);
        QCOMPARE(b.captionText(), caption);
    }

    void menuChooseAndDismiss() {
        QList<int> got;
        MenuButtonParams p;
        p.texts = {QStringLiteral("本周"), QStringLiteral("本月"), QStringLiteral("本年")};
        p.onSelected = [&](int i) { got << i; };
        MenuButton b(p);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QTest::mouseClick(b.button(), Qt::LeftButton);
        QMenu *m = openMenu();
        QVERIFY(m);
        QCOMPARE(m->actions().size(), 3);
        QTest::keyClick(m, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTest::qWait(10); // a choice that must not come: a fixed wait is the check
        QVERIFY(got.isEmpty());
        QCOMPARE(b.captionText(), QStringLiteral("本周"));

        QTest::mouseClick(b.button(), Qt::LeftButton);
        m = openMenu();
        QVERIFY(m);
        m->actions().at(2)->trigger();
        QTRY_COMPARE(got, QList<int>{2});
        QCOMPARE(b.captionText(), QStringLiteral("本年"));
    }

    void menuCaptionFromShownList() {
        QList<int> got;
        MenuButtonParams p;
        p.texts = {QStringLiteral("a")};
        p.loader = []() -> QCoro::Task<QStringList> { co_return QStringList{QStringLiteral("x"), QStringLiteral("y")}; };
        p.onSelected = [&](int i) { got << i; };
        MenuButton b(p);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QTest::mouseClick(b.button(), Qt::LeftButton);
        QMenu *m = openMenu();
        QVERIFY(m);
        m->actions().at(1)->trigger(); // beyond the texts given: the shown entry is the caption
        QTRY_COMPARE(got, QList<int>{1});
        QCOMPARE(b.captionText(), QStringLiteral("y"));

        p.showChoice = false;
        p.loader = nullptr;
        MenuButton iconOnly(p);
        iconOnly.show();
        QTest::mouseClick(iconOnly.button(), Qt::LeftButton);
        m = openMenu();
        QVERIFY(m);
        m->actions().at(0)->trigger();
        QTRY_COMPARE(got.size(), 2);
        QCOMPARE(iconOnly.captionText(), QString());
    }

    void stockMenu() {
        SelectStockMenu::sessionWarehouses = [] {
            WhseData a;
            a.id = 7;
            a.name = QStringLiteral("主仓");
            return QList<WhseData>{a};
        };
        QList<qint64> got;
        SelectStockMenu menu([&](qint64 id) { got << id; });
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(menu.warehouses().size(), 1);
        QCOMPARE(menu.menu()->captionText(), QStringLiteral("全部仓库"));
        QTest::mouseClick(menu.menu()->button(), Qt::LeftButton);
        QMenu *m = openMenu();
        QVERIFY(m);
        QCOMPARE(menu.warehouses().size(), 2);
        m->actions().at(1)->trigger();
        QTRY_COMPARE(got, QList<qint64>{7});
        QCOMPARE(menu.menu()->captionText(), QStringLiteral("主仓"));
        QTest::mouseClick(menu.menu()->button(), Qt::LeftButton);
        m = openMenu();
        m->actions().at(0)->trigger();
        QTRY_COMPARE(got, (QList<qint64>{7, 0}));
        SelectStockMenu::sessionWarehouses = nullptr;
    }
};

ERP_WIDGET_TEST_MAIN(TstInputControls)

#include "tst_input_controls.moc"

} // namespace tst_input_controls
