#pragma once
// Small pieces the search selectors and sheets share: the row divider, the chip of recent
// lists, marking of the searched text and emptying a layout whose rows may be mid-signal.
#include "json/json_value.h"

#include <QString>
#include <functional>

class QFrame;
class QLayout;
class QObject;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class ExIconButton;
class ListFooter;
class RowStack;

namespace selector {
// A one-pixel line in the theme's outline colour.
QFrame *divider();
// A rounded chip; highlighted: primary background and white text.
ExIconButton *chip(const QString &text, bool highlighted, std::function<void()> onPressed);
// A header row with a title and, when given, a delete icon at the right.
QWidget *panelHeader(const QString &title, std::function<void()> onDelete);
// Encloses every occurrence of `search` (exact case) in `marker`; the text as it is when the
// search is empty.
QString markMatches(const QString &text, const QString &search, const QString &marker);
// Takes every item out of the layout; widgets are hidden now and deleted later, since one of
// them may be the sender of the tap that caused the rebuild.
void clearLayout(QLayout *layout);
// Takes the last `count` items out of the layout (widgets deleted later), e.g. a list's footer
// and the stretch under it before further rows are appended.
void dropTail(QLayout *layout, int count);
// A page that fits the view gives no scroll to its end. Once the layout has settled, calls
// `loadMore` when `wanted` still holds, the view shows and its content does not fill it.
void loadWhileNotFilled(QObject *context, QScrollArea *view, std::function<bool()> wanted,
                        std::function<void()> loadMore);
// A view that grows (a larger window, a panel over it hidden) leaves room under rows that
// filled it before, and still no scroll bar: calls `refill` whenever the view grows taller or
// shows.
void refillWhenGrown(QScrollArea *view, std::function<void()> refill);
// A member of a record as text ("" when absent or null).
QString textOf(const Json &record, const QString &key);
// A member of a record, null when absent or the record is no object.
const Json &member(const Json &record, const QString &key);
// A selector's list: the rows (a stack with dividers) and, after them, the footer and a
// stretch, in a frameless scroll area. Sets the box, its layout and the stack.
QScrollArea *rowList(QWidget *&box, QVBoxLayout *&layout, RowStack *&stack);
// Puts a footer for the rows so far, and the stretch under it, at the end of the layout.
ListFooter *appendFooter(QVBoxLayout *layout, bool finished, qint64 total);
// Whether the view is scrolled to its end (and can scroll at all).
bool atEnd(QScrollArea *view);
} // namespace selector
