// The expense, income and account bodies of the bill page; see bill_money_bodies.h.
#include "pages/bill/page/bill_money_bodies.h"
#include "pages/bill/section/normal_comment.h"
#include "pages/bill/section/expenses_info_page.h"

#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_list_model.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "model/bill/bill_page_rules.h"
#include "model/bill/bill_status.h"
#include "model/config/shop_model.h"
#include "model/config/subject_model.h"
#include "pages/bill/info/bill_normal_info.h"
#include "ui/util/icon_provider.h"
#include "ui/util/number_field_width.h"
#include "util/num_util.h"
#include "util/dialog_hooks.h"
#include "util/dialog_tips.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/tovana/tp_search_page.h"
#include "widgets/widget_theme.h"

#include <QCoroCore>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kMoneyBodyPageSize = 40;

QLabel *moneyBodyLabel(const QString &name, const QString &text, QWidget *parent, bool rich = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    if (rich) {
        l->setTextFormat(Qt::RichText);
        l->setText(text);
    } else {
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
    }
    return l;
}

QString moneyBodyTotalHtml(double sum)
{
    return tt("合计").toHtmlEscaped() + QStringLiteral("：<b>") + roundToTotal(std::abs(sum)).toHtmlEscaped() +
           QStringLiteral("</b>");
}

// One tappable line: name (and under it a second line), a delete button on drafts, the amount.
QWidget *moneyBodyLine(const QString &name, const QString &under, const QString &amount, const QString &colour,
                       bool withDelete, std::function<void()> onTap, std::function<void()> onDelete, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("billMoneyLine"));
    row->setFlat(true);
    row->setMinimumHeight(45);
    auto *h = new QHBoxLayout(row);
    auto *names = new QVBoxLayout();
    auto *n = moneyBodyLabel(QStringLiteral("lineName"), name, row);
    names->addWidget(n);
    if (!under.isEmpty())
        names->addWidget(moneyBodyLabel(QStringLiteral("lineShop"), under, row));
    h->addLayout(names);
    if (withDelete) {
        auto *del = new QPushButton(IconProvider::icon(0xE771, WidgetTheme::grey(), 16), QString(), row);
        del->setObjectName(QStringLiteral("lineDelete"));
        del->setToolTip(tt("删除"));
        del->setFlat(true);
        QObject::connect(del, &QPushButton::clicked, row, [onDelete] { onDelete(); });
        h->addWidget(del);
    }
    h->addStretch(1);
    auto *value = moneyBodyLabel(QStringLiteral("lineAmount"), amount, row);
    value->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;").arg(colour));
    h->addWidget(value);
    QObject::connect(row, &QPushButton::clicked, row, [onTap] { onTap(); });
    return row;
}

QPushButton *moneyBodyButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// The icon from the icon font: as text in the screen's font it showed a box or another font's
// glyph, found by searching every installed font.
QPushButton *moneyBodyButton(const QString &name, char32_t icon, const QString &text, QWidget *parent)
{
    auto *b = moneyBodyButton(name, text, parent);
    b->setIcon(IconProvider::icon(icon, WidgetTheme::primary(), 16));
    return b;
}
} // namespace

// ---- common frame ------------------------------------------------------------------

BillMoneyBodyBase::BillMoneyBodyBase(BillBodyArgs args, QWidget *parent) : QWidget(parent), m_args(std::move(args))
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lay->addWidget(scroll, 1);
    m_inner = new QWidget(scroll);
    m_column = new QVBoxLayout(m_inner);
    scroll->setWidget(m_inner);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("billActionBar"));
    m_barLay = new QHBoxLayout(m_bar);
    lay->addWidget(m_bar);
    if (m_args.body)
        connect(m_args.body, &BillChangeNotifier::changed, this, &BillMoneyBodyBase::rebuildSoon);
    if (m_args.head)
        connect(m_args.head, &BillChangeNotifier::changed, this, &BillMoneyBodyBase::rebuildSoon);
    if (m_args.footer)
        connect(m_args.footer, &BillChangeNotifier::changed, this, &BillMoneyBodyBase::rebuildSoon);
}

// A load tells the body, the head and the footer: the parts are built once for all three.
void BillMoneyBodyBase::rebuildSoon()
{
    inTurns(this, work().latest(slot::body), [this] {
        rebuild();
        return false;
    });
}

void BillMoneyBodyBase::rebuild()
{
    work().drop(slot::body);
    // Widgets are dropped later: a rebuild may come from a click of one of them.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    while (QLayoutItem *item = m_barLay->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    buildParts(m_column);
    m_column->addStretch(1);
    const bool bar = barShown() && !m_args.bill->isSaved;
    if (bar)
        buildBar(m_barLay);
    m_bar->setVisible(bar);
}

QWidget *BillMoneyBodyBase::headCard()
{
    BM *bill = m_args.bill;
    auto *card = new QFrame(m_inner);
    card->setObjectName(QStringLiteral("billHeadCard"));
    card->setFrameShape(QFrame::StyledPanel);
    card->setEnabled(draft());
    auto *h = new QHBoxLayout(card);
    auto *shop = moneyBodyLabel(QStringLiteral("BillHeadShop"), bill->shopName, card);
    auto *owner = moneyBodyLabel(QStringLiteral("BillHeadOwner"),
                                 tt("业务员") + QStringLiteral("：") + bill->owner.name.value_or(QString()), card);
    h->addWidget(shop, 2);
    h->addWidget(owner, 1);
    h->addWidget(new BillHeadDate(bill, card), 2);
    return card;
}

void BillMoneyBodyBase::peopleLines(QVBoxLayout *column, const QString &action)
{
    BM *bill = m_args.bill;
    const QStringList lines{tt("制单人") + QStringLiteral("：") + bill->makerName,
                            tt("制单时间") + QStringLiteral("：") + timeStrToDateTime(bill->createTime),
                            action + QStringLiteral(" ") + tt("人") + QStringLiteral("：") + bill->accountName,
                            action + QStringLiteral(" ") + tt("时间") + QStringLiteral("：") +
                                timeStrToDateTime(bill->accountTime)};
    for (const QString &text : lines) {
        auto *l = moneyBodyLabel(QStringLiteral("billPeople"), text, m_inner);
        l->setStyleSheet(QStringLiteral("color:grey;font-size:11px;"));
        column->addWidget(l);
    }
    column->addSpacing(12);
}

void BillMoneyBodyBase::changedAfterSave()
{
    if (m_args.body)
        m_args.body->refresh();
    if (m_args.onChanged)
        m_args.onChanged(m_args.bill->effectBill);
}

QCoro::Task<void> BillMoneyBodyBase::deleteBill()
{
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    BM *bill = m_args.bill;
    ConfirmRequest r;
    r.content = ttArgs(QStringLiteral("%s：%s\n警告！单据删除后将不可恢复\n确认删除吗？"),
                       {BillPageRules::typeName(bill->typeId), bill->code});
    if (const auto go = co_await self(DialogHooks::showConfirm(r)); !go.yes())
        co_return;
    const ScreenWork::Answer<bool> removed = co_await self(BillListModel::deleteBill(bill->id));
    if (!removed.yes())
        co_return;
    if (m_args.onRemoved)
        m_args.onRemoved();
    Routes::inst().back();
}

QCoro::Task<void> BillMoneyBodyBase::rollback()
{
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest r;
    r.content = tt("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？");
    if (const auto go = co_await self(DialogHooks::showConfirm(r)); !go.yes())
        co_return;
    const ScreenWork::Answer<bool> done = co_await self(m_args.bill->rollbackBill(m_args.bill->id));
    if (done.yes())
        changedAfterSave();
}

QCoro::Task<void> BillMoneyBodyBase::saveDraft()
{
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> saved = co_await self(m_args.bill->saveBill(0));
    if (saved.yes())
        changedAfterSave();
}

QCoro::Task<void> BillMoneyBodyBase::printBill() { co_await BillPages::factory().openPrintBillPage(m_args.bill, nullptr); }

void BillMoneyBodyBase::addDeleteButton(QHBoxLayout *bar) {
    if (!draft() || m_args.bill->id == 0)
        return;
    auto *del = moneyBodyButton(QStringLiteral("deleteBill"), tt("删除"), this);
    connect(del, &QPushButton::clicked, this, [this] { deleteBill(); });
    bar->addWidget(del);
}

void BillMoneyBodyBase::addRollbackButton(QHBoxLayout *bar) {
    auto *back = moneyBodyButton(QStringLiteral("rollbackBill"), tt("改为草稿"), this);
    back->setStyleSheet(QStringLiteral("color:#59B21E;"));
    connect(back, &QPushButton::clicked, this, [this] { rollback(); });
    bar->addWidget(back);
}

void BillMoneyBodyBase::addPrintButton(QHBoxLayout *bar) {
    auto *print = moneyBodyButton(QStringLiteral("printBill"), tt("打印"), this);
    connect(print, &QPushButton::clicked, this, [this] { printBill(); });
    bar->addWidget(print);
}

void BillMoneyBodyBase::addSaveButtons(QHBoxLayout *bar, std::function<void()> post) {
    BM *bill = m_args.bill;
    auto *save = moneyBodyButton(QStringLiteral("saveDraft"), BS::getActionName(bill->typeId, 0), this);
    connect(save, &QPushButton::clicked, this, [this] { saveDraft(); });
    bar->addWidget(save);
    auto *postButton = moneyBodyButton(QStringLiteral("postBill"), BS::getActionName(bill->typeId, 1), this);
    postButton->setDefault(true);
    postButton->setStyleSheet(QStringLiteral("font-weight:bold;"));
    connect(postButton, &QPushButton::clicked, this, [post] { post(); });
    bar->addWidget(postButton, 1);
}

QWidget *BillMoneyBodyBase::moneyLine(QWidget *card, int index, const QString &name, const QString &under,
                                      const QString &amount, const QString &colour, std::function<void(int)> edit,
                                      std::function<void(int)> remove) {
    const ScreenWork::Ticket self = work().alive();
    return moneyBodyLine(
        name, under, amount, colour, draft(),
        [self, this, index, edit] {
            if (self && this->draft())
                edit(index);
        },
        [self, index, remove] {
            if (self)
                remove(index);
        },
        card);
}

// ---- expenses and other income ---------------------------------------------------------

BillExpenseInfo::BillExpenseInfo(BillBodyArgs args, QWidget *parent) : BillMoneyBodyBase(std::move(args), parent)
{
    setObjectName(QStringLiteral("BillExpenseInfo"));
    rebuild();
}

bool BillExpenseInfo::barShown() const { return !m_args.bill->expenses.itemList.isEmpty(); }

void BillExpenseInfo::buildParts(QVBoxLayout *column)
{
    BM *bill = m_args.bill;
    const QString e = ExpenseBodyRules::lineWord(bill->typeId);
    column->addWidget(headCard());
    if (bill->isSaved && bill->id == 0) {
        column->addWidget(new BillOkButtonList(bill, m_args.head, m_args.body, m_args.footer, this));
        return;
    }
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("billLineCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *cl = new QVBoxLayout(card);
    auto *top = new QHBoxLayout();
    top->addWidget(moneyBodyLabel(QStringLiteral("billTotal"), moneyBodyTotalHtml(bill->expenses.sumMoney), card, true));
    top->addStretch(1);
    if (draft()) {
        auto *add = moneyBodyButton(QStringLiteral("addItems"), 0xE6E0, e +
                                                                    QStringLiteral(" ") + tt("类型"),
                                    card);
        connect(add, &QPushButton::clicked, this, [this] { openItems(); });
        top->addWidget(add);
    }
    cl->addLayout(top);
    auto *line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    cl->addWidget(line);
    for (int i = 0; i < bill->expenses.itemList.size(); ++i) {
        const auto &item = bill->expenses.itemList[i];
        if (item->money == 0)
            continue;
        cl->addWidget(moneyLine(
            card, i, item->name, QString(), roundToTotal(item->money), QStringLiteral("#FB7135"),
            [this](int index) { this->editLine(index); }, [this](int index) { this->deleteLine(index); }));
    }
    column->addWidget(card);
    if (!bill->expenses.itemList.isEmpty()) {
        column->addWidget(new BillCashList(bill, draft(), this));
        // The partner who owes or is owed the difference heads the comment block.
        auto *partner = new QWidget(this);
        partner->setObjectName(QStringLiteral("commentPartner"));
        partner->setEnabled(draft());
        auto *ph = new QHBoxLayout(partner);
        ph->addWidget(moneyBodyLabel(QStringLiteral("partnerLabel"), tt("客户/供应商"), partner));
        const bool has = bill->tp.id && *bill->tp.id != 0;
        auto *pick = moneyBodyButton(QStringLiteral("partnerPick"), has ? bill->tp.name.value_or(QString()) : tt("请选择"), partner);
        pick->setFlat(true);
        connect(pick, &QPushButton::clicked, this, [this] { choosePartner(); });
        ph->addWidget(pick, 1);
        if (has) {
            auto *clear = moneyBodyButton(QStringLiteral("partnerClear"), QStringLiteral("×"), partner);
            clear->setToolTip(tt("清除"));
            connect(clear, &QPushButton::clicked, this, [this] { clearPartner(); });
            ph->addWidget(clear);
        }
        column->addWidget(new NormalComment(bill, partner, this));
    }
    peopleLines(column, BS::getActionName(bill->typeId, bill->status));
}

void BillExpenseInfo::buildBar(QHBoxLayout *bar)
{
    addDeleteButton(bar);
    if (m_args.bill->status > 0)
        addRollbackButton(bar);
    addPrintButton(bar);
    if (draft())
        addSaveButtons(bar, [this] { this->post(); });
}

void BillExpenseInfo::linesChanged()
{
    BM *bill = m_args.bill;
    bill->expenses.refreshMoney();
    bill->expenses.sumMoney = std::abs(bill->expenses.sumMoney);
    bill->refreshTotal();
    rebuild();
}

QCoro::Task<void> BillExpenseInfo::openItems()
{
    const ScreenWork::Ticket self = work().alive();
    // The items page of the bill, without payer kinds.
    const ScreenWork::Answer<QVariant> back = co_await self(Routes::inst().to(new ExpensesInfoPage(m_args.bill, false)));
    if (back.held() && back.answer().toBool())
        linesChanged();
}

QCoro::Task<void> BillExpenseInfo::editLine(int index)
{
    const ScreenWork::Ticket self = work().alive();
    BM *bill = m_args.bill;
    if (index < 0 || index >= bill->expenses.itemList.size())
        co_return;
    auto item = bill->expenses.itemList[index];
    InputRequest r;
    r.title = tt("输入金额");
    r.centredTitle = true;
    r.initial = TypedNumber::ungrouped(roundToTotal(item->money));
    r.numeric = true;
    r.decimalPlaces = int(firmFormat().decimalTotal.value_or(2));
    r.maxLength = 8;
    const std::optional<QString> typed = co_await self(DialogHooks::showInput(r));
    if (!typed)
        co_return;
    const std::optional<double> money = TypedNumber::read(*typed, false);
    if (!money)
        co_return;
    item->money = *money;
    linesChanged();
}

void BillExpenseInfo::deleteLine(int index)
{
    BM *bill = m_args.bill;
    if (index < 0 || index >= bill->expenses.itemList.size())
        return;
    bill->expenses.itemList[index]->money = 0;
    linesChanged();
}

QCoro::Task<void> BillExpenseInfo::choosePartner()
{
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> back =
        co_await self(Routes::inst().to(new TpSearchPage(tt("输入名称，编号，电话等查找"))));
    if (!back.held())
        co_return;
    const std::optional<TpSearchResult> picked = TpSearchPage::resultOf(back.answer());
    if (!picked || !picked->item.data)
        co_return;
    if (const std::optional<TpData> tp = TpDataFromJson(*picked->item.data)) {
        m_args.bill->tp = *tp;
        rebuild();
    }
}

void BillExpenseInfo::clearPartner()
{
    m_args.bill->tp = TpData{};
    rebuild();
}

QCoro::Task<void> BillExpenseInfo::post()
{
    const ScreenWork::Ticket self = work().alive();
    BM *bill = m_args.bill;
    const ExpenseBodyRules::PostCheck check = ExpenseBodyRules::postCheck(*bill);
    if (!check.tips.isEmpty()) {
        co_await DialogTips::show(check.tips);
        co_return;
    }
    ConfirmRequest r;
    r.content = check.question;
    if (const auto go = co_await self(DialogHooks::showConfirm(r)); !go.yes())
        co_return;
    const ScreenWork::Answer<bool> saved = co_await self(bill->saveBill(1));
    if (saved.yes())
        changedAfterSave();
}

// ---- account adjustments and transfers ------------------------------------------------

BillAccountInfo::BillAccountInfo(BillBodyArgs args, QWidget *parent) : BillMoneyBodyBase(std::move(args), parent)
{
    setObjectName(QStringLiteral("BillAccountInfo"));
    rebuild();
    loadData();
}

QCoro::Task<void> BillAccountInfo::loadData()
{
    const ScreenWork::Ticket self = work().alive();
    // Every page of shops: a line of a shop past the first page still shows its name.
    const std::optional<QList<ShopListData>> shops = co_await self(ShopModel::loadAll());
    if (!self)
        co_return;
    m_shops = shops.value_or(QList<ShopListData>());
    for (const auto &item : std::as_const(m_args.bill->account.itemList))
        for (const ShopListData &shop : std::as_const(m_shops))
            if (item->linkId && shop.id == item->linkId)
                item->shopName = shop.name;
    rebuild();
}

bool BillAccountInfo::barShown() const { return !m_args.bill->account.itemList.isEmpty(); }

void BillAccountInfo::buildParts(QVBoxLayout *column)
{
    BM *bill = m_args.bill;
    column->addWidget(headCard());
    if (bill->isSaved && bill->id == 0) {
        column->addWidget(new BillOkButtonList(bill, m_args.head, m_args.body, m_args.footer, this));
        return;
    }
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("billAccountCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *cl = new QVBoxLayout(card);
    auto *top = new QHBoxLayout();
    top->addWidget(moneyBodyLabel(QStringLiteral("billTotal"), moneyBodyTotalHtml(bill->account.sumMoney), card, true));
    top->addStretch(1);
    if (draft()) {
        auto *add = moneyBodyButton(QStringLiteral("chooseAccounts"),
                                    0xE6E0, tt("选择账户"), card);
        connect(add, &QPushButton::clicked, this, [this] { chooseAccounts(); });
        top->addWidget(add);
    }
    cl->addLayout(top);
    if (!bill->account.itemList.isEmpty()) {
        auto *line = new QFrame(card);
        line->setFrameShape(QFrame::HLine);
        cl->addWidget(line);
    }
    for (int i = 0; i < bill->account.itemList.size(); ++i) {
        const auto &item = bill->account.itemList[i];
        if (item->money == 0)
            continue;
        NumToStrOptions signedText;
        signedText.sign = true;
        cl->addWidget(moneyLine(
            card, i, item->name, item->shopName, roundToTotal(item->money, signedText),
            item->money >= 0 ? QStringLiteral("#FB7135") : QStringLiteral("#59B21E"),
            [this](int index) { this->editLine(index); }, [this](int index) { this->deleteLine(index); }));
    }
    column->addWidget(card);
    peopleLines(column, BS::getActionName(bill->typeId, 1));
}

void BillAccountInfo::buildBar(QHBoxLayout *bar)
{
    addDeleteButton(bar);
    addPrintButton(bar);
    if (m_args.bill->status != 0) {
        addRollbackButton(bar);
        return;
    }
    addSaveButtons(bar, [this] { this->post(); });
}

QCoro::Task<void> BillAccountInfo::chooseAccounts()
{
    const ScreenWork::Ticket self = work().alive();
    auto result = std::make_shared<AccountInfoPage::Result>();
    const ScreenWork::Answer<QVariant> back = co_await self(Routes::inst().to(new AccountInfoPage(m_args.bill, result)));
    if (!back.held() || !back.answer().toBool())
        co_return;
    AccountPageRules::apply(result->accounts, result->typedZero, *m_args.bill);
    rebuild();
}

QCoro::Task<void> BillAccountInfo::editLine(int index)
{
    const ScreenWork::Ticket self = work().alive();
    BM *bill = m_args.bill;
    if (index < 0 || index >= bill->account.itemList.size())
        co_return;
    auto item = bill->account.itemList[index];
    InputRequest r;
    r.title = tt("输入金额");
    r.centredTitle = true;
    r.initial = TypedNumber::ungrouped(roundToTotal(item->money));
    r.decimalPlaces = int(firmFormat().decimalTotal.value_or(2));
    r.maxLength = 10;
    r.accept = [](const QString &text) { return TypedNumber::readable(text, true); };
    const std::optional<QString> typed = co_await self(DialogHooks::showInput(r));
    if (!typed)
        co_return;
    const std::optional<double> money = TypedNumber::read(*typed, true);
    if (!money)
        co_return;
    item->money = *money;
    bill->account.refreshMoney();
    bill->refreshTotal();
    rebuild();
}

void BillAccountInfo::deleteLine(int index)
{
    BM *bill = m_args.bill;
    if (index < 0 || index >= bill->account.itemList.size())
        return;
    bill->account.itemList[index]->money = 0;
    bill->account.refreshMoney();
    rebuild();
}

QCoro::Task<void> BillAccountInfo::post()
{
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> saved = co_await self(m_args.bill->saveBill(1));
    if (saved.yes())
        changedAfterSave();
}

// ---- the account page -------------------------------------------------------------------

AccountInfoPage::AccountInfoPage(BM *bill, std::shared_ptr<Result> result, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_result(std::move(result))
{
    setObjectName(QStringLiteral("AccountInfoPage"));
    setWindowTitle(AccountPageRules::title(bill->typeId));
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    auto *title = moneyBodyLabel(QStringLiteral("pageTitle"), AccountPageRules::title(bill->typeId), this);
    title->setStyleSheet(QStringLiteral("font-weight:bold;"));
    bar->addWidget(title, 1);
    auto *tick = moneyBodyButton(QStringLiteral("confirmAccounts"), 0xE61A, QString(), this);
    tick->setToolTip(tt("确定"));
    connect(tick, &QPushButton::clicked, this, &AccountInfoPage::confirm);
    bar->addWidget(tick);
    lay->addLayout(bar);
    auto *header = moneyBodyLabel(QStringLiteral("accountHeader"), AccountPageRules::header(bill->typeId), this);
    header->setStyleSheet(QStringLiteral("color:grey;background:#F2F2F2;padding:4px;"));
    lay->addWidget(header);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    m_list = new QVBoxLayout(inner);
    scroll->setWidget(inner);
    lay->addWidget(scroll, 1);
    loadSubjectList();
}

QCoro::Task<void> AccountInfoPage::loadSubjectList()
{
    const ScreenWork::Ticket self = work().alive();
    // Every page of accounts and of shops: the firm's 41st account is listed too.
    QList<SubjectAccountData> accounts;
    for (qint64 page = 1;; ++page) {
        AccountListQuery q;
        q.page = page;
        q.pageSize = kMoneyBodyPageSize;
        const std::optional<QList<SubjectAccountData>> part =
            co_await self(SubjectModel::loadAccountList(QStringLiteral("10"), q));
        if (!part)
            co_return;
        accounts += *part;
        if (part->size() < kMoneyBodyPageSize)
            break;
    }
    AccountPageRules::preset(accounts, *m_bill);
    m_accounts = accounts;
    const std::optional<QList<ShopListData>> shops = co_await self(ShopModel::loadAll());
    if (!self)
        co_return;
    m_shops = shops.value_or(QList<ShopListData>());
    rebuild();
}

void AccountInfoPage::rebuild()
{
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_fields = QList<QLineEdit *>(m_accounts.size(), nullptr);
    QWidget *inner = m_list->parentWidget();
    const int places = int(firmFormat().decimalTotal.value_or(2));
    for (const ShopListData &shop : std::as_const(m_shops)) {
        auto *name = moneyBodyLabel(QStringLiteral("shopName"), shop.name, inner);
        name->setStyleSheet(QStringLiteral("font-weight:bold;"));
        m_list->addWidget(name);
        auto *card = new QFrame(inner);
        card->setObjectName(QStringLiteral("shopAccounts"));
        card->setFrameShape(QFrame::StyledPanel);
        auto *cl = new QVBoxLayout(card);
        for (int i : AccountPageRules::accountsOfShop(m_accounts, shop.id.value_or(-1))) {
            const SubjectAccountData &a = m_accounts[i];
            auto *row = new QWidget(card);
            row->setMinimumHeight(52);
            auto *h = new QHBoxLayout(row);
            auto *n = moneyBodyLabel(QStringLiteral("accountName"), a.name, row);
            n->setStyleSheet(QStringLiteral("font-weight:bold;"));
            h->addWidget(n);
            if (a.total.value_or(0) != 0) {
                auto *b = moneyBodyLabel(QStringLiteral("accountBalance"),
                                         tt("余额") + QStringLiteral("（") + roundToTotal(*a.total) + QStringLiteral("）"),
                                         row);
                b->setStyleSheet(QStringLiteral("color:grey;"));
                h->addWidget(b);
            }
            h->addStretch(1);
            auto *field = new QLineEdit(row);
            field->setObjectName(QStringLiteral("accountInput"));
            field->setValidator(new NumberFieldValidator(field, places, true, std::nullopt));
            field->setFixedWidth(largestTotalWidth(field, 100)); // no total is cut
            field->setAlignment(Qt::AlignRight);
            field->setPlaceholderText(tt("输入"));
            // Without group marks, which the validator refuses.
            field->setText(a.inputTotal == 0 ? QString() : TypedNumber::editText(a.inputTotal, places));
            connect(field, &QLineEdit::textChanged, this, [this, i](const QString &text) {
                // The validator keeps the firm's notation; a lone "-" on its way is 0 meanwhile.
                m_accounts[i].inputTotal = TypedNumber::read(text, true).value_or(0.0);
                // A typed 0 is a choice of its own on an adjustment; an empty field is none.
                const bool zero = !text.trimmed().isEmpty() && m_accounts[i].inputTotal == 0;
                m_typedZero.removeAll(i);
                if (zero)
                    m_typedZero << i;
            });
            // "next": Enter moves to the following field.
            connect(field, &QLineEdit::returnPressed, this, [this, i] {
                for (int j = i + 1; j < m_fields.size(); ++j)
                    if (m_fields[j]) {
                        m_fields[j]->setFocus();
                        return;
                    }
            });
            m_fields[i] = field;
            h->addWidget(field);
            cl->addWidget(row);
        }
        m_list->addWidget(card);
    }
    m_list->addStretch(1);
}

void AccountInfoPage::confirm()
{
    if (m_result) {
        m_result->accounts = m_accounts;
        m_result->typedZero = m_typedZero;
    }
    Routes::inst().back(true);
}

#include "moc_bill_money_bodies.cpp"
