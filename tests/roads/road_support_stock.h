#pragma once
// Road helpers beyond road_support.h: the bill form a route opened, the questions of a save,
// and what the stock query shows for one goods.
#include "road_support.h"

class DialogRoute;
class GoodsBillForm;

namespace roads {

// The goods bill of that type on the current tab, once its grid has loaded; null otherwise.
GoodsBillForm *shownBillForm(qint64 typeId, int timeoutMs = 15000);
// Answers every question of a save with its default (Enter) until the saved-bill dialog
// shows, and returns that dialog; null when it never came. What each dialog showed goes into
// `shown`.
DialogRoute *answerSaveQuestions(QStringList *shown, int maxQuestions = 6);

// One goods' row of the stock query, as shown: its code and its physical stock.
struct StockShown {
    bool found = false;
    QString code;
    QString qty;
};
// Opens the stock query (its route, as the menu does), waits for its rows and reads the row
// whose name is goodsName; closes the tab again.
StockShown shownStock(standin::Server &server, const QString &goodsName);

} // namespace roads
