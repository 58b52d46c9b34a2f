// The head fields of the bill page; see bill_head_widgets.h.
#include "pages/bill/info/bill_head_widgets.h"
#include "pages/bill/info/bill_info_tap.h"

#include "entity/base/customer_entity.h"
#include "entity/report/statement_list_entity.h"
#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_model.h"
#include "model/partner/cust_info_model.h"
#include "model/bill/bill_page_actions.h"
#include "model/config/firm.h"
#include "model/config/owner_model.h"
#include "model/config/shop_model.h"
#include "model/stock/warehouse_model.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/owner/owner_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "ui/util/screen_work_ui.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/select_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/super_selector.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>


// ---- bottom selector ------------------------------------------------------------------

BillHeadBottomSelector::BillHeadBottomSelector(const QString &label, const QString &valueName, BM *bill,
                                               std::function<void()> open, QWidget *parent)
    : QWidget(parent), m_label(label), m_name(valueName), m_bill(bill), m_open(std::move(open))
{
    setObjectName(QStringLiteral("BillHeadBottomSelector"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    auto *l = new QLabel(label, this);
    l->setObjectName(QStringLiteral("label"));
    v->addWidget(l);
    auto *value = new QLabel(valueText(), this);
    value->setObjectName(QStringLiteral("value"));
    if (m_name.isEmpty())
        value->setStyleSheet(QStringLiteral("color: grey"));
    else
        value->setStyleSheet(readOnly() ? QStringLiteral("font-weight: bold")
                                        : QStringLiteral("font-weight: bold; color: #2C9CFE"));
    v->addWidget(value);
    if (!readOnly())
        setCursor(Qt::PointingHandCursor);
}

QString BillHeadBottomSelector::valueText() const
{
    return m_name.isEmpty() ? tt(QStringLiteral("请选择")) : m_name;
}

bool BillHeadBottomSelector::readOnly() const { return !m_bill || BillInfoBody::headReadOnly(*m_bill); }

void BillHeadBottomSelector::tap()
{
    if (!readOnly() && m_open)
        m_open();
}

void BillHeadBottomSelector::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        tap();
    QWidget::mouseReleaseEvent(e);
}

// ---- list selector --------------------------------------------------------------------

BillHeadListSelector::BillHeadListSelector(BillHeadListSelectorParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params))
{
    setObjectName(QStringLiteral("BillHeadListSelector"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    auto *label = new QLabel(m_p.label, this);
    label->setObjectName(QStringLiteral("label"));
    v->addWidget(label);
    SelectEditorParams sp;
    sp.hintText = m_p.hint;
    sp.textAlign = Qt::AlignLeft;
    sp.height = 48;
    sp.labelWidth = 0;
    sp.controller = m_p.controller;
    if (m_p.enabled) {
        const ScreenWork::Ticket self = work().alive();
        sp.onSelect = [self, this] {
            if (self)
                this->openPicker();
        };
        sp.onFocus = [self, this] {
            if (self && this->m_p.onTap)
                this->m_p.onTap();
        };
        sp.onSearch = [self, this](const QString &text) {
            if (self && this->m_p.onChanged)
                this->m_p.onChanged(text);
        };
    }
    m_editor = new SelectEditor(sp, this);
    m_editor->setEnabled(m_p.enabled);
    v->addWidget(m_editor);
}

QCoro::Task<void> BillHeadListSelector::openPicker()
{
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/tp/list");
    p.params = m_p.query;
    p.pageSize = 30;
    p.recentKey = QStringLiteral("SearchCustomer");
    p.recentCount = 9;
    p.subKey = QStringLiteral("tel");
    auto *title = new QLabel(m_p.label);
    p.title = title;
    p.itemBuilder = [](QWidget *, const Json &row, const QString &search) -> QWidget * {
        const auto str = [&](const char *key) {
            const auto it = row.find(key);
            return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
        };
        QString text = QStringLiteral("<small style=\"color:grey\">") + tt(QStringLiteral("名称")) +
                       QStringLiteral("：</small><b>") + billinfo::markSearch(str("name"), search) +
                       QStringLiteral("</b><br><small style=\"color:grey\">") + tt(QStringLiteral("电话")) +
                       QStringLiteral("：") + billinfo::markSearch(str("tel"), search) + QStringLiteral("</small>");
        const auto debt = row.find("debt");
        if (debt != row.end() && debt->is_number() && debt->get<double>() != 0)
            text += QStringLiteral("&nbsp;&nbsp;") + tt(QStringLiteral("欠款")) + QStringLiteral("：") +
                    roundToTotal(debt->get<double>());
        auto *l = new QLabel(text);
        l->setTextFormat(Qt::RichText);
        l->setWordWrap(true);
        return l;
    };
    const ScreenWork::Ticket self = work().alive();
    p.onSelected = [self, this](const Json &record, const QList<Json> &) {
        if (self && this->m_p.onSelected)
            this->m_p.onSelected(record);
    };
    p.onAdd = [self, this](const QString &text) {
        [](ScreenWork::Ticket alive, BillHeadListSelector *owner, QString text) -> QCoro::Task<void> {
            if (text.trimmed().isEmpty())
                co_return;
            const auto [name, tel] = BillInfoBody::newPartnerNameOrPhone(text);
            CustomerPageArgs args;
            if (!name.isEmpty())
                args.nameBeforeLoad = name;
            else
                args.phone = tel;
            const std::optional<CustomerData> saved = co_await alive(BillPages::factory().openCustomerInfo(args));
            if (!saved || !owner->m_p.onSelected)
                co_return;
            if (const std::optional<Json> json = CustomerDataToJson(*saved))
                owner->m_p.onSelected(*json);
        }(self, this, text);
    };
    co_await Routes::inst().to(new SuperSelector(std::move(p)));
}

// ---- customer -------------------------------------------------------------------------

BillHeadCustomer::BillHeadCustomer(BillBodyProvider *body, BM *bill, QWidget *parent, BillFooterProvider *footer)
    : QWidget(parent), m_body(body), m_footer(footer), m_bill(bill), m_list(bill),
      m_ctrl(new TextEditingController(bill->tp.name.value_or(QString()), this))
{
    setObjectName(QStringLiteral("BillHeadCustomer"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    buildField();
    m_below = new QVBoxLayout;
    v->addLayout(m_below);
    rebuildBelow();
}

void BillHeadCustomer::buildField()
{
    auto *v = static_cast<QVBoxLayout *>(layout());
    if (m_field) {
        m_field->hide();
        m_field->deleteLater();
    }
    m_fieldDraft = !BillInfoBody::headReadOnly(*m_bill);
    BillHeadListSelectorParams p;
    p.label = captionText();
    p.hint = tt(QStringLiteral("请点击输入/选择"));
    p.controller = m_ctrl;
    p.query = Json{{"type_list", BillInfoBody::tpTypeList(m_bill->typeId).toStdString()}};
    p.enabled = m_fieldDraft;
    const ScreenWork::Ticket self = m_work.alive();
    p.onTap = [self, this] {
        if (self)
            this->tapField();
    };
    p.onChanged = [self, this](const QString &text) {
        if (self)
            this->typed(text);
    };
    p.onSelected = [self, this](const Json &row) {
        Routes::inst().back();
        if (!self)
            return;
        this->dropSearch();
        if (std::optional<TpData> tp = TpDataFromJson(row)) {
            [](ScreenWork::Ticket alive, BillHeadCustomer *owner, TpData tp) -> QCoro::Task<void> {
                if (!alive)
                    co_return;
                if ((co_await alive(TpCandidateList::changeTp(owner->m_bill, tp))).yes()) {
                    owner->m_ctrl->setText(tp.name.value_or(QString()));
                    owner->notifyBody();
                }
            }(self, this, *tp);
        }
    };
    m_field = new BillHeadListSelector(p, this);
    v->insertWidget(0, m_field);
    // A tap on the caption opens the partner's record (also on a posted bill).
    m_caption = m_field->findChild<QLabel *>(QStringLiteral("label"));
    if (m_caption)
        m_caption->installEventFilter(this);
}

BillHeadCustomer::~BillHeadCustomer() = default;

QString BillHeadCustomer::captionText() const
{
    QString label = tt(QStringLiteral("客户"));
    if (m_bill->tp.id)
        label += QStringLiteral("（") + tt(QStringLiteral("查看详情")) + QStringLiteral("）");
    return label;
}

void BillHeadCustomer::closeListUnlessDraft(BM &bill)
{
    if (BillInfoBody::headReadOnly(bill))
        bill.tpExpanded = false;
}

void BillHeadCustomer::refresh()
{
    // The head is kept across the page's rebuilds: a bill posted, viewed or rolled back since it
    // was built takes input (or none) as its state now says, and a bill that takes none has no
    // open candidate list.
    const bool draft = !BillInfoBody::headReadOnly(*m_bill);
    closeListUnlessDraft(*m_bill);
    if (draft != m_fieldDraft)
        buildField();
    if (m_caption) {
        m_caption->setText(captionText());
        m_caption->setCursor(m_bill->tp.id ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    const QString name = m_bill->tp.name.value_or(QString());
    const bool focused = m_field->editor()->editor()->fieldHasFocus();
    if (!focused && !m_bill->tpExpanded && m_ctrl->text() != name)
        m_ctrl->setText(name);
    // An open candidate list is built by the list's own steps (a tap, typing, paging, a pin):
    // a change told from outside leaves it standing, under the user's pointer.
    if (!m_bill->tpExpanded || !m_listScroll)
        rebuildBelow();
}

void BillHeadCustomer::notifyBody()
{
    if (m_body)
        m_body->refresh();
}

void BillHeadCustomer::expandListTp(bool open)
{
    if (m_bill->tpExpanded == open)
        return;
    m_bill->tpExpanded = open;
    rebuildBelow();
}

QCoro::Task<void> BillHeadCustomer::tapField()
{
    if (BillInfoBody::headReadOnly(*m_bill))
        co_return;
    m_ctrl->clear();
    const ScreenWork::Ticket self = m_work.alive();
    if (!co_await self(m_list.loadTpList()))
        co_return;
    // The bill may have been posted or loaded while its partners came.
    if (BillInfoBody::headReadOnly(*m_bill))
        co_return;
    m_bill->tpExpanded = true;
    rebuildBelow();
    notifyBody();
}

QCoro::Task<void> BillHeadCustomer::typed(QString text)
{
    if (BillInfoBody::headReadOnly(*m_bill))
        co_return;
    m_bill->tpExpanded = true;
    // A pick made while this text's list loads has the last word (dropSearch).
    const ScreenWork::Ticket self = m_work.latest(slot::typed);
    if (!co_await self(m_list.typed(text)))
        co_return;
    closeListUnlessDraft(*m_bill);
    rebuildBelow();
}

QCoro::Task<void> BillHeadCustomer::pickRow(int index)
{
    // The list stays clickable while a new partner is posted: a second tap adds nothing.
    const auto busy = m_work.once(slot::pick);
    if (!busy)
        co_return;
    m_bill->tpExpanded = false;
    dropSearch();
    m_field->editor()->editor()->clearFocus();
    const ScreenWork::Ticket self = m_work.alive();
    const ScreenWork::Answer<bool> changed = co_await self(m_list.pick(index));
    if (!changed.held())
        co_return;
    m_ctrl->setText(m_bill->tp.name.value_or(QString()));
    rebuildBelow();
    // Also when nothing changed: the list closed and the rows under the field come back.
    Q_UNUSED(changed);
    notifyBody();
}

void BillHeadCustomer::dropSearch()
{
    // The text typed just before a pick may still wait for the field's pause, or its list be
    // on the way: neither may open the list again over the partner picked.
    if (m_field)
        m_field->editor()->dropPendingSearch();
    m_work.drop(slot::typed);
}

QCoro::Task<void> BillHeadCustomer::pinRow(int index)
{
    const ScreenWork::Ticket self = m_work.alive();
    if (!(co_await self(m_list.pin(index))).held())
        co_return;
    rebuildBelow();
    if (m_listScroll)
        m_listScroll->verticalScrollBar()->setValue(0);
}

QCoro::Task<void> BillHeadCustomer::unpinRow(int index)
{
    const ScreenWork::Ticket self = m_work.alive();
    if ((co_await self(m_list.unpin(index))).held())
        rebuildBelow();
}

QCoro::Task<void> BillHeadCustomer::loadMore()
{
    if (m_list.loading || m_list.allLoaded)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    if (co_await self(m_list.loadTpList(false)))
        rebuildBelow();
}

QCoro::Task<void> BillHeadCustomer::openRecord()
{
    if (!m_bill->tp.id)
        co_return;
    const std::optional<CustomerData> found = co_await CustInfoModel::loadCustomerInfo(*m_bill->tp.id);
    if (!found)
        co_return;
    // Named arguments: g++ 12 destroys a braced temporary of a co_await expression twice.
    CustomerPageArgs args{.record = found};
    co_await Routes::inst().to(new CustomerInfoPage(std::move(args)));
}

void BillHeadCustomer::openStatement()
{
    StatementListData partner;
    partner.id = m_bill->tp.id;
    partner.name = m_bill->tp.name;
    // A loaded bill may carry no partner kind: this head's partner is a customer.
    partner.type = m_bill->tp.type.value_or(1);
    BillPages::factory().openStatementDetail(partner);
}

QString BillHeadCustomer::historyText() const
{
    const AcntTotalData t = m_bill->tpAccount.value_or(AcntTotalData{});
    return ttArgs(QStringLiteral("历史交易 ┋%s┋ 单 ┋%s┋\n收款 ┋%s┋ 笔 ┋%s┋，欠款 ‡%s‡"),
                  {QString::number(t.billCount), roundToCurrency(t.billTotal), QString::number(t.acntCount),
                   roundToCurrency(t.acntTotal), roundToCurrency(t.debt)});
}

void BillHeadCustomer::rebuildBelow()
{
    while (QLayoutItem *item = m_below->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_listBox = nullptr;
    m_listScroll = nullptr;
    if (m_bill->tpExpanded) {
        m_listScroll = new QScrollArea(this);
        m_listScroll->setObjectName(QStringLiteral("candidateScroll"));
        m_listScroll->setWidgetResizable(true);
        m_listBox = new QWidget;
        m_listBox->setObjectName(QStringLiteral("candidateList"));
        auto *rows = new QVBoxLayout(m_listBox);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        const ScreenWork::Ticket self = m_work.alive();
        for (int i = 0; i < m_list.candidates.size(); ++i) {
            const TpData &tp = m_list.candidates.at(i);
            auto *row = new QWidget(m_listBox);
            row->setObjectName(QStringLiteral("candidateRow"));
            row->setFixedHeight(48);
            auto *h = new QHBoxLayout(row);
            QString text = QStringLiteral("<b>") + billinfo::markSearch(tp.name.value_or(QString()), m_list.searchText) +
                           QStringLiteral("</b>");
            if (!tp.tel.value_or(QString()).isEmpty())
                text += QStringLiteral(" <span style=\"color:grey\">") +
                        billinfo::markSearch(*tp.tel, m_list.searchText) + QStringLiteral("</span>");
            auto *name = new billinfo::TapLabel(text, row);
            name->setObjectName(QStringLiteral("candidateName"));
            name->onTap = [self, this, i] {
                if (self)
                    this->pickRow(i);
            };
            h->addWidget(name, 1);
            QString right;
            if (!tp.id)
                right = tt(QStringLiteral("新增"));
            else if (tp.debt.value_or(0) != 0)
                right = tt(QStringLiteral("欠款")) + QStringLiteral("：") + roundToTotal(*tp.debt);
            auto *r = new billinfo::TapLabel(right, row);
            r->setObjectName(QStringLiteral("candidateRight"));
            r->onTap = name->onTap;
            h->addWidget(r);
            if (tp.id) {
                const bool pinned = m_list.isPinned(tp);
                auto *pin = new billinfo::TapLabel(pinned ? QStringLiteral("★") : QStringLiteral("☆"), row);
                pin->setObjectName(QStringLiteral("candidatePin"));
                pin->onTap = [self, this, i] {
                    if (self)
                        this->pinRow(i);
                };
                if (pinned)
                    pin->onLongPress = [self, this, i] {
                        if (self)
                            this->unpinRow(i);
                    };
                h->addWidget(pin);
            }
            rows->addWidget(row);
        }
        auto *footer = new QLabel(m_list.allLoaded ? tt(QStringLiteral("没有更多数据了")) : tt(QStringLiteral("加载中...")),
                                  m_listBox);
        footer->setObjectName(QStringLiteral("candidateFooter"));
        footer->setAlignment(Qt::AlignCenter);
        rows->addWidget(footer);
        m_listScroll->setWidget(m_listBox);
        m_listScroll->setFixedHeight(int(std::min<qsizetype>(48 * (m_list.candidates.size() + 1), 400)));
        connect(m_listScroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [self, this](int value) {
            if (self && this->m_listScroll && value >= this->m_listScroll->verticalScrollBar()->maximum())
                this->loadMore();
        });
        m_below->addWidget(m_listScroll);
        return;
    }
    const BillConfigData *config = Firm::billConfig(m_bill->typeId);
    if (!m_bill->tp.id || !config || !config->showDebt) {
        m_below->addSpacing(6);
        return;
    }
    auto *line = new QWidget(this);
    line->setObjectName(QStringLiteral("tradeLine"));
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(4, 0, 4, 4);
    auto *history = new billinfo::TapLabel(billinfo::marked(historyText()), line);
    history->setObjectName(QStringLiteral("history"));
    history->setStyleSheet(QStringLiteral("color: grey"));
    const ScreenWork::Ticket self = m_work.alive();
    history->onTap = [self, this] {
        if (self)
            this->openStatement();
    };
    h->addWidget(history, 1);
    switch (BillInfoBody::tradeButton(*m_bill)) {
    case BillInfoBody::TradeButton::Rebuy:
        h->addWidget(new RebuyButton(m_bill, nullptr, m_body, m_footer, line));
        break;
    case BillInfoBody::TradeButton::CashOrPay:
        h->addWidget(new CashOrPayButton(m_bill, line));
        break;
    case BillInfoBody::TradeButton::None:
        break;
    }
    m_below->addWidget(line);
}

bool BillHeadCustomer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_caption && event->type() == QEvent::MouseButtonRelease && m_bill->tp.id) {
        openRecord();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- warehouse ------------------------------------------------------------------------

BillHeadWarehouse::BillHeadWarehouse(bool second, BM *bill, BillHeadProvider *head, BillBodyProvider *body,
                                     QWidget *parent)
    : QWidget(parent), m_second(second), m_bill(bill), m_head(head), m_body(body)
{
    setObjectName(QStringLiteral("BillHeadWarehouse"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    const WhseData &whse = second ? bill->warehouseEx : bill->warehouse;
    const ScreenWork::Ticket self = work().alive();
    std::function<QCoro::Task<QList<WhseData>>(int, int, QString)> loader = [second](int page, int size, QString q) {
        WarehouseListQuery query;
        query.page = page;
        query.pageSize = size;
        query.q = q;
        query.skipPower = second;
        return WarehouseModel::loadList(query);
    };
    std::function<void(const WhseData &)> onPicked = [self, this](const WhseData &w) {
        if (self)
            this->picked(w);
    };
    std::function<QCoro::Task<QList<WhseData>>()> onAdd = []() -> QCoro::Task<QList<WhseData>> {
        const std::optional<WhseData> added = co_await BillPages::factory().openWarehouseInfo();
        if (!added)
            co_return QList<WhseData>{};
        Firm::warehouseList.append(*added);
        co_return QList<WhseData>{*added};
    };
    std::function<QCoro::Task<WhseData>(const WhseData &)> onEdit = [](const WhseData &w) -> QCoro::Task<WhseData> {
        const WhseData opened = w;
        const QVariant r = co_await Routes::inst().to(new WarehouseInfoPage(opened));
        if (!r.canConvert<WhseData>())
            co_return opened;
        const WhseData edited = r.value<WhseData>();
        for (WhseData &known : Firm::warehouseList) {
            if (known.id == edited.id)
                known = edited;
        }
        co_return edited;
    };
    m_sel = BillHeadBottomSelector::create<WhseData>(whse, BillInfoBody::warehouseLabel(bill->typeId, second), onPicked,
                                                     onAdd, onEdit, bill, loader, this);
    h->addWidget(m_sel);
}

QCoro::Task<void> BillHeadWarehouse::picked(WhseData whse)
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<BillHeadProvider> head = m_head;
    QPointer<BillBodyProvider> body = m_body;
    const bool held = co_await self(BillInfoBody::pickWarehouse(*m_bill, whse, m_second));
    if (head)
        head->refresh();
    if (held && body)
        body->refresh();
}

// ---- staff member ---------------------------------------------------------------------

BillHeadOwner::BillHeadOwner(BM *bill, const QString &label, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_label(label.isEmpty() ? tt(QStringLiteral("业务员")) : label)
{
    setObjectName(QStringLiteral("BillHeadOwner"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    build();
}

void BillHeadOwner::build()
{
    if (m_sel)
        m_sel->deleteLater();
    const ScreenWork::Ticket self = work().alive();
    std::function<QCoro::Task<QList<OwnerData>>(int, int, QString)> loader = OwnerModel::loadPage;
    std::function<void(const OwnerData &)> onPicked = [self, this](const OwnerData &o) {
        if (self)
            this->picked(o);
    };
    std::function<QCoro::Task<QList<OwnerData>>()> onAdd = []() -> QCoro::Task<QList<OwnerData>> {
        const std::optional<OwnerData> added = co_await BillPages::factory().openOwnerInfo();
        co_return added ? QList<OwnerData>{*added} : QList<OwnerData>{};
    };
    std::function<QCoro::Task<OwnerData>(const OwnerData &)> onEdit = [](const OwnerData &o) -> QCoro::Task<OwnerData> {
        const OwnerData opened = o;
        const QVariant r = co_await Routes::inst().to(new OwnerPage(opened));
        co_return r.canConvert<OwnerData>() ? r.value<OwnerData>() : opened;
    };
    std::optional<OwnerData> value;
    if (m_bill->owner.id || m_bill->owner.name)
        value = m_bill->owner;
    m_sel = BillHeadBottomSelector::create<OwnerData>(value, m_label, onPicked, onAdd, onEdit, m_bill, loader, this);
    layout()->addWidget(m_sel);
}

void BillHeadOwner::picked(const OwnerData &owner)
{
    m_bill->owner = owner;
    build();
}

// ---- shop -----------------------------------------------------------------------------

BillHeadShop::BillHeadShop(BM *bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("BillHeadShop"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    build();
}

void BillHeadShop::build()
{
    if (m_sel)
        m_sel->deleteLater();
    const ScreenWork::Ticket self = work().alive();
    std::function<QCoro::Task<QList<ShopListData>>(int, int, QString)> loader = [](int page, int size, QString q) {
        ShopListQuery query;
        query.page = page;
        query.pageSize = size;
        query.q = q;
        return ShopModel::loadList(query);
    };
    std::function<void(const ShopListData &)> onPicked = [self, this](const ShopListData &s) {
        if (self)
            this->picked(s);
    };
    std::function<QCoro::Task<QList<ShopListData>>()> onAdd = [self, this]() -> QCoro::Task<QList<ShopListData>> {
        if (!self)
            co_return QList<ShopListData>{};
        co_return co_await this->addShop();
    };
    ShopListData value;
    value.id = m_bill->shopId;
    value.name = m_bill->shopName;
    m_sel = BillHeadBottomSelector::create<ShopListData>(value, tt(QStringLiteral("所属机构")), onPicked, onAdd, {},
                                                         m_bill, loader, this);
    layout()->addWidget(m_sel);
}

void BillHeadShop::picked(const ShopListData &shop)
{
    m_bill->shopId = shop.id;
    m_bill->shopName = shop.name;
    build();
}

QCoro::Task<QList<ShopListData>> BillHeadShop::addShop()
{
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return QList<ShopListData>{};
    if (!DialogHooks::showInput)
        co_return QList<ShopListData>{};
    InputRequest req;
    req.title = tt(QStringLiteral("请输入机构名称"));
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await DialogHooks::showInput(req);
    if (!text)
        co_return QList<ShopListData>{};
    // saveInfo refuses an empty name with "名称不能为空!".
    const std::optional<ShopListData> created = (co_await ShopModel::saveInfo(*text)).record;
    if (!created)
        co_return QList<ShopListData>{};
    if (self)
        this->picked(*created);
    co_return QList<ShopListData>{*created};
}

// ---- date -----------------------------------------------------------------------------

BillHeadDate::BillHeadDate(BM *bill, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BillHeadDate"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    auto *label = new QLabel(BillInfoBody::dateLabel(bill->typeId), this);
    label->setObjectName(QStringLiteral("dateLabel"));
    v->addWidget(label);
    DateSelectorParams p;
    p.date = bill->date;
    QPointer<BM> owner(bill);
    p.onChanged = [owner](const QDateTime &d) {
        if (owner)
            owner->date = d;
    };
    p.alignment = Qt::AlignRight | Qt::AlignVCenter;
    p.enabled = !BillInfoBody::headReadOnly(*bill);
    m_sel = new DateSelector(p, this);
    m_sel->setObjectName(QStringLiteral("dateValue"));
    m_sel->setEnabled(p.enabled);
    v->addWidget(m_sel);
}

// ---- supplier -------------------------------------------------------------------------

BillHeadSupplier::BillHeadSupplier(BillHeadProvider *head, BM *bill, QWidget *parent, BillBodyProvider *body,
                                   BillFooterProvider *footer)
    : QWidget(parent), m_head(head), m_bill(bill), m_name(new QLabel(this))
{
    setObjectName(QStringLiteral("BillHeadSupplier"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(tt(QStringLiteral("供应商")), this);
    caption->setObjectName(QStringLiteral("caption"));
    v->addWidget(caption);
    const bool draft = !BillInfoBody::headReadOnly(*bill);
    auto *line = new QWidget(this);
    line->setFixedHeight(48);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    const QString name = bill->tp.id ? bill->tp.name.value_or(QString()) : QString();
    m_name->setObjectName(QStringLiteral("supplierName"));
    if (name.isEmpty()) {
        m_name->setText(tt(QStringLiteral("点击选择")));
        m_name->setStyleSheet(QStringLiteral("color: lightgrey"));
    } else {
        m_name->setText(name);
        m_name->setStyleSheet(draft ? QStringLiteral("font-weight:bold; color:%1").arg(WidgetTheme::primary().name())
                                    : QStringLiteral("font-weight:bold"));
    }
    m_name->setParent(line);
    h->addWidget(m_name, 1);
    if (draft) {
        auto *arrow = new QLabel(QStringLiteral("▾"), line);
        arrow->setObjectName(QStringLiteral("dropArrow"));
        h->addWidget(arrow);
    }
    v->addWidget(line);
    const BillConfigData *config = Firm::billConfig(bill->typeId);
    if (config && config->showDebt) {
        auto *trade = new QWidget(this);
        trade->setObjectName(QStringLiteral("tradeLine"));
        auto *th = new QHBoxLayout(trade);
        th->setContentsMargins(0, 0, 0, 0);
        if (bill->tp.id) {
            auto *history = new billinfo::TapLabel(billinfo::marked(historyText()), trade);
            history->setObjectName(QStringLiteral("history"));
            history->setStyleSheet(QStringLiteral("color: grey"));
            QPointer<BM> held(bill);
            history->onTap = [held] {
                if (!held)
                    return;
                StatementListData partner;
                partner.id = held->tp.id;
                partner.name = held->tp.name;
                // A loaded bill may carry no partner kind: this head's partner is a supplier.
                partner.type = held->tp.type.value_or(0);
                BillPages::factory().openStatementDetail(partner);
            };
            th->addWidget(history, 1);
        } else {
            th->addStretch(1);
        }
        switch (BillInfoBody::tradeButton(*bill)) {
        case BillInfoBody::TradeButton::Rebuy:
            th->addWidget(new RebuyButton(bill, head, body, footer, trade));
            break;
        case BillInfoBody::TradeButton::CashOrPay:
            th->addWidget(new CashOrPayButton(bill, trade));
            break;
        case BillInfoBody::TradeButton::None:
            break;
        }
        v->addWidget(trade);
    }
    v->addSpacing(10);
}

QString BillHeadSupplier::historyText() const
{
    return BillPageActions::supplierHistoryText(m_bill->tpAccount.value_or(AcntTotalData{}));
}

void BillHeadSupplier::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    if (!BillInfoBody::headReadOnly(*m_bill))
        openPicker();
}

QCoro::Task<void> BillHeadSupplier::picked(Json row)
{
    std::optional<TpData> tp = TpDataFromJson(row);
    if (!tp)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<BillHeadProvider> head(m_head);
    co_await m_bill->changeTp(*tp);
    if (head)
        head->refresh();
}

QCoro::Task<void> BillHeadSupplier::openPicker()
{
    if (BillInfoBody::headReadOnly(*m_bill))
        co_return;
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/tp/list");
    p.params = Json{{"type_list", "0"}};
    p.pageSize = 30;
    p.recentKey = QStringLiteral("SearchSupplier");
    p.recentCount = 9;
    p.subKey = QStringLiteral("tel");
    p.title = new QLabel(tt(QStringLiteral("供应商列表")));
    p.itemBuilder = [](QWidget *, const Json &row, const QString &search) -> QWidget * {
        const auto str = [&](const char *key) {
            const auto it = row.find(key);
            return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
        };
        auto *l = new QLabel(QStringLiteral("<small style=\"color:grey\">") + tt(QStringLiteral("电话")) +
                             QStringLiteral("：</small>") + billinfo::markSearch(str("tel"), search) +
                             QStringLiteral("<br><small style=\"color:grey\">") + tt(QStringLiteral("供应商名称")) +
                             QStringLiteral("：</small>") + billinfo::markSearch(str("name"), search));
        l->setTextFormat(Qt::RichText);
        l->setWordWrap(true);
        return l;
    };
    const ScreenWork::Ticket self = work().alive();
    p.onSelected = [self, this](const Json &record, const QList<Json> &) {
        Routes::inst().back();
        if (self)
            this->picked(record);
    };
    p.onAdd = [self, this](const QString &text) {
        [](ScreenWork::Ticket alive, BillHeadSupplier *owner, QString text) -> QCoro::Task<void> {
            if (text.trimmed().isEmpty())
                co_return;
            const auto [name, tel] = BillInfoBody::newPartnerNameOrPhone(text);
            SupplierPageArgs args;
            if (!name.isEmpty())
                args.nameBeforeLoad = name;
            else
                args.phone = tel;
            const std::optional<SupplierData> saved = co_await alive(BillPages::factory().openSupplierInfo(args));
            if (!saved)
                co_return; // left without saving: the picker stays
            if (const std::optional<Json> json = SupplierDataToJson(*saved)) {
                co_await owner->picked(*json);
                Routes::inst().back();
            }
        }(self, this, text);
    };
    Routes::inst().to(new SuperSelector(std::move(p))); // not waited for
}

// ---- re-buy, receive or pay, ribbon ---------------------------------------------------

RebuyButton::RebuyButton(BM *bill, BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer,
                         QWidget *parent)
    : QWidget(parent), m_bill(bill), m_body(body), m_footer(footer), m_button(new QPushButton(tt(QStringLiteral("调单")), this))
{
    setObjectName(QStringLiteral("RebuyButton"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { tap(); });
    // A button drawn again while an import runs comes up held as well.
    bindBusy(bill->work(), slot::import, m_button);
    if (head)
        connect(head, &BillChangeNotifier::changed, this, &RebuyButton::rebuild);
    rebuild();
}

void RebuyButton::rebuild()
{
    m_button->setVisible(BillPageActions::rebuyShown(m_bill->typeId, m_bill->tp.id && *m_bill->tp.id != 0));
}

QCoro::Task<void> RebuyButton::tap()
{
    if (!m_bill->tp.id || *m_bill->tp.id == 0) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("必须选择客户才能调入单据"));
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    // The page's notifiers and the bill's slot, not the button: the customer head rebuilds its
    // trade line (and this button) while the import runs, and the page must still show the
    // imported lines, once.
    const ScreenWork::Busy busy = m_bill->startImport();
    if (!busy)
        co_return;
    QPointer<BillBodyProvider> body = m_body;
    QPointer<BillFooterProvider> footer = m_footer;
    QPointer<BM> bill(m_bill);
    const auto picked = co_await BillPages::factory().openImportBill(m_bill);
    if (!picked || !bill)
        co_return;
    co_await bill->importGoods(*picked);
    if (!bill)
        co_return;
    bill->refreshTotal();
    Toast::dismissAll();
    if (body)
        body->refresh();
    if (footer)
        footer->refresh();
}

namespace {
// The head's button to the bill's receipt or payment, in a bare row; none for a bill without one.
QPushButton *cashOrPayButton(QWidget *row, const BM &bill) {
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    const std::optional<BillType> to = BillPageActions::cashOrPayBill(bill.typeId);
    if (!to)
        return nullptr;
    auto *button = new QPushButton(BillPageActions::cashOrPayText(bill.typeId), row);
    button->setStyleSheet(*to == BillType::Receipt ? QStringLiteral("color: orange")
                                                   : QStringLiteral("color: #4aa3df"));
    h->addWidget(button);
    return button;
}
} // namespace

CashOrPayButton::CashOrPayButton(BM *bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("CashOrPayButton"));
    m_button = cashOrPayButton(this, *bill);
    if (m_button)
        connect(m_button, &QPushButton::clicked, this, [this] { tap(); });
}

QCoro::Task<void> CashOrPayButton::tap()
{
    const std::optional<BillType> bill = BillPageActions::cashOrPayBill(m_bill->typeId);
    if (!bill)
        co_return;
    const qint64 to = billTypeNumber(*bill);
    RouteArgs args{{"typeId", to}, {"nextBillList", RouteArgs::array()}};
    if (m_bill->tp.id)
        args["tpId"] = *m_bill->tp.id;
    ToOptions o;
    o.arguments = RouteArgs{{"typeId", to}};
    co_await Routes::inst().to(FormRouteList::buildForm(route::BillInfoPage, args), o);
}

CashOrPayDeskTopButton::CashOrPayDeskTopButton(BM *bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("CashOrPayDeskTopButton"));
    m_button = cashOrPayButton(this, *bill);
    if (m_button)
        connect(m_button, &QPushButton::clicked, this, [this] { tap(); });
}

void CashOrPayDeskTopButton::tap()
{
    const std::optional<BillType> to = BillPageActions::cashOrPayBill(m_bill->typeId);
    if (!to)
        return;
    BillFormOptions o;
    o.tpId = m_bill->tp.id;
    FormRoutes::goBillForm(*to, std::move(o));
}

BillHeadStateWidget::BillHeadStateWidget(BM *bill, BillHeadProvider *head, int right, QWidget *parent)
    : QLabel(parent), m_bill(bill), m_right(right)
{
    setObjectName(QStringLiteral("BillHeadStateWidget"));
    if (head)
        connect(head, &BillChangeNotifier::changed, this, &BillHeadStateWidget::rebuild);
    rebuild();
}

void BillHeadStateWidget::rebuild()
{
    const auto r = BillPageActions::stateRibbon(m_bill->typeId, m_bill->source, m_bill->status, ENV::isDarkMode,
                                                WidgetTheme::primary(), WidgetTheme::deepPrimary(), WidgetTheme::text());
    if (!r) {
        clear();
        hide();
        return;
    }
    setText(r->text);
    const QString fill = r->outline ? QStringLiteral("transparent") : r->fill.name(QColor::HexArgb);
    setStyleSheet(QStringLiteral("color:%1; background:%2; border:1px solid %3; padding:1px 6px;")
                      .arg(r->textColor.name(QColor::HexArgb), fill,
                           (r->outline ? r->textColor : r->fill).name(QColor::HexArgb)));
    show();
    adjustSize();
    if (parentWidget())
        move(parentWidget()->width() - m_right - width(), 0);
}

#include "moc_bill_head_widgets.cpp"
