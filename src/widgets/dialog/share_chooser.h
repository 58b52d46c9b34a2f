#pragma once
// Asks how a page of the firm's shop is shared: as a web-shop link or as a mini-program page,
// and runs the matching action after the dialog has closed.
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

// Always completes with none; a click outside or Escape runs neither action.
QCoro::Task<std::optional<bool>> shareDialog(std::function<void()> mini, std::function<void()> web, QString title);
