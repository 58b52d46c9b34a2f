#include "json/json_value.h"
#include "model/goods/sku_group_edit_state.h"

#include "model/config/firm.h"
#include "model/goods/sku_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

namespace {
QString skuDuplicateQuestion(const QString &text) { return ttArgs(QStringLiteral("%s出现了重名，继续保存吗？"), {text}); }

struct SkuSaveRefusal {
    QString msg;
    std::optional<qint64> code;
    std::optional<qint64> billId;
    std::optional<BillType> billType;
};

SkuSaveRefusal skuRefusalOf(const Json &result) {
    SkuSaveRefusal r;
    if (result.is_object() && result.contains("msg") && result["msg"].is_string())
        r.msg = QString::fromStdString(result["msg"].get<std::string>());
    r.code = jsonInt(result, "code");
    r.billId = jsonInt(result, "id");
    r.billType = jsonBillType(result, "type_id");
    return r;
}

QString skuRenameQuestion(const QString &name) {
    return ttArgs(QStringLiteral("系统所有涉及该SKU的类型名称都将改为【%s】，确认进行吗？"), {name});
}
} // namespace

SkuGroupEditState::SkuGroupEditState(InfoAction action, SkuGroupData group, qint64 typeId, QString typeName)
    : m_action(action), m_group(std::move(group)), m_typeId(typeId), m_typeName(std::move(typeName)) {
    if (m_action == InfoAction::EDIT) {
        for (const SkuGroupDataSkuList &item : m_group.skuList)
            fields.append(SkuNameField{item.id, item.name});
    } else {
        appendFields(4);
    }
}

void SkuGroupEditState::setText(int index, const QString &text) {
    if (index < 0 || index >= fields.size())
        return;
    fields[index].text = text;
    m_changed = true;
}

void SkuGroupEditState::setGroupName(const QString &name) {
    m_group.groupName = name;
    m_changed = true;
}

void SkuGroupEditState::clearField(int index) {
    if (index < 0 || index >= fields.size())
        return;
    fields[index].text.clear();
    m_changed = true;
}

QCoro::Task<bool> SkuGroupEditState::topField(int index) {
    if (index < 0 || index >= fields.size() || !fields[index].id || !m_group.groupId)
        co_return false;
    const qint64 id = *fields[index].id;
    co_await SkuModel::topSku(id, m_typeId, *m_group.groupId);
    // The field may have moved while the request ran.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].id == id) {
            fields.move(i, 0);
            break;
        }
    }
    m_changed = true;
    co_return true;
}

QCoro::Task<SkuSaveOutcome> SkuGroupEditState::save() {
    const QList<SkuNameField> snapshot = fields;
    for (int i = 0; i < snapshot.size(); ++i) {
        const QString &text = snapshot[i].text;
        if (text.isEmpty())
            continue;
        bool twin = false;
        for (int j = 0; j < snapshot.size() && !twin; ++j)
            twin = j != i && snapshot[j].text == text;
        if (!twin)
            continue;
        ConfirmRequest ask;
        ask.content = skuDuplicateQuestion(text);
        if (!co_await DialogHooks::showConfirm(ask))
            co_return SkuSaveOutcome::Stopped;
    }
    QList<SkuGroupDataSkuList> items;
    for (const SkuNameField &f : snapshot) {
        if (f.text.isEmpty())
            continue;
        SkuGroupDataSkuList item;
        item.id = f.id;
        item.name = f.text;
        items << item;
    }
    const Json result = co_await SkuModel::saveData(m_action, m_group.groupId, m_group.groupName.value_or(QString()),
                                                    items, m_typeId, m_typeName);
    if (result.is_object() && result.empty())
        co_return SkuSaveOutcome::Saved;
    const SkuSaveRefusal refusal = skuRefusalOf(result);
    if (refusal.code == -1 && refusal.billId && refusal.billType) {
        bool opened = false;
        BillRefusalRequest r;
        r.title = tt(QStringLiteral("删除失败"));
        r.message = refusal.msg;
        r.billId = *refusal.billId;
        r.typeId = *refusal.billType;
        r.beforeOpen = [&opened, chosen = onBillChosen] {
            opened = true;
            if (chosen)
                chosen();
        };
        co_await DialogHooks::showBillRefusal(r);
        co_return opened ? SkuSaveOutcome::BillOpened : SkuSaveOutcome::Refused;
    }
    TipsRequest tips;
    tips.content = refusal.msg;
    co_await DialogHooks::showTips(tips);
    co_return SkuSaveOutcome::Refused;
}
QCoro::Task<bool> SkuGroupEditState::confirmLeave() {
    if (!m_changed)
        co_return true;
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认放弃输入的内容吗？"));
    ask.cancel = tt(QStringLiteral("返回"));
    co_return co_await DialogHooks::showConfirm(ask);
}

QString SkuGroupEditState::typeNameOf(qint64 typeId) {
    if (!Firm::config)
        return QString();
    return (typeId == 2 ? Firm::config->colorTypeName : Firm::config->sizeTypeName).value_or(QString());
}

QCoro::Task<bool> SkuGroupEditState::renameType(qint64 typeId, const QString &oldName, const QString &newName) {
    if (newName.isEmpty() || newName == oldName)
        co_return false;
    ConfirmRequest ask;
    ask.content = skuRenameQuestion(newName);
    if (!co_await DialogHooks::showConfirm(ask))
        co_return false;
    if (!co_await SkuModel::updateSkuTypeName(typeId, newName))
        co_return false;
    if (Firm::config) {
        if (typeId == 2)
            Firm::config->colorTypeName = newName;
        else if (typeId == 1)
            Firm::config->sizeTypeName = newName;
    }
    co_await Firm::loadModuleList();
    co_return true;
}
