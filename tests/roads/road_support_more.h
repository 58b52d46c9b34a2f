#pragma once
// More of driving the program as a user does, for the roads that type a goods bill: the menu
// opened with the mouse, the bill form waited for, a goods line typed into its grid, the bill's
// footer and its goods rows read as shown, a file dialog of the system answered by typing a path.
#include "road_support.h"

#include <QString>
#include <QStringList>

class GoodsBillForm;

namespace roads {

// Clicks the menu group whose tooltip is `group` on the rail, then the entry `entry` in its panel.
void clickMenu(const QString &group, const QString &entry);
// The goods bill form on the selected tab once it has loaded, or null after timeoutMs.
GoodsBillForm *waitForGoodsBill(int timeoutMs = 20000);
// Picks the customer of a sale by typing into its field: `typed`, Down to its one match, Enter;
// QVERIFY that the bill then names `name`.
void pickCustomer(GoodsBillForm *form, const QString &typed, const QString &name);
// Types one line into the goods grid's entry row: the code through the type-ahead (Down, Enter on
// its only match), the quantity, and the price over the offered one when given.
void typeGoodsLine(GoodsBillForm *form, const QString &code, const QString &qty, const QString &price = {});
// The goods rows of the bill's first grid as shown (rows without goods left out).
GridCells goodsRows(GoodsBillForm *form);
// The footer as shown: the texts of the total, discount, expense and payment panels, in order.
QStringList footerTexts(GoodsBillForm *form);
// Answers the next file dialog by typing path into its name field and pressing Enter. Called
// before the press that opens it: the dialog runs its own event loop.
void answerFileDialog(const QString &path);

} // namespace roads
