#include "widgets/state_page/info_page_state.h"
#include "ui/util/screen_work_ui.h"

#include "nav/form_routes.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The page pointer lives in the frame, not in the button's callback.
QCoro::Task<void> infoPageReload(ScreenWork::Ticket alive, InfoPageState *page) {
    if (!alive)
        co_return;
    co_await page->reloadPartsNow();
}
} // namespace

InfoPageState::InfoPageState(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("InfoPageState"));
    // Subclasses finish their constructors first.
    QTimer::singleShot(0, this, [this] { initState(); });
}

InfoPageState::~InfoPageState() = default;

void InfoPageState::showEvent(QShowEvent *e) {
    initState();
    guardRoute();
    QWidget::showEvent(e);
}

void InfoPageState::initState() {
    if (m_started)
        return;
    m_started = true;
    build();
    initData();
}

QCoro::Task<void> InfoPageState::initData() {
    auto task = loadData();
    co_await std::move(task);
}

QWidget *InfoPageState::buildSaveButton(std::function<void()> onPressed) {
    auto *caption = new QWidget;
    caption->setObjectName(QStringLiteral("saveCaption"));
    auto *col = new QVBoxLayout(caption);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *text = new QLabel(tt(QStringLiteral("保存")));
    text->setObjectName(QStringLiteral("saveText"));
    col->addWidget(text, 0, Qt::AlignHCenter);
    if (ENV::isDesktop) {
        auto *hint = new QLabel(QStringLiteral("【Alt+S】"));
        hint->setObjectName(QStringLiteral("saveHint"));
        hint->setFont(textStyle(10).font());
        setTextColor(hint, WidgetTheme::grey());
        col->addWidget(hint, 0, Qt::AlignHCenter);
    }
    ExIconButtonParams p;
    p.icon = kSaveIcon;
    p.iconSize = 24;
    p.style = ButtonInfoStyle::RTI;
    p.child = caption;
    p.tooltip = tt(QStringLiteral("热键【Alt+S】快速保存"));
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("saveButton"));
    return b;
}

QList<QWidget *> InfoPageState::buildHeaderActions() {
    return {buildSaveButton([this] { save(); })};
}

QCoro::Task<void> InfoPageState::save() {
    // A held key, a second click or Alt+S during a click: one save runs at a time.
    auto busy = m_work.once(slot::save);
    if (!busy)
        co_return;
    if (!m_partsLoaded) {
        // Refused: a save now would write defaults over what never arrived.
        if (!m_failedParts.isEmpty() && DialogHooks::showTips) {
            TipsRequest tips;
            tips.content = m_failText ? m_failText->text() : QString();
            co_await DialogHooks::showTips(tips);
        }
        co_return;
    }
    // A save clicked while the body is still coming saves what the whole page holds.
    if (m_bodyParts)
        m_bodyParts->buildAll();
    auto task = onSaveInfo();
    co_await std::move(task);
}

bool InfoPageState::saving() const { return m_work.isBusy(slot::save); }

void InfoPageState::onCancelInfo() { Routes::inst().back(); }

void InfoPageState::closeOwnRoute(const QVariant &value) {
    DialogRoute *own = DialogRoute::of(this);
    const QList<DialogRoute *> stack = DialogRoute::stack();
    const qsizetype at = own ? stack.indexOf(own) : -1;
    if (at < 0) {
        Routes::inst().back(value);
        return;
    }
    for (qsizetype i = stack.size() - 1; i > at; --i)
        stack.at(i)->pop();
    own->pop(value);
}

void InfoPageState::setPartsLoading() {
    m_partsLoaded = false;
    m_failedParts.clear();
    applyPartsState();
}

void InfoPageState::setPartsLoaded(const QStringList &failed) {
    m_failedParts = failed;
    m_partsLoaded = failed.isEmpty();
    applyPartsState();
}

QCoro::Task<void> InfoPageState::reloadParts() {
    auto task = loadData();
    co_await std::move(task);
}

void InfoPageState::addWriteControl(QWidget *control) {
    if (!control)
        return;
    m_writeControls << QPointer<QWidget>(control);
    control->setEnabled(m_partsLoaded);
}

void InfoPageState::applyPartsState() {
    if (m_appBar)
        for (QWidget *b : m_appBar->findChildren<QWidget *>(QStringLiteral("saveButton")))
            b->setEnabled(m_partsLoaded);
    m_writeControls.removeAll(QPointer<QWidget>());
    for (const QPointer<QWidget> &c : m_writeControls)
        c->setEnabled(m_partsLoaded);
    if (m_failText)
        m_failText->setText(ttArgs(QStringLiteral("%s未能加载，请重新加载后再保存"),
                                   {m_failedParts.join(QStringLiteral("、"))}));
    if (m_failBar)
        m_failBar->setVisible(!m_failedParts.isEmpty());
}

void InfoPageState::cancel() { onCancelInfo(); }

KeyEventResult InfoPageState::handleKey(QWidget *, QKeyEvent *e) {
    // Ctrl+S is the key people try first; it saves wherever Alt+S does.
    if (e->key() == Qt::Key_S && (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        // A held key repeats; one press saves once.
        if (!e->isAutoRepeat())
            save();
        return KeyEventResult::handled;
    }
    if (e->key() == Qt::Key_Escape) {
        // The key goes on to the handlers around the page; neither the route it reaches nor
        // this handler, should the focus move here while it travels, takes it for a second
        // request to leave.
        if (m_escapeInFlight)
            return KeyEventResult::ignored;
        m_escapeInFlight = true;
        QTimer::singleShot(0, this, [this] { m_escapeInFlight = false; });
        // Asked once the key has ended its travel: a question opened while it travels would be
        // the route it reaches next, and the same Escape would close it unseen.
        const ScreenWork::Ticket self = work().alive();
        QTimer::singleShot(0, this, [self, this] {
            if (self)
                this->cancel();
        });
        return KeyEventResult::ignored;
    }
    return KeyEventResult::ignored;
}

void InfoPageState::guardRoute() {
    DialogRoute *route = DialogRoute::of(this);
    if (!route || route->willPop)
        return;
    // A request to leave (back button, Escape on the route) goes to onCancelInfo instead.
    const ScreenWork::Ticket self = work().alive();
    route->willPop = [self, this] {
        if (!self)
            return true;
        if (!this->m_escapeInFlight) {
            if (QWidget *f = QApplication::focusWidget(); f && this->isAncestorOf(f))
                f->clearFocus();
            this->cancel();
        }
        return false;
    };
}

void InfoPageState::build() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("infoFrame"));
    auto *col = new QVBoxLayout(frame);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    PageAppBarParams ap;
    ap.title = new MouseMovedTitle(title(), Qt::AlignCenter, EdgeInsets{});
    ap.centerTitle = true;
    ap.actions = buildHeaderActions();
    // The save button shows that a save runs (disabled until it ends).
    for (QWidget *action : std::as_const(ap.actions)) {
        if (action && action->objectName() == QLatin1String("saveButton"))
            bindBusy(m_work, slot::save, action);
        else if (action)
            for (QWidget *inner : action->findChildren<QWidget *>(QStringLiteral("saveButton")))
                bindBusy(m_work, slot::save, inner);
    }
    m_appBar = new PageAppBar(ap);
    col->addWidget(m_appBar);
    m_failBar = new QWidget;
    m_failBar->setObjectName(QStringLiteral("loadFailedBar"));
    auto *failRow = new QHBoxLayout(m_failBar);
    failRow->setContentsMargins(10, 6, 10, 6);
    m_failText = new QLabel;
    m_failText->setObjectName(QStringLiteral("loadFailedText"));
    m_failText->setWordWrap(true);
    // A warning to read before saving: dark red on a pale red strip (light red on dark red in
    // the dark theme), never the highlight colour, which is white on the light page.
    const bool dark = WidgetTheme::isDark();
    m_failBar->setAttribute(Qt::WA_StyledBackground, true);
    m_failBar->setStyleSheet(QStringLiteral("#loadFailedBar{background:%1;}").arg(dark ? QStringLiteral("#4A2323") : QStringLiteral("#FDECEA")));
    setTextColor(m_failText, QColor::fromRgba(dark ? 0xFFFFB4A9 : 0xFFB3261E));
    failRow->addWidget(m_failText, 1);
    const ScreenWork::Ticket self = work().alive();
    ExIconButtonParams rp;
    rp.text = tt(QStringLiteral("重新加载"));
    rp.textStyle = textStyle(13, WidgetTheme::primary());
    rp.onPressedTask = [self, this]() { return infoPageReload(self, this); };
    auto *reload = new ExIconButton(rp);
    reload->setObjectName(QStringLiteral("reloadParts"));
    failRow->addWidget(reload);
    col->addWidget(m_failBar);
    m_bodyHolder = new QWidget;
    m_bodyHolder->setObjectName(QStringLiteral("infoBody"));
    auto *holder = new QVBoxLayout(m_bodyHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    MousePanScrollViewParams sp;
    sp.bouncing = true;
    m_scroll = new MousePanScrollView(m_bodyHolder, sp);
    col->addWidget(m_scroll, 1);
    auto *scope = new DeskTopKeyboardPress(frame, [this](QWidget *f, QKeyEvent *e) { return handleKey(f, e); });
    root->addWidget(scope);
    // The body goes in once the frame has its place: every move of a built tree into another
    // parent restyles all of it, and the scroll view measures the whole body again for it.
    rebuildBody();
    // Built while the page is being shown (its window route opening), the scope would stay
    // hidden: Alt+S and Escape would never reach it and the focus would stay behind the window.
    scope->show();
    applyPartsState();
}

void InfoPageState::rebuildBody() {
    if (!m_bodyHolder)
        return;
    // A body built again while the user types in it (a late answer, a switch): the same field
    // of the new body takes the keyboard, or the keys after it would have no field to go to.
    TextEditingController *typingIn = nullptr;
    TextEditor::Caret caret;
    if (m_body && m_body->isAncestorOf(QApplication::focusWidget()))
        for (QWidget *w = QApplication::focusWidget(); w && w != m_body && !typingIn; w = w->parentWidget())
            if (auto *editor = qobject_cast<TextEditor *>(w)) {
                typingIn = editor->controller();
                caret = editor->caret();
            }
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = buildBody();
    if (!m_body)
        return;
    m_bodyHolder->layout()->addWidget(m_body);
    if (!typingIn)
        return;
    if (m_bodyHolder->isVisible())
        m_body->show(); // at once, so that the focus can move into it
    const auto field = [this, typingIn]() -> TextEditor * {
        for (TextEditor *editor : m_body->findChildren<TextEditor *>())
            if (editor->controller() == typingIn)
                return editor;
        return nullptr;
    };
    TextEditor *again = field();
    // The field may lie in a part still to come: the body is made whole at once, as the user
    // is already in it.
    if (!again && bodyBuilding()) {
        m_bodyParts->buildAll();
        again = field();
    }
    if (!again)
        return;
    again->takeKeyboard(caret, false);
    // A field of a part made just now shows on the loop's next turn: the keyboard follows it.
    QPointer<TextEditor> later(again);
    QTimer::singleShot(0, this, [later, caret] {
        if (later && later->isVisible() && !later->isAncestorOf(QApplication::focusWidget()))
            later->takeKeyboard(caret, false);
    });
}

void InfoPageState::buildLater(QWidget *body, QList<std::function<QList<QWidget *>()>> parts) {
    auto *col = qobject_cast<QBoxLayout *>(body->layout());
    if (!col)
        return;
    QList<PartsInTurns::Part> placed;
    for (auto &make : parts)
        placed << [col, make = std::move(make)] {
            const QList<QWidget *> widgets = make();
            for (QWidget *w : widgets)
                col->insertWidget(col->count() - 1, w);
            return widgets;
        };
    // A body built again makes the ticket of the one before stale.
    m_bodyParts = new PartsInTurns(body, this, body, m_work.latest(slot::body), std::move(placed));
}

QScrollArea *InfoPageState::scrollArea() const { return m_scroll ? m_scroll->scrollArea() : nullptr; }

void InfoPageState::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), backgroundColor.value_or(WidgetTheme::scaffold()));
}

#include "moc_info_page_state.cpp"
