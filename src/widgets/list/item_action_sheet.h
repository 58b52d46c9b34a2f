#pragma once
// The small sheet of a list item's commands: the line "你选择了：<item>" over one button per
// entry. Editors of colour, size and attribute lists open it from an item's menu.
#include <QCoroTask>
#include <QStringList>
#include <functional>
#include <optional>

namespace ItemActionSheet {
// The index of the chosen entry; none when the sheet was dismissed. Tests put their own in place.
extern std::function<QCoro::Task<std::optional<int>>(QString itemName, QStringList entries)> show;
} // namespace ItemActionSheet
