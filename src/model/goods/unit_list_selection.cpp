#include "model/goods/unit_list_selection.h"

#include "model/config/firm.h"
#include "model/goods/unit_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

namespace {
QString unitListDefaultTips(const QString &name) {
    return ttArgs(QStringLiteral("系统设置模块中，指定了【%s】为默认单位，不能删除，你可以先调整系统设置中的默认单位，再删除"), {name});
}
} // namespace

void UnitListSelection::checkAll(bool on, const QList<qint64> &shownIds) {
    m_checked = on ? shownIds : QList<qint64>{};
}

void UnitListSelection::checkRow(qint64 id, bool on) {
    if (on && !m_checked.contains(id))
        m_checked << id;
    else if (!on)
        m_checked.removeAll(id);
}

QCoro::Task<bool> UnitListSelection::deleteRow(const UnitData &unit) {
    const QString name = unit.name.value_or(QString());
    if (!unit.id)
        co_return false;
    if (Firm::defaultUnit && Firm::defaultUnit->id == unit.id) {
        TipsRequest tips;
        tips.content = unitListDefaultTips(name);
        co_await DialogHooks::showTips(tips);
        co_return false;
    }
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除当前单位【%s】及其所有的规格明细"), {name});
    if (!co_await DialogHooks::showConfirm(ask))
        co_return false;
    const QList<qint64> ids{*unit.id};
    co_return co_await UnitModel::deleteUnit(ids);
}

QCoro::Task<bool> UnitListSelection::deleteChecked() {
    if (m_checked.isEmpty())
        co_return false;
    const QList<qint64> ids = m_checked;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除%s个单位及其所有的规格吗?"), {QString::number(ids.size())});
    if (!co_await DialogHooks::showConfirm(ask))
        co_return false;
    if (!co_await UnitModel::deleteUnit(ids))
        co_return false;
    m_checked.clear();
    co_return true;
}
