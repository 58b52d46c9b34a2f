// labels: gui
#include "widget_test_main.h"
#include "ui/util/toast_widget.h"
#include "util/toast.h"
#include "util/dialog_hooks.h"
#include "util/shown_text.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QtTest>

namespace tst_dialog_function {

using widgettest::Frame;

namespace {
enum class Frm { custom, scaffold, scaffoldTitle };
enum class Act { barrier, escape, close, rightTitle };

QCoro::Task<QVariant> open(Frm f, bool dismissible) {
    auto *content = new QLabel(QStringLiteral("内容"));
    content->setMinimumSize(200, 100);
    if (f == Frm::custom) {
        CustomDialogOptions o;
        o.barrierDismissible = dismissible;
        return showCustomDialog(content, o);
    }
    ScaffoldDialogOptions o;
    o.barrierDismissible = dismissible;
    o.width = 500;
    o.height = 400;
    if (f == Frm::scaffoldTitle)
        o.title = QStringLiteral("客服");
    return showScaffoldDialog(content, o);
}

void act(Act a) {
    DialogRoute *route = DialogRoute::top();
    QVERIFY(route);
    switch (a) {
    case Act::barrier:
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
        break;
    case Act::escape: {
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f && (f == route || route->isAncestorOf(f)));
        QTest::keyClick(f, Qt::Key_Escape);
        break;
    }
    case Act::close: {
        auto *b = route->findChild<ExIconButton *>(QStringLiteral("closeButton"));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        break;
    }
    case Act::rightTitle: {
        auto *t = route->findChild<MouseMovedTitle *>();
        QVERIFY(t);
        QTest::mouseClick(t, Qt::RightButton, {}, t->rect().center());
        break;
    }
    }
}

// Closes whatever is left open and answers the result.
template <class T> T finish(QCoro::Task<T> &task) {
    if (!task.isReady())
        for (auto *r : DialogRoute::stack())
            r->pop();
    return testenv::wait(std::move(task));
}

bool settlesOpen(const auto &task) {
    QTest::qWait(30); // a close that must not come: a fixed wait is the check
    return !task.isReady() && DialogRoute::top();
}

QColor fillOf(QWidget *button) { return widgettest::pixel(button, QPoint(5, button->height() / 2)); }
} // namespace

class TstDialogFunction : public QObject {
    Q_OBJECT
    std::unique_ptr<Frame> frame;

private Q_SLOTS:
    void initTestCase() { frame = std::make_unique<Frame>(); }
    void cleanup() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        QTest::qWait(1); // the closed routes are deleted before the next test
        widgettest::setDark(false);
    }

    void dismissal_data() {
        QTest::addColumn<int>("frm");
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("closes");
        auto row = [](const char *name, Frm f, bool d, Act a, bool c) {
            QTest::newRow(name) << int(f) << d << int(a) << c;
        };
        row("box, barrier", Frm::custom, true, Act::barrier, true);
        row("box, barrier, kept", Frm::custom, false, Act::barrier, false);
        row("box, escape", Frm::custom, true, Act::escape, true);
        row("box, escape, kept", Frm::custom, false, Act::escape, false);
        row("window, barrier", Frm::scaffold, true, Act::barrier, true);
        row("window, barrier, kept", Frm::scaffold, false, Act::barrier, false);
        row("window, escape", Frm::scaffold, true, Act::escape, true);
        row("titled, barrier, kept", Frm::scaffoldTitle, false, Act::barrier, false);
        row("titled, escape, kept", Frm::scaffoldTitle, false, Act::escape, false);
        row("titled, close button", Frm::scaffoldTitle, false, Act::close, true);
        row("titled, right click on title", Frm::scaffoldTitle, false, Act::rightTitle, true);
        row("titled, right click, dismissible", Frm::scaffoldTitle, true, Act::rightTitle, true);
    }
    void dismissal() {
        QFETCH(int, frm);
        QFETCH(bool, dismissible);
        QFETCH(int, action);
        QFETCH(bool, closes);
        auto task = open(Frm(frm), dismissible);
        QVERIFY(DialogRoute::top());
        act(Act(action));
        if (closes)
            QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), 2000);
        else
            QVERIFY(settlesOpen(task));
        QVERIFY(!finish(task).isValid()); // a dismissal answers null
    }

    void untitledWindowHasNoCloseButtonOrDragArea() {
        auto task = open(Frm::scaffold, true);
        QVERIFY(!DialogRoute::top()->findChild<MouseMovedTitle *>());
        QVERIFY(!DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("closeButton")));
        finish(task);
    }

    void contentClosesWithItsValue() {
        auto *button = new QPushButton(QStringLiteral("选这个"));
        QObject::connect(button, &QPushButton::clicked, button, [button] { closeDialog(button, 42); });
        auto task = showCustomDialog(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(routeValue<int>(finish(task)), std::optional<int>(42));
    }

    void titledWindowLayout() {
        ScaffoldDialogOptions o;
        o.title = QStringLiteral("联系客服");
        o.width = 600;
        o.height = 500;
        auto *tall = new QWidget;
        tall->setMinimumHeight(2000);
        auto task = showScaffoldDialog(tall, o);
        DialogRoute *route = DialogRoute::top();
        QCOMPARE(route->contentRect().size(), QSize(600, 500));
        QCOMPARE(route->contentRect().center(), route->rect().center());
        auto *title = route->findChild<QLabel *>(QStringLiteral("title"));
        QCOMPARE(title->text(), QStringLiteral("联系客服"));
        QVERIFY(title->width() >= title->sizeHint().width()); // the caption is not clipped
        QCOMPARE(route->findChild<QWidget *>(QStringLiteral("scaffoldTitleBar"))->height(), 45);
        // A content taller than the window is limited to it (at most 0.8 of the frame).
        auto *card = route->findChild<QWidget *>(QStringLiteral("scaffoldCard"));
        QVERIFY(card->height() <= 500);
        finish(task);
    }

    void titleDragMovesTheWindowWithinLimits() {
        auto task = open(Frm::scaffoldTitle, true);
        DialogRoute *route = DialogRoute::top();
        const QPointF start = route->windowPos();
        route->moveWindowBy(30, 20);
        QCOMPARE(route->windowPos(), start + QPointF(30, 20));
        route->moveWindowBy(-5000, -5000);
        QCOMPARE(route->windowPos(), QPointF(-250, 0)); // half the window may leave the left edge
        route->moveWindowBy(9000, 9000);
        QCOMPARE(route->windowPos(), QPointF(1200 - 100, 800 - 100));
        // Dragging the title with the mouse moves it as well.
        auto *t = route->findChild<MouseMovedTitle *>();
        const QPointF before = route->windowPos();
        widgettest::dragBy(t, t->rect().center(), QPoint(-40, -30));
        QCOMPARE(route->windowPos(), before + QPointF(-40, -30));
        QVERIFY(!task.isReady());
        finish(task);
    }

    void drawerStripCloses() {
        auto task = showDrawerDialog(new QLabel(QStringLiteral("筛选")));
        DialogRoute *route = DialogRoute::top();
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(settlesOpen(task)); // a click outside does nothing
        auto *strip = route->findChild<QWidget *>(QStringLiteral("drawerStrip"));
        QCOMPARE(strip->width(), 60);
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(30, 100));
        QTRY_VERIFY(task.isReady());
        QVERIFY(!finish(task).isValid());
    }

    void confirmResults_data() {
        QTest::addColumn<bool>("defOk");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("enter, defOk") << true << "enter" << true;
        QTest::newRow("keypad enter, defOk") << true << "keypad" << true;
        QTest::newRow("enter, not defOk") << false << "enter" << false;
        QTest::newRow("confirm button") << false << "confirm" << true;
        QTest::newRow("cancel button") << true << "cancel" << false;
        QTest::newRow("escape") << true << "escape" << false;
        QTest::newRow("barrier") << true << "barrier" << false;
    }
    void confirmResults() {
        QFETCH(bool, defOk);
        QFETCH(QString, how);
        QFETCH(bool, answer);
        int confirmed = 0;
        ConfirmDialogOptions o;
        o.defOk = defOk;
        o.onConfirm = [&] { ++confirmed; };
        auto task = showConfirmDialog(QStringLiteral("确认删除？"), o);
        DialogRoute *route = DialogRoute::top();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && route->isAncestorOf(focus));
        if (how == QLatin1String("enter"))
            QTest::keyClick(focus, Qt::Key_Return);
        else if (how == QLatin1String("keypad"))
            QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(focus, Qt::Key_Escape);
        else if (how == QLatin1String("barrier"))
            QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(route->findChild<ExIconButton *>(how + QStringLiteral("Button")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), 2000);
        QCOMPARE(finish(task), answer);
        QCOMPARE(confirmed, answer ? 1 : 0); // onConfirm runs only when confirmed
    }

    void confirmNotDismissibleKeepsOpen() {
        ConfirmDialogOptions o;
        o.barrierDismissible = false;
        auto task = showConfirmDialog(QStringLiteral("离开？"), o);
        DialogRoute *route = DialogRoute::top();
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(settlesOpen(task));
        QCOMPARE(finish(task), false);
    }

    void confirmLook_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("defOk");
        QTest::newRow("light, defOk") << false << true;
        QTest::newRow("light, cancel default") << false << false;
        QTest::newRow("dark, defOk") << true << true;
    }
    void confirmLook() {
        QFETCH(bool, dark);
        QFETCH(bool, defOk);
        widgettest::setDark(dark);
        QCOMPARE(WidgetTheme::isDark(), dark);
        ConfirmDialogOptions o;
        o.defOk = defOk;
        o.confirmTitle = QStringLiteral("继续");
        auto task = showConfirmDialog(QStringLiteral("确认将┋【张三】┋的资料删除？"), o);
        DialogRoute *route = DialogRoute::top();
        auto *confirm = route->findChild<ExIconButton *>(QStringLiteral("confirmButton"));
        auto *cancel = route->findChild<ExIconButton *>(QStringLiteral("cancelButton"));
        auto caption = [](ExIconButton *b) { return qobject_cast<QLabel *>(b->caption())->text(); };
        QCOMPARE(caption(confirm), QStringLiteral("继续"));
        QCOMPARE(caption(cancel), QStringLiteral("放弃"));
        QCOMPARE(fillOf(defOk ? confirm : cancel), WidgetTheme::deepPrimary());
        QVERIFY(fillOf(defOk ? cancel : confirm) != WidgetTheme::deepPrimary());
        QCOMPARE(confirm->contentBox()->size(), QSize(120, 36));
        // The box is the theme's card colour and its captions fit.
        auto *box = route->findChild<QWidget *>(QStringLiteral("ConfirmDialog"));
        QCOMPARE(widgettest::pixel(box, QPoint(box->width() / 2, 4)), QColor::fromRgba(dark ? 0xFF353535 : 0xFFFFFFFF));
        for (auto *b : {confirm, cancel})
            QVERIFY(b->caption()->width() >= b->caption()->sizeHint().width());
        auto *question = route->findChild<QLabel *>(QStringLiteral("question"));
        QVERIFY(question->width() <= 350);
        QVERIFY(question->height() >= question->heightForWidth(question->width()));
        finish(task);
    }

    void tipsDefaultsAndResults() {
        auto task = showTipsDialog();
        DialogRoute *route = DialogRoute::top();
        QCOMPARE(route->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("提示"));
        QCOMPARE(route->findChild<QLabel *>(QStringLiteral("content"))->text(), QString());
        auto *button = route->findChild<ExIconButton *>(QStringLiteral("button"));
        QCOMPARE(qobject_cast<QLabel *>(button->caption())->text(), QStringLiteral("确定"));
        button->clearFocus(); // the focused button is drawn darker
        QCOMPARE(fillOf(button), WidgetTheme::primary());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(finish(task), QVariant(true));

        TipsDialogOptions o;
        o.content = QStringLiteral("名字<b>粗</b>");
        auto second = showTipsDialog(o);
        auto *content = DialogRoute::top()->findChild<QLabel *>(QStringLiteral("content"));
        QCOMPARE(content->textFormat(), Qt::PlainText); // shown as typed
        QTest::mouseClick(DialogRoute::top(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(second.isReady());
        QVERIFY(!finish(second).isValid());
    }

    // A tips dialog that a click beside does not close still answers Enter and Escape, with the
    // focus on its button from the start.
    void tipsAnswerEnterAndEscape_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void tipsAnswerEnterAndEscape() {
        QFETCH(int, key);
        TipsDialogOptions o;
        o.content = QStringLiteral("密码错误");
        o.barrierDismissible = false;
        auto task = showTipsDialog(o);
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget *>(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("button"))));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY(task.isReady());
        QCOMPARE(finish(task), QVariant(true));
    }

    // A text from outside reaches the labels cut to a length they can lay out at once: a
    // megabyte in a tips dialog or a toast froze the window for half a minute.
    void longTextsAreCutBeforeTheLabel() {
        const QString huge(1 << 20, QChar(0x957F));
        TipsDialogOptions o;
        o.content = huge;
        auto task = showTipsDialog(o);
        const QString shown = DialogRoute::top()->findChild<QLabel *>(QStringLiteral("content"))->text();
        QCOMPARE(shown.size(), kShownTextMaxChars + 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QTest::mouseClick(DialogRoute::top(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(task.isReady());
        finish(task);
        ToastWidget::show(huge);
        QVERIFY(ToastWidget::current());
        QCOMPARE(ToastWidget::current()->text().size(), kShownTextMaxChars + 1);
        ToastWidget::dismissAll();
    }

    void tipsWithOwnWidgetClosesOnlyByIt() {
        auto *own = new QPushButton(QStringLiteral("好"));
        QObject::connect(own, &QPushButton::clicked, own, [own] { closeDialog(own, QStringLiteral("x")); });
        TipsDialogOptions o;
        o.textWidget = own;
        o.barrierDismissible = false;
        auto task = showTipsDialog(o);
        QTest::mouseClick(DialogRoute::top(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(settlesOpen(task));
        QTest::mouseClick(own, Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(finish(task), QVariant(QStringLiteral("x")));
    }

    void certainDialog() {
        auto task = showCertainDialog(QStringLiteral("验证码不正确，请核对"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(finish(task), false);
        auto ok = showCertainDialog(QStringLiteral("验证码已过期，请重新获取验证码"));
        auto *message = DialogRoute::top()->findChild<QLabel *>(QStringLiteral("message"));
        QVERIFY(message->width() <= 300);
        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(ok.isReady());
        QCOMPARE(finish(ok), true);
    }

    void dialogsRemoveToastsAndTheLoadingBox() {
        showLoadingBill();
        QWidget *second = showLoadingBill();
        QTRY_COMPARE(frame->app->findChildren<LoadingDialog *>().size(), 1); // the second replaced the first
        QCOMPARE(qobject_cast<LoadingDialog *>(second)->shownTitle(), QStringLiteral("正在加载单据信息..."));
        QCOMPARE(LoadingDialog().shownTitle(), QStringLiteral("请稍后..."));
        Toast::show(QStringLiteral("已保存"));
        QVERIFY(ToastWidget::current());
        auto task = showConfirmDialog(QStringLiteral("继续？"));
        QTRY_COMPARE(frame->app->findChildren<LoadingDialog *>().size(), 0);
        QVERIFY(!ToastWidget::current());
        finish(task);
    }

    void coreHooksUseTheseDialogs() {
        TipsRequest tips;
        tips.content = QStringLiteral("软件需要开启权限");
        tips.button = QStringLiteral("继续");
        tips.dismissible = false;
        auto task = DialogHooks::showTips(tips);
        DialogRoute *route = DialogRoute::top();
        QVERIFY(route && route->findChild<QWidget *>(QStringLiteral("TipsDialog")));
        QCOMPARE(qobject_cast<QLabel *>(route->findChild<ExIconButton *>(QStringLiteral("button"))->caption())->text(),
                 QStringLiteral("继续"));
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!task.isReady());
        QTest::mouseClick(route->findChild<ExIconButton *>(QStringLiteral("button")), Qt::LeftButton);
        QTRY_VERIFY(task.isReady());
        ConfirmRequest c;
        c.content = QStringLiteral("去设置？");
        c.confirm = QStringLiteral("去设置中心");
        auto confirm = DialogHooks::showConfirm(c);
        QVERIFY(DialogRoute::top()->findChild<QWidget *>(QStringLiteral("ConfirmDialog")));
        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(confirm.isReady());
        QCOMPARE(testenv::wait(std::move(confirm)), true);
    }

    // The choice of the core: bold title, marked parts bold, the rest plain text, one answer
    // per button; tips take their title.
    void coreChoiceAndTitledTips() {
        ChoiceRequest c;
        c.title = QStringLiteral("提示");
        c.content = QStringLiteral("<b>价</b>变化，原成本价 ┋1.50┋，新成本价 ┋2.00┋。");
        c.buttons = {QStringLiteral("按照成本价 2.00 进行调整并处理"), QStringLiteral("返回修改")};
        auto choice = DialogHooks::showChoice(c);
        DialogRoute *route = DialogRoute::top();
        QVERIFY(route && route->findChild<QWidget *>(QStringLiteral("ChoiceDialog")));
        auto *content = route->findChild<SuperRichText *>(QStringLiteral("content"));
        QVERIFY(content);
        QCOMPARE(content->plainText(), QStringLiteral("<b>价</b>变化，原成本价 1.50，新成本价 2.00。"));
        QVERIFY(content->text().contains(QStringLiteral("&lt;b&gt;")));
        int bold = 0;
        for (const TextSpanPart &part : content->spans())
            bold += part.marked ? 1 : 0;
        QCOMPARE(bold, 2);
        QCOMPARE(qobject_cast<QLabel *>(route->findChild<QLabel *>(QStringLiteral("title")))->text(), QStringLiteral("提示"));
        QTest::mouseClick(route->findChild<ExIconButton *>(QStringLiteral("choice1")), Qt::LeftButton);
        QTRY_VERIFY(choice.isReady());
        QCOMPARE(testenv::wait(std::move(choice)), std::optional<int>(1));

        TipsRequest tips;
        tips.title = QStringLiteral("注意");
        tips.content = QStringLiteral("本单已被锁定");
        tips.button = QStringLiteral("知道了");
        auto shown = DialogHooks::showTips(tips);
        QCOMPARE(DialogRoute::top()->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("注意"));
        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("button")), Qt::LeftButton);
        QTRY_VERIFY(shown.isReady());
    }

    void oneSpinnerAndItsDismissalClosesOnlyIt() {
        SimpleProgressDialog::showProgress(frame->app.get());
        SimpleProgressDialog::showProgress(frame->app.get());
        QCOMPARE(DialogRoute::stack().size(), 1);
        // A dialog opened over the spinner survives the spinner's dismissal.
        auto task = showCertainDialog(QStringLiteral("完成"));
        QCOMPARE(DialogRoute::stack().size(), 2);
        SimpleProgressDialog::dismiss(frame->app.get());
        QTRY_COMPARE(DialogRoute::stack().size(), 1);
        QVERIFY(DialogRoute::top()->findChild<QWidget *>(QStringLiteral("CertainDialog")));
        SimpleProgressDialog::dismiss(frame->app.get()); // nothing left to dismiss
        QCOMPARE(DialogRoute::stack().size(), 1);
        QVERIFY(!SimpleProgressDialog::shown());
        finish(task);
    }

    // A tips dialog gives the keyboard back when it closes.
    void focusComesBackAfterTips() {
        auto *edit = new QLineEdit(frame->app.get());
        edit->show();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        TipsDialogOptions o;
        o.content = QStringLiteral("价格不能为空");
        auto task = showTipsDialog(o);
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget *>(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("button"))));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(task.isReady());
        finish(task);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QCOMPARE(edit->text(), QStringLiteral("12"));
        delete edit;
    }

    // A toast, asked for by the program or by a request's answer, leaves the keys where the
    // user types.
    void toastLeavesTheFocus() {
        auto *edit = new QLineEdit(frame->app.get());
        edit->show();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, QStringLiteral("1"));
        Toast::show(QStringLiteral("正在加载..."));
        QVERIFY(ToastWidget::current());
        QVERIFY(edit->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QCOMPARE(edit->text(), QStringLiteral("12"));
        ToastWidget::dismissAll();
        delete edit;
    }

    void keysDoNotReachTheScreenBelow() {
        auto *below = new QPushButton(QStringLiteral("下面"), frame->app.get());
        int shortcuts = 0;
        auto *sc = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), below);
        QObject::connect(sc, &QShortcut::activated, [&] { ++shortcuts; });
        below->show();
        below->setFocus();
        auto task = showCustomDialog(new QLabel(QStringLiteral("对话框")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(shortcuts, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f == DialogRoute::top() || DialogRoute::top()->isAncestorOf(f));
        finish(task);
        delete below;
    }

    // A screen under the dialog that asks for the focus late (its load's answer, a timer) leaves
    // it where the user types: no key is lost.
    void aScreenBelowCannotTakeTheFocus() {
        auto *below = new QLineEdit(frame->app.get());
        below->show();
        auto *edit = new QLineEdit;
        auto task = showCustomDialog(edit);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        const QString typed = QStringLiteral("螺丝刀");
        for (int i = 0; i < typed.size(); ++i) {
            if (i == 1)
                below->setFocus();
            QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(typed.at(i)));
            QApplication::sendEvent(QApplication::focusWidget(), &down);
        }
        QCOMPARE(edit->text(), typed);
        QVERIFY(below->text().isEmpty());
        QTRY_VERIFY(edit->hasFocus());
        below->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        finish(task);
        delete below;
    }

    // The bill-line import's summary with 300 refused rows on a window of 1200 x 600: 600 wide,
    // inside the window, the red list scrolls to its last title, and both buttons are in the
    // box, "查看单据" closing it.
    void importSummaryWithManyFailures() {
        const QSize before = frame->app->size();
        frame->app->resize(1200, 600);
        ChoiceRequest c;
        c.title = QStringLiteral("单据货品excel导入");
        c.content = QStringLiteral("导入完成，一共 300 行，导入 ┋0┋ 行，失败 ┋300┋ 行。");
        for (int i = 2; i <= 301; ++i)
            c.lines << QStringLiteral("excel第%1行，货号和名称同时为空，不能导入").arg(i);
        c.buttons = {QStringLiteral("下载未导入明细"), QStringLiteral("查看单据")};
        c.width = 600;
        c.markColor = 0xFFFB7135;
        auto choice = DialogHooks::showChoice(c);
        DialogRoute *route = DialogRoute::top();
        QVERIFY(route);
        auto *box = route->findChild<QWidget *>(QStringLiteral("ChoiceDialog"));
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->width(), 600);
        QVERIFY(box->height() <= frame->app->height());
        auto *list = box->findChild<QLabel *>(QStringLiteral("lines"));
        QVERIFY(list);
        QCOMPARE(list->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFFF3660));
        QVERIFY(list->text().contains(QStringLiteral("line-height:150%")));
        auto *scroll = box->findChild<QScrollArea *>(QStringLiteral("linesScroll"));
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(list->text().contains(QStringLiteral("excel第301行")));
        const QRect inBox(QPoint(0, 0), box->size());
        for (const char *name : {"choice0", "choice1"}) {
            auto *b = box->findChild<ExIconButton *>(QString::fromLatin1(name));
            QVERIFY(b);
            QVERIFY(inBox.contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())));
        }
        auto *content = box->findChild<SuperRichText *>(QStringLiteral("content"));
        QVERIFY(content);
        QTest::mouseClick(box->findChild<ExIconButton *>(QStringLiteral("choice1")), Qt::LeftButton);
        QTRY_VERIFY(choice.isReady());
        QCOMPARE(testenv::wait(std::move(choice)), std::optional<int>(1));
        frame->app->resize(before);
    }

    // The import's progress is a modal box with a value bar: a click beside it reaches nothing
    // below and closes nothing; it is updated in place and closed by the end of the import.
    void importProgressIsModal() {
        auto *below = new QPushButton(QStringLiteral("下面"), frame->app.get());
        below->setGeometry(0, 0, 200, 200);
        below->show();
        int clicks = 0;
        QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
        ProgressBarRequest r;
        r.text = QStringLiteral("开始导入...");
        r.maximum = 70;
        DialogHooks::showProgressBar(r);
        r.text = QStringLiteral("正在导入第3行数据...");
        r.value = 53;
        DialogHooks::showProgressBar(r);
        QCOMPARE(DialogRoute::stack().size(), 1);
        auto *box = DialogRoute::top()->findChild<QWidget *>(QStringLiteral("ProgressBarDialog"));
        QVERIFY(box);
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("progressText"))->text(), QStringLiteral("正在导入第3行数据..."));
        auto *bar = box->findChild<QProgressBar *>(QStringLiteral("progressBar"));
        QCOMPARE(bar->maximum(), 70);
        QCOMPARE(bar->value(), 53);
        QTest::mouseClick(DialogRoute::top(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(20); // a click that must not come through has had its time
        QCOMPARE(clicks, 0);
        QCOMPARE(DialogRoute::stack().size(), 1);
        DialogHooks::hideProgress();
        QTRY_COMPARE(DialogRoute::stack().size(), 0);
        delete below;
    }

    void numberProgressText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "0%";
        QTest::newRow("0.999") << 0.999 << "99%";
        QTest::newRow("1") << 1.0 << "100%";
        QTest::newRow("1.2") << 1.2 << "100%";
        QTest::newRow("0.5") << 0.5 << "50%";
    }
    void numberProgressText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberProgress::percentText(value), text);
    }
};

ERP_WIDGET_TEST_MAIN(TstDialogFunction)

#include "tst_dialog_function.moc"

} // namespace tst_dialog_function
