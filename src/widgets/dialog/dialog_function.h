#pragma once
// The dialog functions: the frames every dialog is shown in, the message dialogs and the
// busy overlay. Every dialog is shown on the application frame, never on the caller's
// screen, and answers when it closes: the value it closes with, null for any dismissal.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/widget_theme.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>
#include <functional>

class DialogRoute;

// The toolkit's simple dialog: a card-coloured box with corners of 10.
class DialogBox : public QWidget {
    Q_OBJECT
public:
    explicit DialogBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

struct CustomDialogOptions {
    bool barrierDismissible = true;
    std::optional<EdgeInsets> insetPadding;
};
// A modal dialog box around `content`.
QCoro::Task<QVariant> showCustomDialog(QWidget *content, CustomDialogOptions options = {});

struct ScaffoldDialogOptions {
    std::optional<QString> title;
    QList<QWidget *> actions;
    std::optional<double> width;
    std::optional<double> height;
    bool barrierDismissible = true;
    // The content's top stands this far above the box's top edge (a head that rises out of it).
    int raisedTop = 0;
    int footFlex = 1;                      // no effect on the desktop
    bool resizeToAvoidBottomInset = false; // no effect on the desktop
};
// An in-app window with an optional title bar (close button, title, actions, drag area).
QCoro::Task<QVariant> showScaffoldDialog(QWidget *content, ScaffoldDialogOptions options = {});
// A panel whose left strip closes it (filter panels).
QCoro::Task<QVariant> showDrawerDialog(QWidget *content);

// The dark rounded busy box with a spinner and a text.
class LoadingDialog : public QWidget {
    Q_OBJECT
public:
    explicit LoadingDialog(std::optional<QString> title = std::nullopt, QWidget *parent = nullptr);
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    class QLabel *m_label;
};
// Shows a loading box for "正在加载单据信息..." until the next dismissal of all toasts.
QWidget *showLoadingBill();
// The same busy overlay with any title (printing, rendering, ...).
QWidget *showLoadingToast(std::optional<QString> title = std::nullopt);

// A question with a cancel and a confirm button.
class ConfirmDialog : public DialogBox {
    Q_OBJECT
public:
    ConfirmDialog(QWidget *content, std::function<void(bool)> onPressed, QWidget *extra = nullptr,
                  std::optional<QString> confirmTitle = std::nullopt, std::optional<QString> cancelTitle = std::nullopt,
                  bool defOk = true, QWidget *parent = nullptr);
    class ExIconButton *confirmButton() const { return m_confirm; }
    class ExIconButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void finish(bool value);
    std::function<void(bool)> m_onPressed;
    bool m_defOk;
    ExIconButton *m_confirm = nullptr;
    ExIconButton *m_cancel = nullptr;
};

// A short message with a single confirm button.
class CertainDialog : public DialogBox {
    Q_OBJECT
public:
    CertainDialog(QWidget *content, std::function<void(bool)> onPressed, QWidget *extra = nullptr,
                  QWidget *parent = nullptr);
    class ExIconButton *button() const { return m_button; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::function<void(bool)> m_onPressed;
    ExIconButton *m_button = nullptr;
};

struct ConfirmDialogOptions {
    bool barrierDismissible = true;
    std::optional<QString> cancelTitle;
    std::optional<QString> confirmTitle;
    bool defOk = true;
    std::function<void()> onConfirm;
    std::optional<TextStyle> style;
    std::optional<Qt::Alignment> textAlign;
};
// True when confirmed, false otherwise (never null).
QCoro::Task<bool> showConfirmDialog(const QString &question, ConfirmDialogOptions options = {});

struct TipsDialogOptions {
    bool barrierDismissible = true;
    std::optional<QString> buttonTitle;
    std::optional<QString> content;
    double maxWidth = 400;
    QWidget *textWidget = nullptr; // closes the route itself with its own value
    std::optional<QString> title;
};
// True after the button, the value of a text widget, null after a dismissal.
QCoro::Task<QVariant> showTipsDialog(TipsDialogOptions options = {});

// True when the button was pressed, false otherwise.
QCoro::Task<bool> showCertainDialog(const QString &message);

struct ChoiceDialogOptions {
    QString title;       // bold
    QString content;     // spans between two "┋" bold, the rest plain text
    QStringList buttons; // one below the other, the first the default
    bool barrierDismissible = false;
    QStringList lines;        // under the content, in red, scrolling
    std::optional<int> width; // the box's; none: as wide as its content
    std::optional<QColor> markColor; // of the bold spans
};
// The index of the button pressed; none after Escape or a dismissal.
QCoro::Task<std::optional<int>> showChoiceDialog(ChoiceDialogOptions options);

// A modal box with a text and a value bar over the window (no click reaches what is under
// it); one at a time, updated in place, closed by hideProgressBarBox.
QWidget *showProgressBarBox(const QString &text, int value, int maximum);
void hideProgressBarBox();

// Closes the route around `context` with a value (what a dialog's content does).
void closeDialog(QWidget *context, const QVariant &value = {});
// A dialog's head row: its title, stretched, and the cross that closes `box`.
class QHBoxLayout *closableHead(QWidget *box, QWidget *title);

// Answers the core's tips, confirm, input and progress hooks with these dialogs.
void installDialogHooks();
