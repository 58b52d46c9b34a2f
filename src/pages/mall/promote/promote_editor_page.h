#pragma once
// The base of the promotion editors: the working record (`Edit`), the rows and pickers they
// share (name, period, daily window, repeat days, customers, goods, status), the load of a
// record with its goods ids and the save that closes the window with the saved record. An
// editor uses the rows its record has; a member of a row it lacks is never built.
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/mall/mall_promote_edit.h"
#include "pages/mall/promote/promote_rows.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/dialog/price_level_dialog.h"
#include "widgets/state_page/info_page_state.h"

#include <optional>
#include <utility>

namespace promoteeditor {
// A record's "tp_list", stored bare by some records and optional by others.
inline QString text(const QString &value) { return value; }
inline QString text(const std::optional<QString> &value) { return value.value_or(QString()); }
} // namespace promoteeditor

template <class Edit>
class PromoteEditorPage : public InfoPageState {
public:
    Edit &edit() { return m_edit; }
    // The rows again from the record (after a change the rows show).
    void redraw() { rebuildBody(); }
    QCoro::Task<void> chooseWindow(int choice);
    QCoro::Task<void> chooseRepeat(int position);
    QCoro::Task<void> chooseGoods(int choice);
    QCoro::Task<void> chooseCustomers(int choice);

protected:
    explicit PromoteEditorPage(std::optional<qint64> id, QWidget *parent) : InfoPageState(parent), m_id(id) {}

    // The record of m_id by `load`, then, where it has a goods list, its ids of `kind`.
    template <class Record>
    QCoro::Task<void> loadRecord(QCoro::Task<std::optional<Record>> (*load)(qint64), QString kind);
    // Sends the record (new without an id) and, once accepted, closes with it.
    QCoro::Task<void> saveAndClose(QString path);

    QWidget *nameRow();
    QWidget *periodRow();
    QWidget *windowRow();
    QWidget *repeatRow();
    QWidget *customersRow();
    QWidget *goodsRow();
    QWidget *statusRow();

    std::optional<qint64> m_id;
    Edit m_edit;
};

template <class Edit>
template <class Record>
QCoro::Task<void> PromoteEditorPage<Edit>::loadRecord(QCoro::Task<std::optional<Record>> (*load)(qint64), QString kind) {
    const ScreenWork::Ticket self = work().latest(slot::load);
    // A save before the activity and its goods are in would store defaults and an empty list.
    setPartsLoading();
    const auto record = co_await loadPart(load(*m_id), tt(QStringLiteral("活动资料")), self);
    if (!record)
        co_return;
    m_edit.load(*record, Firm::priceLevelList);
    QStringList failed;
    if (m_edit.needsGoodsIds()) {
        bool ok = false;
        const auto ids = co_await self(PromoteModel::loadIdList(kind, m_edit.rec.id, &ok));
        if (!ids)
            co_return;
        if (ok)
            m_edit.goodsIds = *ids;
        else
            failed << tt(QStringLiteral("活动货品"));
    }
    rebuildBody();
    setPartsLoaded(failed);
}

template <class Edit>
QCoro::Task<void> PromoteEditorPage<Edit>::saveAndClose(QString path) {
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await self(PromoteModel::save(std::move(path), !m_edit.rec.id, m_edit.body()));
    if (!answer || !answer->accepted)
        co_return;
    Toast::show(tt("保存成功！"));
    m_edit.rec.id = answer->record;
    Routes::inst().back(QVariant::fromValue(m_edit.rec));
}

template <class Edit>
QCoro::Task<void> PromoteEditorPage<Edit>::chooseWindow(int choice) {
    if (choice == 0) {
        m_edit.window.wholeDay = true;
        rebuildBody();
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const auto range = co_await self(PromoteRows::pickWindow(m_edit.window.pickerStart(), m_edit.window.pickerEnd()));
    if (!range)
        co_return;
    m_edit.window.pick(range->first, range->second);
    rebuildBody();
}

template <class Edit>
QCoro::Task<void> PromoteEditorPage<Edit>::chooseRepeat(int position) {
    std::optional<QStringList> days;
    if (position > 0) {
        const ScreenWork::Ticket self = work().alive();
        const auto picked = co_await self(PromoteRows::pickDays(position, PromoteRepeat::marked(m_edit.rec.repeatDays, position)));
        if (!self)
            co_return;
        days = picked;
    }
    m_edit.chooseRepeat(position, days);
    rebuildBody();
}

template <class Edit>
QCoro::Task<void> PromoteEditorPage<Edit>::chooseGoods(int choice) {
    m_edit.rec.selectGoodsType = choice;
    if (choice > 0) {
        const ScreenWork::Ticket self = work().alive();
        const auto ids = co_await self(PromoteRows::pickPromoteGoods(m_edit.goodsIds, choice));
        if (!self)
            co_return;
        if (ids)
            m_edit.goodsIds = *ids;
    }
    rebuildBody();
}

template <class Edit>
QCoro::Task<void> PromoteEditorPage<Edit>::chooseCustomers(int choice) {
    if (choice == 0) {
        m_edit.rec.tpList = QString();
    } else {
        SelectPriceLevelOptions o;
        o.selectLevelList = m_edit.customers.chosen;
        const ScreenWork::Ticket self = work().alive();
        const auto picked = co_await self(selectPriceLevel(o));
        if (!picked)
            co_return;
        m_edit.rec.tpList = m_edit.customers.choose(*picked);
    }
    rebuildBody();
}

template <class Edit>
QWidget *PromoteEditorPage<Edit>::nameRow() {
    return PromoteRows::field(tt("活动名称"), m_edit.rec.name.value_or(QString()),
                              [this](const QString &t) { m_edit.rec.name = t; }, QStringLiteral("name"));
}

template <class Edit>
QWidget *PromoteEditorPage<Edit>::periodRow() {
    return PromoteRows::period(tt("活动日期"), m_edit.period.begin, m_edit.period.end,
                               [this](std::optional<QDateTime> b, std::optional<QDateTime> e) {
                                   if (b)
                                       m_edit.period.pickBegin(b->date());
                                   if (e)
                                       m_edit.period.pickEnd(e->date());
                                   m_edit.rec.beginDate = timeToDate(m_edit.period.begin);
                                   m_edit.rec.endDate = timeToDate(m_edit.period.end);
                               });
}

template <class Edit>
QWidget *PromoteEditorPage<Edit>::windowRow() {
    return PromoteRows::choice(tt("限定时间"), m_edit.window.shown(), {tt("不限"), tt("限时，去选择时间范围")},
                               QStringLiteral("window"), [this](int i) { chooseWindow(i); });
}

template <class Edit>
QWidget *PromoteEditorPage<Edit>::repeatRow() {
    return PromoteRows::choice(tt("连续方式"), PromoteRepeat::shown(m_edit.rec.repeatType, m_edit.rec.repeatDays),
                               {tt("每天"), tt("每周"), tt("每月")}, QStringLiteral("repeat"),
                               [this](int i) { chooseRepeat(i); });
}

template <class Edit>
QWidget *PromoteEditorPage<Edit>::customersRow() {
    return PromoteRows::choice(tt("参与客户"), m_edit.customers.shown(promoteeditor::text(m_edit.rec.tpList)),
                               {tt("全部客户"), tt("按报价类型选择")}, QStringLiteral("customers"),
                               [this](int i) { chooseCustomers(i); });
}

template <class Edit>
QWidget *PromoteEditorPage<Edit>::goodsRow() {
    return PromoteRows::choice(tt("参与货品"),
                               PromoteText::goodsRow(m_edit.rec.selectGoodsType.value_or(0), m_edit.goodsIds.size()),
                               {tt("全部货品"), tt("添加参与货品"), tt("添加不参与货品")}, QStringLiteral("goods"),
                               [this](int i) { chooseGoods(i); });
}

template <class Edit>
QWidget *PromoteEditorPage<Edit>::statusRow() {
    return PromoteRows::status(tt("活动状态"), m_edit.rec.status == 1, [this](bool on) { m_edit.rec.status = on ? 1 : 0; });
}
