#pragma once
// Who owes the shop how much: the request side of the customer and supplier statement lists
// (one page of partners, or the sums over all of them, by search, filter and sort order) and
// of the overdue receivables (per customer, and the overdue bills of one customer).
// `TpDrawerData` is the statement filter, remembered between runs as its JSON object.
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/report/statement_expire_entity.h"
#include "entity/report/statement_list_entity.h"
#include "util/decimal.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

struct TpDrawerData {
    using Json = nlohmann::ordered_json;

    // Partner states: 0 disabled, 1 enabled, 2 all.
    static constexpr int kAllStates = 2;
    static constexpr int kMaxLevels = 10;

    QString minDebt; // as typed, never parsed
    QString maxDebt;
    int status = kAllStates;
    QList<qint64> levelList;
    std::optional<QDateTime> begDate;     // partner created from
    std::optional<QDateTime> endDate;     // partner created until
    std::optional<QDateTime> billBegDate; // bills from
    std::optional<QDateTime> billEndDate; // bills until
    std::optional<WhseData> warehouse;
    std::optional<OwnerData> owner;
    std::optional<ShopListData> shop;

    // The stored object: dates as days in the firm's date format ("" unset), records or null.
    Json toJson() const;
    // None when "min_debt", "max_debt" or "level_list" is missing or mistyped, or a value is of
    // the wrong kind; a missing or null "status" is all states. Until-days read as 23:59:59.
    static std::optional<TpDrawerData> fromJson(const Json &json);
};

class StatementListModel {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char *kQueryKey = "statementQuery";
    static constexpr const char *kFilterKey = "statementListFilter";
    static constexpr int kSortCount = 6;

    // A sort the grid asks for; used only when both are given.
    struct GridSort {
        std::optional<QString> field;
        std::optional<bool> asc;
    };

    // Reads the sort choice and direction from "statementQuery".
    StatementListModel();

    QString searchText;
    Json params = Json::object(); // of the last list or sum request
    // Shared with the filter dialog, which writes into it when applied.
    std::shared_ptr<TpDrawerData> filter = std::make_shared<TpDrawerData>();
    bool sortAsc = false;
    QList<Json> sortList; // {"title", "tips", "key"}, translated

    int sortTypeIndex() const { return m_sortIndex; }
    // The same index again flips the direction; another starts descending. Stores at once.
    void setSortTypeIndex(int index);
    const Json &currentSort() const { return sortList[m_sortIndex]; }

    // The filter key of a screen: the desktop form adds the partner type.
    static QString filterKey(std::optional<int> tpType);

    // Puts "tp_type", the search (kept when none is given) and the filter into the parameters.
    void _buildParams(int tpType, const std::optional<QString> &search);
    // GET "report/statement/list": one page with exactly one sort key; empty on failure.
    QCoro::Task<QList<StatementListData>> loadList(int page, int pageSize, int tpType,
                                                   std::optional<QString> search = std::nullopt, GridSort sort = {});
    // GET "report/statement/list/sum" without page and sort; its "data" map, empty on failure.
    QCoro::Task<Json> loadListSum(int tpType, std::optional<QString> search = std::nullopt);

    // The overdue requests use only their arguments.
    static QCoro::Task<QList<StatementExpireData>> loadExpireList(std::optional<qint64> expireDays, int page,
                                                                  int pageSize, QString search = QString(),
                                                                  GridSort sort = {});
    static QCoro::Task<QList<StatementExpireData>> loadExpireBill(std::optional<qint64> expireDays, int page,
                                                                  int pageSize, qint64 tpId);
    static QCoro::Task<Json> loadExpireSum(std::optional<qint64> expireDays, QString search = QString());

    // ini_debt + bill_total + bill_expense − bill_cash, exact: of a row, and of a sum map
    // (a missing figure counts 0).
    static Decimal rowDebt(const StatementListData &row);
    static Decimal sumDebt(const Json &sums);
    // Every key of an overdue record in the writer's order; an unset one is null (the
    // record's writer refuses unset members, and the service leaves many out).
    static Json expireRow(const StatementExpireData &row);

private:
    int m_sortIndex = 0;
};

// The overdue term: a whole number of days that replaces every customer's own settlement term,
// or none (each customer's own).
namespace expireterm {
// What the term check box does: ticked asks for the days (at most maxLength characters; an
// unreadable text is 0), an empty or cancelled answer and an untick give none.
QCoro::Task<std::optional<qint64>> choose(bool ticked, std::optional<qint64> current, int maxLength);
// The "结算期限" cell: the chosen term, else the customer's own ("" for none or 0), + "天".
QString settleText(std::optional<qint64> chosen, std::optional<qint64> settleDays);
// The compact footer of the overdue sums (markers "┋" round the figures).
QString footerText(const nlohmann::ordered_json &sums);
} // namespace expireterm
