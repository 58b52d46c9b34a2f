#pragma once
// A key event as the grid sees it: a plain value (key, kind, produced text and the modifier
// state), so the grid's whole keyboard handling is driven and tested without widgets.
#include <QString>
#include <Qt>

class QKeyEvent;
class QObject;

struct LatticeKeyManagerEvent {
    enum class Kind { down, repeat, up };

    QObject *focusNode = nullptr; // the focus node that received the key
    Kind kind = Kind::down;
    int key = 0;                  // Qt::Key
    QString text;                 // the character the key produced, if any
    Qt::KeyboardModifiers modifiers; // the keyboard's modifier state with the event

    static LatticeKeyManagerEvent fromKeyEvent(QObject *focusNode, const QKeyEvent &event);
    // A key press (tests and the editors build events with it).
    static LatticeKeyManagerEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                                        QString text = {});

    bool isKeyUpEvent() const { return kind == Kind::up; }
    bool isHorizontal() const { return key == Qt::Key_Left || key == Qt::Key_Right; }
    bool isVertical() const { return key == Qt::Key_Up || key == Qt::Key_Down; }
    bool isMoving() const { return isHorizontal() || isVertical(); }
    bool isPageUp() const { return key == Qt::Key_PageUp; }
    bool isPageDown() const { return key == Qt::Key_PageDown; }
    bool isEnter() const { return key == Qt::Key_Return || key == Qt::Key_Enter; }
    bool isTab() const { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }
    bool needsThrottle() const { return isMoving() || isTab() || isPageUp() || isPageDown(); }
    // Command (meta) or Control.
    bool isCtrlPressed() const { return modifiers & (Qt::ControlModifier | Qt::MetaModifier); }
    bool isShiftPressed() const { return (modifiers & Qt::ShiftModifier) || key == Qt::Key_Backtab; }
    bool isAltPressed() const { return modifiers & Qt::AltModifier; }
    bool isCtrlA() const { return isCtrlPressed() && key == Qt::Key_A; }
    bool isCtrlC() const { return isCtrlPressed() && key == Qt::Key_C; }
    bool isCtrlV() const { return isCtrlPressed() && key == Qt::Key_V; }
    // Letters, digits, space, punctuation and the keypad's digits and operators (Qt gives
    // keypad keys the same codes, with the keypad modifier), and the yen key.
    bool isCharacter() const { return (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) || key == Qt::Key_yen; }
};
