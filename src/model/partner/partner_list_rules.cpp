#include "model/partner/partner_list_rules.h"

#include "network/dio_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/toast.h"

namespace PartnerListRules {
std::optional<QString> customerSortField(const std::optional<QString> &field) {
    if (field == QStringLiteral("level_name"))
        return QStringLiteral("level_id");
    if (field == QStringLiteral("owner_name"))
        return QStringLiteral("owner_id");
    return field;
}

std::optional<qint64> labelIdOfNode(const std::optional<QString> &key, qsizetype childCount) {
    if (!key || childCount > 0)
        return std::nullopt;
    bool ok = false;
    const qint64 id = key->toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}
} // namespace PartnerListRules

void PartnerCheckedIds::checkAll(bool on, const QList<qint64> &shownIds) {
    clear();
    if (!on)
        return;
    m_set.reserve(shownIds.size());
    for (qint64 id : shownIds)
        if (!m_set.contains(id)) {
            m_set.insert(id);
            m_ids << id;
        }
}

void PartnerCheckedIds::checkRow(qint64 id, bool on) {
    if (on) {
        if (!m_set.contains(id)) {
            m_set.insert(id);
            m_ids << id;
        }
    } else if (m_set.remove(id)) {
        m_ids.removeOne(id);
    }
}

namespace {
nlohmann::ordered_json partnerBatchHead(bool editAll, const QList<qint64> &ids) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["edit_all"] = editAll;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (qint64 id : ids)
        list.push_back(id);
    body["id_list"] = list;
    return body;
}

void partnerBatchTail(nlohmann::ordered_json &body, int status, const QList<CustomerLabelData> &labels, bool statusFirst) {
    const auto putStatus = [&] {
        if (status == 1 || status == 2)
            body["status"] = status == 1;
    };
    const auto putLabels = [&] {
        if (labels.isEmpty())
            return;
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (const CustomerLabelData &l : labels)
            if (l.id)
                ids.push_back(*l.id);
        body["label_list"] = ids;
    };
    if (statusFirst) {
        putStatus();
        putLabels();
    } else {
        putLabels();
        putStatus();
    }
}
} // namespace

namespace PartnerBatch {
nlohmann::ordered_json customerBody(bool editAll, const QList<qint64> &ids, const CustomerBatchValues &v) {
    nlohmann::ordered_json body = partnerBatchHead(editAll, ids);
    // Typed in the firm's notation, sent in the "." form the service reads ("0,85" is "0.85").
    const auto plain = [](const QString &typed) { return TypedNumber::plainText(typed, false).value_or(typed).toStdString(); };
    if (!v.discount.isEmpty())
        body["discount"] = plain(v.discount);
    if (!v.comment.isEmpty())
        body["comment"] = v.comment.toStdString();
    if (!v.birthday.isEmpty())
        body["birthday"] = v.birthday.toStdString();
    if (v.level && v.level->id)
        body["level_id"] = *v.level->id;
    if (v.ownerId)
        body["owner_id"] = *v.ownerId;
    partnerBatchTail(body, v.status, v.labels, true);
    if (!v.settleDays.isEmpty())
        body["settle_days"] = plain(v.settleDays);
    return body;
}

nlohmann::ordered_json supplierBody(bool editAll, const QList<qint64> &ids, const SupplierBatchValues &v) {
    nlohmann::ordered_json body = partnerBatchHead(editAll, ids);
    if (!v.comment.isEmpty())
        body["comment"] = v.comment.toStdString();
    partnerBatchTail(body, v.status, v.labels, false);
    return body;
}

QCoro::Task<bool> post(QString path, nlohmann::ordered_json body) {
    std::optional<qint64> code;
    QString message;
    // A JSON payload is the whole answer: its "msg" is the service's word on a code other
    // than 0; without one the user is still told the change did not go through.
    SuccessCallback<nlohmann::ordered_json> onSuccess = [&](const nlohmann::ordered_json &answer, std::optional<qint64> c) {
        code = c.value_or(0);
        for (const char *key : {"msg", "message"}) {
            const auto it = answer.is_object() ? answer.find(key) : answer.end();
            if (message.isEmpty() && it != answer.end() && it->is_string())
                message = QString::fromStdString(it->get<std::string>());
        }
    };
    co_await DioUtils::requestNetwork<nlohmann::ordered_json>(Method::POST, path, std::nullopt, std::move(body),
                                                              onSuccess);
    if (code && *code != 0)
        Toast::show(message.isEmpty() ? tt(QStringLiteral("批量修改未完成")) : message);
    co_return code == 0;
}
} // namespace PartnerBatch

namespace PriceLevelRules {
PriceLevelDeleteDecision deleteDecision(const PriceLevelData &level, const std::optional<PriceLevelData> &defaultLevel) {
    const QString name = level.name.value_or(QString());
    if (defaultLevel && defaultLevel->id && level.id == defaultLevel->id)
        return {PriceLevelDeleteDecision::defaultTips,
                ttArgs(QStringLiteral("系统设置模块中，指定了【%s】为默认报价类型，不能删除，你可以先调整系统设置中的默认报价类型，再删除"),
                       {name})};
    if (level.sys && !*level.sys)
        return {PriceLevelDeleteDecision::confirmWarning,
                ttArgs(QStringLiteral("请谨慎操作！\n\n删除报价类型后，将删除其他所有商品输入的【%s】，并不可恢复，确认继续吗？"), {name})};
    return {PriceLevelDeleteDecision::sysTips, ttArgs(QStringLiteral("【%s】为系统内定报价类型，不能删除，可以修改名称"), {name})};
}

QList<PriceLevelData> pageOf(int page, const QList<PriceLevelData> &levels) {
    return page <= 1 ? levels : QList<PriceLevelData>{};
}

QString typeText(const std::optional<QString> &type) {
    if (type == QStringLiteral("S"))
        return tt(QStringLiteral("批发价"));
    if (type == QStringLiteral("R"))
        return tt(QStringLiteral("零售价"));
    return tt(QStringLiteral("进货价"));
}
} // namespace PriceLevelRules

namespace ApplyApprovalRules {
std::optional<QString> searchText(const CustomerApplyData &apply) {
    if (!apply.tel.isEmpty())
        return apply.tel;
    if (!apply.code.isEmpty())
        return apply.code;
    return std::nullopt;
}

ApplyApprovalStep decide(const CustomerApplyData &apply, const std::optional<nlohmann::ordered_json> &match) {
    ApplyApprovalStep step;
    step.openId = apply.openId.value_or(QString());
    const bool byTel = !apply.tel.isEmpty();
    const bool byCode = !byTel && !apply.code.isEmpty();
    if (!byTel)
        step.code = apply.code;
    if (!byTel && !byCode) {
        step.question = tt(QStringLiteral("用户未提交手机号，确认进行注册码？"));
        return step;
    }
    std::optional<qint64> found;
    QString name;
    if (match && match->is_object()) {
        const auto id = match->find("id");
        if (id != match->end() && id->is_number_integer())
            found = id->get<qint64>();
        const auto n = match->find("name");
        if (n != match->end() && n->is_string())
            name = QString::fromStdString(n->get<std::string>());
    }
    if (found) {
        step.action = ApplyApprovalStep::bind;
        step.tpId = found;
        step.question = ttArgs(byTel ? QStringLiteral("系统发现有老客户【%s】与该申请手机号相同，是否绑定为此客户？")
                                     : QStringLiteral("系统发现有老客户【%s】与该申请邮箱相同，是否绑定为此客户？"),
                               {name});
        return step;
    }
    step.question = tt(QStringLiteral("确认允许该客户访问商城，并注册到客户资料中吗？"));
    return step;
}
} // namespace ApplyApprovalRules
