#include "model/mall/mall_goods_pick.h"

#include "model/goods/goods_list_model.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace GoodsIdBatch {
QList<qint64> appendFront(const QList<qint64> &batch, const QList<qint64> &added) {
    QList<qint64> out;
    out.reserve(batch.size() + added.size());
    QSet<qint64> seen;
    seen.reserve(batch.size() + added.size());
    for (const QList<qint64> *part : {&added, &batch})
        for (qint64 id : *part)
            if (!seen.contains(id)) {
                seen.insert(id);
                out.append(id);
            }
    return out;
}

QList<qint64> pageSlice(const QList<qint64> &batch, int page, int pageSize) {
    const qsizetype from = qsizetype(page - 1) * pageSize;
    if (page < 1 || pageSize < 1 || from >= batch.size())
        return {};
    return batch.mid(from, qMin<qsizetype>(pageSize, batch.size() - from));
}

QList<RawGoodsData> inSliceOrder(const QList<qint64> &slice, const QList<RawGoodsData> &answered) {
    QHash<qint64, qsizetype> first;
    for (qsizetype i = answered.size() - 1; i >= 0; --i)
        if (answered[i].id)
            first.insert(*answered[i].id, i);
    QList<RawGoodsData> out;
    out.reserve(slice.size());
    for (qint64 id : slice)
        if (const auto it = first.constFind(id); it != first.constEnd())
            out.append(answered[*it]);
    return out;
}

void removeId(QList<qint64> &batch, qint64 id) { batch.removeOne(id); }
} // namespace GoodsIdBatch

MultiGoodsPickState::MultiGoodsPickState(GoodsListModel *model, QObject *parent) : QObject(parent), m_model(model) {
    startTimer = [this](int ms, std::function<void()> fire) { QTimer::singleShot(ms, this, std::move(fire)); };
}

void MultiGoodsPickState::searchChanged(const QString &text) {
    ++m_waiting;
    if (text.isEmpty()) {
        m_model->searchText.clear();
        if (reload)
            reload();
    }
    startTimer(kSearchDelayMs, [this, text] {
        --m_waiting;
        // Only the last change of a burst searches.
        if (m_waiting > 0 || text.isEmpty())
            return;
        m_model->searchText = text;
        if (reload)
            reload();
    });
}

QCoro::Task<MultiGoodsPickState::Confirm> MultiGoodsPickState::confirm() {
    QPointer<GoodsListModel> model(m_model);
    const qint64 count = model->selectCount;
    if (count <= 0)
        co_return tt(QStringLiteral("没有选择货品"));
    if (count > kMaxPick)
        co_return tt(QStringLiteral("一次不能添加超过1000个货品!"));
    // Select-all counted the whole query; the pages not yet loaded are fetched now. A list
    // that ended on a short page has nothing more to load.
    if (model->editAll && model->selectedList().size() < count && model->goodsList.size() % kPageSize == 0) {
        int page = int(model->goodsList.size() / kPageSize) + 1;
        for (;;) {
            const QList<GoodsListData> rows = co_await model->loadPageData(page, kPageSize);
            if (!model)
                co_return QString();
            model->selectRows(rows);
            if (rows.size() < kPageSize || model->selectedList().size() >= count)
                break;
            ++page;
        }
        // A page that failed leaves fewer goods than the count shown: stay (the client told why).
        if (model->selectedList().size() < count)
            co_return QString();
    }
    co_return model->selectedIds();
}

QString PromoteGoodsList::title() const {
    return tt(kind == 2 ? QStringLiteral("添加不参与的货品") : QStringLiteral("添加参与的货品"));
}

QString PromoteGoodsList::headText() const {
    return ttArgs(QStringLiteral("共 %s 款货品"), {QString::number(ids.size())});
}

std::optional<QString> PromoteGoodsList::saveProblem() const {
    if (ids.size() <= kMaxIds)
        return std::nullopt;
    // Shown as they stand.
    return kind == 2 ? QStringLiteral("添加不参与的货品不能超过999个") : QStringLiteral("添加参与货品不能超过999个");
}

QString ShelvesBatch::customerText() const {
    if (!allTp || *allTp)
        return tt(QStringLiteral("全部客户(不限制)"));
    QStringList names;
    for (const PriceLevelData &level : levels)
        names << level.name.value_or(QString());
    return names.join(QStringLiteral(",  "));
}

void ShelvesBatch::chooseCustomers(int choice, const QList<PriceLevelData> &picked) {
    if (choice == 0) {
        allTp = true;
        levels.clear();
        return;
    }
    levels = picked;
    // No level chosen restricts nothing: say so rather than show an empty choice.
    allTp = levels.isEmpty();
}

QString ShelvesBatch::tpList() const {
    QStringList out;
    for (const PriceLevelData &level : levels)
        if (level.id)
            out << QString::number(*level.id);
    return out.join(QLatin1Char(','));
}

double ShelvesBatch::moq() const { return TypedNumber::read(moqText, false).value_or(0.0); }

std::optional<QString> ShelvesBatch::saveProblem() const {
    if (ids.size() > kMaxGoods)
        return tt(QStringLiteral("每次上架货品不能超过1000个"));
    if (ids.isEmpty())
        return tt(QStringLiteral("没有添加任何货品，不能上架"));
    if (!TypedNumber::readable(moqText, false))
        return tt(QStringLiteral("请输入正确的数值"));
    return std::nullopt;
}

QString ShelvesBatch::confirmText() const {
    return ttArgs(QStringLiteral("确认当前%s款货品上架到商城吗？"), {QString::number(ids.size())});
}

nlohmann::ordered_json ShelvesBatch::body() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (qint64 id : ids)
        list.push_back(id);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["moq"] = moq();
    out["tp_list"] = tpList().toStdString();
    out["goods_id_list"] = std::move(list);
    return out;
}

#include "moc_mall_goods_pick.cpp"
