#include "widgets/grid/lattice_grid/manager/lattice_grid_events.h"

#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

void LatticeGridCannotMoveCurrentCellEvent::handler(LatticeGridStateManager &stateManager) {
    if (direction != LatticeMoveDirection::down)
        return;
    if (auto *scroll = stateManager.scroll())
        scroll->jumpVertical(scroll->maxScrollVertical());
}

void LatticeGridChangeColumnFilterEvent::handler(LatticeGridStateManager &stateManager) {
    if (!column)
        return;
    const auto own = stateManager.filterRowsByField(column->field);
    std::vector<LatticeRowPtr> rows;
    if (!own.empty()) {
        own.front()->setCell(QStringLiteral("value"), filterValue);
        rows = stateManager.filterRows();
    } else {
        rows = stateManager.filterRows();
        rows.push_back(FilterHelper::createFilterRow(column->field, filterType, filterValue));
    }
    stateManager.setFilterWithFilterRows(rows);
}

LatticeGridEventManager::LatticeGridEventManager(LatticeGridStateManager &stateManager, QObject *parent)
    : QObject(parent), m_state(stateManager) {
    m_trailingTimer.setSingleShot(true);
    m_debounceTimer.setSingleShot(true);
    connect(&m_trailingTimer, &QTimer::timeout, this, [this] {
        auto e = std::exchange(m_trailingEvent, nullptr);
        if (e)
            handle(e);
    });
    connect(&m_debounceTimer, &QTimer::timeout, this, [this] {
        auto e = std::exchange(m_debounceEvent, nullptr);
        if (e)
            handle(e);
    });
}

LatticeGridEventManager::~LatticeGridEventManager() = default;

void LatticeGridEventManager::addEvent(LatticeGridEventPtr event) {
    if (m_disposed || !event)
        return;
    Q_EMIT eventAdded(event);
    switch (event->type()) {
    case LatticeGridEventType::normal:
        handle(event);
        break;
    case LatticeGridEventType::throttleLeading:
        if (!m_leadingWindow.isValid() || m_leadingWindow.elapsed() >= m_leadingDuration) {
            m_leadingWindow.start();
            m_leadingDuration = event->duration();
            handle(event);
        }
        break;
    case LatticeGridEventType::throttleTrailing:
        m_trailingEvent = event;
        if (!m_trailingTimer.isActive())
            m_trailingTimer.start(event->duration());
        break;
    case LatticeGridEventType::debounce:
        m_debounceEvent = event;
        m_debounceTimer.start(event->duration());
        break;
    }
}

QMetaObject::Connection LatticeGridEventManager::listener(std::function<void(const LatticeGridEventPtr &)> callback) {
    return connect(this, &LatticeGridEventManager::eventAdded, this, std::move(callback));
}

void LatticeGridEventManager::handle(const LatticeGridEventPtr &event) {
    if (!m_disposed)
        event->handler(m_state);
}

void LatticeGridEventManager::dispose() {
    m_disposed = true;
    m_trailingTimer.stop();
    m_debounceTimer.stop();
    m_trailingEvent.reset();
    m_debounceEvent.reset();
    disconnect(this, &LatticeGridEventManager::eventAdded, nullptr, nullptr);
}

#include "moc_lattice_grid_events.cpp"
