// The goods-bill form's footer items, its action buttons and what they run: the row checks
// before a save, the draft, post and ship saves, labels, spreadsheet import, roll-back,
// deletion and the order actions.
#include "forms/bill/goods_bill_form.h"

#include "entity/bill/bill_type.h"
#include "nav/bill_pages.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "forms/bill/common/bill_money_panels.h"
#include "forms/bill/common/bill_shipping_widgets.h"
#include "nav/form_routes.h"
#include "model/bill/bill_form_rules.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_status.h"
#include "model/bill/cart_model.h"
#include "model/sheet/excel_model.h"
#include "model/config/firm.h"
#include "model/bill/goods_bill_buttons.h"
#include "model/bill/goods_bill_checks.h"
#include "ui/util/screen_work_ui.h"
#include "util/dialog_hooks.h"
#include "util/dialog_tips.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSet>

namespace {
constexpr double kGoodsBillLabelWarn = 500;

ExIconButton *goodsBillActionButton(const GoodsBillButton &b, std::function<void()> onPressed)
{
    ExIconButtonParams p;
    p.text = b.text;
    if (!b.tooltip.isEmpty())
        p.tooltip = b.tooltip;
    const bool saveKey = b.kind == GoodsBillButton::Post;
    if (saveKey) {
        // The form's save keys press it: the key is written on it, not only in its tooltip.
        p.tooltip = b.tooltip + QLatin1Char('\n') + tt(QStringLiteral("热键【Alt+S】快速保存"));
        auto *caption = new QWidget;
        auto *row = new QHBoxLayout(caption);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto *text = new QLabel(b.text);
        text->setObjectName(QStringLiteral("saveText"));
        text->setFont(textStyle(13).font());
        setTextColor(text, WidgetTheme::primary());
        auto *hint = new QLabel(BillFormState::saveKeyHint());
        hint->setObjectName(QStringLiteral("saveHint"));
        hint->setFont(textStyle(10).font());
        setTextColor(hint, WidgetTheme::grey());
        row->addWidget(text);
        row->addWidget(hint);
        p.child = caption;
        p.text.reset();
    }
    p.width = 120;
    p.height = 33;
    p.borderColor = WidgetTheme::primary();
    p.borderWidth = 1;
    p.borderRadius = BorderRadius::circular(4);
    p.textStyle = textStyle(13, WidgetTheme::primary());
    p.skipTraversal = false;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(QStringLiteral("goodsBillButton_%1").arg(int(b.kind)));
    if (saveKey)
        BillFormState::markSaveKeyButton(button);
    return button;
}

QCoro::Task<bool> goodsBillAsk(QString content, bool defOk = true)
{
    if (!DialogHooks::showConfirm)
        co_return false;
    ConfirmRequest r;
    r.content = std::move(content);
    r.defOk = defOk;
    co_return co_await DialogHooks::showConfirm(r);
}

} // namespace

GoodsBillActions GoodsBillActions::real()
{
    GoodsBillActions a;
    a.importExcel = [](BM *bill, QPointer<QObject> screen, bool side,
                       std::function<void(CartGoods *, GoodsSku *, GoodsBatch *)> onLine) {
        return ExcelModel::importExcelBill(bill, std::move(screen), side, std::move(onLine));
    };
    return a;
}

// ---- foot ----

QList<QWidget *> GoodsBillForm::billFooter()
{
    auto changed = [this] {
        bm->refreshTotal();
        footerProvider->refresh();
    };
    const BillConfigData *config = Firm::billConfig(bm->typeId);
    QList<QWidget *> items;
    for (BillFormRules::FooterItem item : BillFormRules::goodsBillFooter(bm->typeId, config)) {
        switch (item) {
        case BillFormRules::FooterItem::Attach: items << new BillAttachWidget(bm); break;
        case BillFormRules::FooterItem::Discount:
            items << new BillDiscountWidget(bm, [this](const QVariantMap &v) { applyBillDiscount(v); });
            break;
        case BillFormRules::FooterItem::Expense:
            items << new BillExpenseWidget(bm, [this] { footerProvider->refresh(); });
            break;
        case BillFormRules::FooterItem::Total: items << new BillTotalWidget(bm, changed); break;
        case BillFormRules::FooterItem::Cash: items << new BillCashWidget(bm); break;
        case BillFormRules::FooterItem::ServiceCash: items << new BillServiceCashWidget(bm); break;
        case BillFormRules::FooterItem::Address: items << new CustomerAddressWidget(bm); break;
        case BillFormRules::FooterItem::Courier: items << new BillCourierWidget(bm); break;
        case BillFormRules::FooterItem::Delivery: items << new BillDeliveryWidget(bm); break;
        case BillFormRules::FooterItem::Invoice: items << new BillInvoiceWidget(bm); break;
        case BillFormRules::FooterItem::OtherInfo:
            if (bm->id != 0)
                items << new BillOtherInfoWidget(bm);
            break;
        }
    }
    return items;
}

void GoodsBillForm::applyBillDiscount(const QVariantMap &values)
{
    bm->setBillDiscount(values.value(QStringLiteral("discount"), 1.0).toDouble());
    bm->setBillRound(values.value(QStringLiteral("calc_type")).toLongLong(),
                     values.value(QStringLiteral("round")).toDouble(),
                     values.value(QStringLiteral("cart_total")).toDouble());
    bm->refreshTotal();
    footerProvider->refresh();
    for (CartGoods *line : std::as_const(bm->cartGoodsList))
        if (!line->expand)
            for (const auto &sku : std::as_const(line->itemList))
                _updateSkuRows(firstGridCtrl, *sku);
    // Custom columns worked out from a price or an amount: printing and saving read the SKUs.
    _updateCustomFromCalcField(_focusCtrl);
}

// ---- buttons ----

QList<QWidget *> GoodsBillForm::billButton()
{
    GoodsBillButtonState state;
    state.typeId = bm->typeId;
    state.status = bm->status;
    state.printBillControl = Firm::config ? Firm::config->printBillControl : 0;
    // Opened on a stored bill: an id of 0 is a new bill.
    state.openedWithId = formArgs().billId.value_or(0) > 0;
    state.hasForceEnd = bm->hasForceEnd();
    if (const BillConfigData *sales = Firm::billConfig(BillType::Sale))
        state.showSendOfSales = sales->showSend;
    QList<QWidget *> out;
    const ScreenWork::Ticket self = work().alive();
    for (const GoodsBillButton &b : GoodsBillButtons::list(state)) {
        std::function<void()> run;
        // While lines are imported the bill is unfinished: nothing that writes it starts.
        const auto idle = [self, this] { return self && !this->work().isBusy(slot::import); };
        switch (b.kind) {
        case GoodsBillButton::Print: run = [self, this] { if (self) BillPages::factory().openPrintBill(this->bm); }; break;
        case GoodsBillButton::Labels: run = [self, this] { if (self) this->printLabels(); }; break;
        case GoodsBillButton::Excel: run = [idle, self, this] { if (idle()) this->importExcel(); }; break;
        case GoodsBillButton::Rollback: run = [idle, self, this] { if (idle()) this->rollbackBill(); }; break;
        case GoodsBillButton::Delete: run = [idle, self, this] { if (idle()) this->deleteBill(); }; break;
        case GoodsBillButton::Draft: run = [idle, self, this] { if (idle()) this->saveBill(0); }; break;
        case GoodsBillButton::Post: run = [idle, self, this] { if (idle()) this->saveBill(1); }; break;
        case GoodsBillButton::Execute: run = [idle, self, this] { if (idle()) this->executeOrder(); }; break;
        case GoodsBillButton::ForceEnd: run = [idle, self, this] { if (idle()) this->forceEndBill(); }; break;
        case GoodsBillButton::RestoreEnd: run = [idle, self, this] { if (idle()) this->restoreEndBill(); }; break;
        case GoodsBillButton::Ship: run = [idle, self, this] { if (idle()) this->saveBill(2); }; break;
        }
        ExIconButton *button = goodsBillActionButton(b, std::move(run));
        // Disabled while its action runs, whichever way it was started.
        switch (b.kind) {
        case GoodsBillButton::Draft:
        case GoodsBillButton::Post:
        case GoodsBillButton::Ship: bindBusy(work(), slot::save, button); break;
        case GoodsBillButton::Rollback:
        case GoodsBillButton::Delete:
        case GoodsBillButton::ForceEnd:
        case GoodsBillButton::RestoreEnd: bindBusy(work(), slot::write, button); break;
        case GoodsBillButton::Excel: bindBusy(work(), slot::import, button); break;
        default: break;
        }
        out << button;
    }
    return out;
}

// ---- saving ----

QCoro::Task<void> GoodsBillForm::saveBill(qint64 status)
{
    if (work().isBusy(slot::import))
        co_return;
    // Taken before the checks: their last step creates goods on the service, so a second
    // press while they run would create them twice.
    ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    const ScreenWork::Answer<bool> checked = co_await busy(_desktopCheckData());
    if (!checked.held())
        co_return;
    if (!checked.answer()) {
        busy.release();
        co_await showBillAfterSave();
        co_return;
    }
    std::optional<QString> action;
    if (status > 0)
        action = BS::getActionName(bm->typeId, status);
    const ScreenWork::Answer<bool> saved = co_await busy(bm->saveBill(status, action));
    if (!saved.held())
        co_return;
    busy.release();
    if (saved.answer())
        co_await saveBillOkProcess(formArgs().billId, formArgs().onSavedBill);
    else
        co_await showBillAfterSave();
}

QCoro::Task<void> GoodsBillForm::showBillAfterSave()
{
    const ScreenWork::Ticket self = work().alive();
    bm->refreshTotal();
    footerProvider->refresh();
    for (FormGridController *ctrl : {firstGridCtrl, secondGridCtrl}) {
        if (!self)
            co_return;
        if (!ctrl || !ctrl->initialized())
            continue;
        const bool side = ctrl == secondGridCtrl;
        QSet<QPair<qint64, qint64>> inBill;
        for (const CartGoods *line : std::as_const(bm->cartGoodsList))
            if (line->expand == side) {
                for (const auto &sku : line->itemList)
                    inBill.insert({line->autoId, sku->autoId});
                // A new goods still waiting for its spec has its row without a SKU: it stays,
                // and so does the cursor the checks put on it.
                if (line->newGoods && line->itemList.isEmpty())
                    inBill.insert({line->autoId, 0});
            }
        const auto rowId = [](const LatticeRow &row, const QString &field) {
            const QVariant v = row.value(field);
            return v.isValid() && !v.isNull() ? v.toLongLong() : qint64(0);
        };
        QSet<QPair<qint64, qint64>> shown;
        for (const LatticeRowPtr &row : ctrl->rows())
            if (const qint64 autoId = rowId(*row, QStringLiteral("auto_id")); autoId != 0)
                shown.insert({autoId, rowId(*row, QStringLiteral("sku_auto_id"))});
        if (shown != inBill)
            co_await rebuildGrid(ctrl);
        else
            updateSideRows(ctrl, side);
    }
}

QCoro::Task<bool> GoodsBillForm::checkGridRows(FormGridController *ctrl, bool second)
{
    if (!ctrl)
        co_return true;
    Toast::show(tt(QStringLiteral("开始检查数据...")));
    const std::vector<LatticeRowPtr> rows = ctrl->rows();
    QList<Json> maps;
    maps.reserve(qsizetype(rows.size()));
    for (const LatticeRowPtr &row : rows)
        maps << gridRowMap(*row);
    const GoodsBillSideCheck side = GoodsBillChecks::checkRows(bm->typeId, second, maps, GoodsBillChecks::rowNotice());
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> grid(ctrl);
    if (side.failure) {
        const GoodsBillCheckFailure &f = *side.failure;
        if (f.tips) {
            Toast::dismissAll();
            if (!co_await self(DialogTips::show(f.text)))
                co_return false;
        } else {
            Toast::show(f.text);
        }
        if (grid && f.row >= 1 && f.row <= int(rows.size()))
            grid->setFocusCell(f.field, rows.at(size_t(f.row - 1)));
        co_return false;
    }
    auto moveToPrice = [&](const QList<int> &noted) {
        if (!second && !noted.isEmpty() && noted.first() <= int(rows.size()))
            ctrl->setFocusCell(QStringLiteral("sku_cart_price"), rows.at(size_t(noted.first() - 1)));
    };
    if (!side.zeroPriceRows.isEmpty()) {
        moveToPrice(side.zeroPriceRows);
        Toast::dismissAll();
        if (const auto go = co_await self(goodsBillAsk(GoodsBillChecks::zeroPriceQuestion(side))); !go.yes() || !grid)
            co_return false;
    }
    if (!side.belowCostRows.isEmpty()) {
        moveToPrice(side.belowCostRows);
        Toast::dismissAll();
        if (const auto go = co_await self(goodsBillAsk(GoodsBillChecks::belowCostQuestion(side))); !go.yes() || !grid)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> GoodsBillForm::_desktopCheckData()
{
    const ScreenWork::Ticket self = work().alive();
    const bool two = bm->typeId == BillType::Production;
    if (firstGridCtrl)
        firstGridCtrl->forceCurrentCellSubmit();
    if (two && secondGridCtrl)
        secondGridCtrl->forceCurrentCellSubmit();
    if (const auto go = co_await self(checkGridRows(firstGridCtrl, false)); !go.yes())
        co_return false;
    if (two) {
        if (const auto go = co_await self(checkGridRows(secondGridCtrl, true)); !go.yes())
            co_return false;
    }
    Toast::dismissAll();
    co_return co_await bm->saveNewGoods();
}

// ---- other buttons ----

QCoro::Task<void> GoodsBillForm::printLabels()
{
    const ScreenWork::Ticket self = work().alive();
    if (bm->cartGoodsList.isEmpty()) {
        Toast::show(tt(QStringLiteral("没有单据明细")));
        co_return;
    }
    if (bm->sumQty == 0) {
        Toast::show(tt(QStringLiteral("货品合计数量为0，不能打印标签")));
        co_return;
    }
    QString question;
    if (SpUtil::getBool(QStringLiteral("expandLabelQty"), true)) {
        if (bm->sumQty > kGoodsBillLabelWarn)
            question = ttArgs(QStringLiteral("一次打印的标签达到%s张，会导致加载标签内容很慢，确认继续吗?"),
                              QStringList{NumValue(bm->sumQty).textForm()});
    } else if (bm->cartGoodsList.size() > kGoodsBillLabelWarn) {
        question = ttArgs(QStringLiteral("一次打印的标签达到%s张，可能会加载标签内容很慢，确认继续吗?"),
                          QStringList{QString::number(bm->cartGoodsList.size())});
    }
    if (!question.isEmpty()) {
        const ScreenWork::Answer<bool> go = co_await self(goodsBillAsk(question));
        if (!go.yes())
            co_return;
    }
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    co_await BillPages::factory().openPrintLabel(bm);
}

QCoro::Task<void> GoodsBillForm::importExcel()
{
    // One import at a time; the save waits for it.
    auto busy = work().once(slot::import);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    FormGridController *ctrl = _focusCtrl ? _focusCtrl : firstGridCtrl;
    QPointer<FormGridController> grid(ctrl);
    const bool side = ctrl == secondGridCtrl;
    auto onLine = [self, this, grid, side](CartGoods *line, GoodsSku *sku, GoodsBatch *batch) {
        if (!self || !grid || !line || !sku)
            return;
        line->expand = side;
        this->_refreshGridColumnHideGoods(grid, *line, sku);
        this->insertRowAboveEntry(grid, line->buildRowData(*sku, batch));
    };
    ScreenWork::Answer<bool> imported(false);
    if (actions.importExcel)
        imported = co_await self(actions.importExcel(bm, this, side, onLine));
    if (!imported.held())
        co_return;
    if (imported.answer()) {
        if (!co_await self(bm->refreshBillGoodsStock(side)))
            co_return;
        if (grid)
            for (CartGoods *line : std::as_const(bm->cartGoodsList))
                if (line->expand == side)
                    for (const auto &sku : std::as_const(line->itemList))
                        _updateSkuRows(grid, *sku);
        bm->refreshTotal();
        footerProvider->refresh();
    }
    Toast::dismissAll();
}

QCoro::Task<void> GoodsBillForm::rollbackBill()
{
    // A second press while the question or the request runs asks and sends nothing again.
    const ScreenWork::Busy busy = work().once(slot::write);
    if (!busy)
        co_return;
    if (isOrderBill(bm->typeId) && bm->status == 2 && bm->hasForceEnd()) {
        co_await DialogTips::show(tt(QStringLiteral("请先取消强制完成")));
        co_return;
    }
    if (const auto go =
            co_await busy(goodsBillAsk(tt(QStringLiteral("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？"))));
        !go.yes())
        co_return;
    const ScreenWork::Answer<bool> done = co_await busy(bm->rollbackBill(bm->id));
    if (!done.yes())
        co_return;
    bm->isSaved = true;
    co_await saveBillOkProcess(formArgs().billId, formArgs().onSavedBill);
}

QCoro::Task<void> GoodsBillForm::deleteBill()
{
    // A second press while the question or the request runs asks and sends nothing again.
    auto busy = work().once(slot::write);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> billId = formArgs().billId;
    if (!billId || *billId <= 0)
        co_return;
    if (const auto go = co_await self(goodsBillAsk(tt(QStringLiteral("警告！单据删除后将不可恢复\n确认删除吗？"))));
        !go.yes())
        co_return;
    const ScreenWork::Answer<bool> done = co_await self(BillListModel::deleteBill(*billId));
    if (!done.yes())
        co_return;
    bm->isDeleted = true;
    co_await saveBillOkProcess(formArgs().billId, formArgs().onSavedBill);
}

QCoro::Task<void> GoodsBillForm::executeOrder()
{
    const ScreenWork::Ticket self = work().alive();
    if (!bm->tp.id || *bm->tp.id == 0) {
        co_await DialogTips::show(tt(QStringLiteral("必须选择客户才能调入单据")));
        co_return;
    }
    const std::optional<QList<BillImportData>> chosen =
        co_await self(BillPages::factory().openOrderExecute(bm));
    if (!chosen || chosen->isEmpty())
        co_return;
    const BillType newType = bm->typeId == BillType::SaleOrder ? BillType::Sale : BillType::Purchase;
    BillFormArgs args;
    args.typeId = newType;
    LoadBillOptions presets;
    presets.tpId = bm->tp.id;
    presets.whse = bm->warehouse;
    presets.owner = bm->owner;
    presets.shopId = bm->shopId;
    presets.shopName = bm->shopName;
    presets.comment = bm->commentCtrl ? bm->commentCtrl->text() : QString();
    presets.tpAddrId = bm->custAddress.id;
    const QList<BillImportData> lines = *chosen;
    presets.importGoods = [lines](BM *bill) -> QCoro::Task<void> {
        co_await bill->importGoods(lines);
        Toast::dismissAll();
    };
    args.tpId = bm->tp.id;
    QString title;
    if (const BillConfigData *c = Firm::billConfig(newType))
        title = c->typeName.value_or(QString());
    FormRoutes::newTab(new GoodsBillForm(args, std::move(presets)), route::GoodsBillForm, title,
                       RouteArgs{{"typeId", billTypeNumber(newType)}});
}

QCoro::Task<void> GoodsBillForm::forceEndBill()
{
    // A second press while the question or the request runs asks and sends nothing again.
    auto busy = work().once(slot::write);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> go = co_await self(goodsBillAsk(
        tt(QStringLiteral("强制完成将订单未执行数量视为放弃处理，订单将改为完成状态，确定继续吗？")), false));
    if (!go.yes())
        co_return;
    const QList<qint64> ids{bm->id};
    const ScreenWork::Answer<bool> done = co_await self(BM::forceEnd(ids));
    if (!done.yes())
        co_return;
    bm->isSaved = true;
    co_await saveBillOkProcess(formArgs().billId, formArgs().onSavedBill);
}

QCoro::Task<void> GoodsBillForm::restoreEndBill()
{
    // A second press while the question or the request runs asks and sends nothing again.
    auto busy = work().once(slot::write);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (const auto go = co_await self(goodsBillAsk(tt(QStringLiteral("确定取消订单强制完成相关数据吗？"))));
        !go.yes())
        co_return;
    const ScreenWork::Answer<bool> done = co_await self(BM::restoreEnd(bm->id));
    if (!done.yes())
        co_return;
    bm->isSaved = true;
    co_await saveBillOkProcess(formArgs().billId, formArgs().onSavedBill);
}
