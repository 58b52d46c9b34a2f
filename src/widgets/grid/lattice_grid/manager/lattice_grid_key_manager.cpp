#include "widgets/grid/lattice_grid/manager/lattice_grid_key_manager.h"

#include "widgets/grid/lattice_grid/helper/lattice_clipboard_transformation.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace {
// A key that only carries a carriage return or a line feed (a scanner's end of code).
bool scannerLineEnd(const QKeyEvent &event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = event.text();
    return t == QLatin1String("\r") || t == QLatin1String("\n") || t == QLatin1String("\r\n");
}
} // namespace

LatticeKeyManagerEvent LatticeKeyManagerEvent::fromKeyEvent(QObject *focusNode, const QKeyEvent &event) {
    LatticeKeyManagerEvent e;
    e.focusNode = focusNode;
    e.kind = event.type() == QEvent::KeyRelease ? Kind::up : event.isAutoRepeat() ? Kind::repeat : Kind::down;
    e.key = event.key();
    e.text = event.text();
    e.modifiers = event.modifiers();
    // A scanner may end its code with a carriage return or a line feed that comes as a key of
    // its own character only: either is Enter.
    if (e.key != Qt::Key_Return && e.key != Qt::Key_Enter && scannerLineEnd(event))
        e.key = Qt::Key_Return;
    return e;
}

LatticeKeyManagerEvent LatticeKeyManagerEvent::press(int key, Qt::KeyboardModifiers modifiers, QString text) {
    LatticeKeyManagerEvent e;
    e.key = key;
    e.modifiers = modifiers;
    e.text = std::move(text);
    return e;
}
LatticeGridClipboard LatticeGridClipboard::system() {
    return {[](const QString &text) {
                if (qGuiApp)
                    QGuiApplication::clipboard()->setText(text);
            },
            []() -> std::optional<QString> {
                if (!qGuiApp)
                    return std::nullopt;
                const QString t = QGuiApplication::clipboard()->text();
                if (t.isNull())
                    return std::nullopt;
                return t;
            }};
}

LatticeGridKeyManager::LatticeGridKeyManager(LatticeGridStateManager &stateManager, QObject *parent)
    : QObject(parent), m_state(stateManager), m_clipboard(LatticeGridClipboard::system()) {
    m_clock = [timer = std::make_shared<QElapsedTimer>()]() {
        if (!timer->isValid())
            timer->start();
        return double(timer->nsecsElapsed()) / 1e6;
    };
}

LatticeGridKeyManager::~LatticeGridKeyManager() = default;

void LatticeGridKeyManager::init() { m_started = true; }

void LatticeGridKeyManager::dispose() {
    m_disposed = true;
    m_started = false;
}

void LatticeGridKeyManager::addEvent(const LatticeKeyManagerEvent &event) {
    if (!m_started || m_disposed)
        return;
    if (event.needsThrottle() && event.kind == LatticeKeyManagerEvent::Kind::repeat) {
        // A held key's repeats: the first passes and opens a 1 ms window; repeats inside it are
        // dropped. Presses are never dropped: keys queued while the window was busy arrive
        // together, and each was meant.
        const double now = m_clock();
        if (m_throttleSince && now - *m_throttleSince < 1.0)
            return;
        m_throttleSince = now;
    }
    handler(event);
}

void LatticeGridKeyManager::handler(const LatticeKeyManagerEvent &event) {
    if (!m_state.currentCell())
        return;
    if (m_state.callbacks().onKeyPressed) {
        // Each key waits for its own answer; later keys do not queue behind it.
        handleAfterCallback(event);
        return;
    }
    handleKey(event);
}

QCoro::Task<> LatticeGridKeyManager::handleAfterCallback(LatticeKeyManagerEvent event) {
    const ScreenWork::Ticket self = work().alive();
    const auto callback = m_state.callbacks().onKeyPressed;
    const ScreenWork::Answer<bool> handle = co_await self(callback(event));
    if (!handle.held() || m_disposed || !handle.answer())
        co_return;
    handleKey(event);
}

void LatticeGridKeyManager::handleKey(const LatticeKeyManagerEvent &event) {
    m_state.keyPressed().shift = event.isShiftPressed();
    m_state.keyPressed().ctrl = event.isCtrlPressed();
    if (event.isKeyUpEvent() || !m_state.currentCell())
        return;
    if (event.isMoving())
        handleMoving(event);
    else if (event.isEnter())
        handleEnter(event);
    else if (event.isTab())
        handleTab(event);
    else if (event.key == Qt::Key_Home || event.key == Qt::Key_End)
        handleHomeEnd(event);
    else if (event.isPageUp() || event.isPageDown())
        handlePageUpDown(event);
    else if (event.key == Qt::Key_Escape)
        handleEsc();
    else if (event.key == Qt::Key_F2)
        handleF2();
    else if (event.key == Qt::Key_F3)
        handleF3(event);
    else if (event.key == Qt::Key_Space)
        handleSpace();
    else if (event.isCharacter()) {
        if (event.isCtrlC())
            handleCtrlC();
        else if (event.isCtrlV())
            handleCtrlV();
        else if (event.isCtrlA())
            handleCtrlA();
        else
            handleCharacter(event);
    }
}

namespace {
LatticeMoveDirection arrowDirection(int key) {
    switch (key) {
    case Qt::Key_Left: return LatticeMoveDirection::left;
    case Qt::Key_Right: return LatticeMoveDirection::right;
    case Qt::Key_Up: return LatticeMoveDirection::up;
    default: return LatticeMoveDirection::down;
    }
}
} // namespace

void LatticeGridKeyManager::handleMoving(const LatticeKeyManagerEvent &event) {
    const LatticeMoveDirection d = arrowDirection(event.key);
    if (event.isShiftPressed()) {
        if (!m_state.isEditing())
            m_state.moveSelectingCell(d);
        return;
    }
    m_state.moveCurrentCell(d);
}

void LatticeGridKeyManager::moveCell(const LatticeKeyManagerEvent &event) {
    switch (m_state.configuration().enterKeyAction) {
    case LatticeGridEnterKeyAction::editingAndMoveDown:
        m_state.moveCurrentCell(event.isShiftPressed() ? LatticeMoveDirection::up : LatticeMoveDirection::down, false,
                                false);
        break;
    case LatticeGridEnterKeyAction::editingAndMoveRight: m_state.moveCurrentCellToNext(); break;
    default: break;
    }
}

void LatticeGridKeyManager::handleEnter(const LatticeKeyManagerEvent &event) {
    const LatticeGridMode mode = m_state.mode();
    if ((mode == LatticeGridMode::select || mode == LatticeGridMode::selectWithOneTap) &&
        m_state.callbacks().onRowDoubleTap) {
        m_state.callbacks().onRowDoubleTap(LatticeGridOnRowDoubleTapEvent{m_state.currentRow(), m_state.currentCell()});
        return;
    }
    switch (m_state.configuration().enterKeyAction) {
    case LatticeGridEnterKeyAction::none: return;
    case LatticeGridEnterKeyAction::toggleEditing: m_state.toggleEditing(); break;
    default:
        if (m_state.isEditing()) {
            moveCell(event);
            m_state.setEditing(true, false);
        } else if (const LatticeColumnPtr c = m_state.currentColumn(); c && c->enableEditingMode) {
            m_state.toggleEditing();
        } else {
            moveCell(event);
            m_state.setEditing(false, false);
        }
        break;
    }
    if (m_state.autoEditing())
        m_state.setEditing(true, false);
    m_state.notifyListeners();
}

void LatticeGridKeyManager::handleTab(const LatticeKeyManagerEvent &event) {
    const bool wasEditing = m_state.isEditing();
    const auto before = m_state.currentCellPosition();
    m_state.moveCurrentCell(event.isShiftPressed() ? LatticeMoveDirection::left : LatticeMoveDirection::right, true);
    // No cell further that way: the keyboard goes on to the next control of the screen.
    if (before && m_state.currentCellPosition() == before && onTabOut) {
        m_state.setEditing(false);
        onTabOut(!event.isShiftPressed());
        return;
    }
    m_state.setEditing(m_state.autoEditing() || wasEditing);
}

void LatticeGridKeyManager::handleHomeEnd(const LatticeKeyManagerEvent &event) {
    const bool home = event.key == Qt::Key_Home;
    if (event.isCtrlPressed()) {
        const auto d = home ? LatticeMoveDirection::up : LatticeMoveDirection::down;
        if (event.isShiftPressed())
            m_state.moveSelectingCellToEdgeOfRows(d);
        else
            m_state.moveCurrentCellToEdgeOfRows(d);
    } else {
        const auto d = home ? LatticeMoveDirection::left : LatticeMoveDirection::right;
        if (event.isShiftPressed())
            m_state.moveSelectingCellToEdgeOfColumns(d);
        else
            m_state.moveCurrentCellToEdgeOfColumns(d);
    }
}

void LatticeGridKeyManager::handlePageUpDown(const LatticeKeyManagerEvent &event) {
    const bool up = event.isPageUp();
    const auto d = up ? LatticeMoveDirection::up : LatticeMoveDirection::down;
    const int step = up ? -m_state.pageStep() : m_state.pageStep();
    const auto current = m_state.currentCellPosition();
    if (event.isShiftPressed()) {
        const auto sel = m_state.currentSelectingPosition();
        const int from = sel ? sel->rowIdx : current ? current->rowIdx : 0;
        m_state.moveSelectingCellByRowIdx(from + step, d);
    } else if (event.isAltPressed() && m_state.isPaginated()) {
        const int page = std::clamp(m_state.page() + (up ? -1 : 1), 1, std::max(1, m_state.totalPage()));
        m_state.setPage(page);
    } else {
        m_state.moveCurrentCellByRowIdx((current ? current->rowIdx : 0) + step, d);
    }
}

void LatticeGridKeyManager::handleEsc() {
    if (m_state.isEditing())
        m_state.setEditing(false);
}

void LatticeGridKeyManager::handleF2() {
    if (!m_state.isEditing())
        m_state.setEditing(true);
}

void LatticeGridKeyManager::handleF3(const LatticeKeyManagerEvent &event) {
    const LatticeColumnPtr column = m_state.currentColumn();
    if (!column || !m_state.showColumnFilter())
        return;
    if (m_state.requestFocus(column->filterFocusNode)) {
        m_state.setKeepFocus(false);
        return;
    }
    m_state.showFilterPopup(event.focusNode, column);
}

void LatticeGridKeyManager::handleSpace() {
    if (m_state.isEditing())
        return;
    const auto &all = m_state.refColumns().original();
    if (std::none_of(all.begin(), all.end(), [](const LatticeColumnPtr &c) { return c->enableRowChecked; }))
        return;
    const auto selected = m_state.currentSelectingRows();
    if (!selected.empty()) {
        // One pass and one change however many rows are selected (Ctrl+A on a long list).
        for (const auto &row : selected)
            m_state.setRowChecked(row, !row->checked, false);
        m_state.notifyListeners();
        return;
    }
    if (const LatticeRowPtr row = m_state.currentRow())
        m_state.setRowChecked(row, !row->checked);
}

void LatticeGridKeyManager::handleCtrlA() {
    if (!m_state.isEditing())
        m_state.setAllCurrentSelecting();
}

void LatticeGridKeyManager::handleCtrlC() {
    if (!m_state.isEditing() && m_clipboard.setText)
        m_clipboard.setText(m_state.currentSelectingText());
}

void LatticeGridKeyManager::handleCtrlV() {
    if (m_state.isEditing() || !m_state.currentCell() || !m_clipboard.text)
        return;
    const std::optional<QString> text = m_clipboard.text();
    if (!text)
        return;
    m_state.pasteCellValue(LatticeClipboardTransformation::stringToList(*text));
}

void LatticeGridKeyManager::handleCharacter(const LatticeKeyManagerEvent &event) {
    if (m_state.isEditing() || !m_state.currentCell())
        return;
    m_state.setEditing(true);
    if (event.text.isEmpty() || !event.text.front().isPrint())
        return; // a control character (Ctrl+X and the like) only starts editing
    // The screen builds the editor as editing starts: it takes the character at once, before a
    // second fast key (a scanner's) lands in it. An editor still to come takes it when the
    // screen has rebuilt.
    if (auto *controller = m_state.textEditingController()) {
        controller->setText(event.text);
        return;
    }
    QTimer::singleShot(0, this, [this, text = event.text] {
        if (auto *controller = m_state.textEditingController())
            controller->setText(text);
    });
}

#include "moc_lattice_grid_key_manager.cpp"
