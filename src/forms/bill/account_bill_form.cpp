#include "forms/bill/account_bill_form.h"

#include "entity/bill/bill_type.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/money_form_parts.h"
#include "model/bill/account_bill_rules.h"
#include "model/bill/bill_form_rules.h"
#include "model/bill/bill_status.h"
#include "model/bill/cart_model.h"
#include "model/config/shop_model.h"
#include "model/config/subject_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using AbfJson = nlohmann::ordered_json;

std::optional<qint64> abfShopId(const LatticeRow *row) {
    if (!row)
        return std::nullopt;
    const QVariant v = row->value(QStringLiteral("link_id"));
    if (!v.isValid() || v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return v.toLongLong();
}
QString abfCode(const LatticeRow *row) { return row ? row->value(QStringLiteral("code")).toString() : QString(); }
double abfNumber(const LatticeRow *row, const char *key) {
    return row ? row->value(QString::fromLatin1(key)).toDouble() : 0;
}

// Closes the dialog that holds `w` with a value.
void abfCloseWith(QWidget *w, const QVariant &value) {
    for (DialogRoute *r : DialogRoute::stack())
        if (r->isAncestorOf(w)) {
            r->pop(value);
            return;
        }
}

QCoro::Task<std::optional<ShopListData>> abfPickShop(QList<ShopListData> shops) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("shopPicker"));
    auto *col = new QVBoxLayout(box);
    for (int i = 0; i < shops.size(); ++i) {
        auto *b = new QPushButton(shops[i].name, box);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        QObject::connect(b, &QPushButton::clicked, box, [box, i] { abfCloseWith(box, i); });
        col->addWidget(b);
    }
    col->addStretch(1);
    ScaffoldDialogOptions o;
    o.title = tt(QStringLiteral("选择机构"));
    o.width = 400;
    const QVariant r = co_await showScaffoldDialog(box, o);
    bool ok = false;
    const int i = r.toInt(&ok);
    if (!r.isValid() || !ok || i < 0 || i >= shops.size())
        co_return std::nullopt;
    co_return shops[i];
}

QCoro::Task<std::optional<SubjectAccountData>> abfPickAccount(QList<SubjectAccountData> accounts, QString shopName) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("accountPicker"));
    auto *col = new QVBoxLayout(box);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(tt(QStringLiteral("机构"))), 1);
    head->addWidget(new QLabel(tt(QStringLiteral("账户名称"))), 2);
    auto *balanceTitle = new QLabel(tt(QStringLiteral("账户余额")));
    balanceTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(balanceTitle, 1);
    col->addLayout(head);
    auto *scroll = new QScrollArea(box);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    auto *lc = new QVBoxLayout(list);
    for (int i = 0; i < accounts.size(); ++i) {
        auto *b = new QPushButton(list);
        b->setMinimumHeight(36);
        auto *row = new QHBoxLayout(b);
        QLabel *shop = plainLabel(accounts[i].shopName, textStyle(13));
        QLabel *name = plainLabel(accounts[i].name, textStyle(13));
        QLabel *amount = plainLabel(roundToCurrency(accounts[i].total.value_or(0)),
                                    textStyle(13, QColor::fromRgba(0xFFEEA300), true));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QLabel *l : {shop, name, amount})
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(shop, 1);
        row->addWidget(name, 2);
        row->addWidget(amount, 1);
        QObject::connect(b, &QPushButton::clicked, box, [box, i] { abfCloseWith(box, i); });
        lc->addWidget(b);
    }
    lc->addStretch(1);
    scroll->setWidget(list);
    col->addWidget(scroll, 1);
    ScaffoldDialogOptions o;
    o.title = ttArgs(QStringLiteral("选择【%s】账户"), {shopName});
    o.width = 500;
    const QVariant r = co_await showScaffoldDialog(box, o);
    bool ok = false;
    const int i = r.toInt(&ok);
    if (!r.isValid() || !ok || i < 0 || i >= accounts.size())
        co_return std::nullopt;
    co_return accounts[i];
}
} // namespace

AccountBillPickers AccountBillForm::pickers{abfPickShop, abfPickAccount};

AccountBillForm::AccountBillForm(BillFormArgs args, QWidget *parent) : BillFormState(std::move(args), parent) {
    setObjectName(QStringLiteral("AccountBillForm"));
}

AccountBillForm::~AccountBillForm() { delete m_body; }

QCoro::Task<void> AccountBillForm::initData() {
    const ScreenWork::Ticket self = work().alive();
    // Every page of both lists: a firm with more than one page of accounts or shops can
    // choose them all, and their lines show their balances.
    m_accounts.clear();
    for (qint64 page = 1;; ++page) {
        AccountListQuery q;
        q.page = page;
        q.pageSize = kPageSize;
        const std::optional<QList<SubjectAccountData>> part =
            co_await self(SubjectModel::loadAccountList(QStringLiteral("10"), q));
        if (!part)
            co_return;
        m_accounts += *part;
        if (part->size() < kPageSize)
            break;
    }
    if (formArgs().nextBillList)
        nextBillList = BillFormRules::billListFromJson(*formArgs().nextBillList);
    m_shops.clear();
    for (qint64 page = 1;; ++page) {
        ShopListQuery q;
        q.page = page;
        q.pageSize = kPageSize;
        const std::optional<QList<ShopListData>> part = co_await self(ShopModel::loadList(q));
        if (!part)
            co_return;
        m_shops += *part;
        if (part->size() < kPageSize)
            break;
    }
    const ScreenWork::Answer<bool> loaded = co_await self(loadBillData(formArgs().billId, formArgs().typeId));
    if (!loaded.yes())
        co_return;
    for (const auto &line : std::as_const(bm->account.itemList))
        if (line->linkId)
            line->shopName = shopName(line->linkId);
    if (m_grid)
        m_grid->setMode(editable() ? LatticeGridMode::normal : LatticeGridMode::select);
    if (!co_await self(firstGridCtrl->buildGridData()))
        co_return;
    _appendEmptyRow();
    redraw();
}

QString AccountBillForm::shopName(std::optional<qint64> shopId) const {
    for (const ShopListData &s : m_shops)
        if (shopId && s.id == shopId)
            return s.name;
    return QString();
}

QList<QWidget *> AccountBillForm::billHeaders() {
    return {new ComboShop(bm, headProvider), new ComboOwner(bm, headProvider), new BillCommentEditor(bm)};
}

QList<AbfJson> AccountBillForm::rowMaps() const {
    QList<AbfJson> out;
    for (const LatticeRowPtr &r : firstGridCtrl->rows()) {
        const std::optional<qint64> shop = abfShopId(r.get());
        out << AbfJson{{"link_id", shop ? AbfJson(*shop) : AbfJson()},
                       {"code", abfCode(r.get()).toStdString()},
                       {"money", abfNumber(r.get(), "money")}};
    }
    return out;
}

int AccountBillForm::rowIndex(const LatticeRowPtr &row) const {
    const auto rows = firstGridCtrl->rows();
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)] == row)
            return i;
    return -1;
}

void AccountBillForm::focusCell(int rowIdx, const QString &field) {
    const auto rows = firstGridCtrl->rows();
    if (rowIdx >= 0 && rowIdx < int(rows.size()))
        firstGridCtrl->setFocusCell(field, rows[size_t(rowIdx)]);
}

BillSubject::Item AccountBillForm::lineOf(std::optional<qint64> shopId, const QString &code) const {
    for (const auto &line : std::as_const(bm->account.itemList))
        if (line->linkId == shopId && line->code == code)
            return line;
    return nullptr;
}

void AccountBillForm::removeLine(std::optional<qint64> shopId, const QString &code) {
    bm->account.itemList.removeIf([&](const BillSubject::Item &l) { return l->linkId == shopId && l->code == code; });
}

QWidget *AccountBillForm::billBody(QSize) {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("accountBillBody"));
    m_body = body;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    const ScreenWork::Ticket self = work().alive();
    const auto buttonCell = [self, this](const QString &tip, bool shop) {
        return [self, this, tip, shop](const LatticeRenderContext &ctx) -> QWidget * {
            auto *box = new QWidget;
            auto *l = new QHBoxLayout(box);
            l->setContentsMargins(4, 0, 2, 0);
            l->addWidget(new QLabel(ctx.cell ? ctx.cell->value().toString() : QString()), 1);
            if (self && this->editable()) {
                auto *b = new QToolButton;
                b->setObjectName(shop ? QStringLiteral("shopCellButton") : QStringLiteral("accountCellButton"));
                b->setText(QStringLiteral("…"));
                b->setToolTip(tip);
                b->setFocusPolicy(Qt::NoFocus); // the grid keeps the keyboard
                b->setFixedSize(20, 20);
                LatticeRow *raw = ctx.row;
                QObject::connect(b, &QToolButton::clicked, b, [self, this, raw, shop] {
                    if (!self)
                        return;
                    for (const LatticeRowPtr &r : this->firstGridCtrl->rows())
                        if (r.get() == raw) {
                            if (shop)
                                this->shopButton(r);
                            else
                                this->accountButton(r);
                        }
                });
                l->addWidget(b);
            }
            return box;
        };
    };
    LatticeColumnType::DoubleOptions signedMoney;
    signedMoney.decimalPoint = cartmath::totalPlaces().value_or(2);
    signedMoney.negative = true;
    signedMoney.showSign = true;
    auto money = LatticeColumn::create(
        QStringLiteral("money"), type() == BillType::AccountAdjust ? tt(QStringLiteral("增减金额")) : tt(QStringLiteral("转账金额(负数转出)")),
        LatticeColumnType::doubleType(signedMoney),
        {.width = 190,
         .textAlign = LatticeColumnTextAlign::end,
         .enableSorting = false,
         .renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
             const double v = ctx.cell ? ctx.cell->value().toDouble() : 0;
             auto *l = new QLabel(v == 0 ? QString() : (v > 0 ? QStringLiteral("+") : QString()) + roundToCurrency(v));
             l->setObjectName(QStringLiteral("signedMoney"));
             l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             QFont f = l->font();
             f.setBold(true);
             l->setFont(f);
             l->setStyleSheet(QStringLiteral("color:%1;padding-right:4px;")
                                  .arg(QColor::fromRgba(v > 0 ? 0xFFFB7135 : 0xFF59B21E).name()));
             return l;
         },
         .showTotal = true,
         .skipCalc = true});
    std::vector<LatticeColumnPtr> cols{
        LatticeColumn::create(QStringLiteral("shop_name"), tt(QStringLiteral("机构")), LatticeColumnType::text(),
                              {.width = 120,
                               .enableSorting = false,
                               .renderer = buttonCell(tt(QStringLiteral("打开窗口，选择机构")), true),
                               .skipCalc = true}),
        LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("账户名")), LatticeColumnType::text(),
                              {.width = 200,
                               .enableSorting = false,
                               .renderer = buttonCell(tt(QStringLiteral("打开窗口，选择账户")), false),
                               .skipCalc = true}),
        moneyform::amountColumn(QStringLiteral("balance"), tt(QStringLiteral("账户余额")), 100, false),
        money};
    if (type() == BillType::AccountAdjust)
        cols.push_back(moneyform::amountColumn(QStringLiteral("new_balance"), tt(QStringLiteral("新余额")), 120, true, true));
    cols.push_back(moneyform::textColumn(QStringLiteral("comment"), tt(QStringLiteral("备注")), 200, false));
    cols.push_back(moneyform::textColumn(QStringLiteral("code"), tt(QStringLiteral("科目代码")), 80, true, true));
    cols.push_back(moneyform::textColumn(QStringLiteral("link_id"), QString(), 60, true, true));
    for (const auto &c : cols)
        c->enableSorting = false;
    cols[cols.size() - 1]->sys = true;
    cols[cols.size() - 2]->sys = true;

    FormGridParams p = moneyform::bodyGrid(firstGridCtrl, std::move(cols),
                                           QStringLiteral("account_bill_form_") + QString::number(billTypeNumber(type())), kPageSize);
    p.actionColumns = {ActionColumn::del, ActionColumn::number};
    p.loadGridData = [self, this](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<AbfJson>> {
        QList<AbfJson> rows;
        if (self)
            for (const auto &line : std::as_const(this->bm->account.itemList)) {
                if (!line->linkId)
                    continue;
                line->balance = accountbill::balanceOf(this->m_accounts, *line->linkId, line->code).value_or(0);
                line->newBalance = accountbill::newBalanceOf(line->balance, line->money);
                line->shopName = this->shopName(line->linkId);
                rows << line->toJson();
            }
        co_return moneyform::pageOf(rows, page, size);
    };
    p.pasteSubmitsCells = true;
    p.onCellSubmitted = [self, this](const LatticeGridOnCellSubmittedEvent &e) {
        if (self)
            this->cellSubmitted(e);
    };
    p.onDeleteRow = [self, this](const LatticeRowPtr &row) {
        if (self)
            this->deleteRow(row);
    };
    p.onKeyPressed = [self, this](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        // Enter on a shop or account cell does what its button does.
        if (!self || e.kind != LatticeKeyManagerEvent::Kind::down || (e.key != Qt::Key_Return && e.key != Qt::Key_Enter) ||
            !this->editable())
            co_return true;
        LatticeGridStateManager *state = this->firstGridCtrl->stateManager();
        const std::optional<QString> field = state ? state->currentColumnField() : std::nullopt;
        if (!state || state->isEditing() || !field ||
            (*field != QLatin1String("shop_name") && *field != QLatin1String("name")))
            co_return true;
        const LatticeRowPtr row = state->currentRow();
        if (!row)
            co_return true;
        if (*field == QLatin1String("shop_name"))
            this->shopButton(row);
        else
            this->accountButton(row);
        co_return false;
    };
    m_grid = new FormGrid(std::move(p));
    m_grid->setObjectName(QStringLiteral("accountGrid"));
    col->addWidget(m_grid, 1);
    return body;
}

void AccountBillForm::_appendEmptyRow() {
    if (!editable())
        return;
    for (const auto &line : std::as_const(bm->account.itemList))
        if (line->code.isEmpty())
            return;
    firstGridCtrl->appendEmptyRow(AbfJson::object());
}

bool AccountBillForm::_findRepeatAcnt(std::optional<qint64> shopId, std::optional<QString> code, const LatticeRowPtr &row) {
    const std::optional<accountbill::Duplicate> d = accountbill::findRepeatAcnt(rowMaps(), shopId, code, rowIndex(row));
    if (!d)
        return false;
    focusCell(d->focusRow, QStringLiteral("name"));
    TipsRequest tips;
    tips.content = d->message;
    DialogHooks::showTips(tips);
    return true;
}

QCoro::Task<void> AccountBillForm::shopButton(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    firstGridCtrl->forceCurrentCellSubmit();
    const std::optional<ShopListData> shop = co_await self(pickers.shop(m_shops));
    if (!shop)
        co_return;
    _setShop(*shop, row);
    if (!abfCode(row.get()).isEmpty() || !abfShopId(row.get()))
        co_return;
    co_await pickAccount(row);
}

QCoro::Task<void> AccountBillForm::accountButton(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    firstGridCtrl->forceCurrentCellSubmit();
    if (!abfShopId(row.get())) {
        const std::optional<ShopListData> shop = co_await self(pickers.shop(m_shops));
        if (!self)
            co_return;
        if (shop)
            _setShop(*shop, row);
    }
    if (!abfShopId(row.get()))
        co_return;
    co_await pickAccount(row);
}

QCoro::Task<void> AccountBillForm::pickAccount(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    QList<SubjectAccountData> list;
    for (const SubjectAccountData &a : std::as_const(m_accounts))
        if (a.shopId == abfShopId(row.get()))
            list << a;
    const std::optional<SubjectAccountData> account =
        co_await self(pickers.account(list, row->value(QStringLiteral("shop_name")).toString()));
    if (account)
        _setAccount(*account, row);
}

void AccountBillForm::_setShop(const ShopListData &shop, const LatticeRowPtr &row) {
    const QString code = abfCode(row.get());
    if (_findRepeatAcnt(shop.id, code.isEmpty() ? std::nullopt : std::optional<QString>(code), row))
        return;
    const std::optional<qint64> former = abfShopId(row.get());
    if (!former)
        _appendEmptyRow();
    AbfJson values{{"link_id", shop.id ? AbfJson(*shop.id) : AbfJson()}, {"shop_name", shop.name.toStdString()}};
    if (!code.isEmpty()) {
        if (const std::optional<double> balance = accountbill::balanceOf(m_accounts, shop.id.value_or(0), code)) {
            values["balance"] = *balance;
            if (type() == BillType::AccountAdjust)
                values["money"] = accountbill::amountOf(abfNumber(row.get(), "new_balance"), *balance);
        }
    }
    firstGridCtrl->updateRow(values, row);
    if (code.isEmpty())
        return;
    removeLine(former, code);
    BillSubject::FindAddArgs a;
    a.linkId = shop.id;
    a.name = row->value(QStringLiteral("name")).toString();
    a.money = abfNumber(row.get(), "money");
    a.shopName = shop.name;
    BillSubject::Item line = bm->account.findAddItem(code, 0, a);
    line->comment = row->value(QStringLiteral("comment")).toString();
    line->balance = abfNumber(row.get(), "balance");
    line->newBalance = accountbill::newBalanceOf(line->balance, line->money);
    bm->account.refreshMoney();
    bm->refreshTotal();
}

void AccountBillForm::_setAccount(const SubjectAccountData &account, const LatticeRowPtr &row) {
    if (_findRepeatAcnt(account.shopId, account.code, row))
        return;
    const QString formerCode = abfCode(row.get());
    const std::optional<qint64> formerShop = abfShopId(row.get());
    SubjectItem item;
    item.code = account.code;
    item.name = account.name;
    item.shopName = account.shopName;
    item.linkId = account.shopId;
    item.balance = account.total.value_or(0);
    firstGridCtrl->updateRow(item.toJson(), row);
    focusCell(rowIndex(row), QStringLiteral("balance"));
    if (LatticeGridStateManager *state = firstGridCtrl->stateManager())
        state->setEditing(true);
    if (!formerCode.isEmpty())
        removeLine(formerShop, formerCode);
    BillSubject::FindAddArgs a;
    a.linkId = account.shopId;
    a.name = account.name;
    a.money = 0;
    a.shopName = account.shopName;
    BillSubject::Item line = bm->account.findAddItem(account.code, 0, a);
    line->balance = item.balance;
    bm->account.refreshMoney();
    bm->refreshTotal();
}

void AccountBillForm::cellSubmitted(const LatticeGridOnCellSubmittedEvent &e) {
    if (!e.row || !e.column)
        return;
    const QString code = abfCode(e.row.get());
    if (code.isEmpty())
        return;
    const QString field = e.column->field;
    if (field != QLatin1String("money") && field != QLatin1String("new_balance") && field != QLatin1String("comment"))
        return;
    const std::optional<qint64> shop = abfShopId(e.row.get());
    BillSubject::FindAddArgs a;
    a.linkId = shop;
    a.name = e.row->value(QStringLiteral("name")).toString();
    BillSubject::Item line = lineOf(shop, code);
    if (!line)
        line = bm->account.findAddItem(code, 0, a);
    const double balance = abfNumber(e.row.get(), "balance");
    if (field == QLatin1String("money")) {
        line->money = e.value.toDouble();
        line->newBalance = accountbill::newBalanceOf(balance, line->money);
        if (LatticeCell *c = e.row->cell(QStringLiteral("new_balance")))
            c->setValue(line->newBalance);
    } else if (field == QLatin1String("new_balance")) {
        line->money = accountbill::amountOf(e.value.toDouble(), balance);
        line->newBalance = e.value.toDouble();
        if (LatticeCell *c = e.row->cell(QStringLiteral("money")))
            c->setValue(line->money);
    } else {
        line->comment = e.value.toString();
    }
    bm->account.refreshMoney();
    bm->refreshTotal();
}

void AccountBillForm::deleteRow(const LatticeRowPtr &row) {
    const QString code = abfCode(row.get());
    if (!editable() || code.isEmpty())
        return;
    removeLine(abfShopId(row.get()), code);
    firstGridCtrl->deleteRow({row});
    bm->account.refreshMoney();
    bm->refreshTotal();
}

QCoro::Task<bool> AccountBillForm::_saveBillPrepare() {
    firstGridCtrl->forceCurrentCellSubmit();
    const std::optional<accountbill::SaveProblem> p = accountbill::saveProblem(rowMaps(), type(), bm->account.sumMoney);
    if (!p)
        co_return true;
    switch (p->kind) {
    case accountbill::SaveProblem::ZeroAmount:
        focusCell(p->row, QStringLiteral("money"));
        Toast::show(p->message);
        break;
    case accountbill::SaveProblem::Duplicated: {
        focusCell(p->row, QStringLiteral("name"));
        TipsRequest tips;
        tips.content = p->message;
        co_await DialogHooks::showTips(tips);
        break;
    }
    case accountbill::SaveProblem::TransferSum: {
        TipsRequest tips;
        tips.content = p->message;
        co_await DialogHooks::showTips(tips);
        break;
    }
    }
    co_return false;
}

QCoro::Task<void> AccountBillForm::save(int state) {
    // Taken before the checks: a second press while they ask is ignored as well.
    ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    if (const auto go = co_await busy(_saveBillPrepare()); !go.yes())
        co_return;
    if (co_await moneyform::sendBill(this, type(), std::move(busy), state) && state == 1)
        redraw();
}

QList<QWidget *> AccountBillForm::billFooter() { return moneyform::billFooter(bm, type(), moneyform::Footer::account); }

QList<QWidget *> AccountBillForm::billButton() {
    return moneyform::printAndSaveButtons(this, type(), [this](int state) { this->save(state); });
}

#include "moc_account_bill_form.cpp"
