// The compact bill list; see bill_list_page.h.
#include "pages/bill/page/bill_list_page.h"

#include "entity/bill/bill_type.h"
#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_list_page_rules.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_status.h"
#include "pages/bill/list/bill_batch_merge_page.h"
#include "pages/bill/list/bill_batch_process.h"
#include "pages/bill/list/bill_list_filter.h"
#include "pages/bill/page/bill_info_page.h"
#include "ui/util/icon_provider.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/dialog/business_dialogs.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/group_list_view.h"
#include "widgets/list/super_selector.h"
#include "widgets/widget_theme.h"

#include <QCheckBox>
#include <QCoroCore>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
using BlpJson = nlohmann::ordered_json;

// "┋x┋" spans bold, every other part plain text.
QString billListMarked(const QString &text)
{
    QString out;
    bool open = false;
    for (const QString &part : text.split(QChar(0x250B))) {
        out += open ? QStringLiteral("<b>") + part.toHtmlEscaped() + QStringLiteral("</b>") : part.toHtmlEscaped();
        open = !open;
    }
    return out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

std::optional<qint64> billListArgInt(const BlpJson &a, const char *key)
{
    const auto it = a.find(key);
    if (it == a.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

QLabel *billListLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

using BillListGroup = GroupListViewOf<BillListData, QString>;
} // namespace

QWidget *BillListPage::fromRoute(const BlpJson &arguments)
{
    BillListPageArgs a;
    if (arguments.is_object()) {
        if (const auto it = arguments.find("typeIdList"); it != arguments.end() && it->is_array()) {
            QList<qint64> ids;
            for (const BlpJson &id : *it)
                if (id.is_number_integer())
                    ids << id.get<qint64>();
            a.typeIdList = ids;
        }
        a.status = billListArgInt(arguments, "status");
        a.source = billListArgInt(arguments, "source");
        a.settle = billListArgInt(arguments, "settle");
    }
    return new BillListPage(a);
}

BillListPage::BillListPage(BillListPageArgs args, QWidget *parent)
    : QWidget(parent), m_args(std::move(args)), m_model(new BillListModel(this))
{
    setObjectName(QStringLiteral("BillListPage"));
    *m_model->drawerData = BillListPageRules::storedFilter();
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout();
    m_title = new QPushButton(this);
    m_title->setObjectName(QStringLiteral("billListTitle"));
    m_title->setFlat(true);
    m_title->setStyleSheet(QStringLiteral("font-weight:bold;"));
    m_title->setIcon(IconProvider::icon(char32_t(59266), WidgetTheme::icon(), 16));
    connect(m_title, &QPushButton::clicked, this, [this] { chooseTypes(); });
    bar->addWidget(m_title, 1);
    // Icons come from the icon font, never as text in the screen's font (a box or another
    // font's glyph, found by searching every installed font).
    const auto action = [this, bar](const char *name, int icon, const QString &hint, auto slot) {
        auto *b = new QPushButton(this);
        b->setIcon(IconProvider::icon(char32_t(icon), WidgetTheme::icon(), 20));
        b->setIconSize(QSize(20, 20));
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
    };
    action("billSearch", 59260, tt("搜索"), [this] { search(); });
    action("billFilter", 58911, tt("筛选"), [this] { openFilter(); });
    action("billNew", 59104, tt("新增"), [this] { newBill(); });
    lay->addLayout(bar);
    auto *sumRow = new QHBoxLayout();
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("billTotals"));
    m_totals->setTextFormat(Qt::RichText);
    sumRow->addWidget(m_totals, 1);
    m_sort = new QPushButton(this);
    m_sort->setObjectName(QStringLiteral("billSort"));
    m_sort->setFlat(true);
    m_sort->setLayoutDirection(Qt::RightToLeft); // the arrow after the order's name
    connect(m_sort, &QPushButton::clicked, this, [this] { chooseSort(); });
    sumRow->addWidget(m_sort);
    lay->addLayout(sumRow);
    m_listBox = new QVBoxLayout();
    lay->addLayout(m_listBox, 1);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("multiSelectBar"));
    auto *bl = new QHBoxLayout(m_bar);
    m_all = new QCheckBox(tt("全选"), m_bar);
    m_all->setObjectName(QStringLiteral("selectAll"));
    connect(m_all, &QCheckBox::clicked, this, [this] {
        m_model->setSelect();
        rebuild();
    });
    bl->addWidget(m_all);
    m_count = billListLabel(QStringLiteral("selectCount"), QString(), m_bar);
    bl->addWidget(m_count);
    const auto batch = [this, bl](const char *name, const QString &text, auto slot) -> QPushButton * {
        auto *b = new QPushButton(text, m_bar);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        bl->addWidget(b);
        return b;
    };
    batch("batchProcess", tt("下单\n发货"), [this] { batchProcess(); });
    batch("batchPrint", tt("批量\n打印"), [this] { batchPrint(); });
    batch("mergeCopy", tt("合并\n复制"), [this] { mergeCopy(); });
    batch("closeMulti", QString(), [this] {
        m_model->multiSelect = false;
        rebuild();
    })->setIcon(IconProvider::icon(char32_t(59123), WidgetTheme::icon(), 16));
    lay->addWidget(m_bar);
    rebuild();
    loadData(m_args.typeIdList);
}

QCoro::Task<void> BillListPage::loadData(std::optional<QList<qint64>> typeIdList)
{
    const ScreenWork::Ticket self = work().latest(slot::list); // a newer filter's list and sums win
    const BillListModel::ListArgs listArgs{typeIdList, m_args.status, m_args.source, m_args.settle};
    if (!co_await self(m_model->loadBillList(true, listArgs)))
        co_return;
    m_stepping.clear();
    for (const BillListData &row : std::as_const(m_model->billList))
        m_stepping << BillListItem{row.id ? BlpJson(*row.id) : BlpJson(), row.typeId.value_or(BillType::Opening)};
    const std::optional<BlpJson> sum =
        co_await self(m_model->loadBillListPageSum(m_args.settle, m_args.source, m_args.status));
    if (!sum)
        co_return;
    m_sum = *sum;
    rebuild();
}

QCoro::Task<void> BillListPage::loadNextPage()
{
    if (m_model->isLoading || m_model->noMore)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const int old = int(m_model->billList.size());
    const BillListModel::ListArgs listArgs{std::nullopt, m_args.status, m_args.source, m_args.settle};
    if (co_await self(m_model->loadBillList(false, listArgs)))
        appendRows(old);
}

void BillListPage::appendRows(int oldCount)
{
    auto *list = dynamic_cast<BillListGroup *>(m_list);
    if (!list || oldCount != list->elements().size() || oldCount > m_model->billList.size()) {
        rebuild();
        return;
    }
    list->appendElements(m_model->billList.mid(oldCount));
}

QList<QWidget *> BillListPage::rowWidgets() const
{
    QList<QWidget *> out;
    if (!m_list)
        return out;
    for (QPushButton *b : m_list->findChildren<QPushButton *>(QStringLiteral("billRow")))
        out << b;
    return out;
}

void BillListPage::rebuild()
{
    m_title->setText(m_model->title);
    m_totals->setText(billListMarked(BillListPageRules::totalsText(m_sum)));
    const BlpJson entry = m_model->sortList.value(m_model->sortIndex);
    const QString sortTitle = entry.is_object() ? QString::fromStdString(entry.value("title", std::string())) : QString();
    m_sort->setText(tt(sortTitle));
    m_sort->setIcon(IconProvider::icon(char32_t(m_model->sortAsc ? 59377 : 59378), WidgetTheme::icon(), 16));
    int scroll = 0;
    if (m_list) {
        scroll = m_list->verticalScrollBar()->value();
        m_list->hide();
        m_list->deleteLater();
        m_list = nullptr;
    }
    if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    if (m_model->billList.isEmpty() && !m_model->isLoading) {
        QLabel *empty = billListLabel(QStringLiteral("billListEmpty"),
                                      tt("没有业务单据\n\n此处列出您所有业务流水及单据列表，点击右上角可以新增业务单据。"), this);
        empty->setAlignment(Qt::AlignCenter);
        m_empty = empty;
        m_listBox->addWidget(m_empty);
    } else {
        const ScreenWork::Ticket self = work().alive();
        auto *list = new BillListGroup(
            m_model->billList, [this](const BillListData &row) { return buildHeader(row); },
            [](const BillListData &row) { return row.groupKey.value_or(QString()); },
            [this](QWidget *context, const BillListData &row, int index, GroupPosition) {
                return buildRow(context, row, index);
            },
            GroupListOptions{}, this);
        m_list = list;
        m_listBox->addWidget(m_list);
        m_list->verticalScrollBar()->setValue(scroll);
        connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [self, this](int value) {
            if (self && this->m_list && value >= this->m_list->verticalScrollBar()->maximum() && value > 0)
                this->loadNextPage();
        });
    }
    m_bar->setVisible(m_model->multiSelect);
    m_all->setChecked(m_model->selectAll);
    m_count->setText(m_model->selectCount >= 1 ? QString::number(m_model->selectCount) : QString());
}

QWidget *BillListPage::buildHeader(const BillListData &row)
{
    if (row.groupKey.value_or(QString()).isEmpty())
        return nullptr;
    auto *h = new QLabel(this);
    h->setObjectName(QStringLiteral("billGroupHeader"));
    h->setTextFormat(Qt::RichText);
    h->setText(QStringLiteral("<b>") + row.groupName.toHtmlEscaped() + QStringLiteral("</b>  ") +
               billListMarked(QStringLiteral("┋%1┋ ").arg(row.billCount.value_or(0)) + tt("单")));
    return h;
}

QWidget *BillListPage::buildRow(QWidget *context, const BillListData &row, int index)
{
    auto *w = new QPushButton(context);
    w->setObjectName(QStringLiteral("billRow"));
    w->setFlat(true);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *h = new QHBoxLayout(w);
    // A button sizes itself by its own (empty) text: the row takes the height its texts need.
    h->setSizeConstraint(QLayout::SetMinimumSize);
    if (m_model->multiSelect) {
        auto *check = new QCheckBox(w);
        check->setObjectName(QStringLiteral("rowCheck"));
        check->setChecked(row.isSelected.value_or(false));
        connect(check, &QCheckBox::clicked, this, [this, index] {
            m_model->setSelect(index);
            rebuild();
        });
        h->addWidget(check);
    }
    auto *col = new QVBoxLayout();
    QString title = BillListPageRules::typeName(row) + QStringLiteral("-") + BillListPageRules::party(row);
    auto *t = billListLabel(QStringLiteral("rowTitle"), title, w);
    t->setStyleSheet(QStringLiteral("font-weight:bold;"));
    auto *titleRow = new QHBoxLayout();
    titleRow->addWidget(t);
    if (BillListPageRules::isNew(row, TimeUtils::now())) {
        auto *mark = billListLabel(QStringLiteral("newMark"), QString(), w);
        mark->setPixmap(IconProvider::pixmap(char32_t(58957), 18, QColor(Qt::red), mark->devicePixelRatioF()));
        titleRow->addWidget(mark);
    }
    titleRow->addStretch(1);
    col->addLayout(titleRow);
    col->addWidget(billListLabel(QStringLiteral("rowDate"), tt("业务日期") + QStringLiteral("：") +
                                                                timeStrToDate(row.date),
                                 w));
    col->addWidget(billListLabel(QStringLiteral("rowWarehouses"), BillListPageRules::warehouses(row), w));
    col->addWidget(billListLabel(QStringLiteral("rowMaker"), row.makerName.value_or(QString()) + QStringLiteral(" ") +
                                                                 tt("创建") + QStringLiteral("\n") +
                                                                 row.summary.value_or(QString()).trimmed(),
                                 w));
    col->addWidget(billListLabel(QStringLiteral("rowCode"), row.code.value_or(QString()), w));
    if (!row.comment.value_or(QString()).isEmpty()) {
        auto *c = billListLabel(QStringLiteral("rowComment"), tt("备注") + QStringLiteral("：") + *row.comment, w);
        c->setStyleSheet(QStringLiteral("color:#FB7135;"));
        col->addWidget(c);
    }
    h->addLayout(col, 1);
    auto *right = new QVBoxLayout();
    NumToStrOptions mask;
    mask.mask = BillListPageRules::amountMasked(row.typeId.value_or(BillType::Opening));
    right->addWidget(billListLabel(QStringLiteral("rowQty"), QStringLiteral("x ") + roundToQty(row.qty.value_or(0)), w));
    right->addWidget(billListLabel(QStringLiteral("rowTotal"), roundToCurrency(row.finalTotal.value_or(0), mask), w));
    right->addWidget(billListLabel(QStringLiteral("rowState"),
                                   BS::getText(row.typeId.value_or(BillType::Opening), row.source.value_or(0), row.status.value_or(0)), w));
    const QString settle = BillListPageRules::settleLabel(row);
    if (!settle.isEmpty())
        right->addWidget(billListLabel(QStringLiteral("rowSettle"), settle, w));
    h->addLayout(right);
    connect(w, &QPushButton::clicked, this, [this, index] { openBill(index); });
    connect(w, &QPushButton::customContextMenuRequested, this, [this, index] {
        if (index < m_model->billList.size())
            doBillLongPress(m_model->billList[index], index);
    });
    return w;
}

QCoro::Task<void> BillListPage::openBill(int index)
{
    // One bill page from the list at a time: a second tap while it opens does nothing.
    const ScreenWork::Busy busy = work().once(slot::open);
    if (!busy)
        co_return;
    if (index < 0 || index >= m_model->billList.size())
        co_return;
    const BillListData row = m_model->billList[index];
    showLoadingBill();
    BillPageArgs a;
    a.typeId = row.typeId.value_or(BillType::Opening);
    a.id = row.id;
    a.status = row.status;
    a.nextBillList = m_stepping;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> id = row.id;
    a.onChanged = [self, this, id](const EffectBillData &e) {
        if (!self)
            return;
        for (BillListData &r : this->m_model->billList)
            if (r.id == id) {
                r.status = e.status;
                r.code = e.code;
                r.settle = e.settle;
                r.makerName = e.makerName;
                r.qty = e.qty;
                r.finalTotal = e.finalTotal;
                r.comment = e.comment;
                r.summary = e.summary;
            }
        this->rebuild();
    };
    a.onRemoved = [self, this, id] {
        if (!self)
            return;
        this->m_model->billList.removeIf([id](const BillListData &r) { return r.id == id; });
        this->rebuild();
    };
    ToOptions options;
    options.arguments = BlpJson{{"typeId", billTypeNumber(a.typeId)}};
    co_await Routes::inst().to(new BillInfoPage(std::move(a)), options);
}

QCoro::Task<void> BillListPage::doBillLongPress(const BillListData &row, std::optional<int> index)
{
    const ScreenWork::Ticket self = work().alive();
    ChoiceRequest r;
    r.title = tt("你选择了") + QStringLiteral("：") + BillListPageRules::typeName(row) + QStringLiteral(" ") +
              row.code.value_or(QString()) + QStringLiteral("...");
    r.buttons = BillListPageRules::sheetEntries(row.typeId.value_or(BillType::Opening));
    r.dismissible = true;
    const std::optional<int> chosen = co_await self(DialogHooks::showChoice(r));
    if (!chosen)
        co_return;
    const QString entry = r.buttons.value(*chosen);
    if (entry == tt("分享")) {
        co_await BillListModel::shareBill(row.id.value_or(0), row.tpId, BillListPageRules::typeName(row));
    } else if (entry == tt("打印")) {
        std::unique_ptr<BM> bill(BM::newBill());
        if (co_await bill->loadBillInfo(row.id.value_or(0), row.typeId.value_or(BillType::Opening)))
            co_await BillPages::factory().openPrintBillPage(bill.get(), nullptr);
    } else if (entry == tt("合并转换")) {
        co_await mergeBill(row);
    } else if (entry == tt("删除")) {
        co_await deleteBill(row);
    } else if (entry == tt("批量处理") && index) {
        for (BillListData &r2 : m_model->billList)
            r2.isSelected = false;
        if (*index < m_model->billList.size())
            m_model->billList[*index].isSelected = true;
        m_model->selectCount = 1;
        m_model->multiSelect = !m_model->multiSelect;
        rebuild();
    }
}

QCoro::Task<void> BillListPage::deleteBill(BillListData row)
{
    // A second press while this one runs (its question open or its request out) does nothing.
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const BillListPageRules::DeleteAsk ask = BillListPageRules::deleteAsk(row);
    if (!ask.draft) {
        TipsRequest tips{ask.text, {}, true, tt("警告")};
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    ConfirmRequest r;
    r.content = ask.text;
    if (const auto go = co_await self(DialogHooks::showConfirm(r)); !go.yes())
        co_return;
    if (const auto go = co_await self(BillListModel::deleteBill(row.id.value_or(0))); !go.yes())
        co_return;
    m_model->billList.removeIf([&row](const BillListData &r2) { return r2.id == row.id; });
    rebuild();
}

namespace {
// The merge dialog's choice among the offered types; none when given up or refused.
QCoro::Task<std::optional<qint64>> billListPickMerge(QList<qint64> types)
{
    ScaffoldDialogOptions o;
    o.width = 400;
    const QVariant r = co_await showScaffoldDialog(new BillBatchMergePage(std::move(types)), o);
    co_return BillBatchMergePage::typeOf(r);
}
} // namespace

QCoro::Task<void> BillListPage::mergeBill(BillListData row)
{
    const ScreenWork::Busy busy = work().once(slot::merge);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const QList<qint64> types{billTypeNumber(row.typeId.value_or(BillType::Opening))};
    const std::optional<qint64> type = co_await self(billListPickMerge(types));
    if (!type)
        co_return;
    const QList<qint64> ids{row.id.value_or(0)};
    if (!co_await self(m_model->batchMergeBill(ids, *type, true)))
        co_return;
    if (m_list)
        m_list->verticalScrollBar()->setValue(0);
    co_await loadData();
}

bool BillListPage::nothingSelected() const
{
    if (m_model->selectCount >= 1)
        return false;
    DialogHooks::showToast(ToastRequest{tt("请先勾选单据"), 2000, ToastPosition::Center});
    return true;
}

QCoro::Task<void> BillListPage::batchProcess()
{
    const ScreenWork::Busy busy = work().once(slot::batch);
    if (!busy)
        co_return;
    if (nothingSelected())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    // Each action closes the dialog with its target state; the dialog itself answers nothing.
    auto dialog = std::make_shared<QPointer<QWidget>>();
    auto *content = new BillBatchProcess(
        int(m_model->selectCount), [dialog] { if (*dialog) closeDialog(*dialog, 1); },
        [dialog] { if (*dialog) closeDialog(*dialog, 2); });
    *dialog = content;
    const ScreenWork::Answer<QVariant> chosen = co_await self(showCustomDialog(content));
    if (!chosen.held())
        co_return;
    const int target = chosen.answer().isValid() ? chosen.answer().toInt() : 0;
    if (target != 1 && target != 2)
        co_return;
    const std::optional<QList<qint64>> done = co_await self(m_model->batchProcessBill(target));
    if (done && !done->isEmpty())
        co_await loadData(m_args.typeIdList);
}

QCoro::Task<void> BillListPage::batchPrint()
{
    if (nothingSelected())
        co_return;
    // The print page of the list's selected bills: the list model itself, no route can carry it.
    co_await BillPages::factory().openPrintBillPage(nullptr, m_model);
}

QCoro::Task<void> BillListPage::mergeCopy()
{
    const ScreenWork::Busy busy = work().once(slot::merge);
    if (!busy)
        co_return;
    if (nothingSelected())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QList<qint64> types;
    for (const BillListData &row : std::as_const(m_model->billList))
        if (row.isSelected.value_or(false))
            types << billTypeNumber(row.typeId.value_or(BillType::Opening));
    const std::optional<qint64> type = co_await self(billListPickMerge(types));
    if (!type)
        co_return;
    if (!co_await self(m_model->batchMergeBill(m_model->selectedIds(), *type)))
        co_return;
    if (m_list)
        m_list->verticalScrollBar()->setValue(0);
    co_await loadData();
}

QCoro::Task<void> BillListPage::chooseSort()
{
    const ScreenWork::Ticket self = work().alive();
    ChoiceRequest r;
    r.dismissible = true;
    for (const BlpJson &e : std::as_const(m_model->sortList))
        r.buttons << tt(QString::fromStdString(e.value("title", std::string())));
    const std::optional<int> chosen = co_await self(DialogHooks::showChoice(r));
    if (!chosen || *chosen < 0 || *chosen >= m_model->sortList.size())
        co_return;
    if (m_model->sortList[*chosen].value("key", std::string()).empty())
        co_return; // a heading
    m_model->setSortType(*chosen);
    co_await loadData();
}

QCoro::Task<void> BillListPage::chooseTypes()
{
    const ScreenWork::Ticket self = work().alive();
    const auto chosen = co_await self(showBillTypeDialog(this, true));
    if (!self)
        co_return;
    if (chosen) {
        QList<qint64> ids;
        for (const auto &id : *chosen)
            if (id)
                ids << *id;
        m_newType = chosen->size() == 1 ? chosen->first() : std::nullopt;
        if (!co_await self(loadData(ids)))
            co_return;
    }
    rebuild();
}

QCoro::Task<void> BillListPage::newBill()
{
    const ScreenWork::Ticket self = work().alive();
    if (!m_newType) {
        const auto chosen = co_await self(showBillTypeDialog(this, false));
        if (!self)
            co_return;
        if (chosen && chosen->size() == 1)
            m_newType = chosen->first();
    }
    if (!m_newType)
        co_return;
    BillPageArgs a;
    a.typeId = billTypeKept(*m_newType);
    a.status = 0;
    a.onChanged = [self, this](const EffectBillData &) {
        if (self)
            this->loadData();
    };
    ToOptions options;
    options.arguments = BlpJson{{"typeId", *m_newType}};
    co_await Routes::inst().to(new BillInfoPage(std::move(a)), options);
}

QCoro::Task<void> BillListPage::search()
{
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("bill/search_list");
    p.recentKey = QStringLiteral("SearchBill");
    p.pageSize = 30;
    p.recentCount = 20;
    p.autoLoad = false;
    p.idKey = QStringLiteral("bill");
    p.itemBuilder = [](QWidget *context, const BlpJson &record, const QString &searchText) -> QWidget * {
        auto *w = new QWidget(context);
        auto *l = new QVBoxLayout(w);
        l->addWidget(billListLabel(QStringLiteral("searchInfo"), QString::fromStdString(record.value("bill_info", std::string())), w));
        QString found = QString::fromStdString(record.value("search_str", std::string()));
        if (!searchText.isEmpty())
            found.replace(searchText, QChar(0x250B) + searchText + QChar(0x250B));
        auto *s = new QLabel(billListMarked(found), w);
        s->setObjectName(QStringLiteral("searchText"));
        s->setTextFormat(Qt::RichText);
        l->addWidget(s);
        return w;
    };
    const ScreenWork::Ticket self = work().alive();
    p.onSelected = [](const BlpJson &record, const QList<BlpJson> &rows) {
        const BlpJson bill = record.value("bill", BlpJson::object());
        BillPageArgs a;
        a.typeId = billTypeKept(bill.value("type_id", qint64(0)));
        if (bill.contains("id") && bill["id"].is_number_integer())
            a.id = bill["id"].get<qint64>();
        for (const BlpJson &r : rows) {
            const BlpJson b = r.value("bill", BlpJson::object());
            a.nextBillList << BillListItem{b.value("id", BlpJson()), billTypeKept(b.value("type_id", qint64(0)))};
        }
        showLoadingBill();
        ToOptions options;
        options.arguments = BlpJson{{"typeId", billTypeNumber(a.typeId)}};
        Routes::inst().to(new BillInfoPage(std::move(a)), options);
    };
    p.onLongPress = [self, this](const BlpJson &record) {
        if (!self)
            return;
        if (const std::optional<BillListData> row = BillListDataFromJson(record.value("bill", BlpJson::object())))
            this->doBillLongPress(*row);
    };
    co_await Routes::inst().to(new SuperSelector(p));
}

QCoro::Task<void> BillListPage::openFilter()
{
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> applied =
        co_await self(BillListFilter::openDrawer(m_model, QStringLiteral("billListFilter")));
    if (applied.yes())
        co_await this->loadData();
}

#include "moc_bill_list_page.cpp"
