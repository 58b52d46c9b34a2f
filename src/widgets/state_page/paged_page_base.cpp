#include "widgets/state_page/paged_page_base.h"

#include "widgets/tovana/list_footer.h"

#include <QTimer>

PagedPageBase::PagedPageBase(QWidget *parent) : QWidget(parent) {
    // Subclasses finish their constructors first; the screen starts from the event loop or
    // when first shown, whichever comes first.
    QTimer::singleShot(0, this, [this] { initState(); });
}

void PagedPageBase::showEvent(QShowEvent *e) {
    initState();
    QWidget::showEvent(e);
}

void PagedPageBase::initState() {
    if (m_started || !m_paging)
        return;
    m_started = true;
    startScreen();
}

QCoro::Task<void> PagedPageBase::initData() {
    const ScreenWork::Ticket self = m_work.alive();
    auto init = initialData();
    if (!co_await self(std::move(init)))
        co_return;
    auto load = loadListData(true);
    co_await std::move(load);
}

ListFooterParams PagedPageBase::footerParams(bool showTotal) const {
    ListFooterParams fp;
    fp.finished = m_paging->finished;
    fp.loading = m_paging->loading;
    fp.showTotal = showTotal;
    fp.total = m_paging->count.value_or(0);
    return fp;
}

void PagedPageBase::pullDown() { loadListData(true); }

#include "moc_paged_page_base.cpp"
