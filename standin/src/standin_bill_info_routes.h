#pragma once
// Saved bills as the bill loader reads them: GET "bill/info" with "id" and "type_id".
//
// Store: "bill_info" (one object per bill in the answer's shape: head keys, "rows" with
// "details" and "batchs", "subject", "write_off").
//
// POST (new, id below 1) and PUT (stored) "bill/info": the save body's 33 keys in order and
// their kinds are checked, status 1 and 2 need the account's "place_bill" right (an
// administrator without the key holds it); the bill is stored in the loader's shape under
// a new id (from 9001) and a code of the type's prefix, and the answer is {id, code,
// type_id, summary, settle, warns}. Scripted answers (scriptAnswer in standin_query.h) of
// the method and "bill/info" answer first, after the checks. Every attempt, also a refused
// one, is kept: {method, force_process, cost_prices: [{goods_id, spec_id, color_id,
// size_id, bill_cost_price}]}.
#include <QList>
#include <nlohmann/json.hpp>

namespace standin {

class Server;

void installBillInfoRoutes(Server &server);
// The save attempts so far, oldest first.
QList<nlohmann::ordered_json> billInfoAttempts(Server &server);

} // namespace standin
