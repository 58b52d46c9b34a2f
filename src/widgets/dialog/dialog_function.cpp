#include "widgets/dialog/dialog_function.h"

#include "widgets/dialog/input_dialog.h"

#include "ui/util/icon_provider.h"
#include "ui/util/toast_widget.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/shown_text.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/circular_spinner.h"
#include "widgets/common_widget/desk_top_keyboard_press.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/common_widget/key_press_filter.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/wrap_label.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <algorithm>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>

namespace {
QLabel *textLabel(const QString &text, const TextStyle &style, Qt::Alignment align = Qt::AlignCenter, bool selectable = false) {
    auto *l = new WrapLabel(text); // plain text: server texts are shown as typed
    l->setAlignment(align);
    l->setFont(style.font());
    if (style.color.isValid())
        setTextColor(l, style.color);
    if (selectable)
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A box that paints the card colour with rounded corners behind its children, from `top` down
// (what is above stands out of the box).
class CardBox : public QWidget {
public:
    explicit CardBox(double radius, int top = 0, QWidget *parent = nullptr) : QWidget(parent), m_radius(radius), m_top(top) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRectPath(QRectF(rect().adjusted(0, m_top, 0, 0)), BorderRadius::circular(m_radius)),
                   WidgetTheme::card());
    }

private:
    double m_radius;
    int m_top;
};

// The title bar of a scaffold dialog: close button at the top left, the title centred, the
// actions at the top right, stacked without clipping.
class ScaffoldTitleBar : public QWidget {
public:
    ScaffoldTitleBar(const QString &title, const QList<QWidget *> &actions) {
        setObjectName(QStringLiteral("scaffoldTitleBar"));
        setFixedHeight(45);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_title = textLabel(title, textStyle(15.6).withWeight(700), Qt::AlignHCenter | Qt::AlignTop);
        m_title->setObjectName(QStringLiteral("title"));
        m_title->setWordWrap(false);
        m_title->setParent(this);
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        ExIconButtonParams cp;
        cp.icon = 0xE7BA;
        cp.onPressed = [this] { closeEnclosingWindow(this); };
        cp.padding = EdgeInsets{};
        cp.iconSize = 18;
        cp.width = 45;
        cp.height = 45;
        cp.borderRadius = BorderRadius{10, 0, 10, 0};
        cp.skipTraversal = true;
        cp.tooltip = tt(QStringLiteral("关闭"));
        m_close = new ExIconButton(cp, this);
        m_close->setObjectName(QStringLiteral("closeButton"));
        if (!actions.isEmpty()) {
            FlexParams fp;
            fp.mainAxisSize = MainAxisSize::min;
            m_actions = new FlexList(actions, fp, this);
            m_actions->setObjectName(QStringLiteral("actions"));
        }
    }
    QLabel *title() const { return m_title; }

protected:
    void resizeEvent(QResizeEvent *) override {
        m_title->setGeometry(0, 5, width(), height() - 5);
        m_close->setGeometry(0, 0, 45, 45);
        if (m_actions) {
            const QSize s = m_actions->sizeHint();
            m_actions->setGeometry(width() - s.width(), 0, s.width(), std::max(s.height(), 45));
            m_actions->raise();
        }
        m_close->raise();
    }

private:
    QLabel *m_title;
    ExIconButton *m_close;
    FlexList *m_actions = nullptr;
};

// The transparent page of a scaffold dialog: the card centred, at most 0.8 of the frame high.
class ScaffoldPage : public QWidget {
public:
    explicit ScaffoldPage(QWidget *card) : m_card(card) {
        setObjectName(QStringLiteral("scaffoldPage"));
        card->setParent(this);
        card->installEventFilter(this);
    }
    QWidget *card() const { return m_card; }
    double maxHeight() const {
        const QWidget *frame = parentWidget() ? parentWidget() : this;
        return frame->height() * 0.8;
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == m_card && e->type() == QEvent::LayoutRequest)
            place();
        return false;
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); } // the page takes its own clicks

private:
    void place() {
        const int w = width();
        int h = m_card->hasHeightForWidth() ? m_card->heightForWidth(w) : m_card->sizeHint().height();
        if (h <= 0)
            h = m_card->sizeHint().height();
        h = std::min({h, int(maxHeight()), height()});
        m_card->setGeometry(0, (height() - h) / 2, w, h);
    }
    QWidget *m_card;
};

// The page of a drawer dialog: a strip at the left that closes it and the panel.
class DrawerPage : public QWidget {
public:
    explicit DrawerPage(QWidget *content) {
        setObjectName(QStringLiteral("drawerPage"));
        auto *lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        m_strip = new QWidget(this);
        m_strip->setObjectName(QStringLiteral("drawerStrip"));
        m_strip->setFixedWidth(60);
        m_strip->installEventFilter(this);
        lay->addWidget(m_strip);
        auto *panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("drawerPanel"));
        auto *pl = new QVBoxLayout(panel);
        pl->setContentsMargins(0, 0, 0, 0);
        if (content)
            pl->addWidget(content);
        lay->addWidget(panel, 1);
        m_panel = panel;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor::fromRgba(0x8A000000));
        const QColor panel = WidgetTheme::drawer();
        p.fillPath(roundedRectPath(QRectF(m_panel->geometry()), BorderRadius::circular(10)), panel);
    }
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == m_strip && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            closeDialog(this);
            return true;
        }
        return false;
    }

private:
    QWidget *m_strip;
    QWidget *m_panel;
};

ExIconButtonParams captionButton(const QString &caption, const TextStyle &style) {
    ExIconButtonParams p;
    p.text = caption;
    p.textStyle = style;
    return p;
}

// Closes its dialog with true on Enter or Escape that reach the dialog's box (the one answer of
// a tips dialog).
bool answerKey(QObject *o, QKeyEvent *key) {
    const int k = key->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape)
        return false;
    closeDialog(static_cast<QWidget *>(o), true);
    return true;
}

// Installs the refusing pop guard of the confirm and certain dialogs on their route.
void installPopGuard(QWidget *dialog, std::function<void(bool)> onPressed) {
    DialogRoute *route = DialogRoute::of(dialog);
    if (!route || route->willPop)
        return;
    QPointer<DialogRoute> guard = route;
    route->willPop = [guard, onPressed] {
        if (onPressed)
            onPressed(false);
        if (guard)
            guard->pop();
        return false;
    };
}
} // namespace

void closeDialog(QWidget *context, const QVariant &value) {
    if (auto *route = DialogRoute::of(context))
        route->pop(value);
}

QHBoxLayout *closableHead(QWidget *box, QWidget *title) {
    auto *head = new QHBoxLayout;
    head->addWidget(title, 1);
    ExIconButtonParams cp;
    cp.icon = IconCode::closeDialog;
    cp.onPressed = [box] { closeDialog(box); };
    auto *close = new ExIconButton(cp);
    close->setObjectName(QStringLiteral("closeButton"));
    head->addWidget(close);
    return head;
}

DialogBox::DialogBox(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DialogBox"));
    setMinimumWidth(280);
    setTextColor(this, WidgetTheme::text());
    QFont f = font();
    f.setPointSizeF(textPoints(13.6));
    setFont(f);
}

void DialogBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRectPath(QRectF(rect()), BorderRadius::circular(10)), WidgetTheme::card());
}

QCoro::Task<QVariant> showCustomDialog(QWidget *content, CustomDialogOptions options) {
    Toast::dismissAll();
    auto *box = new DialogBox;
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    if (content)
        lay->addWidget(content);
    DialogRouteOptions ro;
    ro.barrierDismissible = options.barrierDismissible;
    ro.insetPadding = options.insetPadding.value_or(EdgeInsets::symmetric(30, 20));
    DialogRoute *route = DialogRoute::push(box, ro);
    co_return co_await route->result();
}

QCoro::Task<QVariant> showScaffoldDialog(QWidget *content, ScaffoldDialogOptions options) {
    auto *card = new CardBox(10, std::max(0, options.raisedTop));
    card->setObjectName(QStringLiteral("scaffoldCard"));
    auto *lay = new QVBoxLayout(card);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (options.title) {
        auto *bar = new ScaffoldTitleBar(*options.title, options.actions);
        lay->addWidget(new MouseMovedTitle(bar, Qt::AlignCenter, EdgeInsets{}));
    } else {
        qDeleteAll(options.actions);
    }
    if (content) {
        content->setSizePolicy(content->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        lay->addWidget(content, 1);
    }
    auto *page = new ScaffoldPage(card);
    DialogRouteOptions ro;
    ro.kind = DialogRouteOptions::Kind::window;
    ro.width = options.width;
    ro.height = options.height;
    ro.barrierDismissible = options.barrierDismissible;
    DialogRoute *route = DialogRoute::push(page, ro);
    co_return co_await route->result();
}

QCoro::Task<QVariant> showDrawerDialog(QWidget *content) {
    auto *page = new DrawerPage(content);
    DialogRouteOptions ro;
    ro.kind = DialogRouteOptions::Kind::window;
    ro.barrierDismissible = false;
    ro.escapeCloses = true; // with no result, as the strip beside it closes it
    DialogRoute *route = DialogRoute::push(page, ro);
    co_return co_await route->result();
}

LoadingDialog::LoadingDialog(std::optional<QString> title, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LoadingDialog"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(16);
    lay->addWidget(new CircularSpinner(QColor::fromRgba(0xFFFBCE53), 4, 36, this), 0, Qt::AlignHCenter);
    m_label = textLabel(title.value_or(tt(QStringLiteral("请稍后..."))), textStyle(13, QColor(Qt::white)));
    m_label->setObjectName(QStringLiteral("title"));
    m_label->setWordWrap(false);
    lay->addWidget(m_label, 0, Qt::AlignHCenter);
}

QString LoadingDialog::shownTitle() const { return m_label->text(); }

void LoadingDialog::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRectPath(QRectF(rect()), BorderRadius::circular(10)), QColor::fromRgba(0xB0000000));
}

QWidget *showLoadingToast(std::optional<QString> title) {
    return ToastWidget::showWidget(new LoadingDialog(std::move(title)), 1000 * 1000, true);
}

QWidget *showLoadingBill() { return showLoadingToast(tt(QStringLiteral("正在加载单据信息..."))); }

ConfirmDialog::ConfirmDialog(QWidget *content, std::function<void(bool)> onPressed, QWidget *extra,
                             std::optional<QString> confirmTitle, std::optional<QString> cancelTitle, bool defOk,
                             QWidget *parent)
    : DialogBox(parent), m_onPressed(std::move(onPressed)), m_defOk(defOk) {
    setObjectName(QStringLiteral("ConfirmDialog"));
    auto *column = new QWidget;
    auto *cl = new QVBoxLayout(column);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    if (content) {
        auto *slot = new QWidget;
        auto *sl = new QHBoxLayout(slot);
        sl->setContentsMargins(20, 20, 20, 20);
        // Centred by stretches, so that wrapped text gets the height of its real width.
        sl->addStretch();
        sl->addWidget(content);
        sl->addStretch();
        cl->addWidget(slot);
    }
    if (extra)
        cl->addWidget(extra);

    const TextStyle highlighted = textStyle(13.6, QColor(Qt::white));
    const TextStyle plain = textStyle(15);
    ExIconButtonParams cancel = captionButton(cancelTitle.value_or(tt(QStringLiteral("放弃"))), defOk ? plain : highlighted);
    ExIconButtonParams confirm = captionButton(confirmTitle.value_or(tt(QStringLiteral("确定"))), defOk ? highlighted : plain);
    cancel.fillColor = defOk ? WidgetTheme::canvas() : WidgetTheme::deepPrimary();
    confirm.fillColor = defOk ? WidgetTheme::deepPrimary() : WidgetTheme::canvas();
    for (auto *p : {&cancel, &confirm}) {
        p->width = 120;
        p->height = 36;
    }
    cancel.onPressed = [this] {
        if (m_onPressed)
            m_onPressed(false);
        closeDialog(this, false);
    };
    confirm.onPressed = [this] {
        if (m_onPressed)
            m_onPressed(true);
        closeDialog(this, true);
    };
    m_cancel = new ExIconButton(cancel);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm = new ExIconButton(confirm);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    FlexParams row;
    row.flexList = {1};
    row.separator = FlexList::gap(15);
    row.padding = EdgeInsets::symmetric(10, 0);
    row.margin = EdgeInsets::only(10, 10, 10, 20);
    auto *buttons = new FlexList({m_cancel, m_confirm}, row);
    buttons->setObjectName(QStringLiteral("buttonRow"));
    cl->addWidget(buttons);

    // Escape gives up; Enter acts as the default button. Both keys go on afterwards.
    auto *keys = new DeskTopKeyboardPress(column, [this](QWidget *, QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape) {
            if (m_onPressed)
                m_onPressed(false);
        } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (m_onPressed)
                m_onPressed(m_defOk);
            closeDialog(this, m_defOk);
        }
        return KeyEventResult::ignored;
    });
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(keys);
}

void ConfirmDialog::showEvent(QShowEvent *e) {
    DialogBox::showEvent(e);
    installPopGuard(this, m_onPressed);
}

CertainDialog::CertainDialog(QWidget *content, std::function<void(bool)> onPressed, QWidget *, QWidget *parent)
    : DialogBox(parent), m_onPressed(std::move(onPressed)) {
    setObjectName(QStringLiteral("CertainDialog"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (content) {
        auto *slot = new QWidget;
        auto *sl = new QHBoxLayout(slot);
        sl->setContentsMargins(20, 30, 20, 30);
        sl->addStretch();
        sl->addWidget(content);
        sl->addStretch();
        lay->addWidget(slot);
    }
    ExIconButtonParams bp = captionButton(tt(QStringLiteral("确定")), textStyle(14.2, QColor(Qt::white)));
    bp.fillColor = WidgetTheme::primary();
    bp.height = 40;
    bp.margin = EdgeInsets::all(10);
    bp.skipTraversal = false; // focused when shown: Enter presses it
    bp.onPressed = [this] {
        auto cb = m_onPressed;
        closeDialog(this, true);
        if (cb)
            cb(true);
    };
    m_button = new ExIconButton(bp);
    m_button->setObjectName(QStringLiteral("confirmButton"));
    lay->addWidget(m_button);
}

void CertainDialog::showEvent(QShowEvent *e) {
    DialogBox::showEvent(e);
    installPopGuard(this, m_onPressed);
    m_button->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<bool> showConfirmDialog(const QString &question, ConfirmDialogOptions options) {
    Toast::dismissAll();
    SuperRichTextParams tp;
    tp.style = options.style.value_or(textStyle(14.2));
    tp.textAlign = options.textAlign.value_or(Qt::AlignHCenter);
    tp.selectable = true;
    auto *text = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(12))}, shownText(question), tp);
    text->setObjectName(QStringLiteral("question"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMaximumWidth(350);
    auto onConfirm = options.onConfirm;
    auto *dialog = new ConfirmDialog(
        text,
        [onConfirm](bool ok) {
            if (ok && onConfirm)
                onConfirm();
        },
        new QWidget, options.confirmTitle, options.cancelTitle, options.defOk);
    DialogRouteOptions ro;
    ro.barrierDismissible = options.barrierDismissible;
    DialogRoute *route = DialogRoute::push(dialog, ro);
    const QVariant r = co_await route->result();
    co_return r.isValid() && r.toBool();
}

QCoro::Task<QVariant> showTipsDialog(TipsDialogOptions options) {
    Toast::dismissAll();
    // The focus stays where it is, so that the route gives it back on close.
    auto *box = new DialogBox;
    box->setObjectName(QStringLiteral("TipsDialog"));
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(10, 10, 10, 10);
    auto *inner = new QWidget;
    inner->setMaximumWidth(qRound(options.maxWidth));
    auto *il = new QVBoxLayout(inner);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);
    if (options.textWidget) {
        il->addWidget(options.textWidget);
    } else {
        auto *title = textLabel(options.title.value_or(tt(QStringLiteral("提示"))), textStyle(14.2).withWeight(700));
        title->setObjectName(QStringLiteral("title"));
        title->setContentsMargins(0, 10, 0, 10);
        il->addWidget(title);
        auto *content = textLabel(shownText(options.content.value_or(QString())), WidgetTheme::theme().dialog.contentStyle,
                                  Qt::AlignCenter, true);
        content->setObjectName(QStringLiteral("content"));
        content->setContentsMargins(5, 0, 5, 0);
        il->addWidget(content);
        il->addSpacing(20);
        ExIconButtonParams bp =
            captionButton(options.buttonTitle.value_or(tt(QStringLiteral("确定"))), textStyle(14.2, QColor(Qt::white)).withWeight(700));
        bp.fillColor = WidgetTheme::primary();
        bp.height = 35;
        bp.skipTraversal = false; // the dialog opens with the focus on its one answer
        auto self = std::make_shared<QPointer<QWidget>>();
        bp.onPressed = [self] {
            if (*self)
                closeDialog(*self, true);
        };
        auto *button = new ExIconButton(bp);
        *self = button;
        button->setObjectName(QStringLiteral("button"));
        il->addWidget(button);
        il->addSpacing(10);
    }
    if (!options.textWidget)
        box->installEventFilter(new KeyPressFilter(box, answerKey)); // Enter and Escape answer as the button does
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(inner);
    centred->addStretch();
    lay->addLayout(centred);
    DialogRouteOptions ro;
    ro.barrierDismissible = options.barrierDismissible;
    DialogRoute *route = DialogRoute::push(box, ro);
    co_return co_await route->result();
}

QCoro::Task<bool> showCertainDialog(const QString &message) {
    auto *text = textLabel(message, textStyle(13.6), Qt::AlignCenter, true);
    text->setObjectName(QStringLiteral("message"));
    text->setMaximumWidth(300);
    auto *dialog = new CertainDialog(text, [](bool) {}, new QWidget);
    DialogRouteOptions ro;
    ro.barrierDismissible = true;
    DialogRoute *route = DialogRoute::push(dialog, ro);
    const QVariant r = co_await route->result();
    co_return r.isValid() && r.toBool();
}

// The core's tips and confirm dialogs are these from now on.
QCoro::Task<std::optional<int>> showChoiceDialog(ChoiceDialogOptions options) {
    Toast::dismissAll();
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
    auto *box = new DialogBox;
    box->setObjectName(QStringLiteral("ChoiceDialog"));
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(20, 15, 20, 15);
    lay->setSpacing(10);
    auto *title = textLabel(options.title, textStyle(14.2).withWeight(700));
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    SuperRichTextParams tp;
    tp.style = WidgetTheme::theme().dialog.contentStyle;
    auto *content = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14.2, options.markColor.value_or(QColor()), true))},
                                      shownText(options.content), tp);
    content->setObjectName(QStringLiteral("content"));
    if (options.width) {
        box->setFixedWidth(*options.width);
    } else {
        content->setMaximumWidth(360);
    }
    lay->addWidget(content);
    if (!options.lines.isEmpty()) {
        // However many lines, the list scrolls and the buttons stay inside the box.
        QStringList escaped;
        for (const QString &line : options.lines)
            escaped << line.toHtmlEscaped();
        auto *list = new QLabel(QStringLiteral("<div style=\"line-height:150%;\">%1</div>").arg(escaped.join(QStringLiteral("<br>"))));
        list->setObjectName(QStringLiteral("lines"));
        list->setTextFormat(Qt::RichText);
        list->setWordWrap(true);
        list->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette red = list->palette();
        red.setColor(QPalette::WindowText, QColor::fromRgba(0xFFFF3660));
        list->setPalette(red);
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("linesScroll"));
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lay->addWidget(scroll, 1);
    }
    for (int i = 0; i < options.buttons.size(); ++i) {
        const bool first = i == 0;
        ExIconButtonParams bp = captionButton(
            options.buttons.at(i), textStyle(14.2, first ? QColor(Qt::white) : WidgetTheme::primary()).withWeight(700));
        if (first)
            bp.fillColor = WidgetTheme::primary();
        bp.height = 35;
        bp.skipTraversal = false; // Tab walks the answers, Enter presses the one in focus
        auto self = std::make_shared<QPointer<QWidget>>();
        bp.onPressed = [self, i] {
            if (*self)
                closeDialog(*self, i);
        };
        auto *button = new ExIconButton(bp);
        *self = button;
        button->setObjectName(QStringLiteral("choice%1").arg(i));
        lay->addWidget(button);
    }
    DialogRouteOptions ro;
    ro.barrierDismissible = options.barrierDismissible;
    DialogRoute *route = DialogRoute::push(box, ro);
    if (auto *first = box->findChild<ExIconButton *>(QStringLiteral("choice0")))
        first->setFocus();
    const QVariant r = co_await route->result();
    bool isInt = false;
    const int picked = r.toInt(&isInt);
    co_return r.isValid() && isInt && picked >= 0 && picked < options.buttons.size() ? std::optional<int>(picked)
                                                                                    : std::nullopt;
}

namespace {
QPointer<DialogRoute> &progressBarRoute() {
    static QPointer<DialogRoute> route;
    return route;
}
} // namespace

QWidget *showProgressBarBox(const QString &text, int value, int maximum) {
    QPointer<DialogRoute> &route = progressBarRoute();
    if (!route || route->isClosed()) {
        auto *box = new DialogBox;
        box->setObjectName(QStringLiteral("ProgressBarDialog"));
        box->setMinimumWidth(300);
        auto *lay = new QVBoxLayout(box);
        lay->setContentsMargins(20, 20, 20, 20);
        lay->setSpacing(12);
        auto *label = textLabel(QString(), WidgetTheme::theme().dialog.contentStyle);
        label->setObjectName(QStringLiteral("progressText"));
        label->setTextFormat(Qt::PlainText);
        lay->addWidget(label);
        auto *bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("progressBar"));
        bar->setTextVisible(false);
        lay->addWidget(bar);
        DialogRouteOptions ro;
        ro.barrierDismissible = false; // neither a click beside nor Escape ends an import
        route = DialogRoute::push(box, ro);
    }
    QWidget *box = route->content();
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("progressText")))
        label->setText(text);
    if (auto *bar = box->findChild<QProgressBar *>(QStringLiteral("progressBar"))) {
        bar->setRange(0, std::max(maximum, 1));
        bar->setValue(std::clamp(value, 0, std::max(maximum, 1)));
    }
    return box;
}

void hideProgressBarBox() {
    QPointer<DialogRoute> &route = progressBarRoute();
    if (route && !route->isClosed())
        route->pop();
    route = nullptr;
}

namespace {
// Named coroutines rather than coroutine lambdas behind std::function: each request is
// copied into this frame once, and nothing it holds is shared with the caller's temporaries.
QCoro::Task<void> showTipsForRequest(TipsRequest r) {
    TipsDialogOptions o;
    o.content = r.content;
    if (!r.title.isEmpty())
        o.title = r.title;
    if (!r.button.isEmpty())
        o.buttonTitle = r.button;
    o.barrierDismissible = r.dismissible;
    co_await showTipsDialog(std::move(o));
}
QCoro::Task<bool> showConfirmForRequest(ConfirmRequest r) {
    ConfirmDialogOptions o;
    if (!r.confirm.isEmpty())
        o.confirmTitle = r.confirm;
    if (!r.cancel.isEmpty())
        o.cancelTitle = r.cancel;
    o.defOk = r.defOk;
    if (r.alignStart)
        o.textAlign = Qt::AlignLeft;
    if (r.fontSize || r.warning)
        o.style = textStyle(r.fontSize.value_or(14.2), r.warning ? QColor(Qt::red) : QColor(), r.warning);
    o.barrierDismissible = r.dismissible;
    co_return co_await showConfirmDialog(r.content, o);
}

QCoro::Task<std::optional<QString>> showInputForRequest(InputRequest r) {
    std::optional<QString> value = r.initial;
    for (;;) {
        QWidget *heading = nullptr;
        if (r.markedTitle) {
            heading = new SuperRichText({MarkerText(QStringLiteral("‡"), textStyle(15.6, QColor(), true)),
                                         MarkerText(QStringLiteral("┋"), textStyle(14.2, QColor(0xFFEEA300), true))},
                                        r.title);
        } else {
            auto *plain = new QLabel(r.title);
            plain->setTextFormat(Qt::PlainText);
            if (r.centredTitle)
                plain->setAlignment(Qt::AlignCenter);
            heading = plain;
        }
        InputDialogOptions o;
        o.iniValue = value;
        o.decimalPlaces = r.decimalPlaces;
        o.maxLength = r.maxLength;
        o.autoSelection = r.autoSelection;
        o.enablePaste = r.enablePaste;
        if (r.numeric)
            o.keyboardType = TextInputType::numberWithOptions(false, true);
        if (r.account) {
            // What an account can be: letters, digits, "@" and "." (and the "_", "-", "+"
            // of e-mail addresses); never a number filter.
            o.keyboardType = TextInputType{TextInputType::emailAddress};
            o.inputFormatters = QList<TextInputFormatter>{[](const QString &, const QString &text) {
                QString out;
                for (const QChar c : text)
                    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'@' || c == u'.' || c == u'_' || c == u'-' || c == u'+')
                        out += c;
                return out;
            }};
        }
        const std::optional<QString> text = co_await showInputDialog(heading, o);
        if (!text || !r.accept || r.accept(*text))
            co_return text;
        // Refused: asked again with what was typed, so nothing is lost.
        ToastWidget::show(tt(QStringLiteral("请输入正确的数值")));
        value = text;
    }
}

QCoro::Task<std::optional<int>> showChoiceForRequest(ChoiceRequest r) {
    ChoiceDialogOptions o;
    o.title = r.title;
    o.content = r.content;
    o.buttons = r.buttons;
    o.barrierDismissible = r.dismissible;
    o.lines = r.lines;
    o.width = r.width;
    if (r.markColor)
        o.markColor = QColor::fromRgba(*r.markColor);
    co_return co_await showChoiceDialog(o);
}
} // namespace

void installDialogHooks() {
    DialogHooks::showTips = [](TipsRequest r) { return showTipsForRequest(std::move(r)); };
    DialogHooks::showConfirm = [](ConfirmRequest r) { return showConfirmForRequest(std::move(r)); };
    DialogHooks::showInput = [](InputRequest r) { return showInputForRequest(std::move(r)); };
    DialogHooks::showProgress = [](std::optional<QString> title) { showLoadingToast(std::move(title)); };
    DialogHooks::hideProgress = [] {
        hideProgressBarBox();
        ToastWidget::dismissAll();
    };
    DialogHooks::showProgressBar = [](ProgressBarRequest r) { showProgressBarBox(r.text, r.value, r.maximum); };
    DialogHooks::showBlockingProgress = [] { SimpleProgressDialog::showProgress(nullptr); };
    DialogHooks::hideBlockingProgress = [] { SimpleProgressDialog::dismiss(nullptr); };
    DialogHooks::showChoice = [](ChoiceRequest r) { return showChoiceForRequest(std::move(r)); };
    DialogHooks::hasScreen = [] { return !QApplication::topLevelWidgets().isEmpty(); };
}

#include "moc_dialog_function.cpp"
