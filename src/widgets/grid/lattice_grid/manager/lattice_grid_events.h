#pragma once
// The grid's own events (gestures, refused moves, column filter typing, header drags) and the
// event manager that passes them on at once, throttled or debounced. Each event's handler
// runs with the state manager. Screen layers add their events as subclasses.
#include "widgets/grid/lattice_grid/manager/lattice_grid_callbacks.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

class LatticeGridStateManager;

enum class LatticeGridEventType { normal, throttleTrailing, throttleLeading, debounce };

class LatticeGridEvent {
public:
    explicit LatticeGridEvent(LatticeGridEventType type = LatticeGridEventType::normal, int durationMs = 0)
        : m_type(type), m_duration(durationMs) {}
    virtual ~LatticeGridEvent() = default;
    LatticeGridEventType type() const { return m_type; }
    int duration() const { return m_duration; }
    virtual void handler(LatticeGridStateManager &stateManager) = 0;

private:
    LatticeGridEventType m_type;
    int m_duration;
};
using LatticeGridEventPtr = std::shared_ptr<LatticeGridEvent>;

// A move of the current cell that is not possible; moving down past the last row scrolls to
// the end of the rows.
class LatticeGridCannotMoveCurrentCellEvent : public LatticeGridEvent {
public:
    LatticeGridCannotMoveCurrentCellEvent(LatticeGridCellPosition cellPosition, LatticeMoveDirection direction)
        : cellPosition(cellPosition), direction(direction) {}
    LatticeGridCellPosition cellPosition;
    LatticeMoveDirection direction;
    void handler(LatticeGridStateManager &stateManager) override;
};

// Typing in a column's filter field (debounced): the column's filter row takes the text.
class LatticeGridChangeColumnFilterEvent : public LatticeGridEvent {
public:
    LatticeGridChangeColumnFilterEvent(LatticeColumnPtr column, std::shared_ptr<const class LatticeFilterType> filterType,
                                       QString filterValue, int debounceMs = 300)
        : LatticeGridEvent(LatticeGridEventType::debounce, debounceMs), column(std::move(column)),
          filterType(std::move(filterType)), filterValue(std::move(filterValue)) {}
    LatticeColumnPtr column;
    std::shared_ptr<const class LatticeFilterType> filterType;
    QString filterValue;
    void handler(LatticeGridStateManager &stateManager) override;
};

class LatticeGridEventManager : public QObject {
    Q_OBJECT
public:
    explicit LatticeGridEventManager(LatticeGridStateManager &stateManager, QObject *parent = nullptr);
    ~LatticeGridEventManager() override;

    LatticeGridStateManager &stateManager() const { return m_state; }
    void addEvent(LatticeGridEventPtr event);
    // Every event as it is added, before throttling.
    QMetaObject::Connection listener(std::function<void(const LatticeGridEventPtr &)> callback);
    void dispose();
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void eventAdded(const LatticeGridEventPtr &event);

private:
    void handle(const LatticeGridEventPtr &event);
    LatticeGridStateManager &m_state;
    bool m_disposed = false;
    // throttle leading: the window of the last event that passed
    QElapsedTimer m_leadingWindow;
    int m_leadingDuration = 0;
    // throttle trailing and debounce: the event waiting for its timer
    QTimer m_trailingTimer;
    LatticeGridEventPtr m_trailingEvent;
    QTimer m_debounceTimer;
    LatticeGridEventPtr m_debounceEvent;
};
