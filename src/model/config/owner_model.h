#pragma once
// Staff members, the firm's sign-in users and their push-message switch, and the staff
// performance list. Static calls; a failure gives the empty result after the client's toast
// (saveUserInfo shows the refusal in a tips dialog instead).
#include "entity/base/owner_entity.h"
#include "entity/report/performance_entity.h"

#include "model/save_answer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct OwnerListQuery {
    std::optional<qint64> id;
    int page = 1;
    int pageSize = 40;
    QString q;
};

struct PerformanceQuery {
    std::optional<qint64> ownerId;
    bool sortASC = false;
};

struct SaveOwnerOptions {
    std::optional<qint64> id;
    bool status = true;
    QString tel;
    // The record's own shop, sent on update; a new salesperson takes the default staff member's.
    std::optional<qint64> shopId;
};

// The full staff record as the editor saves it; the ids of the lists joined by ",".
struct OwnerSaveInfo {
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    QString name;
    QString code;
    QString tel;
    bool admin = false;
    bool login = false;
    bool viewCostPrice = false;
    bool modifySalePrice = false;
    bool modifyBill = false;
    bool viewOtherBill = false;
    QString moduleList;
    QString blockList;
    QString attrList;
    QString tpLabelList;
    QString splLabelList;
    QString whseList;
    QString shopList;
    std::optional<qint64> userId;
    bool deleteBill = false;
    bool receiptBill = false;
    bool placeBill = false;
    bool modifyTemplate = false;
    bool modifyGoods = false;
    bool modifyTp = false;
    bool excelImport = false;
    bool excelExport = false;
};

class OwnerModel {
public:
    static QCoro::Task<QList<OwnerData>> loadList(OwnerListQuery query = {});
    // One page of the staff list matching a search text (the pickers' loader).
    static QCoro::Task<QList<OwnerData>> loadPage(int page, int pageSize, QString q);
    // Start and end only when given; "asc" = sortField when sortASC, else "desc" = sortField.
    static QCoro::Task<QList<PerformanceData>> performanceList(std::optional<QDateTime> start,
                                                               std::optional<QDateTime> end, QString sortField,
                                                               PerformanceQuery options = {});
    static QCoro::Task<bool> deleteData(qint64 id);
    // A plain salesman; an empty name is refused before anything is sent.
    static QCoro::Task<SaveAnswer<OwnerData>> saveOwnerInfo(QString name, SaveOwnerOptions options = {});
    static QCoro::Task<QList<UserData>> loadUserList();
    // accepted (when given, and awaited) tells whether the service took the change.
    static QCoro::Task<QList<UserData>> updatePushMsg(qint64 userId, bool pushMsg, bool *accepted = nullptr);
    static QCoro::Task<bool> saveUserInfo(OwnerSaveInfo info);

    // The body saveUserInfo sends, in the service's key order.
    static nlohmann::ordered_json userInfoBody(const OwnerSaveInfo &info);
};
