#pragma once
// The bill page's decisions, away from its widgets: the body a bill type gets, stepping through
// the opener's list, whether leaving must ask, the line-kind names; the words and posting
// checks of the expense and income body; what the account page presets and what its choice
// does to the bill; the start of the expense and income items page.
#include "entity/bill/bill_type.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_list_item.h"
#include "model/bill/bill_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class BillBodyKind { Goods, Receipt, Expense, Account, Empty };

// A step to a neighbouring bill: the entry to open, or the toast that says why none.
struct BillPageStep {
    std::optional<BillListItem> open;
    QString toast;
};

// The leaving question's answers ("不退", "放弃", "存为草稿"); a dismissed question is Stay.
enum class BillLeaveAnswer { Stay = 0, Discard = 1, Draft = 2 };

class BillPageRules {
public:
    using Json = nlohmann::ordered_json;

    static BillBodyKind bodyKind(BillType typeId);
    static bool isGoodsBill(BillType typeId) { return bodyKind(typeId) == BillBodyKind::Goods; }
    // The entry's id, whether the list gives it as a whole number, a number or a text.
    static std::optional<qint64> itemId(const BillListItem &item);
    // Position of the shown bill in the list by id, -1 when absent.
    static int positionOf(const QList<BillListItem> &list, qint64 shownId);
    static BillPageStep previous(const QList<BillListItem> &list, qint64 shownId);
    static BillPageStep next(const QList<BillListItem> &list, qint64 shownId);
    // The heads compared without "max_autoId", then the number of images.
    static bool headChanged(const Json &now, const Json &snapshot, int images, int loadedImages);
    // Draft goods bills of types 4, 5, 1 and 2 name their line kinds; none for other bills.
    static std::optional<QStringList> lineKindNames(BillType typeId, qint64 status);
    // A new goods draft keeps the unsaved-bill cache.
    static bool keepsLostCache(BillType typeId, qint64 status, qint64 id);
    // The code line under the title.
    static QString codeText(const QString &code);
    static QString typeName(BillType typeId);
    static QString shortName(BillType typeId);
};

// The expense and income bill body (types 15 and 16).
class ExpenseBodyRules {
public:
    // Line word E ("收入"/"费用") and money word C ("收款"/"付款").
    static QString lineWord(BillType typeId);
    static QString moneyWord(BillType typeId);
    // What posting asks first: a refusal (tips) or the question to confirm.
    struct PostCheck {
        QString tips;     // not empty: refused with this text
        QString question; // otherwise asked before saving
    };
    static PostCheck postCheck(const BM &bill);
};

// The account page of adjustments (17) and transfers (18).
class AccountPageRules {
public:
    // The page's field of each account with a line: the amount on a transfer, the new balance
    // (balance + amount) on an adjustment.
    static void preset(QList<SubjectAccountData> &accounts, const BM &bill);
    // Confirmed: every account with an amount becomes a line of that code and shop (found or
    // added); an adjustment's amount is the new balance minus the balance, and an adjustment's
    // field where the user typed 0 (typedZero, by index) sets that account to 0. Other
    // accounts leave the bill as it was.
    static void apply(const QList<SubjectAccountData> &accounts, const QList<int> &typedZero, BM &bill);
    // The accounts of one shop in the list's order.
    static QList<int> accountsOfShop(const QList<SubjectAccountData> &accounts, qint64 shopId);
    static QString title(BillType typeId);
    static QString header(BillType typeId);
};

// The start of the expense and income items page.
class ExpenseItemsRules {
public:
    // The three payer-mode texts by the bill's side, none for other types.
    static QStringList payerTexts(BillType typeId);
    // Types whose page lists expense items and paying accounts.
    static bool loadsExpenses(BillType typeId);
    // Money and payer mode from the bill's line of the same code.
    static void mergeFromBill(BillSubject &loaded, const BillSubject &billLines);
    // "subjectSort": {"sort_index", "sort_asc"}, absent keys 0 and false.
    struct Sort {
        int index = 0;
        bool asc = false;
    };
    static Sort storedSort();
    static void storeSort(Sort sort);
    // The sort menu: the current key flips the direction, another key starts descending.
    static Sort choose(Sort current, int index);
    static void sortItems(QList<BillSubject::Item> &items, Sort sort);
    // The first item in the given (server) order with money; -1 when none.
    static int firstWithMoney(const QList<BillSubject::Item> &items);
};
