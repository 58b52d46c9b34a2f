#pragma once
// The tools the stock list forms put at the right of their top bar.
#include <QString>
#include <functional>

class CheckBoxList;
class FormGridController;
class QBoxLayout;
class QWidget;

// The search box by code or name (200 × 32).
void addStockCodeNameSearch(QBoxLayout *bar, QWidget *owner, std::function<void(const QString &)> onSearch);
// The warehouse menu (140 wide) and the export and print buttons of the grid, titled `title`;
// returns the grid's controller, owned by `owner`.
FormGridController *addStockGridTools(QBoxLayout *bar, QWidget *owner, const QString &title,
                                      std::function<void(qint64)> onWarehouse);
// The batch expiry states, one picked (`state` first), named "batchExpStates"; a pick calls
// `onPick` with its index (the desktop form and the compact page alike).
CheckBoxList *batchExpStateBoxes(int state, std::function<void(int)> onPick, QWidget *parent);
