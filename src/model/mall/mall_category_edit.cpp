#include "model/mall/mall_category_edit.h"

#include "model/goods/attr_model.h"
#include "model/config/firm.h"
#include "model/goods/goods_class_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>

namespace MallCategoryEdit {

int clampCols(qint64 cols) { return int(std::clamp<qint64>(cols, 1, 3)); }
int clampRows(qint64 rows) { return int(std::clamp<qint64>(rows, 1, 10)); }

qint64 typedCount(const QString &text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

int initialCols(const std::optional<MallHomeData> &home) {
    return clampCols(home && home->goodsCols ? *home->goodsCols : 2);
}

int initialRows(const std::optional<MallHomeData> &home) {
    return clampRows(home && home->goodsRows ? *home->goodsRows : 1);
}

bool hasCategory(const MallCategoryEntity &record) { return record.categoryId && *record.categoryId != 0; }

bool checksShelves(qint64 categoryType) { return categoryType == 0 || categoryType == 2; }

Json saveBody(const MallCategoryEntity &record, const std::optional<MallHomeData> &home, int cols, int rows,
              bool forceShelves) {
    Json body = Json::object();
    body["home_id"] = home && home->id ? Json(*home->id) : Json(nullptr);
    body["id"] = record.id ? Json(*record.id) : Json(nullptr);
    body["name"] = record.name.toStdString();
    body["category_id"] = record.categoryId ? Json(*record.categoryId) : Json(nullptr);
    body["category_type"] = record.categoryType;
    body["goods_cols"] = cols;
    body["goods_rows"] = rows;
    body["force_shelves"] = forceShelves;
    return body;
}

QCoro::Task<bool> save(MallCategoryEntity record, bool isNew, std::optional<MallHomeData> home, int cols,
                       int rows) {
    bool force = false;
    if (checksShelves(record.categoryType)) {
        bool unShelved = false;
        // A Json answer is handed on whole: the flag is its "data".
        SuccessCallback<Json> onCheck = [&unShelved](const Json &answer, std::optional<qint64>) {
            const Json flag = answer.is_object() ? answer.value("data", Json()) : Json();
            unShelved = flag.is_boolean() && flag.get<bool>();
        };
        Json query = Json::object();
        query["category_id"] = record.categoryId.value_or(0);
        query["category_type"] = record.categoryType;
        co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("mall/category/un_shelves_goods"),
                                                std::move(query), std::nullopt, onCheck);
        if (unShelved) {
            ConfirmRequest ask;
            ask.content = ttArgs(QStringLiteral("所选分类【%s】存在未上架商品，是否立即上架相关商品？"), {record.name});
            force = DialogHooks::showConfirm && co_await DialogHooks::showConfirm(std::move(ask));
        }
    }
    bool done = false;
    SuccessCallback<Json> onSaved = [&done](const Json &, std::optional<qint64> code) { done = code == 0; };
    co_await DioUtils::requestNetwork<Json>(isNew ? Method::POST : Method::PUT, QStringLiteral("mall/category/info"),
                                            Json::object(), saveBody(record, home, cols, rows, force), onSaved);
    co_return done;
}

QCoro::Task<QList<CategoryItem>> loadChildren(qint64 categoryType, qint64 parentId) {
    QList<CategoryItem> out;
    if (categoryType == 0) {
        for (const GoodsClassData &c : co_await GoodsClassModel::loadList(parentId))
            out.append({c.name, c.id.value_or(0), {}, c.parId.value_or(0), c.sonCount, false});
    } else if (categoryType == 1) {
        for (const SysGoodsClassData &c : co_await Firm::loadSysClassType())
            out.append({tt(c.name), c.id.value_or(0), {}, 0, 0, false});
    } else if (categoryType == 2 && parentId == 0) {
        for (const AttrTypeData &t : Firm::attrTypeList)
            out.append({t.name.value_or(QString()), -t.id.value_or(0), {}, 0, 1, false});
    } else if (categoryType == 2) {
        AttrListQuery q;
        q.typeId = parentId;
        for (const AttrData &a : co_await AttrModel::getAttrList(q))
            out.append({a.name.value_or(QString()), a.id.value_or(0), {}, parentId, 0, false});
    }
    co_return out;
}

QCoro::Task<void> CategoryPicker::load() {
    const ScreenWork::Ticket self = m_work.alive();
    if (std::optional<QList<CategoryItem>> rows = co_await self(m_loader(m_record->categoryType, 0)))
        m_rows = std::move(*rows);
}

QCoro::Task<void> CategoryPicker::switchTab(int categoryType) {
    m_record->name.clear();
    m_record->categoryId = 0;
    m_record->categoryType = categoryType;
    m_rows.clear();
    co_await load();
}

QCoro::Task<void> CategoryPicker::select(int index) {
    if (index < 0 || index >= m_rows.size())
        co_return;
    const CategoryItem row = m_rows[index];
    const qint64 chosen = std::llabs(row.id);
    m_record->categoryId = chosen;
    m_record->name = row.name;
    if (row.childCount <= 0)
        co_return;
    const qint64 type = m_record->categoryType;
    if (!row.expanded) {
        const ScreenWork::Ticket self = m_work.alive();
        std::optional<QList<CategoryItem>> answer = co_await self(m_loader(type, chosen));
        if (!answer)
            co_return;
        QList<CategoryItem> &children = *answer;
        // The rows may have been replaced by a tab switch meanwhile.
        if (index >= m_rows.size() || m_rows[index].id != row.id || m_record->categoryType != type)
            co_return;
        m_rows[index].expanded = true;
        for (int i = 0; i < children.size(); ++i) {
            children[i].space = row.space + QStringLiteral("    ");
            m_rows.insert(index + 1 + i, children[i]);
        }
    }
    if (type == 2) {
        // A type is never the choice itself: its first value is, and without values nothing is.
        m_record->categoryId = 0;
        m_record->name.clear();
        for (const CategoryItem &r : m_rows)
            if (r.parentId == chosen && r.id > 0) {
                m_record->categoryId = r.id;
                m_record->name = r.name;
                break;
            }
    }
}

bool CategoryPicker::isChosen(const CategoryItem &row) const {
    return row.id > 0 && m_record->categoryId && *m_record->categoryId == row.id;
}

QString CategoryPicker::saveProblem() const {
    return hasCategory(*m_record) ? QString() : tt(QStringLiteral("必须选择一个分类"));
}

} // namespace MallCategoryEdit
