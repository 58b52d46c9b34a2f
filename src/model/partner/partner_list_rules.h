#pragma once
// The decisions of the partner screens kept apart from their widgets: the grid's sort field,
// the label of a tree node, the checked ids, the batch-edit bodies, the price level delete
// guard and the approval of a shop visitor's application.
#include "entity/base/customer_side_entity.h"
#include "entity/base/price_level_entity.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace PartnerListRules {
// "level_name" → "level_id", "owner_name" → "owner_id"; other fields (or none) unchanged.
std::optional<QString> customerSortField(const std::optional<QString> &field);
// A label node (one without children, keyed by the label's id) gives its id; a group or no
// node gives none.
std::optional<qint64> labelIdOfNode(const std::optional<QString> &key, qsizetype childCount);
} // namespace PartnerListRules

// The ids checked in a partner grid. They are emptied on every reload from page 1 (search,
// tree, filter), so a batch command takes only what the rows show checked.
class PartnerCheckedIds {
public:
    const QList<qint64> &ids() const { return m_ids; }
    void checkAll(bool on, const QList<qint64> &shownIds);
    void checkRow(qint64 id, bool on);
    void clear() {
        m_ids.clear();
        m_set.clear();
    }
    void pageLoaded(int page) {
        if (page == 1)
            clear();
    }

private:
    QList<qint64> m_ids; // in the order checked
    QSet<qint64> m_set;
};

// What the customer batch page holds; only values that were set are sent.
struct CustomerBatchValues {
    std::optional<PriceLevelData> level;
    QString discount;
    QString comment;
    QString settleDays; // empty: every customer keeps its own term
    int status = 0;     // 0 unchanged, 1 enable, 2 disable
    QList<CustomerLabelData> labels;
    QString birthday;
    std::optional<qint64> ownerId;
    std::optional<QString> ownerName;
};

struct SupplierBatchValues {
    QString comment;
    int status = 0;
    QList<CustomerLabelData> labels;
};

namespace PartnerBatch {
nlohmann::ordered_json customerBody(bool editAll, const QList<qint64> &ids, const CustomerBatchValues &v);
nlohmann::ordered_json supplierBody(bool editAll, const QList<qint64> &ids, const SupplierBatchValues &v);
// POST of a body; true only on "retCode" 0. Another success code shows the answer's message.
QCoro::Task<bool> post(QString path, nlohmann::ordered_json body);
} // namespace PartnerBatch

// What "删" on a price level row does.
struct PriceLevelDeleteDecision {
    enum Kind { defaultTips, confirmWarning, sysTips };
    Kind kind = sysTips;
    QString text;
};

namespace PriceLevelRules {
PriceLevelDeleteDecision deleteDecision(const PriceLevelData &level, const std::optional<PriceLevelData> &defaultLevel);
// The grid's rows of a page: every level on page 1, nothing after.
QList<PriceLevelData> pageOf(int page, const QList<PriceLevelData> &levels);
QString typeText(const std::optional<QString> &type);
} // namespace PriceLevelRules

// The approval of a shop visitor: which number to search, and what to ask and send after.
struct ApplyApprovalStep {
    enum Action { bind, reply };
    QString question;
    Action action = reply;
    std::optional<qint64> tpId; // bind
    std::optional<QString> openId;
    std::optional<QString> code;
};

namespace ApplyApprovalRules {
// The text to search an existing customer by: the phone, else the code (e-mail), else none.
std::optional<QString> searchText(const CustomerApplyData &apply);
// After the search (a match is the found row with an "id"); every step carries the
// application's "open_id".
ApplyApprovalStep decide(const CustomerApplyData &apply, const std::optional<nlohmann::ordered_json> &match);
} // namespace ApplyApprovalRules
