#include "model/goods/select_unit_page_state.h"

#include "model/goods/goods_info_model.h"
#include "model/stock/stock_model.h"
#include "model/goods/unit_model.h"
#include "util/language.h"
#include "util/pub_item.h"
#include "util/toast.h"

namespace {
// A copy through the record's JSON form, as the page keeps it apart from the model's unit.
UnitData selectUnitPageCopy(const UnitData &unit) {
    const std::optional<Json> json = UnitDataToJson(unit);
    const std::optional<UnitData> back = json ? UnitDataFromJson(*json) : std::nullopt;
    return back.value_or(unit);
}

bool selectUnitPageClosesAtOnce(const UnitData &unit) {
    const qint64 type = unit.unitType.value_or(0);
    return type == 0 || type == 1;
}
} // namespace

SelectUnitPageState::SelectUnitPageState(const UnitData &present, const GoodsInfoModel *model)
    : selectUnit(selectUnitPageCopy(present)), m_present(present), m_model(model) {}

SelectUnitPageState::~SelectUnitPageState() = default;

QCoro::Task<void> SelectUnitPageState::loadData(bool refresh) {
    // A refresh (a new search) is never dropped: it makes an answer still on its way stale.
    if (!refresh && (loading || endReached))
        co_return;
    if (refresh) {
        units.clear();
        page = 1;
        endReached = false;
    }
    loading = true;
    UnitListQuery query;
    query.pageSize = pageSize;
    query.q = searchText;
    const ScreenWork::Ticket self = m_work.latest(slot::list);
    const std::optional<QList<UnitData>> answer = co_await self(UnitModel::loadList(page, query));
    if (!answer)
        co_return;
    ++page;
    units.append(*answer);
    for (UnitData &u : units) {
        if (!selectUnit.id || u.id != selectUnit.id)
            continue;
        for (UnitDataSpecList &s : u.specList) {
            bool chosen = false;
            for (const UnitDataSpecList &c : selectUnit.specList)
                chosen = chosen || (c.id == s.id && c.select);
            s.select = chosen;
        }
    }
    if (answer->size() < pageSize)
        endReached = true;
    loading = false;
}

bool SelectUnitPageState::wantsMore(int position, int maximum) const {
    return position >= maximum && !loading && !endReached;
}

void SelectUnitPageState::setSearch(const QString &text) { searchText = text; }

bool SelectUnitPageState::isSelected(const UnitData &unit) const { return unit.id && unit.id == selectUnit.id; }

QString SelectUnitPageState::countText() const {
    return ttArgs(QStringLiteral("全部一共%s条记录"), {QString::number(units.size())});
}

void SelectUnitPageState::writeBack() {
    for (UnitData &u : units)
        if (isSelected(u))
            u = selectUnit;
}

QCoro::Task<bool> SelectUnitPageState::stockQuit(const UnitDataSpecList &spec) {
    StockQuitArgs args;
    if (m_model) {
        args.goodsId = m_model->goodsInfo.id;
        args.goodsName = m_model->goodsInfo.name.value_or(QString());
        args.unitName = m_model->selectUnit.name.value_or(QString());
    }
    args.skuName = spec.name;
    args.specId = spec.id;
    co_return co_await StockModel::checkGoodsSkuStockQuit(args);
}

QCoro::Task<bool> SelectUnitPageState::_selectUnitProcess(UnitData unit) {
    if (unit.id != m_present.id) {
        const QList<UnitDataSpecList> specs = m_present.specList;
        for (const UnitDataSpecList &s : specs)
            if (co_await stockQuit(s))
                co_return false;
    }
    if (unit.id != selectUnit.id) {
        for (UnitData &u : units)
            if (isSelected(u))
                for (UnitDataSpecList &s : u.specList)
                    s.select = false;
        for (UnitDataSpecList &s : unit.specList)
            if (s.id && s.id == unit.defaultSpecId)
                s.select = true;
        selectUnit = unit;
        writeBack();
    }
    co_return true;
}

QCoro::Task<SelectUnitPageState::Press> SelectUnitPageState::pressRow(int unitIndex) {
    if (unitIndex < 0 || unitIndex >= units.size())
        co_return Press::Nothing;
    const UnitData unit = units[unitIndex];
    const ScreenWork::Ticket self = m_work.alive();
    const ScreenWork::Answer<bool> go = co_await self(_selectUnitProcess(unit));
    if (!go.yes())
        co_return Press::Nothing;
    co_return selectUnitPageClosesAtOnce(unit) ? Press::Close : Press::Rebuild;
}

QCoro::Task<SelectUnitPageState::Press> SelectUnitPageState::pressChip(int unitIndex, int specIndex) {
    if (unitIndex < 0 || unitIndex >= units.size() || specIndex < 0 || specIndex >= units[unitIndex].specList.size())
        co_return Press::Nothing;
    const UnitData unit = units[unitIndex];
    const UnitDataSpecList spec = unit.specList[specIndex];
    const bool lockedDefault = spec.id && spec.id == selectUnit.defaultSpecId && selectUnit.unitType.value_or(0) != 2;
    if (lockedDefault) {
        Toast::show(ttArgs(QStringLiteral("%s单位必须选择默认规格！"),
                           {UnitType::getTypeName(selectUnit.unitType.value_or(0))}));
        co_return Press::Nothing;
    }
    const ScreenWork::Ticket self = m_work.alive();
    const ScreenWork::Answer<bool> go = co_await self(_selectUnitProcess(unit));
    if (!go.yes())
        co_return Press::Nothing;
    if (selectUnitPageClosesAtOnce(unit))
        co_return Press::Close;
    for (UnitDataSpecList &s : selectUnit.specList)
        if (s.id == spec.id && !(s.id == selectUnit.defaultSpecId && selectUnit.unitType.value_or(0) != 2)) {
            s.select = !s.select;
            break;
        }
    writeBack();
    co_return Press::Rebuild;
}

QCoro::Task<bool> SelectUnitPageState::save() {
    bool any = false;
    for (const UnitDataSpecList &s : selectUnit.specList)
        any = any || s.select;
    if (!any) {
        Toast::show(tt(QStringLiteral("请先在列表中点选所需单位及规格")));
        co_return false;
    }
    const QList<UnitDataSpecList> specs = m_present.specList;
    for (const UnitDataSpecList &s : specs) {
        if (!s.select)
            continue;
        bool dropped = false;
        for (const UnitDataSpecList &c : selectUnit.specList)
            dropped = dropped || (c.id == s.id && !c.select);
        if (dropped && co_await stockQuit(s))
            co_return false;
    }
    co_return true;
}

void SelectUnitPageState::unitAdded(UnitData unit) {
    for (UnitDataSpecList &s : unit.specList)
        s.select = true;
    selectUnit = std::move(unit);
}

void SelectUnitPageState::unitEdited(int unitIndex, UnitData unit) {
    if (unitIndex < 0 || unitIndex >= units.size())
        return;
    if (!unit.specList.isEmpty())
        unit.specList.first().select = true;
    units[unitIndex] = std::move(unit);
}
