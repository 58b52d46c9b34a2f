#pragma once
// Server calls for money accounts and income and expense subjects, the icon of an account and
// what depends on a subject family's parent code.
#include "entity/base/whse_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

struct SubjectItem;

// What a family's parent code decides: "10" money accounts, "6003" income, "6403" expenses;
// any other code is shown as expenses under the money accounts' module.
struct SubjectFamily {
    QString kindName;      // translated
    qint64 module = 504;
    QString amountTitle;   // translated column title
    QString amountLabel;   // translated row label
    bool openingBalances = false;

    static SubjectFamily of(const QString &parCode);
};

// The icon of a money account: a code point of the "iconfont" font and its colour.
struct SubjectIcon {
    int codePoint = 0;
    quint32 argb = 0;
    static constexpr int size = 26;
};

struct AccountListQuery {
    qint64 page = 1;
    qint64 pageSize = 40;
    QString searchStr; // "q" only when not empty
    qint64 shopId = 0; // "shop_id" only when not 0
};

class SubjectModel {
public:
    static SubjectIcon icon(const QString &code);

    // Money in the exact decimal type, rounded half away from zero to the firm's amount
    // decimals: a typed opening balance (empty or unreadable text is 0) and a column sum.
    static double openingBalance(const QString &typed);
    static double sumTotals(const QList<double> &totals);
    // A balance as the opening balance field shows it: the amount decimals, always.
    static QString balanceText(double total);

    // GET "base/subject/list" with "par_code": the subjects under that parent code. An answer
    // without data or list, or a failure (the request layer's toast), gives an empty list;
    // `ok`, when given, tells a failure from an empty answer.
    static QCoro::Task<QList<SubjectDataLs>> getSubjectList(QString parCode, bool *ok = nullptr);
    // GET "base/subject/account": balances or totals of a family, per shop or for all shops.
    static QCoro::Task<QList<SubjectAccountData>> loadAccountList(QString parCode, AccountListQuery query = {});
    // GET "base/subject/shop_init_acnt": one opening balance per shop; a new account (no code)
    // sends a bare "code". `ok` tells a failed load from an empty one.
    static QCoro::Task<QList<ShopInitAcntData>> loadShopInitAccountList(std::optional<QString> code,
                                                                        bool *ok = nullptr);
    // DELETE "base/subject/list" with query "code"; a refusal is shown in a tips dialog.
    static QCoro::Task<bool> deleteSubject(QString code);
    // POST "base/subject/list": the new subject as a money line with the name sent and the
    // answer's code; none when refused.
    static QCoro::Task<std::optional<SubjectItem>> postSubject(QString name, QString parCode,
                                                               std::optional<QList<ShopInitAcntData>> initTotals = {},
                                                               std::optional<qint64> sortId = {});
    // PUT "base/subject/list": "init_totals" always goes, possibly empty.
    static QCoro::Task<std::optional<SubjectItem>> putSubject(QString name, QString code,
                                                              QList<ShopInitAcntData> initTotals, qint64 sortId);
};
