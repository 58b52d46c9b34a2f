#include "forms/home/home_tab_view.h"

#include "nav/form_routes.h"
#include "nav/tab_close_guard.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "ui/util/theme_provider.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/wrap_label.h"
#include "widgets/widget_theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

HomeTabView::HomeTabView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HomeTabView"));
    m_controller = &FormRoutes::formTabController();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("tabStrip"));
    auto *stripLay = new QHBoxLayout(m_strip);
    stripLay->setContentsMargins(4, 4, 4, 0);
    stripLay->setSpacing(2);
    m_heads = new QHBoxLayout;
    m_heads->setSpacing(2);
    stripLay->addLayout(m_heads);
    stripLay->addStretch(1);
    m_closeAll = new QToolButton(m_strip);
    m_closeAll->setObjectName(QStringLiteral("closeAllTabs"));
    m_closeAll->setAutoRaise(true);
    m_closeAll->setIcon(IconProvider::icon(59328, WidgetTheme::icon(), 18));
    m_closeAll->setToolTip(tt(QStringLiteral("确认关闭所有打开的页面？")));
    connect(m_closeAll, &QToolButton::clicked, this, [this] { closeAll(); });
    stripLay->addWidget(m_closeAll);
    lay->addWidget(m_strip);
    m_pages = new QStackedWidget(this);
    lay->addWidget(m_pages, 1);
    connect(m_controller, &FormTabController::changed, this, &HomeTabView::sync);
    // A new theme repaints the strip at once, not at the next opened or closed tab.
    if (ThemeProvider *theme = ThemeProvider::instance())
        connect(theme, &ThemeProvider::changed, this, [this] { syncHeads(true); });
    StateNotify::inst().listen(QStringLiteral("refreshHomePage"), this, [this](const QVariant &) { syncHeads(true); });
    connect(m_controller, &QObject::destroyed, this, [this] { m_controller = nullptr; });
    sync();
}

QWidget *HomeTabView::tabHead(int index) const { return m_headList.value(index); }

void HomeTabView::sync() { syncHeads(false); }

QWidget *HomeTabView::makeHead(const FormTab &t) {
    auto *head = new QWidget(m_strip);
    head->setObjectName(QStringLiteral("tabHead"));
    head->setAttribute(Qt::WA_StyledBackground, true);
    head->setProperty("tabContent", QVariant::fromValue(static_cast<QObject *>(t.content.data())));
    head->setProperty("tabText", t.text);
    head->setProperty("tabClosable", t.closable);
    head->setCursor(Qt::PointingHandCursor);
    auto *hl = new QHBoxLayout(head);
    hl->setContentsMargins(10, 4, 4, 4);
    hl->setSpacing(4);
    // Many tabs share the strip: a caption gives way down to its ellipsis, never cut bare.
    SuperRichTextParams tp;
    tp.softWrap = false;
    tp.overflow = TextOverflow::ellipsis;
    tp.maxLines = 1;
    auto *label = new SuperRichText({}, t.text, tp, head);
    label->setObjectName(QStringLiteral("tabTitle"));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2);
    label->setMaximumWidth(160);
    label->setToolTip(plainToolTip(t.text));
    hl->addWidget(label);
    if (t.closable) {
        auto *close = new QToolButton(head);
        close->setObjectName(QStringLiteral("tabClose"));
        close->setAutoRaise(true);
        close->setText(QStringLiteral("×"));
        close->setToolTip(tt(QStringLiteral("鼠标右键关闭")));
        // The index asked when pressed: the head stays while tabs before it come and go.
        connect(close, &QToolButton::clicked, this, [this, head] { closeTab(head->property("tabIndex").toInt()); });
        hl->addWidget(close);
    }
    head->installEventFilter(this);
    return head;
}

void HomeTabView::syncHeads(bool anew) {
    if (!m_controller)
        return;
    const bool dark = WidgetTheme::isDark();
    // Heads of tabs still open are kept: building every head again on each opened or closed
    // tab cost a style sheet and a text layout per open tab, all on one turn. A new theme or
    // language builds them all again, as their colours and words come from then.
    QList<QWidget *> old = m_headList;
    if (anew || dark != m_headsDark)
        old.clear();
    QList<QWidget *> gone = m_headList;
    m_headsDark = dark;
    const QString stripSheet = dark ? QStringLiteral("#tabStrip{background:#1E1E1E;}") : QStringLiteral("#tabStrip{background:#EDEFF3;}");
    if (m_strip->styleSheet() != stripSheet) {
        m_strip->setAttribute(Qt::WA_StyledBackground, true);
        m_strip->setStyleSheet(stripSheet);
    }
    bool anyClosable = false;
    const QList<FormTab> &tabs = m_controller->tabs();
    QList<QWidget *> heads;
    heads.reserve(tabs.size());
    for (int i = 0; i < tabs.size(); ++i) {
        const FormTab &t = tabs[i];
        anyClosable = anyClosable || t.closable;
        QWidget *head = nullptr;
        for (qsizetype k = 0; k < old.size(); ++k) {
            QWidget *h = old[k];
            if (h->property("tabContent").value<QObject *>() == t.content.data() && h->property("tabText").toString() == t.text &&
                h->property("tabClosable").toBool() == t.closable) {
                head = h;
                old.removeAt(k);
                gone.removeOne(h);
                break;
            }
        }
        if (!head)
            head = makeHead(t);
        head->setProperty("tabIndex", i);
        const bool sel = i == m_controller->selectedIndex();
        const QString bg = sel ? WidgetTheme::card().name() : (dark ? QStringLiteral("#2B2B2B") : QStringLiteral("#DDE1E8"));
        const QString sheet = QStringLiteral("#tabHead{background:%1;border-top-left-radius:6px;border-top-right-radius:6px;}").arg(bg);
        if (head->styleSheet() != sheet)
            head->setStyleSheet(sheet);
        heads << head;
        if (t.content && m_pages->indexOf(t.content) < 0)
            m_pages->addWidget(t.content);
    }
    for (QWidget *h : gone) {
        m_heads->removeWidget(h);
        h->hide();
        h->deleteLater();
    }
    for (int i = 0; i < heads.size(); ++i)
        if (m_heads->indexOf(heads[i]) != i) {
            m_heads->removeWidget(heads[i]);
            m_heads->insertWidget(i, heads[i]);
        }
    m_headList = heads;
    m_closeAll->setVisible(anyClosable);
    if (QWidget *c = m_controller->selectedContent())
        m_pages->setCurrentWidget(c);
}

bool HomeTabView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto *head = qobject_cast<QWidget *>(watched);
        if (head && m_headList.contains(head) && m_controller) {
            const int i = head->property("tabIndex").toInt();
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::RightButton)
                closeTab(i);
            else if (me->button() == Qt::LeftButton)
                m_controller->select(i);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> HomeTabView::closeTab(int index) {
    const ScreenWork::Ticket self = work().alive();
    if (!m_controller || index < 0 || index >= m_controller->count() || !m_controller->tabs()[index].closable)
        co_return;
    QPointer<QWidget> content = m_controller->tabs()[index].content;
    if (auto *guard = dynamic_cast<TabCloseGuard *>(content.data())) {
        if (!(co_await self(guard->mayCloseTab())).yes() || !this->m_controller || !content)
            co_return;
        // Tabs may have moved while the question was open.
        index = -1;
        for (int i = 0; i < this->m_controller->count(); ++i)
            if (this->m_controller->tabs()[i].content == content)
                index = i;
        if (index < 0)
            co_return;
    }
    this->m_controller->removeAt(index);
    if (index - 1 >= 0)
        this->m_controller->select(index - 1);
}

QCoro::Task<void> HomeTabView::closeAll() {
    const ScreenWork::Ticket self = work().alive();
    const bool yes = (co_await self(showConfirmDialog(tt(QStringLiteral("确认关闭所有打开的页面？"))))).yes();
    if (!yes || !this->m_controller)
        co_return;
    FormTabController *c = this->m_controller;
    for (int i = c->count() - 1; i >= 0; --i)
        if (c->tabs()[i].closable)
            c->removeAt(i);
    if (c->count() > 0)
        c->select(0);
}

#include "moc_home_tab_view.cpp"
