#include "pages/bill/section/expenses_info_page.h"

#include "entity/bill/bill_type.h"
#include "nav/form_routes.h"
#include "model/config/subject_model.h"
#include "ui/util/number_field_width.h"
#include "util/num_util.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/widget_theme.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {
const char *const kExpensePayerNames[] = {"我方垫付", "对方垫付", "我方自付"};

// Three subject tiles a row, each 1.6 times as wide as high at the width the grid is given.
class ExpenseSubjectGrid : public QWidget {
public:
    static constexpr int kGap = 8;
    using QWidget::QWidget;
    void fitTiles()
    {
        const int tileWidth = (width() - 2 * kGap) / 3;
        const int tileHeight = qMax(60, int(tileWidth / 1.6));
        for (QWidget *tile : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            tile->setFixedHeight(tileHeight);
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        fitTiles();
    }
};

// A tap on a tile outside its amount field (the field takes its own presses).
class ExpenseTileTap : public QObject {
public:
    ExpenseTileTap(QWidget *tile, std::function<void()> onTap) : QObject(tile), m_onTap(std::move(onTap))
    {
        tile->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            m_onTap();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_onTap;
};

QLabel *expensePageLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

ExpensesInfoPage::ExpensesInfoPage(BM *bill, bool showPayer, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_showPayer(showPayer), m_isExpense(bill->typeId != BillType::OtherIncome),
      m_sort(ExpenseItemsRules::storedSort()), m_payerTexts(ExpenseItemsRules::payerTexts(bill->typeId))
{
    setObjectName(QStringLiteral("ExpensesInfoPage"));
    m_fee.typeId = bill->typeId;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(10, 6, 10, 6);
    if (billTypeIn(bill->typeId, {BillType::Expense, BillType::OtherIncome})) {
        const QString title = bill->typeId == BillType::Expense ? tt("相关费用") : tt("相关收入");
        setWindowTitle(title);
        auto *t = expensePageLabel(QStringLiteral("pageTitle"), title, this);
        t->setStyleSheet(QStringLiteral("font-weight:bold;"));
        bar->addWidget(t, 1);
    } else {
        auto *tabs = new QTabBar(this);
        tabs->setObjectName(QStringLiteral("expenseTabs"));
        tabs->addTab(tt("相关费用"));
        tabs->addTab(tt("相关收入"));
        connect(tabs, &QTabBar::currentChanged, this, [this](int i) { setExpense(i == 0); });
        bar->addWidget(tabs, 1);
    }
    m_confirm = new QPushButton(QStringLiteral("✓"), this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    bar->addWidget(m_confirm);
    outer->addLayout(bar);
    // A subject list that failed: named, with a way to load it again; nothing is confirmed
    // from a page that never showed the bill's lines.
    m_failBar = new QWidget(this);
    m_failBar->setObjectName(QStringLiteral("loadFailedBar"));
    auto *failRow = new QHBoxLayout(m_failBar);
    failRow->setContentsMargins(10, 4, 10, 4);
    m_failText = expensePageLabel(QStringLiteral("loadFailedText"), QString(), m_failBar);
    m_failText->setWordWrap(true);
    failRow->addWidget(m_failText, 1);
    auto *again = new QPushButton(tt("重新加载"), m_failBar);
    again->setObjectName(QStringLiteral("reloadParts"));
    connect(again, &QPushButton::clicked, this, [this] { load(); });
    failRow->addWidget(again);
    m_failBar->hide();
    outer->addWidget(m_failBar);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_scroll, 1);
    rebuild();
    load();
}

QCoro::Task<void> ExpensesInfoPage::load()
{
    const ScreenWork::Ticket self = work().latest(slot::load);
    m_loaded = false;
    applyLoadState({});
    BillSubject fees(m_bill), income(m_bill);
    QStringList failed;
    if (ExpenseItemsRules::loadsExpenses(m_bill->typeId)) {
        bool ok = false;
        if (!co_await self(fees.loadSubjectList(QStringLiteral("6403"), &ok)))
            co_return;
        if (!ok)
            failed << tt("费用科目");
    }
    if (m_bill->typeId != BillType::Expense) {
        bool ok = false;
        if (!co_await self(income.loadSubjectList(QStringLiteral("6003"), &ok)))
            co_return;
        if (!ok)
            failed << tt("收入科目");
    }
    if (!failed.isEmpty()) {
        applyLoadState(failed);
        co_return;
    }
    ExpenseItemsRules::mergeFromBill(fees, m_bill->expenses);
    ExpenseItemsRules::mergeFromBill(income, m_bill->expenses);
    m_fee.expenses = FeeAllocation::copyLines(fees.itemList);
    m_fee.income = FeeAllocation::copyLines(income.itemList);
    m_fee.expCash = FeeAllocation::copyLines(m_bill->expCash.itemList);
    ExpenseItemsRules::sortItems(m_fee.expenses, m_sort);
    const int first = ExpenseItemsRules::firstWithMoney(m_fee.income);
    ExpenseItemsRules::sortItems(m_fee.income, m_sort);
    if (first >= 0) {
        const BillSubject::Item chosen = income.itemList[first];
        for (int i = 0; i < m_fee.income.size(); ++i)
            if (m_fee.income[i]->code == chosen->code)
                m_selGroup = 1, m_selIndex = i;
    }
    m_loaded = true;
    applyLoadState({});
    rebuild();
}

void ExpensesInfoPage::applyLoadState(const QStringList &failed)
{
    m_confirm->setEnabled(!readOnly() && m_loaded);
    m_failText->setText(ttArgs(QStringLiteral("%s未能加载，请重新加载后再保存"), {failed.join(QStringLiteral("、"))}));
    m_failBar->setVisible(!failed.isEmpty());
}

void ExpensesInfoPage::setExpense(bool expense)
{
    m_isExpense = expense;
    rebuild();
}

void ExpensesInfoPage::select(int group, int index)
{
    if (readOnly() || (group == m_selGroup && index == m_selIndex))
        return;
    m_selGroup = group;
    m_selIndex = index;
    rebuild();
}

void ExpensesInfoPage::setPayer(qint64 kind)
{
    if (readOnly() || m_selGroup < 0 || m_selIndex < 0 || m_selIndex >= groupLines(m_selGroup).size())
        return;
    groupLines(m_selGroup)[m_selIndex]->type = kind;
    rebuild();
}

void ExpensesInfoPage::setAmount(int group, int index, double amount)
{
    if (readOnly() || index < 0 || index >= groupLines(group).size())
        return;
    groupLines(group)[index]->money = amount;
}

void ExpensesInfoPage::toggleAccount(int index)
{
    if (readOnly())
        return;
    m_fee.toggleAccount(index);
    rebuild();
}

void ExpensesInfoPage::setSortType(int group, int index)
{
    m_sort = FeeAllocation::setSortType(m_sort, index, groupLines(group));
    m_selGroup = m_selIndex = -1;
    rebuild();
}

QCoro::Task<void> ExpensesInfoPage::addSubject(int group)
{
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    if (readOnly())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputRequest r;
    r.title = tt("请输入名称");
    r.centredTitle = true;
    r.maxLength = 50;
    const std::optional<QString> typed = co_await self(DialogHooks::showInput(r));
    if (!self)
        co_return;
    const QString name = typed.value_or(QString());
    if (name.trimmed().isEmpty())
        co_return;
    const std::optional<SubjectItem> line =
        co_await self(SubjectModel::postSubject(name, group == 0 ? QStringLiteral("6403") : QStringLiteral("6003")));
    if (!line)
        co_return;
    groupLines(group) << std::make_shared<SubjectItem>(*line);
    m_selGroup = group;
    m_selIndex = int(groupLines(group).size()) - 1;
    rebuild();
    // Once the grid has its new tile in place: into its amount, and in view.
    const int index = m_selIndex;
    QTimer::singleShot(500, this, [this, group, index] {
        if (QLineEdit *field = amountField(group, index)) {
            field->setFocus(Qt::OtherFocusReason);
            m_scroll->ensureWidgetVisible(field);
        }
    });
}

QLineEdit *ExpensesInfoPage::amountField(int group, int index) const
{
    if (!m_body)
        return nullptr;
    for (QLineEdit *field : m_body->findChildren<QLineEdit *>(QStringLiteral("amount")))
        if (field->property("group").toInt() == group && field->property("index").toInt() == index)
            return field;
    return nullptr;
}

QCoro::Task<bool> ExpensesInfoPage::confirm()
{
    if (readOnly() || !m_loaded)
        co_return false;
    const ScreenWork::Ticket self = work().alive();
    const FeeAllocation::Check check = m_fee.confirmCheck();
    if (!check.ok) {
        setExpense(true);
        TipsRequest tips;
        tips.content = check.tips;
        if (co_await self(DialogHooks::showTips(tips)))
            m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
        co_return false;
    }
    m_fee.writeBack(*m_bill);
    Routes::inst().back(true);
    co_return true;
}

void ExpensesInfoPage::rebuild()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(10, 10, 10, 10);
    const BillType type = m_bill->typeId;
    auto header = [this, body](int group, const QString &caption) {
        auto *row = new QHBoxLayout;
        auto *sortButton = new QToolButton(body);
        sortButton->setObjectName(QStringLiteral("sortButton"));
        sortButton->setText(m_sort.asc ? QStringLiteral("↑") : QStringLiteral("↓"));
        auto *menu = new QMenu(sortButton);
        const QStringList fields{tt("科目号"), tt("科目名称"), tt("序号")};
        for (int i = 0; i < fields.size(); ++i)
            menu->addAction(fields[i] + (i == m_sort.index ? QStringLiteral("  ") + tt("切换") : QString()),
                            this, [this, group, i] { setSortType(group, i); });
        sortButton->setMenu(menu);
        sortButton->setPopupMode(QToolButton::InstantPopup);
        row->addWidget(sortButton);
        auto *c = expensePageLabel(QStringLiteral("caption"), caption, body);
        setTextColor(c, WidgetTheme::grey());
        row->addWidget(c, 1);
        return row;
    };
    if (m_isExpense) {
        if (!m_fee.expenses.isEmpty() || billTypeIn(type, {BillType::Expense, BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn})) {
            QHBoxLayout *row = header(0, tt("请点选输入金额"));
            if (m_showPayer) {
                auto *payer = new QToolButton(body);
                payer->setObjectName(QStringLiteral("payerMenu"));
                QString shown;
                if (m_selGroup >= 0 && m_selIndex >= 0 && m_selIndex < groupLines(m_selGroup).size()) {
                    const qint64 kind = groupLines(m_selGroup)[m_selIndex]->type;
                    if (kind >= 0 && kind <= 2)
                        shown = tt(QString::fromUtf8(kExpensePayerNames[kind]));
                }
                payer->setText(shown);
                payer->setStyleSheet(QStringLiteral("color:#FB7135;"));
                auto *menu = new QMenu(payer);
                for (int k = 0; k < 3; ++k)
                    menu->addAction(tt(QString::fromUtf8(kExpensePayerNames[k])) + QLatin1Char('\n') + m_payerTexts.value(k),
                                    this, [this, k] { setPayer(k); });
                payer->setMenu(menu);
                payer->setPopupMode(QToolButton::InstantPopup);
                payer->setEnabled(!readOnly());
                row->addWidget(payer);
            }
            col->addLayout(row);
            col->addWidget(buildGrid(0, body));
        }
        if (m_fee.hasMyPay()) {
            col->addWidget(expensePageLabel(QStringLiteral("payCaption"),
                                            ttArgs(QStringLiteral("请输入对 %s 费用的支付方式和金额..."),
                                                   {BillPageRules::shortName(type)}),
                                            body));
            col->addWidget(buildPayments(body));
        }
    } else if (!m_fee.income.isEmpty()) {
        col->addLayout(header(1, tt("请点选收入类型，并输入金额")));
        col->addWidget(buildGrid(1, body));
    }
    col->addStretch();
    // The control that has the focus goes with the old body (an account tick rebuilds at
    // once): the same control of the new body takes it, or Escape and the keys after it would
    // reach no one in the window.
    QString focusName;
    qsizetype focusIndex = -1;
    if (QWidget *f = QApplication::focusWidget(); m_body && f && m_body->isAncestorOf(f)) {
        focusName = f->objectName();
        focusIndex = m_body->findChildren<QWidget *>(focusName).indexOf(f);
    }
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_scroll->setWidget(body); // the old body goes with it
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_body = body;
    if (focusIndex >= 0 && !QApplication::focusWidget()) {
        const QList<QWidget *> same = body->findChildren<QWidget *>(focusName);
        if (focusIndex < same.size())
            same[focusIndex]->setFocus(Qt::OtherFocusReason);
    }
}

QWidget *ExpensesInfoPage::buildGrid(int group, QWidget *parent)
{
    auto *grid = new ExpenseSubjectGrid(parent);
    grid->setObjectName(group == 0 ? QStringLiteral("feeGrid") : QStringLiteral("incomeGrid"));
    grid->setEnabled(!readOnly());
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ExpenseSubjectGrid::kGap);
    for (int c = 0; c < 3; ++c)
        layout->setColumnStretch(c, 1);
    const QList<BillSubject::Item> &lines = groupLines(group);
    for (int i = 0; i <= lines.size(); ++i) {
        auto *tile = new QWidget(grid);
        tile->setMinimumWidth(96);
        auto *v = new QVBoxLayout(tile);
        if (i == lines.size()) {
            tile->setObjectName(QStringLiteral("addTile"));
            auto *add = new QPushButton(QStringLiteral("+ ") + tt("添加类型"), tile);
            add->setObjectName(QStringLiteral("addSubject"));
            add->setStyleSheet(QStringLiteral("border:1px dashed grey;color:grey;"));
            connect(add, &QPushButton::clicked, this, [this, group] { addSubject(group); });
            v->addWidget(add);
        } else {
            const SubjectItem &line = *lines[i];
            tile->setObjectName(QStringLiteral("subjectTile"));
            const bool selected = group == m_selGroup && i == m_selIndex;
            tile->setAttribute(Qt::WA_StyledBackground);
            tile->setStyleSheet(selected ? QStringLiteral("#subjectTile{border:1px solid #FB7135;}") : QString());
            tile->setProperty("selected", selected);
            auto *name = expensePageLabel(QStringLiteral("subjectName"), line.name, tile);
            name->setWordWrap(true);
            if (line.money != 0)
                name->setStyleSheet(QStringLiteral("font-weight:bold;"));
            else
                setTextColor(name, WidgetTheme::grey());
            v->addWidget(name);
            const int places = firmFormat().decimalTotal.value_or(2);
            // Edited without group marks, in the firm's notation, which the filter below takes.
            auto *amount = new QLineEdit(line.money == 0 ? QString() : TypedNumber::editText(line.money, places), tile);
            amount->setObjectName(QStringLiteral("amount"));
            amount->setProperty("group", group);
            amount->setProperty("index", i);
            amount->setValidator(new NumberFieldValidator(amount, places, true, std::nullopt));
            connect(amount, &QLineEdit::textEdited, this, [this, group, i](const QString &t) {
                // The validator keeps the firm's notation; a lone "-" on its way is 0 meanwhile.
                setAmount(group, i, TypedNumber::read(t, true).value_or(0.0));
            });
            // Selecting rebuilds, so it waits until the field is left and the focus has moved on
            // (a Tab moves it into a tile the rebuild replaces); the focus then goes to the new
            // field of the tile it moved to.
            connect(amount, &QLineEdit::editingFinished, this, [this, group, i] {
                QTimer::singleShot(0, this, [this, group, i] {
                    const QWidget *now = QApplication::focusWidget();
                    const bool toField = now && isAncestorOf(now) && now->objectName() == QStringLiteral("amount");
                    const int toGroup = toField ? now->property("group").toInt() : -1;
                    const int toIndex = toField ? now->property("index").toInt() : -1;
                    select(group, i);
                    if (toField)
                        if (QLineEdit *field = amountField(toGroup, toIndex); field && !field->hasFocus())
                            field->setFocus(Qt::TabFocusReason);
                });
            });
            amount->setMinimumWidth(largestTotalWidth(amount)); // no total is cut
            v->addWidget(amount);
            // Selecting rebuilds the tiles, so it runs after the tap, then focuses the new field.
            new ExpenseTileTap(tile, [this, group, i] {
                QTimer::singleShot(0, this, [this, group, i] {
                    if (readOnly() || (group == m_selGroup && i == m_selIndex))
                        return;
                    select(group, i);
                    if (QLineEdit *field = amountField(group, i))
                        field->setFocus(Qt::MouseFocusReason);
                });
            });
        }
        layout->addWidget(tile, i / 3, i % 3);
    }
    grid->fitTiles();
    return grid;
}

QWidget *ExpensesInfoPage::buildPayments(QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("payCard"));
    auto *v = new QVBoxLayout(card);
    for (int i = 0; i < m_fee.expCash.size(); ++i) {
        const SubjectItem &account = *m_fee.expCash[i];
        if (readOnly() && account.money == 0)
            continue;
        auto *row = new QHBoxLayout;
        auto *name = expensePageLabel(QStringLiteral("accountName"), account.name, card);
        name->setStyleSheet(account.isSelect ? QStringLiteral("font-weight:bold;color:%1;").arg(WidgetTheme::primary().name())
                                             : QStringLiteral("font-weight:bold;"));
        row->addWidget(name, 1);
        QString shown = account.money != 0 ? roundToTotal(account.money) : (readOnly() ? QStringLiteral("0") : tt("输入付款"));
        auto *amount = new QPushButton(shown, card);
        amount->setObjectName(QStringLiteral("accountAmount"));
        amount->setFlat(true);
        amount->setEnabled(!readOnly());
        connect(amount, &QPushButton::clicked, this, [this, i]() -> QCoro::Task<void> {
            const ScreenWork::Ticket self = work().alive();
            InputRequest r;
            r.title = ttArgs(QStringLiteral("输入 %s 付款金额"), {m_fee.expCash[i]->name});
            r.initial =
                m_fee.expCash[i]->money == 0 ? QString() : TypedNumber::ungrouped(roundToTotal(m_fee.expCash[i]->money));
            r.maxLength = 10;
            r.accept = [](const QString &t) { return TypedNumber::readable(t, true); };
            const std::optional<QString> text = co_await self(DialogHooks::showInput(r));
            if (!text || i >= m_fee.expCash.size())
                co_return;
            const std::optional<double> money = TypedNumber::read(*text, true);
            if (!money)
                co_return;
            m_fee.expCash[i]->money = *money;
            rebuild();
        });
        row->addWidget(amount);
        if (!readOnly()) {
            auto *mark = new QCheckBox(card);
            mark->setObjectName(QStringLiteral("accountCheck"));
            mark->setChecked(account.isSelect);
            connect(mark, &QCheckBox::clicked, this, [this, i] { QTimer::singleShot(0, this, [this, i] { toggleAccount(i); }); });
            row->addWidget(mark);
        }
        v->addLayout(row);
    }
    return card;
}

#include "moc_expenses_info_page.cpp"
