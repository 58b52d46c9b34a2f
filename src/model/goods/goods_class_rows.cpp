#include "model/goods/goods_class_rows.h"

#include "model/config/firm.h"
#include "model/goods/goods_class_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"

#include <vector>

GoodsClassRows::GoodsClassRows()
    : GoodsClassRows([](qint64 parId) { return GoodsClassModel::loadItemList(parId); }) {}

GoodsClassRows::GoodsClassRows(Loader loadChildren) : m_load(std::move(loadChildren)) {}

int GoodsClassRows::indexOf(qint64 id) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return i;
    return -1;
}

void GoodsClassRows::setTop(QList<GoodsClassData> top) {
    for (GoodsClassData &c : top) {
        c.expand = false;
        c.space.clear();
    }
    m_rows = std::move(top);
}

void GoodsClassRows::appendTop(QList<GoodsClassData> more) {
    for (GoodsClassData &c : more) {
        c.expand = false;
        c.space.clear();
        m_rows << c;
    }
}

int GoodsClassRows::insertIndex(int anchorIndex) const {
    if (anchorIndex < 0 || anchorIndex >= m_rows.size())
        return m_rows.size();
    // The rows after the anchor are its descendants as long as each one's parent is on the
    // path from the anchor down to the row before it (the rows stand in tree order), so a
    // stack of that path does without hashing every id seen.
    std::vector<qint64> path{m_rows[anchorIndex].id.value_or(0)};
    int i = anchorIndex + 1;
    for (; i < m_rows.size(); ++i) {
        const GoodsClassData &r = m_rows[i];
        if (!r.parId)
            break;
        while (!path.empty() && path.back() != *r.parId)
            path.pop_back();
        if (path.empty())
            break;
        path.push_back(r.id.value_or(0));
    }
    return i;
}

void GoodsClassRows::collapse(int index) {
    if (index < 0 || index >= m_rows.size())
        return;
    m_currId = m_rows[index].id;
    m_rows[index].expand = false;
    const int end = insertIndex(index);
    m_rows.remove(index + 1, end - index - 1);
}

void GoodsClassRows::expandWith(int index, QList<GoodsClassData> children) {
    if (index < 0 || index >= m_rows.size())
        return;
    m_currId = m_rows[index].id;
    // Children already shown (a second expand) go first, so no row is doubled.
    const int end = insertIndex(index);
    m_rows.remove(index + 1, end - index - 1);
    GoodsClassData &row = m_rows[index];
    row.expand = true;
    const QString space = row.space + kIndent;
    for (GoodsClassData &c : children) {
        c.space = space;
        c.expand = false;
    }
    for (int i = 0; i < children.size(); ++i)
        m_rows.insert(index + 1 + i, children[i]);
}

QCoro::Task<void> GoodsClassRows::toggle(int index) {
    if (index < 0 || index >= m_rows.size())
        co_return;
    if (m_rows[index].expand) {
        collapse(index);
        co_return;
    }
    const qint64 id = m_rows[index].id.value_or(0);
    QList<GoodsClassData> children = co_await m_load(id);
    // The rows may have changed while the level loaded.
    const int at = indexOf(id);
    if (at >= 0)
        expandWith(at, std::move(children));
}

QCoro::Task<bool> GoodsClassRows::addClass(std::optional<qint64> anchorId, bool child, const QString &name) {
    if (name.isEmpty())
        co_return false;
    const int at = anchorId ? indexOf(*anchorId) : -1;
    if (anchorId && at < 0)
        co_return false;
    const std::optional<GoodsClassData> anchor = at >= 0 ? std::optional(m_rows[at]) : std::nullopt;
    qint64 parId = 0;
    std::optional<qint64> currId;
    if (anchor && child) {
        parId = anchor->id.value_or(0);
    } else if (anchor) {
        parId = anchor->parId.value_or(0);
        currId = anchor->id;
    }
    const std::optional<GoodsClassData> added = co_await GoodsClassModel::addClass(parId, name, currId);
    if (!added || !added->id) {
        Toast::show(tt(QStringLiteral("分类添加失败！")));
        co_return false;
    }
    GoodsClassData row;
    row.id = added->id;
    row.name = name;
    row.sonCount = 0;
    row.expand = false;
    row.parId = parId;
    const int now = anchor ? indexOf(*anchor->id) : -1;
    if (anchor && now < 0)
        co_return true; // the anchor left the grid meanwhile; the next reload shows the class
    if (anchor && child) {
        GoodsClassData &a = m_rows[now];
        ++a.sonCount;
        if (!a.expand) {
            co_await toggle(now);
            co_return true;
        }
        row.space = a.space + kIndent;
    } else if (anchor) {
        row.space = anchor->space;
    }
    m_rows.insert(now >= 0 ? insertIndex(now) : m_rows.size(), row);
    co_return true;
}

QCoro::Task<int> GoodsClassRows::addByDialog(std::optional<qint64> anchorId, bool child, std::function<void()> onAdded) {
    int added = 0;
    for (;;) {
        InputRequest ask;
        ask.title = tt(QStringLiteral("请输入分类名称"));
        ask.maxLength = 100;
        const std::optional<QString> name = co_await DialogHooks::showInput(ask);
        if (!name)
            co_return added;
        if (!name->isEmpty() && co_await addClass(anchorId, child, *name)) {
            ++added;
            if (onAdded)
                onAdded();
        }
    }
}

QCoro::Task<bool> GoodsClassRows::rename(int index) {
    if (index < 0 || index >= m_rows.size())
        co_return false;
    const qint64 id = m_rows[index].id.value_or(0);
    InputRequest ask;
    ask.title = tt(QStringLiteral("请输入分类名称"));
    ask.initial = m_rows[index].name;
    ask.maxLength = 20;
    const std::optional<QString> name = co_await DialogHooks::showInput(ask);
    if (!name)
        co_return false;
    if (name->isEmpty()) {
        Toast::show(tt(QStringLiteral("名称不能为空")));
        co_return false;
    }
    if (!co_await GoodsClassModel::editClass(id, *name))
        co_return false;
    const int at = indexOf(id);
    if (at >= 0)
        m_rows[at].name = *name;
    co_return true;
}

QCoro::Task<ClassDeleteOutcome> GoodsClassRows::remove(int index) {
    if (index < 0 || index >= m_rows.size())
        co_return ClassDeleteOutcome::Kept;
    const GoodsClassData row = m_rows[index];
    const std::optional<qint64> defaultId = Firm::config ? Firm::config->defaultClassId : std::nullopt;
    if (defaultId && row.id == defaultId) {
        ConfirmRequest offer;
        offer.content = tt(QStringLiteral("当前分类是系统配置的默认分类，不能删除，可以修改这个分类的名称，立即修改吗？"));
        co_return co_await DialogHooks::showConfirm(offer) ? ClassDeleteOutcome::RenameOffered
                                                            : ClassDeleteOutcome::Kept;
    }
    if (row.sonCount > 0) {
        ConfirmRequest withChildren;
        withChildren.content = tt(QStringLiteral("分类含有下级分类，是否一并删除？"));
        if (!co_await DialogHooks::showConfirm(withChildren))
            co_return ClassDeleteOutcome::Kept;
    }
    ConfirmRequest sure;
    sure.content = ttArgs(QStringLiteral("确认删除当前分类【%s】？"), {row.name});
    if (!co_await DialogHooks::showConfirm(sure))
        co_return ClassDeleteOutcome::Kept;
    const QString refusal = co_await GoodsClassModel::delClass(row.id.value_or(0));
    if (!refusal.isEmpty()) {
        TipsRequest tips;
        tips.content = refusal;
        co_await DialogHooks::showTips(tips);
        co_return ClassDeleteOutcome::Kept;
    }
    co_return ClassDeleteOutcome::Deleted;
}
