#pragma once
// Fixed value lists whose positions are the values the service uses. Each call builds a new
// list in the current language.
#include <QString>
#include <QStringList>

// The "type" of an expense line: 0 we advance the supplier's expense, 1 the supplier advances
// ours, 2 our own expense.
QStringList ExpenseTypes();
// A bill's "settle" state 0..2; 3 is the filter choice for all.
QStringList SETT_LIST();
// A bill's source: 0 the client, 1 the online shop; 2 is the filter choice for all.
QStringList SRC_LIST();
// The application's title.
QString APP_NAME();
