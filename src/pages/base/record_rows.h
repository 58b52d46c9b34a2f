#pragma once
// The parts the record and settings pages build alike: the bold title, a section header, a
// column of rows framed as a card, the on/off row and a row that opens something on a tap.
// Also the route map of an add-or-edit page: its mode and its record.
#include "json/json_value.h"
#include "util/pub_enums.h"
#include "util/screen_work.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"

#include <QCoroTask>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class CardContainer;
class ExIconButton;
struct ExIconButtonParams;
class GreyDivider;
class QVBoxLayout;
class QWidget;
class StatusBar;

namespace RecordRows {

QWidget *title(const QString &text);
GreyDivider *divider(const QString &text);
// The host's rows stack in the column returned (spacing -1: the style's own).
QVBoxLayout *column(QWidget *host, QMargins margins = {}, int spacing = 0);
// The rows framed as a card as wide as the page.
CardContainer *card(QWidget *rows);
// An on/off row; the texts default to disabled/enabled.
StatusBar *statusRow(bool value, std::function<void(bool)> changed, const QString &name = QStringLiteral("status"),
                     std::optional<QString> title = std::nullopt, std::optional<QStringList> texts = std::nullopt);
// A row whose tap runs only while the page (self) is there.
ClickItem *tapRow(ClickItemParams p, const QString &name, ScreenWork::Ticket self, std::function<void()> tap);
// A button whose press runs only while the page (self) is there.
ExIconButton *pressButton(ExIconButtonParams p, const QString &name, ScreenWork::Ticket self,
                          std::function<void()> press);
// A page's own bar: the titles in the middle, the save mark (as save describes it) at the right.
ExIconButton *saveBar(QVBoxLayout *root, QWidget *titles, ExIconButtonParams save);
// A labelled editor of one field.
ItemEditor *editor(const QString &label, TextEditingController *ctrl, const QString &name, ItemEditorParams p = {});

// A settings page's save: the refusal shown as tips (false), else the user asked to confirm.
QCoro::Task<bool> confirmSave(ScreenWork::Ticket self, std::optional<QString> refusal);
// A record page's leave with typed input: "确认放弃输入的内容吗？" (true: leave). Taken through the
// page's once slot, so a second cancel while it is asked asks nothing.
QCoro::Task<bool> confirmDiscard();

// The copied text an address is recognised from, with the focus taken off the fields; none
// (and the user told) when nothing was copied.
std::optional<QString> copiedAddress();

// The route's "action" (ADD when absent); none when it is neither ADD nor EDIT.
std::optional<InfoAction> routeAction(const Json &arguments);
// The record under key, read when it is a map; false when such a map does not read.
template <typename T, typename Read>
bool routeRecord(const Json &arguments, const char *key, Read read, std::optional<T> &record) {
    if (const auto it = arguments.find(key); it != arguments.end() && it->is_object()) {
        record = read(*it);
        if (!record)
            return false;
    }
    return true;
}

} // namespace RecordRows
