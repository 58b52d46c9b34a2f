#pragma once
// The compact bill list's decisions without its widgets: the stored filter it starts from,
// the texts of a row (type name, party, "new" mark, warehouses, settlement label), the
// totals line, what the action sheet offers and what deleting a bill says.
#include "entity/bill/bill_type.h"
#include "entity/bill/bill_list_entity.h"
#include "model/bill/bill_list_drawer_data.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class BillListPageRules {
public:
    // "billListFilter" when it reads, else a fresh record with the defaults.
    static BillListDrawerData storedFilter();
    static QString typeName(const BillListData &row);
    // "tp_name" for goods bills with a partner, "whse_name" for stock bills, else "shop_name".
    static QString party(const BillListData &row);
    // Less than 600,000 ms between "create_time" and now; never for an unreadable time.
    static bool isNew(const BillListData &row, const QDateTime &now);
    // "whse_name", and " → " with the second warehouse when there is one.
    static QString warehouses(const BillListData &row);
    // The settlement label for placed bills of 4, 5, 1, 2, 16, 15 settled above 1; "" otherwise.
    static QString settleLabel(const BillListData &row);
    // The amount is "***" for purchase-side and stock bills without the cost right.
    static bool amountMasked(BillType typeId);
    // "合计 ┋n┋ 单\n数量 ┋q┋，金额 ┋m┋" from the totals answer.
    static QString totalsText(const nlohmann::ordered_json &sum);
    // The action sheet: "分享" only for 4, 5, 6.
    static QStringList sheetEntries(BillType typeId);
    // A draft asks to delete; another state explains how to roll it back (tips).
    struct DeleteAsk {
        bool draft = false;
        QString text;
    };
    static DeleteAsk deleteAsk(const BillListData &row);
};
