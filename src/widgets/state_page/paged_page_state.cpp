#include "widgets/state_page/paged_page_state.h"

#include <QTimer>

PagedPageState::PagedPageState(QWidget *parent) : QWidget(parent) {
    QTimer::singleShot(0, this, [this] { initState(); });
}

void PagedPageState::showEvent(QShowEvent *e) {
    initState();
    QWidget::showEvent(e);
}

void PagedPageState::initState() {
    if (m_started || !m_paging)
        return;
    m_started = true;
    start();
}

QCoro::Task<void> PagedPageState::initData() {
    const ScreenWork::Ticket self = work().alive();
    auto init = initialData();
    if (!co_await self(std::move(init)))
        co_return;
    auto load = loadListData(true);
    co_await std::move(load);
}

void PagedPageState::pullDown() { loadListData(true); }

#include "moc_paged_page_state.cpp"
