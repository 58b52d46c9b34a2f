#pragma once
// The record steps the customer and the supplier lists share, over a side: its record, its
// record and batch pages, its model and the texts that name it. A side gives:
//   Record, Model, PageArgs, Page (a page taking PageArgs), BatchPage (ids, editAll);
//   load(id, ok), toJson(record), remove(model, ids), refusal(id, name) (why a row may not go);
//   deleteAsk (one row, %s its name), deleteCheckedAsk (%s the count), pickFirst;
//   the bills the menu starts (saleBill, moneyBill and their texts) and its statement type.
// Only the two list forms include it.
#include "entity/bill/bill_type.h"
#include "forms/base/tp/tp_list_form_base.h"
#include "nav/form_routes.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"

template <typename Side>
std::optional<typename Side::Record> TpListFormBase::pageRecord(const QVariant &result) {
    if (!result.canConvert<typename Side::Record>())
        return std::nullopt;
    return result.template value<typename Side::Record>();
}

template <typename Side>
QList<nlohmann::ordered_json> TpListFormBase::pageRows(int page, const QList<typename Side::Record> &rows) {
    pageLoaded(page);
    QList<nlohmann::ordered_json> maps;
    for (const typename Side::Record &record : rows)
        if (const auto map = Side::toJson(record))
            maps << *map;
    return maps;
}

template <typename Side>
QCoro::Task<void> TpListFormBase::editRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = rowId(row);
    if (!id)
        co_return;
    // The page shows and saves the stored record, never the row's few cells.
    ScreenWork::Busy busy = m_work.once(slot::open);
    if (!busy)
        co_return;
    bool ok = false;
    const auto record = co_await busy(Side::load(id, &ok));
    if (!busy)
        co_return;
    busy.release();
    if (!ok)
        co_return;
    if (!record) {
        Toast::show(tt(QStringLiteral("所选项已删除或权限限制")));
        reload();
        co_return;
    }
    typename Side::PageArgs args;
    args.record = *record;
    args.continueAllowed = true;
    const auto result = co_await self(Routes::inst().to(new typename Side::Page(args)));
    if (!result.held())
        co_return;
    const std::optional<typename Side::Record> saved = pageRecord<Side>(result.answer());
    if (!saved)
        co_return;
    if (const auto map = Side::toJson(*saved))
        m_controller->updateRow(*map, row);
}

template <typename Side>
QCoro::Task<void> TpListFormBase::deleteOne(LatticeRowPtr row, typename Side::Model *model) {
    // A second press while this one runs (its question open or its request out) does nothing.
    const auto start = startRow(slot::remove, namedRow(row));
    if (!start)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const auto &[id, name] = start->record;
    if (const std::optional<QString> refusal = Side::refusal(id, name)) {
        TipsRequest tips;
        tips.content = *refusal;
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    ConfirmRequest ask;
    ask.content = ttArgs(QString::fromUtf8(Side::deleteAsk), {name});
    const ScreenWork::Answer<bool> sure = co_await self(DialogHooks::showConfirm(ask));
    if (!sure.yes())
        co_return;
    const QList<qint64> one{id};
    const ScreenWork::Answer<bool> removed = co_await self(Side::remove(model, one));
    if (removed.yes()) {
        m_checked.checkRow(id, false);
        m_controller->deleteRow({row});
    }
}

template <typename Side>
QCoro::Task<void> TpListFormBase::editChecked() {
    const ScreenWork::Ticket self = work().alive();
    if (checkedIds().isEmpty()) {
        Toast::show(tt(QString::fromUtf8(Side::pickFirst)), 2000);
        co_return;
    }
    const auto result = co_await self(Routes::inst().to(new typename Side::BatchPage(checkedIds(), false)));
    if (result.held() && result.answer().toBool()) {
        clearChecked();
        reload();
    }
}

template <typename Side>
QCoro::Task<void> TpListFormBase::deleteChecked(typename Side::Model *model) {
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (checkedIds().isEmpty())
        co_return;
    ConfirmRequest ask;
    ask.content = ttArgs(QString::fromUtf8(Side::deleteCheckedAsk), {QString::number(checkedIds().size())});
    const ScreenWork::Answer<bool> sure = co_await self(DialogHooks::showConfirm(ask));
    if (!sure.yes())
        co_return;
    const ScreenWork::Answer<bool> removed = co_await self(Side::remove(model, checkedIds()));
    if (removed.yes()) {
        clearChecked();
        reload();
    }
}

template <typename Side>
QList<std::pair<QString, std::function<void(LatticeRowPtr)>>> TpListFormBase::partnerCommands(typename Side::Model *model) {
    const ScreenWork::Ticket self = work().alive();
    const auto bill = [](BillType type) {
        return [type](LatticeRowPtr row) {
            if (const qint64 id = rowId(row))
                FormRoutes::goBillForm(type, {.tpId = id});
        };
    };
    return {{tt(QString::fromUtf8(Side::saleText)), bill(Side::saleBill)},
            {tt(QString::fromUtf8(Side::moneyText)), bill(Side::moneyBill)},
            {tt(QStringLiteral("去对账")), [self, this](LatticeRowPtr row) { if (self) this->openStatement(row, Side::statementType); }},
            {tt(QStringLiteral("价格跟踪")), [self, this](LatticeRowPtr row) { if (self) this->openPriceTrack(row); }},
            {tt(QStringLiteral("批量修改")), [self, this](LatticeRowPtr) { if (self) this->editChecked<Side>(); }},
            {tt(QStringLiteral("批量删除")), [self, this, model](LatticeRowPtr) { if (self) this->deleteChecked<Side>(model); }}};
}
