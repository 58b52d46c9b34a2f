#include "widgets/state_page/group_list_page_state.h"

#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tovana/list_footer.h"

#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QWidget *box(const QString &name) {
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    return w;
}

// Puts a new footer first into its box in place of the old one.
QWidget *replaceFooter(QWidget *holder, QWidget *old, QWidget *now) {
    if (old) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    static_cast<QVBoxLayout *>(holder->layout())->insertWidget(0, now);
    return now;
}
} // namespace

GroupListPageStateBase::GroupListPageStateBase(QWidget *parent) : PagedPageBase(parent) {
    setObjectName(QStringLiteral("GroupListPageState"));
}

GroupListPageStateBase::~GroupListPageStateBase() = default;

void GroupListPageStateBase::startScreen() {
    connect(m_paging, &ListPaging::listChanged, this, &GroupListPageStateBase::rebuildList);
    connect(m_paging, &ListPaging::loadingChanged, this, &GroupListPageStateBase::rebuildFooter);
    build();
    initData();
}

PageAppBar *GroupListPageStateBase::buildAppBar() {
    PageAppBarParams ap;
    ap.title = title();
    ap.centerTitle = titleCentered;
    ap.actions = buildHeaderActions();
    return new PageAppBar(ap);
}

void GroupListPageStateBase::build() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_appBar = buildAppBar();
    root->addWidget(m_appBar);

    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("listArea"));
    m_emptyPage = box(QStringLiteral("emptyPage"));
    m_emptyPage->layout()->addWidget(new EmptyListWidget);
    static_cast<QVBoxLayout *>(m_emptyPage->layout())->setAlignment(Qt::AlignCenter);
    m_loadingPage = box(QStringLiteral("loadingPage"));
    static_cast<QVBoxLayout *>(m_loadingPage->layout())->addStretch(1);
    m_footerBox = box(QStringLiteral("listFooterBox"));
    m_list = createList(m_footerBox);
    m_list->setObjectName(QStringLiteral("groupList"));
    auto *pan = new MousePanScroll(m_list, {KeyType::Page});
    m_listPage = box(QStringLiteral("listPage"));
    m_listPage->layout()->addWidget(pan);
    static_cast<QVBoxLayout *>(m_listPage->layout())->addStretch(1);
    m_stack->addWidget(m_emptyPage);
    m_stack->addWidget(m_loadingPage);
    m_stack->addWidget(m_listPage);

    auto *gestures = new ScrollGestures(m_list);
    gestures->onPullDown = [this] { pullDown(); };
    gestures->onScrollEndAttempt = [this] { listenScroll(); };
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &GroupListPageStateBase::listenScroll);

    root->addWidget(listContainer(m_stack), 1);
    rebuildFooter();
    rebuildList();
}

GroupListPageStateBase::Shown GroupListPageStateBase::shown() const {
    if (!m_stack)
        return Shown::empty;
    if (m_stack->currentWidget() == m_listPage)
        return Shown::list;
    return m_stack->currentWidget() == m_loadingPage ? Shown::loading : Shown::empty;
}

void GroupListPageStateBase::rebuildList() {
    if (!m_stack)
        return;
    const bool none = m_paging->count.value_or(0) == 0;
    if (none) {
        m_stack->setCurrentWidget(m_paging->loading ? m_loadingPage : m_emptyPage);
        return;
    }
    showRows();
    // The footer lies in the list: it shows the new number of rows.
    rebuildFooter();
    m_stack->setCurrentWidget(m_listPage);
}

void GroupListPageStateBase::rebuildFooter() {
    if (!m_stack)
        return;
    const ListFooterParams fp = footerParams(true);
    m_listFooter = replaceFooter(m_footerBox, m_listFooter, new ListFooter(fp));
    m_loadingFooter = replaceFooter(m_loadingPage, m_loadingFooter, new ListFooter(fp));
    // The first page's progress shows alone; an empty or failed first page shows the empty state.
    if (m_paging->count.value_or(0) == 0)
        m_stack->setCurrentWidget(m_paging->loading ? m_loadingPage : m_emptyPage);
}

void GroupListPageStateBase::listenScroll() {
    if (!m_list)
        return;
    QScrollBar *bar = m_list->verticalScrollBar();
    if (bar->value() >= bar->maximum() && m_paging->wantsNextPage())
        loadListData(false);
}

#include "moc_group_list_page_state.cpp"
