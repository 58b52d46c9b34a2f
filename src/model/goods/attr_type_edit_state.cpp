#include "model/goods/attr_type_edit_state.h"

#include "model/goods/attr_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

AttrTypeEditState::AttrTypeEditState(InfoAction action, AttrTypeData type)
    : m_action(action), m_type(std::move(type)) {}

QCoro::Task<bool> AttrTypeEditState::load(bool reset, bool *failed) {
    if (m_loading || (!reset && m_allLoaded) || !m_type.id)
        co_return false;
    const ScreenWork::Ticket self = m_work.alive();
    if (reset) {
        m_details.clear();
        m_nextPage = 1;
        m_allLoaded = false;
    }
    m_loading = true;
    AttrListQuery q;
    q.typeId = m_type.id;
    q.page = m_nextPage;
    q.pageSize = kPageSize;
    bool ok = false;
    const std::optional<QList<AttrData>> page = co_await self(AttrModel::getAttrList(q, &ok));
    if (!page)
        co_return false;
    m_loading = false;
    if (failed)
        *failed = !ok;
    if (!ok)
        co_return false;
    ++m_nextPage;
    m_details << *page;
    m_allLoaded = page->size() < kPageSize;
    co_return true;
}

QCoro::Task<bool> AttrTypeEditState::rename(const QString &name) {
    if (name.isEmpty())
        co_return false;
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<qint64> id =
        co_await self(AttrModel::updateAttrType(m_type.multi, m_type.id, name));
    if (!id)
        co_return false;
    m_type.id = id;
    m_type.name = name;
    co_return true;
}

QCoro::Task<bool> AttrTypeEditState::setMulti(bool multi) {
    if (!m_type.id)
        co_return false;
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<qint64> id =
        co_await self(AttrModel::updateAttrType(multi, m_type.id, m_type.name.value_or(QString())));
    if (!id)
        co_return false;
    m_type.multi = multi;
    co_return true;
}

QCoro::Task<bool> AttrTypeEditState::addDetail(const QString &name) {
    if (name.isEmpty() || !m_type.id)
        co_return false;
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<qint64> id = co_await self(AttrModel::saveAttr(name, *m_type.id));
    if (!id)
        co_return false;
    AttrData d;
    d.id = id;
    d.name = name;
    d.typeId = m_type.id;
    m_details << d;
    co_return true;
}

QCoro::Task<void> AttrTypeEditState::renameDetail(int index, const QString &name) {
    if (index < 0 || index >= m_details.size() || name.isEmpty() || !m_type.id)
        co_return;
    const std::optional<qint64> id = m_details[index].id;
    const ScreenWork::Ticket self = m_work.alive();
    if (!co_await self(AttrModel::saveAttr(name, *m_type.id, id)))
        co_return;
    for (AttrData &d : m_details)
        if (d.id == id)
            d.name = name;
}

QCoro::Task<bool> AttrTypeEditState::deleteDetail(int index) {
    if (index < 0 || index >= m_details.size() || !m_details[index].id)
        co_return false;
    const qint64 id = *m_details[index].id;
    const ScreenWork::Ticket self = m_work.alive();
    if (const auto go = co_await self(AttrModel::deleteAttr(id)); !go.yes())
        co_return false;
    m_details.removeIf([id](const AttrData &d) { return d.id == id; });
    co_return true;
}

QCoro::Task<bool> AttrTypeEditState::topDetail(int index) {
    if (index < 0 || index >= m_details.size() || !m_details[index].typeId || !m_details[index].id)
        co_return false;
    const qint64 id = *m_details[index].id;
    const ScreenWork::Ticket self = m_work.alive();
    if (!co_await self(AttrModel::topAttr(id, *m_details[index].typeId)))
        co_return false;
    for (int i = 0; i < m_details.size(); ++i) {
        if (m_details[i].id == id) {
            m_details.move(i, 0);
            break;
        }
    }
    co_return true;
}

QCoro::Task<bool> AttrTypeEditState::deleteType(const AttrTypeData &type) {
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除【%s】及其所有的明细"), {type.name.value_or(QString())});
    if (!type.id || !co_await DialogHooks::showConfirm(ask))
        co_return false;
    const qint64 code = co_await AttrModel::deleteAttrType(*type.id);
    if (code == -1) {
        ConfirmRequest force;
        force.content = tt(QStringLiteral("有货品使用了此类属性，确认删除此类属性及所有货品涉及的属性?"));
        if (!co_await DialogHooks::showConfirm(force))
            co_return false;
        co_await AttrModel::deleteAttrType(*type.id, true);
    }
    co_return true;
}
