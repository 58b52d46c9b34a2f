#include "forms/bill/money_bill_form.h"

#include "entity/bill/bill_type.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "nav/bill_pages.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/bill_money_panels.h"
#include "forms/bill/common/bill_shipping_widgets.h"
#include "forms/bill/common/money_form_parts.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "model/config/subject_model.h"
#include "util/decimal.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/common_widget/mouse_resize_widget.h"
#include "widgets/editor/date_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
using MbfJson = nlohmann::ordered_json;

qint64 mbfInt(const LatticeRow *row, const char *key) {
    return row ? row->value(QString::fromLatin1(key)).toLongLong() : 0;
}

QString mbfSettleText(qint64 settle) {
    switch (settle) {
    case 0: return tt(QStringLiteral("未结算"));
    case 1: return tt(QStringLiteral("部分结清"));
    case 2: return tt(QStringLiteral("已结清"));
    default: return QString();
    }
}

MbfJson mbfWriteRow(const TpAcntBillData &bill) {
    MbfJson row = TpAcntBillDataToJson(bill).value_or(MbfJson::object());
    row["need_total"] = moneybill::openAmount(bill);
    return row;
}

} // namespace

MoneyBillForm::MoneyBillForm(BillFormArgs args, QWidget *parent) : BillFormState(std::move(args), parent) {
    setObjectName(QStringLiteral("MoneyBillForm"));
    m_write = moneybill::calcWriteTotal({}, TimeUtils::now());
}

MoneyBillForm::~MoneyBillForm() {
    // The grids go first: their callbacks reach into this form.
    delete m_body;
}

QString MoneyBillForm::cashTypeName() const { return moneybill::cashTypeName(type()); }

QCoro::Task<bool> MoneyBillForm::loadBillData(std::optional<qint64> billId, BillType typeId, LoadBillOptions options) {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> ok = co_await self(BillFormState::loadBillData(billId, typeId, std::move(options)));
    if (!ok.yes())
        co_return false;
    applyMode();
    _calcWriteTotal();
    redraw();
    co_return true;
}

QCoro::Task<void> MoneyBillForm::initData() {
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(BillFormState::initData()) || bm->status != 0 || formArgs().billId.value_or(0) != 0)
        co_return;
    // A new receipt or payment starts at its partner, once the head is drawn.
    QTimer::singleShot(0, this, [self, this] {
        if (!self)
            return;
        if (auto *partner = headerRow() ? headerRow()->findChild<PartnerSelector *>() : nullptr)
            partner->setFocus(Qt::OtherFocusReason);
    });
}

void MoneyBillForm::focusMoneyGrid() {
    auto *lattice = m_moneyGrid ? m_moneyGrid->findChild<LatticeGrid *>() : nullptr;
    if (!lattice || !firstGridCtrl || firstGridCtrl->rows().empty())
        return;
    firstGridCtrl->setFocusCell(QStringLiteral("money"), firstGridCtrl->rows().front());
    lattice->setFocus(Qt::OtherFocusReason);
}

void MoneyBillForm::applyMode() {
    const LatticeGridMode mode = editable() ? LatticeGridMode::normal : LatticeGridMode::select;
    if (m_moneyGrid)
        m_moneyGrid->setMode(mode);
    if (m_writeGrid)
        m_writeGrid->setMode(mode);
    if (bm->status == 1) {
        secondGridCtrl->showOrHideColumn(QStringLiteral("select"), false);
        secondGridCtrl->showOrHideColumn(QStringLiteral("un_total"), false);
        firstGridCtrl->showOrHideColumn(QStringLiteral("is_select"), false);
    }
}

void MoneyBillForm::_calcWriteTotal() {
    m_write = moneybill::calcWriteTotal(bm->writeOffBills, TimeUtils::now());
    rebuildWriteBar();
}

void MoneyBillForm::newBillStarted() { _calcWriteTotal(); }

// ---- head ----

QList<QWidget *> MoneyBillForm::billHeaders() {
    QList<QWidget *> headers;
    auto onPartnerPicked = [this](const TpData &tp) { onPartner(tp); };
    if (type() == BillType::Receipt)
        headers << new ComboCustomer(bm, onPartnerPicked);
    else
        headers << new ComboSupplier(bm, onPartnerPicked);
    headers << new ComboOwner(bm, headProvider) << new ComboShop(bm, headProvider) << new BillCommentEditor(bm);
    return headers;
}

QCoro::Task<void> MoneyBillForm::onPartner(TpData tp) {
    if (tp.id == bm->tp.id)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    // The amount and the save key typed at once after the customer's Enter wait until the
    // keyboard is on the amount; a pick that ends early lets them go where the focus is. The
    // picker lets the keyboard go with its choice, so they are held wherever in the window
    // they land meanwhile.
    if (!m_keyHold)
        m_keyHold = new GoodsBillKeyHold(this);
    m_keyHold->begin({QPointer<QWidget>(this), QPointer<QWidget>(window())}, true);
    const QPointer<GoodsBillKeyHold> hold(m_keyHold);
    const auto holdEnd = qScopeGuard([hold] {
        if (hold)
            hold->deliver();
    });
    if (!co_await self(bm->changeTp(tp)))
        co_return;
    _calcWriteTotal();
    headProvider->refresh();
    if (!co_await self(secondGridCtrl->buildGridData()))
        co_return;
    redraw();
    // The pick is done: the amount is typed next (the held keys follow the move).
    focusAfterHeadPick([this] { focusMoneyGrid(); });
}

// ---- body ----

std::vector<LatticeColumnPtr> MoneyBillForm::moneyCols() {
    return {moneyform::pictureColumn(),
            moneyform::textColumn(QStringLiteral("name"), tt(QStringLiteral("结算账户")), 120, true),
            moneyform::amountColumn(QStringLiteral("money"), cashTypeName() + QLatin1Char(' ') + tt(QStringLiteral("金额")),
                                    100, true, true),
            moneyform::textColumn(QStringLiteral("comment"), tt(QStringLiteral("备注")), 100, false),
            moneyform::checkColumn(QStringLiteral("is_select"), tt(QStringLiteral("填充")), 45)};
}

std::vector<LatticeColumnPtr> MoneyBillForm::billCols() {
    auto typeCol = LatticeColumn::create(
        QStringLiteral("type_id"), tt(QStringLiteral("类型")), LatticeColumnType::text(),
        {.width = 100,
         .readOnly = true,
         .formatter = [](const LatticeCell &cell) -> QVariant { return Firm::billTypeName(cell.value().toLongLong()); },
         .renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
             BillTypeIconParams p;
             p.typeId = ctx.cell ? std::optional<BillType>(billTypeKept(ctx.cell->value().toLongLong())) : std::nullopt;
             p.showName = true;
             return new BillTypeIcon(p);
         },
         .skipCalc = true});
    auto settleCol = LatticeColumn::create(
        QStringLiteral("settle"), tt(QStringLiteral("结算")), LatticeColumnType::text(),
        {.width = 110,
         .readOnly = true,
         .formatter = [](const LatticeCell &cell) -> QVariant {
             return cell.value().isValid() && !cell.value().isNull() ? mbfSettleText(cell.value().toLongLong()) : QString();
         },
         .skipCalc = true});
    const ScreenWork::Ticket self = work().alive();
    auto selectCol = moneyform::checkColumn(QStringLiteral("select"), QString(), 45);
    selectCol->titleWidget = [self, this](const LatticeColumn &) -> QWidget * {
        auto *b = new QPushButton;
        b->setObjectName(QStringLiteral("selectAll"));
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        auto *l = new QHBoxLayout(b);
        l->setContentsMargins(0, 0, 0, 0);
        QWidget *icon = moneyform::checkIcon(self && this->_selectAll);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(icon, 0, Qt::AlignCenter);
        QObject::connect(b, &QPushButton::clicked, b, [self, this] {
            if (self && this->editable())
                this->toggleSelectAll();
        });
        return b;
    };
    return {moneyform::textColumn(QStringLiteral("shop_name"), tt(QStringLiteral("机构")), 50, true),
            typeCol,
            moneyform::textColumn(QStringLiteral("code"), tt(QStringLiteral("编号")), 110, true),
            LatticeColumn::create(QStringLiteral("date"), tt(QStringLiteral("业务日期")), LatticeColumnType::date(),
                                  {.width = 80, .readOnly = true, .skipCalc = true}),
            settleCol,
            moneyform::amountColumn(QStringLiteral("need_total"), tt(QStringLiteral("待核销")), 80, false, true),
            moneyform::amountColumn(QStringLiteral("write_money"), tt(QStringLiteral("本次核销")), 80, true, true),
            moneyform::amountColumn(QStringLiteral("un_total"), tt(QStringLiteral("余额")), 80, false, true),
            selectCol};
}

QWidget *MoneyBillForm::billBody(QSize) {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("moneyBillBody"));
    m_body = body;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const ScreenWork::Ticket self = work().alive();

    auto *left = new QWidget(body);
    left->setObjectName(QStringLiteral("moneyPanel"));
    m_left = left;
    left->setFixedWidth(_leftWidth);
    auto *lc = new QVBoxLayout(left);
    lc->setContentsMargins(0, 0, 0, 0);
    auto *label = plainLabel(tt(QStringLiteral("请填写收款金额")), textStyle(13), QStringLiteral("moneyLabel"));
    label->setFixedHeight(40);
    lc->addWidget(label);
    FormGridParams mp = moneyform::bodyGrid(firstGridCtrl, moneyCols(),
                                            QStringLiteral("money_bill_form_1") + QString::number(billTypeNumber(type())), kMoneyPageSize);
    mp.loadGridData = [self, this](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<MbfJson>> {
        co_return self ? moneyform::pageOf(moneyform::subjectRows(this->bm->cash), page, size) : QList<MbfJson>{};
    };
    mp.onChanged = [self, this](const LatticeGridOnChangedEvent &e) {
        if (!self || !e.row || !e.column)
            return;
        const QString code = e.row->value(QStringLiteral("code")).toString();
        for (int i = 0; i < this->bm->cash.itemList.size(); ++i) {
            SubjectItem &item = *this->bm->cash.itemList[i];
            if (item.code != code)
                continue;
            if (e.column->field == QLatin1String("money")) {
                this->bm->cash.setMoney(i, e.value.toDouble());
                this->bm->refreshTotal();
                this->footerProvider->refresh();
            } else if (e.column->field == QLatin1String("comment")) {
                item.comment = e.value.toString();
            }
            return;
        }
    };
    mp.onCellTap = [self, this](const LatticeGridOnCellTapEvent &e) {
        if (self && e.cell && e.cell->column() && e.cell->column()->field == QLatin1String("is_select"))
            this->fillTap(e.cell);
    };
    mp.onAddRow = [self, this] {
        if (self)
            this->addAccount();
    };
    mp.onKeyPressed = moneyform::spaceTaps(firstGridCtrl, QStringLiteral("is_select"), [self, this](LatticeCell *c) {
        if (self)
            this->fillTap(c);
    });
    m_moneyGrid = new FormGrid(std::move(mp));
    m_moneyGrid->setObjectName(QStringLiteral("moneyGrid"));
    lc->addWidget(m_moneyGrid, 1);
    row->addWidget(left);
    row->addWidget(new MouseResizeWidget([self, this](QPointF d) {
        if (self)
            this->dragHandle(d.x());
    }));

    auto *right = new QWidget(body);
    right->setObjectName(QStringLiteral("writePanel"));
    auto *rc = new QVBoxLayout(right);
    rc->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(right);
    bar->setObjectName(QStringLiteral("writeBar"));
    bar->setFixedHeight(40);
    new QHBoxLayout(bar);
    m_writeBar = bar;
    rc->addWidget(bar);
    FormGridParams wp = moneyform::bodyGrid(secondGridCtrl, billCols(),
                                            QStringLiteral("money_bill_form_2") + QString::number(billTypeNumber(type())), kWritePageSize);
    wp.noRowsWidget = plainLabel(tt(QStringLiteral("没有需要核销的单据")), textStyle(13, QColor::fromRgba(0xFFA5A5A5)),
                                 QStringLiteral("noWriteOff"));
    wp.loadGridData = [self, this](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<MbfJson>> {
        QList<MbfJson> rows;
        if (self)
            for (const TpAcntBillData &b : std::as_const(this->bm->writeOffBills))
                rows << mbfWriteRow(b);
        co_return moneyform::pageOf(rows, page, size);
    };
    wp.onRowDoubleTap = [self, this](const LatticeRowPtr &r, int) {
        if (!self || !r)
            return;
        MbfJson list = MbfJson::array();
        for (const LatticeRowPtr &other : this->secondGridCtrl->rows())
            list.push_back(MbfJson{{"id", mbfInt(other.get(), "id")}, {"type_id", mbfInt(other.get(), "type_id")}});
        BillFormOptions o;
        o.billId = mbfInt(r.get(), "id");
        o.nextBillList = list;
        FormRoutes::goBillForm(billTypeKept(mbfInt(r.get(), "type_id")), o);
    };
    wp.onCellTap = [self, this](const LatticeGridOnCellTapEvent &e) {
        if (self && e.cell && e.cell->column() && e.cell->column()->field == QLatin1String("select"))
            this->selectTap(e.cell);
    };
    wp.onKeyPressed = moneyform::spaceTaps(secondGridCtrl, QStringLiteral("select"), [self, this](LatticeCell *c) {
        if (self)
            this->selectTap(c);
    });
    wp.pasteSubmitsCells = true;
    wp.onCellSubmitted = [self, this](const LatticeGridOnCellSubmittedEvent &e) {
        if (self)
            this->writeMoneyEdited(e);
    };
    // An edit ended by Enter where the cell stays current (the last row) is submitted only when
    // the cell is left: the balance and the summary follow the amount at once.
    wp.onChanged = [self, this](const LatticeGridOnChangedEvent &e) {
        if (self)
            this->writeMoneyEdited(LatticeGridOnCellSubmittedEvent{e.column, e.row, nullptr, e.value});
    };
    m_writeGrid = new FormGrid(std::move(wp));
    m_writeGrid->setObjectName(QStringLiteral("writeGrid"));
    rc->addWidget(m_writeGrid, 1);
    row->addWidget(right, 1);
    rebuildWriteBar();
    return body;
}

void MoneyBillForm::dragHandle(double dx) {
    const int available = m_body ? m_body->width() : width();
    int w = int(_leftWidth + dx);
    w = std::max(w, 200);
    w = std::min(w, available - 560);
    _leftWidth = w;
    if (m_left)
        m_left->setFixedWidth(std::max(0, _leftWidth));
}

void MoneyBillForm::rebuildWriteBar() {
    if (!m_writeBar)
        return;
    auto *l = static_cast<QHBoxLayout *>(m_writeBar->layout());
    while (QLayoutItem *it = l->takeAt(0)) {
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    l->setContentsMargins(6, 0, 6, 0);
    const ScreenWork::Ticket self = work().alive();
    TwoDateSelectorParams dp;
    dp.start = _pickStart ? _pickStart : std::optional<QDateTime>(m_write.billStart);
    dp.end = _pickEnd ? _pickEnd : std::optional<QDateTime>(m_write.billEnd);
    dp.style = textStyle(13, WidgetTheme::primary(), true);
    dp.onChanged = [self, this](std::optional<QDateTime> s, std::optional<QDateTime> e) {
        if (self)
            this->pickRange(s, e);
    };
    auto *dates = new TwoDateSelector(dp);
    dates->setObjectName(QStringLiteral("writeDates"));
    l->addWidget(dates);
    const QString m = QStringLiteral("┋");
    const TextStyle figure = textStyle(14.2, QColor::fromRgba(0xFFEEA300), true);
    if (editable()) {
        const QString open = tt(QStringLiteral("待核销")) + QStringLiteral(" ") + m +
                             QString::number(bm->writeOffBills.size()) + m + QStringLiteral(" ") + tt(QStringLiteral("笔")) +
                             QStringLiteral(" ") + m + roundToCurrency(m_write.unWriteTotal) + m + QStringLiteral(" ");
        auto *t = new SuperRichText({MarkerText(m, figure)}, open);
        t->setObjectName(QStringLiteral("openSummary"));
        l->addWidget(t);
    }
    l->addStretch(1);
    const QString done = tt(QStringLiteral("本次核销")) + QStringLiteral(" ") + m + QString::number(m_write.writeCount) + m +
                         QStringLiteral(" ") + tt(QStringLiteral("笔")) + QStringLiteral(" ") + m +
                         roundToCurrency(m_write.writeTotal) + m;
    auto *w = new SuperRichText({MarkerText(m, textStyle(14.2, WidgetTheme::primary(), true))}, done);
    w->setObjectName(QStringLiteral("writeSummary"));
    l->addWidget(w);
    if (editable()) {
        auto *alloc = new QPushButton(tt(QStringLiteral("自动分摊")));
        alloc->setObjectName(QStringLiteral("autoAlloc"));
        connect(alloc, &QPushButton::clicked, this, [self, this] {
            if (self)
                this->autoAlloc();
        });
        l->addWidget(alloc);
    }
}

// ---- taps and edits ----

QCoro::Task<void> MoneyBillForm::fillTap(LatticeCell *cell) {
    if (!editable() || !cell || !cell->row())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    LatticeRow *row = cell->row();
    Decimal written;
    for (const TpAcntBillData &b : std::as_const(bm->writeOffBills))
        written = written + Decimal::fromDouble(b.writeMoney);
    const double w = written.toDouble();
    const QString code = row->value(QStringLiteral("code")).toString();
    int index = -1;
    for (int i = 0; i < bm->cash.itemList.size(); ++i)
        if (bm->cash.itemList[i]->code == code)
            index = i;
    if (index < 0)
        co_return;
    bm->cash.setSelect(index, !row->value(QStringLiteral("is_select")).toBool(), bm, w);
    if (w == 0 || bm->cash.sumMoney == 0) {
        bm->autoAllocWriteTotal();
        _calcWriteTotal();
    }
    rebuildWriteBar();
    LatticeRowPtr target;
    for (const LatticeRowPtr &r : firstGridCtrl->rows())
        if (r.get() == row)
            target = r;
    if (target)
        firstGridCtrl->updateRow(bm->cash.itemList[index]->toJson(), target);
    footerProvider->refresh();
    if (co_await self(secondGridCtrl->buildGridData()))
        _calcWriteTotal();
}

void MoneyBillForm::selectTap(LatticeCell *cell) {
    if (!editable() || !cell || !cell->row())
        return;
    LatticeRow *row = cell->row();
    const bool on = !cell->value().toBool();
    cell->setValue(on);
    const qint64 id = mbfInt(row, "id");
    for (TpAcntBillData &b : bm->writeOffBills) {
        if (b.id.value_or(0) != id)
            continue;
        b.select = on;
        const double open = moneybill::openAmount(b);
        b.writeMoney = on ? open : 0;
        b.unTotal = on ? 0 : open;
        if (LatticeCell *c = row->cell(QStringLiteral("write_money")))
            c->setValue(b.writeMoney);
        if (LatticeCell *c = row->cell(QStringLiteral("un_total")))
            c->setValue(b.unTotal);
        break;
    }
    if (m_writeGrid)
        m_writeGrid->grid()->update();
    _calcWriteTotal();
}

void MoneyBillForm::writeMoneyEdited(const LatticeGridOnCellSubmittedEvent &e) {
    if (!e.column || e.column->field != QLatin1String("write_money") || !e.row)
        return;
    const qint64 id = mbfInt(e.row.get(), "id");
    for (TpAcntBillData &b : bm->writeOffBills) {
        if (b.id.value_or(0) != id)
            continue;
        b.writeMoney = e.value.toDouble();
        b.unTotal = (Decimal::fromDouble(moneybill::openAmount(b)) - Decimal::fromDouble(b.writeMoney)).toDouble();
        if (LatticeCell *c = e.row->cell(QStringLiteral("un_total")))
            c->setValue(b.unTotal);
        break;
    }
    if (m_writeGrid)
        m_writeGrid->grid()->update();
    _calcWriteTotal();
}

void MoneyBillForm::toggleSelectAll() {
    _selectAll = !_selectAll;
    for (TpAcntBillData &b : bm->writeOffBills) {
        b.select = _selectAll;
        // As a single tick: the balance follows what is written off.
        const double open = moneybill::openAmount(b);
        b.writeMoney = _selectAll ? open : 0;
        b.unTotal = _selectAll ? 0 : open;
    }
    _calcWriteTotal();
    secondGridCtrl->buildGridData();
}

QCoro::Task<void> MoneyBillForm::autoAlloc() {
    if (bm->writeOffBills.isEmpty()) {
        Toast::show(tt(QStringLiteral("没有需要核销的单据")));
        co_return;
    }
    if (bm->cash.sumMoney != 0) {
        bm->autoAllocWriteTotal();
        _calcWriteTotal();
        _selectAll = true;
        co_await secondGridCtrl->buildGridData();
        co_return;
    }
    TipsRequest tips;
    tips.content = ttArgs(QStringLiteral("请先输入%s金额，再自动核销"), {cashTypeName()});
    co_await DialogHooks::showTips(tips);
}

QCoro::Task<void> MoneyBillForm::pickRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    if (start)
        _pickStart = QDateTime(start->date(), QTime(0, 0, 0));
    if (end)
        _pickEnd = QDateTime(end->date(), QTime(23, 59, 59));
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(bm->refreshWriteOffBill(_pickStart, _pickEnd)))
        co_return;
    if (bm->writeOffBills.isEmpty())
        Toast::show(tt(QStringLiteral("无时段内待核销单据！")));
    _calcWriteTotal();
    co_await secondGridCtrl->buildGridData();
}

QCoro::Task<void> MoneyBillForm::addAccount() {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<SubjectItem> item = co_await moneyform::pickAccountLine(self);
    if (!item)
        co_return;
    bm->cash.itemList.append(item);
    bm->cash.refreshMoney();
    firstGridCtrl->appendRows({item->toJson()});
}

// ---- foot ----

QList<QWidget *> MoneyBillForm::billFooter() { return moneyform::billFooter(bm, type(), moneyform::Footer::money); }

QList<QWidget *> MoneyBillForm::billButton() {
    const ScreenWork::Ticket self = work().alive();
    QList<QWidget *> buttons;
    buttons << moneyform::bottomButton(tt(QStringLiteral("打印")), QStringLiteral("printButton"), [self, this] {
        if (self)
            moneyform::printBill(this);
    });
    const bool stored = formArgs().billId.value_or(0) != 0;
    if (stored && bm->status == 0)
        buttons << moneyform::bottomButton(tt(QStringLiteral("删除单据")), QStringLiteral("deleteButton"), [self, this] {
            if (self)
                this->deleteBill();
        });
    if (bm->id == 0 || bm->status == 0)
        buttons << moneyform::bottomButton(BS::getActionName(type(), 0), QStringLiteral("draftButton"), [self, this] {
            if (self)
                this->save(0);
        });
    if (bm->id != 0 && bm->status != 0)
        buttons << moneyform::bottomButton(tt(QStringLiteral("改为草稿")), QStringLiteral("rollbackButton"), [self, this] {
            if (!self)
                return;
            if (!Firm::data.modifyBill.value_or(false)) {
                Toast::show(tt(QStringLiteral("你没有权限修改为草稿")));
                return;
            }
            moneyform::rollbackToDraft(this);
        });
    else
        buttons << moneyform::bottomButton(BS::getActionName(type(), 1), QStringLiteral("saveButton"), [self, this] {
            if (self)
                this->save(1);
        });
    moneyform::bindActionButtons(this, buttons);
    return buttons;
}

QCoro::Task<void> MoneyBillForm::deleteBill() {
    // A second press while the question or the request runs asks and sends nothing again.
    const ScreenWork::Busy busy = work().once(slot::write);
    if (!busy)
        co_return;
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("警告！单据删除后将不可恢复\n确认删除吗？"));
    if (const auto go = co_await busy(DialogHooks::showConfirm(ask)); !go.yes())
        co_return;
    const qint64 id = formArgs().billId.value_or(0);
    if (const auto go = co_await busy(BillListModel::deleteBill(id)); !go.yes())
        co_return;
    bm->isDeleted = true;
    co_await saveBillOkProcess(formArgs().billId, formArgs().onSavedBill);
}

QCoro::Task<void> MoneyBillForm::save(int state) {
    // Taken before the question: a second press while it asks is ignored as well.
    ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    bool anyCash = false;
    for (const auto &item : std::as_const(bm->cash.itemList))
        anyCash = anyCash || (item && item->money != 0);
    if (!anyCash) {
        if (m_write.writeTotal == 0 && m_write.writeCount == 0 && bm->getPreferential() == 0) {
            Toast::show(state == 1 ? tt(QStringLiteral("没有输入收款金额和核销金额，无需下单！"))
                                   : tt(QStringLiteral("没有输入收款金额和核销金额，不能保存！")));
            co_return;
        }
        ConfirmRequest ask;
        ask.content = ttArgs(QStringLiteral("没有录入%s金额，确认继续吗？"), {cashTypeName()});
        if (const auto go = co_await busy(DialogHooks::showConfirm(ask)); !go.yes())
            co_return;
    }
    co_await moneyform::sendBill(this, type(), std::move(busy), state);
}

#include "moc_money_bill_form.cpp"
