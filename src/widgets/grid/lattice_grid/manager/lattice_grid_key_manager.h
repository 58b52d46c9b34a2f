#pragma once
// The grid's key manager: every key the grid handles arrives here as a LatticeKeyManagerEvent
// (from the grid's focus handler and from the cell editors), is shown to the owning form
// first (onKeyPressed), and becomes moves, selection, editing, copy and paste, check marks,
// page changes or the column filter. The repeats of a held moving, Tab or
// paging key pass a 1 ms throttle; presses all count.
#include "widgets/grid/lattice_grid/manager/lattice_key_manager_event.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class LatticeGridStateManager;

// The skip flag shared by the cell editors and the grid's focus handler: an editor that keeps
// a key for its text field sets it, and the grid then lets the key pass.
class LatticeGridKeyEventResult {
public:
    enum class Result { handled, ignored };
    Result skip() {
        m_skip = true;
        return Result::ignored;
    }
    Result consume() {
        if (m_skip) {
            m_skip = false;
            return Result::ignored;
        }
        return Result::handled;
    }
    bool isSkipping() const { return m_skip; }

private:
    bool m_skip = false;
};

// The system clipboard as plain text; tests give their own.
struct LatticeGridClipboard {
    std::function<void(const QString &)> setText;
    std::function<std::optional<QString>()> text;
    static LatticeGridClipboard system();
};

class LatticeGridKeyManager : public QObject {
    Q_OBJECT
public:
    explicit LatticeGridKeyManager(LatticeGridStateManager &stateManager, QObject *parent = nullptr);
    ~LatticeGridKeyManager() override;

    LatticeGridStateManager &stateManager() const { return m_state; }
    LatticeGridKeyEventResult &eventResult() { return m_eventResult; }
    void setClipboard(LatticeGridClipboard clipboard) { m_clipboard = std::move(clipboard); }
    // Milliseconds since some fixed start; tests give their own clock for the throttle.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

    void init();
    void dispose();
    // Adds a key to the key stream.
    void addEvent(const LatticeKeyManagerEvent &event);
    // Tab at the last cell (Shift+Tab at the first) hands the focus on: forward or back.
    std::function<void(bool forward)> onTabOut;

private:
    void handler(const LatticeKeyManagerEvent &event);
    QCoro::Task<> handleAfterCallback(LatticeKeyManagerEvent event);
    void handleKey(const LatticeKeyManagerEvent &event);
    void handleMoving(const LatticeKeyManagerEvent &event);
    void handleEnter(const LatticeKeyManagerEvent &event);
    void moveCell(const LatticeKeyManagerEvent &event);
    void handleTab(const LatticeKeyManagerEvent &event);
    void handleHomeEnd(const LatticeKeyManagerEvent &event);
    void handlePageUpDown(const LatticeKeyManagerEvent &event);
    void handleEsc();
    void handleF2();
    void handleF3(const LatticeKeyManagerEvent &event);
    void handleSpace();
    void handleCtrlA();
    void handleCtrlC();
    void handleCtrlV();
    void handleCharacter(const LatticeKeyManagerEvent &event);

    LatticeGridStateManager &m_state;
    LatticeGridKeyEventResult m_eventResult;
    LatticeGridClipboard m_clipboard;
    std::function<double()> m_clock;
    std::optional<double> m_throttleSince; // start of the window of the last throttled key let through
    bool m_started = false;
    bool m_disposed = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
