#include "model/goods/select_attr_sheet_state.h"

#include "model/goods/attr_model.h"
#include "model/std_model.h"
#include "util/language.h"
#include "util/toast.h"

SelectAttrSheetState::SelectAttrSheetState(AttrTypeData t, QList<AttrData> given)
    : type(std::move(t)), chosen(std::move(given)) {}

SelectAttrSheetState::~SelectAttrSheetState() = default;

QCoro::Task<void> SelectAttrSheetState::loadAttrList() {
    // The answer of the last search wins; an older one arriving later is dropped.
    const ScreenWork::Ticket self = m_work.latest(slot::list);
    std::optional<QList<AttrData>> answer =
        co_await self(StdModel::loadAttrList(1, searchText, type.id.value_or(0), loadPageSize));
    if (!answer)
        co_return;
    for (AttrData &a : *answer) {
        bool held = false;
        for (const AttrData &c : std::as_const(chosen))
            held = held || (a.id && c.id == a.id);
        a.select = held;
    }
    attrList = std::move(*answer);
}

std::optional<QList<AttrData>> SelectAttrSheetState::tap(int index) {
    if (index < 0 || index >= attrList.size())
        return std::nullopt;
    if (!type.multi)
        return QList<AttrData>{attrList[index]};
    attrList[index].select = !attrList[index].select;
    return std::nullopt;
}

void SelectAttrSheetState::invertAll() {
    for (AttrData &a : attrList)
        a.select = !a.select;
}

void SelectAttrSheetState::clear() {
    for (AttrData &a : attrList)
        a.select = false;
}

QCoro::Task<void> SelectAttrSheetState::search(QString text) {
    searchText = std::move(text);
    co_await loadAttrList();
}

QCoro::Task<std::optional<QList<AttrData>>> SelectAttrSheetState::addDetail(QString name) {
    if (name.isEmpty())
        co_return std::nullopt;
    // The same name again while it is being stored (Enter twice) stores nothing.
    const ScreenWork::Busy busy = m_work.once({slot::add, name});
    if (!busy)
        co_return std::nullopt;
    const qint64 typeId = type.id.value_or(0);
    const std::optional<qint64> id = co_await busy(AttrModel::saveAttr(name, typeId));
    if (!id)
        co_return std::nullopt;
    AttrData d;
    d.id = id;
    d.name = name;
    d.select = true;
    d.sortId = attrList.size();
    d.typeId = typeId;
    d.sys = false;
    if (!type.multi)
        co_return QList<AttrData>{d};
    attrList.append(d);
    co_return std::nullopt;
}

QCoro::Task<bool> SelectAttrSheetState::renameDetail(int index, QString name) {
    if (index < 0 || index >= attrList.size() || name.isEmpty() || name == attrList[index].name.value_or(QString()))
        co_return false;
    const std::optional<qint64> id = attrList[index].id;
    const ScreenWork::Busy busy = m_work.once({slot::save, id.value_or(0)});
    if (!busy)
        co_return false;
    if (!co_await busy(AttrModel::saveAttr(name, type.id.value_or(0), id)))
        co_return false;
    // The list may have been reloaded meanwhile: the detail of that id shows the new name.
    for (AttrData &a : attrList)
        if (a.id == id)
            a.name = name;
    co_return true;
}

std::optional<QList<AttrData>> SelectAttrSheetState::save() const {
    QList<AttrData> marked;
    for (const AttrData &a : attrList)
        if (a.select)
            marked << a;
    // Hidden by a search or a failed load: the user never saw it to take it off.
    for (const AttrData &c : type.multi ? chosen : QList<AttrData>{}) {
        bool shown = false;
        for (const AttrData &a : attrList)
            shown = shown || (c.id && a.id == c.id);
        if (!shown) {
            AttrData kept = c;
            kept.select = true;
            marked << kept;
        }
    }
    if (marked.size() > maxChosen) {
        Toast::show(tt(QStringLiteral("一个货品不支持超过30个")) + QLatin1Char(' ') + type.name.value_or(QString()));
        return std::nullopt;
    }
    return marked;
}

QCoro::Task<bool> SelectAttrSheetState::renameType(AttrTypeData type, QString name) {
    if (name.isEmpty())
        co_return false;
    const std::optional<qint64> id = co_await AttrModel::updateAttrType(type.multi, type.id, name);
    co_return id.has_value();
}
