#include "model/goods/select_sku_sheet_state.h"

#include "json/json_value.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/sku_model.h"
#include "model/std_model.h"
#include "model/stock/stock_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

namespace {
bool skuSheetHoldsId(const QList<SkuGroupDataSkuList> &list, const std::optional<qint64> &id) {
    if (!id)
        return false;
    for (const SkuGroupDataSkuList &e : list)
        if (e.id == id)
            return true;
    return false;
}

bool skuSheetHoldsStdId(const QList<SkuGroupDataSkuList> &list, const std::optional<qint64> &stdId) {
    if (!stdId)
        return false;
    for (const SkuGroupDataSkuList &e : list)
        if (e.stdId == stdId)
            return true;
    return false;
}

bool skuSheetGroupsShowId(const QList<SkuGroupData> &groups, const std::optional<qint64> &id) {
    for (const SkuGroupData &g : groups)
        if (skuSheetHoldsId(g.skuList, id))
            return true;
    return false;
}

bool skuSheetGroupsShowStdId(const QList<SkuGroupData> &groups, const std::optional<qint64> &stdId) {
    for (const SkuGroupData &g : groups)
        if (skuSheetHoldsStdId(g.skuList, stdId))
            return true;
    return false;
}

} // namespace

SelectSkuSheetState::SelectSkuSheetState(SkuType t, QList<SkuGroupDataSkuList> selection, const GoodsInfoModel *model)
    : type(std::move(t)), current(std::move(selection)), m_model(model) {}

SelectSkuSheetState::~SelectSkuSheetState() = default;

QCoro::Task<void> SelectSkuSheetState::loadSkuGroupList() {
    const ScreenWork::Ticket self = m_work.alive();
    std::optional<QList<SkuGroupData>> answer = co_await self(SkuModel::loadGroupList(1, groupPageSize, type.kind));
    if (!answer)
        co_return;
    for (SkuGroupData &g : *answer)
        for (SkuGroupDataSkuList &e : g.skuList)
            e.select = skuSheetHoldsId(current, e.id);
    ownGroups = std::move(*answer);
}

QCoro::Task<void> SelectSkuSheetState::loadStdSku() {
    const ScreenWork::Ticket self = m_work.alive();
    std::optional<QList<SkuGroupData>> answer = co_await self(StdModel::loadColorGroupList(type.kind));
    if (!answer)
        co_return;
    for (SkuGroupData &g : *answer) {
        g.groupName = Language::trans(g.groupName);
        for (SkuGroupDataSkuList &e : g.skuList) {
            e.name = Language::trans(e.name);
            e.select = skuSheetHoldsStdId(current, e.stdId);
        }
    }
    stdGroups = std::move(*answer);
}

bool SelectSkuSheetState::showsStd() const {
    const qint64 trade = Firm::data.tradeId.value_or(0);
    return !stdGroups.isEmpty() && (trade == 1 || trade == 8);
}

void SelectSkuSheetState::toggle(bool standard, int group, int entry) {
    if (standard && !showsStd())
        return;
    QList<SkuGroupData> &list = *groups(standard);
    if (group < 0 || group >= list.size() || entry < 0 || entry >= list[group].skuList.size())
        return;
    SkuGroupDataSkuList &e = list[group].skuList[entry];
    e.select = !e.select;
}

void SelectSkuSheetState::selectAll(bool standard, int group) {
    if (standard && !showsStd())
        return;
    QList<SkuGroupData> &list = *groups(standard);
    if (group < 0 || group >= list.size() || list[group].skuList.isEmpty())
        return;
    const bool mark = !list[group].skuList.first().select;
    for (SkuGroupDataSkuList &e : list[group].skuList)
        e.select = mark;
}

void SelectSkuSheetState::clearAll() {
    for (QList<SkuGroupData> *list : {&ownGroups, &stdGroups})
        for (SkuGroupData &g : *list)
            for (SkuGroupDataSkuList &e : g.skuList)
                e.select = false;
}

QCoro::Task<bool> SelectSkuSheetState::addSkuGroup(int group, QString name) {
    if (name.isEmpty() || group < 0 || group >= ownGroups.size())
        co_return false;
    const std::optional<qint64> groupId = ownGroups[group].groupId;
    // The dialog takes one name after another; the same name again while it is being stored
    // (Enter twice) stores nothing.
    const ScreenWork::Busy busy = m_work.once({slot::add, QString::number(groupId.value_or(0)) + QLatin1Char('/') + name});
    if (!busy)
        co_return false;
    int sameNames = 0;
    for (const SkuGroupData &g : std::as_const(ownGroups))
        for (const SkuGroupDataSkuList &e : g.skuList)
            sameNames += e.name == name ? 1 : 0;
    for (int i = 0; i < sameNames; ++i) {
        if (!DialogHooks::showConfirm)
            co_return false;
        ConfirmRequest ask;
        ask.content = ttArgs(QStringLiteral("%s出现了重名，继续保存吗？"), {name});
        const ScreenWork::Answer<bool> yes = co_await busy(DialogHooks::showConfirm(ask));
        if (!yes.yes())
            co_return false;
    }
    const std::optional<qint64> answer = co_await busy(SkuModel::postSingleSku(type.kind, groupId.value_or(0), name));
    if (!answer)
        co_return false;
    const std::optional<qint64> id = answer;
    // The groups may have been reloaded meanwhile: the entry goes to the group of that id.
    for (SkuGroupData &g : ownGroups)
        if (g.groupId == groupId) {
            SkuGroupDataSkuList e;
            e.id = id;
            e.name = name;
            e.select = true;
            g.skuList.append(e);
            co_return true;
        }
    co_return false;
}

QCoro::Task<bool> SelectSkuSheetState::stockQuit(const SkuGroupDataSkuList &entry) {
    StockQuitArgs args;
    if (m_model) {
        args.goodsId = m_model->goodsInfo.id;
        args.goodsName = m_model->goodsInfo.name.value_or(QString());
        args.unitName = m_model->selectUnit.name.value_or(QString());
    }
    args.skuName = entry.name;
    if (type.kind == SkuType::color)
        args.colorId = entry.id;
    else
        args.sizeId = entry.id;
    co_return co_await StockModel::checkGoodsSkuStockQuit(args);
}

QCoro::Task<std::optional<QList<SkuGroupDataSkuList>>> SelectSkuSheetState::confirm() {
    const ScreenWork::Ticket self = m_work.alive();
    // Every chosen entry that is let go is checked for stock: those of the own groups, and
    // those a shown standard group holds by their standard id.
    QList<SkuGroupDataSkuList> leaving;
    for (const SkuGroupData &g : std::as_const(ownGroups))
        for (const SkuGroupDataSkuList &e : g.skuList)
            if (!e.select && skuSheetHoldsId(current, e.id))
                leaving << e;
    const bool std = showsStd();
    if (std)
        for (const SkuGroupDataSkuList &c : std::as_const(current)) {
            if (!c.id || !c.stdId || skuSheetGroupsShowId(ownGroups, c.id))
                continue;
            for (const SkuGroupData &g : std::as_const(stdGroups))
                for (const SkuGroupDataSkuList &e : g.skuList)
                    if (e.stdId == c.stdId && !e.select && !skuSheetHoldsId(leaving, c.id))
                        leaving << c;
        }
    for (const SkuGroupDataSkuList &e : std::as_const(leaving)) {
        const ScreenWork::Answer<bool> stop = co_await self(stockQuit(e));
        if (!stop.held() || stop.answer())
            co_return std::nullopt;
    }

    QList<SkuGroupDataSkuList> result;
    for (const SkuGroupData &g : std::as_const(ownGroups))
        for (const SkuGroupDataSkuList &e : g.skuList)
            if (e.select)
                result << e;
    // A chosen entry that no loaded group shows (beyond the first 100 groups, or no longer in
    // a group) was never offered for removal: it stays as it was.
    for (const SkuGroupDataSkuList &c : std::as_const(current)) {
        const bool shown = skuSheetGroupsShowId(ownGroups, c.id) || (std && skuSheetGroupsShowStdId(stdGroups, c.stdId));
        if (!shown && !skuSheetHoldsId(result, c.id)) {
            SkuGroupDataSkuList kept = c;
            kept.select = true;
            result << kept;
        }
    }
    QList<qint64> stdIds;
    if (std)
        for (const SkuGroupData &g : std::as_const(stdGroups))
            for (const SkuGroupDataSkuList &e : g.skuList)
                if (e.select && e.stdId)
                    stdIds << *e.stdId;
    bool ok = false;
    const std::optional<QList<Json>> made = co_await self(StdModel::toSku(type.kind, stdIds, &ok));
    if (!made || !ok)
        co_return std::nullopt;
    for (const Json &m : *made) {
        if (!m.is_object())
            continue;
        SkuGroupDataSkuList e;
        e.id = jsonInt(m, "id");
        const auto name = m.find("name");
        e.name = name != m.end() && name->is_string() ? QString::fromStdString(name->get<std::string>()) : QString();
        e.select = true;
        result << e;
    }
    co_return result;
}

QString SelectSkuSheetState::newGroupText() const {
    return tt(QStringLiteral("新增")) + type.name + tt(QStringLiteral("组"));
}
