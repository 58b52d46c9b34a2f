#include "forms/bill/common/bill_head_pickers.h"

#include "entity/bill/bt.h"
#include "nav/bill_pages.h"
#include "model/bill/bill_model.h"
#include "model/partner/cust_list_model.h"
#include "model/config/firm.h"
#include "model/partner/supplier_list_model.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/text/super_rich_text.h"
#include "model/config/owner_model.h"
#include "model/config/shop_model.h"
#include "model/config/tp_model.h"
#include "model/stock/warehouse_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/screen_work.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/combo_selector.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {
template <class T> QList<Json> billHeadRows(const QList<T> &records, std::optional<Json> (*toJson)(const T &))
{
    QList<Json> rows;
    for (const T &r : records)
        if (auto j = toJson(r))
            rows.append(*j);
    return rows;
}

// One page of a head list from its model; everything is taken by value, so the page outlives
// the selector that asked for it.
template <class Query, class Record, class Load>
QCoro::Task<std::optional<QList<Json>>> billHeadPage(Load load, std::optional<Json> (*toJson)(const Record &),
                                                     int page, int pageSize, QString q)
{
    Query query;
    query.page = page;
    query.pageSize = pageSize;
    query.q = std::move(q);
    const QList<Record> list = co_await load(std::move(query));
    co_return billHeadRows<Record>(list, toJson);
}

QString billHeadRowName(const Json &row)
{
    return row.contains("name") && row["name"].is_string() ? QString::fromStdString(row["name"].get<std::string>())
                                                           : QString();
}

// The chosen row as a record; a row the record does not read still gives its id and name.
template <class Record> Record billHeadRecord(const Json &row, std::optional<Record> (*fromJson)(const Json &))
{
    if (auto r = fromJson(row))
        return *r;
    Record r;
    r.id = jsonInt(row, "id");
    r.name = billHeadRowName(row);
    return r;
}

// What every head picker shares: its label, the code as second line, input only for a draft.
// The picker fills its holder; the holder is what the head row lays out and focuses.
ComboSelector *billHeadPicker(QWidget *holder, const BM &bill, const QString &title, ComboSelectorParams p)
{
    const bool enabled = bill.status == 0;
    p.label = plainLabel(billHeadLabel(title), textStyle(13, enabled ? QColor() : WidgetTheme::grey()));
    if (p.subKey.isEmpty())
        p.subKey = QStringLiteral("code");
    p.editable = enabled;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *selector = new ComboSelector(std::move(p), holder);
    row->addWidget(selector);
    holder->setFocusProxy(selector->editor());
    holder->setEnabled(enabled); // a placed bill's picker takes no input at all
    return selector;
}

// The bill's warehouse or (second) the second side's: a choice goes to the form's callback; a
// warehouse made through "没找到？" is set when it is another one (only the first side reloads
// its stock and tells the head through the callback's path).
ComboSelector *billHeadWarehousePicker(QWidget *holder, BM *bill, BillHeadProvider *head,
                                       std::function<void(const WhseData &)> onSelected, bool second)
{
    QPointer<BM> bm(bill);
    QPointer<BillHeadProvider> notifier(head);
    ComboSelectorParams p;
    p.text = second ? bill->warehouseEx.name : bill->warehouse.name;
    p.loader = [](int page, int pageSize, QString q) {
        return billHeadPage<WarehouseListQuery, WhseData>(&WarehouseModel::loadList, &WhseDataToJson, page, pageSize,
                                                         std::move(q));
    };
    p.onSelected = [onSelected, notifier, second](const Json &row) {
        if (onSelected)
            onSelected(billHeadRecord<WhseData>(row, &WhseDataFromJson));
        if (!second && notifier)
            notifier->refresh();
    };
    p.onAdd = [bm, notifier, second](QString) -> QCoro::Task<void> {
        const auto created = co_await BillPages::factory().openWarehouseInfo();
        if (!created || !bm || created->id == (second ? bm->warehouseEx.id : bm->warehouse.id))
            co_return;
        if (second) {
            bm->setWarehouseEx(*created); // the second side's stock is not reloaded here
        } else {
            bm->setWarehouse(*created);
            co_await bm->refreshBillGoodsStock(false);
        }
        if (notifier)
            notifier->refresh();
    };
    return billHeadPicker(holder, *bill, BT::stockTypeName(bill->typeId, second), std::move(p));
}
} // namespace

QString billHeadLabel(const QString &title) { return title + QStringLiteral("："); }

ComboWarehouse::ComboWarehouse(BM *bill, BillHeadProvider *head, std::function<void(const WhseData &)> onSelected,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("comboWarehouse"));
    m_selector = billHeadWarehousePicker(this, bill, head, std::move(onSelected), false);
}

ComboWarehouseEx::ComboWarehouseEx(BM *bill, BillHeadProvider *head, std::function<void(const WhseData &)> onSelected,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("comboWarehouseEx"));
    m_selector = billHeadWarehousePicker(this, bill, head, std::move(onSelected), true);
}

ComboOwner::ComboOwner(BM *bill, BillHeadProvider *head, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("comboOwner"));
    QPointer<BM> bm(bill);
    QPointer<BillHeadProvider> notifier(head);
    ComboSelectorParams p;
    p.text = bill->owner.name.value_or(QString());
    p.loader = [](int page, int pageSize, QString q) {
        return billHeadPage<OwnerListQuery, OwnerData>(&OwnerModel::loadList, &OwnerDataToJson, page, pageSize,
                                                      std::move(q));
    };
    p.onSelected = [bm](const Json &row) {
        if (bm)
            bm->owner = billHeadRecord<OwnerData>(row, &OwnerDataFromJson);
    };
    p.onAdd = [bm, notifier](QString) -> QCoro::Task<void> {
        const auto created = co_await BillPages::factory().openOwnerInfo();
        if (!created || !bm || created->id == bm->owner.id)
            co_return;
        bm->owner = *created;
        if (notifier)
            notifier->refresh();
    };
    m_selector = billHeadPicker(this, *bill, tt("业务员"), std::move(p));
}

ComboTp::ComboTp(BM *bill, std::function<void(const TpData &)> onChanged, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("comboTp"));
    QPointer<BM> bm(bill);
    const ScreenWork::Ticket self = work().alive();
    ComboSelectorParams p;
    p.text = bill->tp.name.value_or(QString());
    p.subKey = QStringLiteral("tel");
    p.loader = [](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<Json>>> {
        QList<qint64> kinds; // suppliers and customers; no braced list inside a coroutine (GCC 12)
        kinds.append(0);
        kinds.append(1);
        const QList<TpData> list = co_await TpModel::loadPageList(page, pageSize, std::move(q), kinds);
        co_return billHeadRows<TpData>(list, &TpDataToJson);
    };
    p.topLoader = []() -> QCoro::Task<std::optional<QList<Json>>> {
        const QList<TpData> list = co_await TpModel::loadTopList();
        co_return billHeadRows<TpData>(list, &TpDataToJson);
    };
    p.onSelected = [bm, self, this, onChanged](const Json &row) {
        if (!bm)
            return;
        [](QPointer<BM> bm, ScreenWork::Ticket self, ComboTp *owner, std::function<void(const TpData &)> onChanged,
           TpData chosen) -> QCoro::Task<void> {
            co_await bm->changeTp(chosen);
            if (!bm)
                co_return;
            if (self)
                owner->m_selector->setText(bm->tp.name.value_or(QString()));
            if (onChanged)
                onChanged(chosen);
        }(bm, self, this, onChanged, billHeadRecord<TpData>(row, &TpDataFromJson));
    };
    p.onClear = [bm, onChanged] {
        if (!bm)
            return;
        bm->clearTp();
        if (onChanged)
            onChanged(bm->tp);
    };
    m_selector = billHeadPicker(this, *bill, tt("往来单位"), std::move(p));
}

ComboShop::ComboShop(BM *bill, BillHeadProvider *head, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("comboShop"));
    QPointer<BM> bm(bill);
    QPointer<BillHeadProvider> notifier(head);
    ComboSelectorParams p;
    p.text = bill->shopName;
    p.loader = [](int page, int pageSize, QString q) {
        return billHeadPage<ShopListQuery, ShopListData>([](ShopListQuery query) { return ShopModel::loadList(query); },
                                                         &ShopListDataToJson, page, pageSize, std::move(q));
    };
    p.onSelected = [bm](const Json &row) {
        if (!bm)
            return;
        bm->shopId = jsonInt(row, "id");
        bm->shopName = billHeadRowName(row);
    };
    p.onAdd = [bm, notifier](QString) -> QCoro::Task<void> {
        if (!DialogHooks::showInput || !bm)
            co_return;
        // A second press while the name is asked or sent asks nothing.
        const ScreenWork::Busy busy = bm->work().once(slot::add);
        if (!busy)
            co_return;
        InputRequest r;
        r.title = tt("请输入机构名称");
        r.maxLength = kShopNameMax;
        const std::optional<QString> name = co_await DialogHooks::showInput(r);
        if (!name || !bm)
            co_return;
        // The dialog stops at the limit; a longer text from elsewhere is not sent.
        if (name->size() > kShopNameMax)
            co_return;
        const std::optional<ShopListData> shop = (co_await ShopModel::saveInfo(*name)).record;
        if (!shop || !bm)
            co_return;
        bm->shopName = shop->name;
        bm->shopId = shop->id;
        if (notifier)
            notifier->refresh();
    };
    m_selector = billHeadPicker(this, *bill, tt("机\u3000构"), std::move(p));
}

BillCommentEditor::BillCommentEditor(BM *bill, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billCommentEditor"));
    const bool editable = bill->editBeforeSend();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(plainLabel(billHeadLabel(tt("备\u3000注")), textStyle(13)));
    m_text = new TextEditingController(bill->commentCtrl->text(), this);
    QPointer<TextController> target(bill->commentCtrl);
    TextEditorParams p;
    p.controller = m_text;
    p.readOnly = !editable;
    p.width = 220;
    p.style = editable ? textStyle(13.6, WidgetTheme::primary()) : textStyle(13.6);
    p.textInputAction = TextInputAction::next;
    p.onChanged = [target](const QString &text) {
        if (target)
            target->setText(text);
    };
    m_editor = new TextEditor(p, this);
    row->addWidget(m_editor);
    setFocusProxy(m_editor->field());
}

bool BillCommentEditor::readOnly() const { return m_editor->params().readOnly; }

// ---- partners of sales and purchase bills ----

namespace {
constexpr QRgb kPartnerDebtAmber = 0xFFEEA300;

// A partner record read from a customer's or supplier's JSON.
template <class Record> TpData partnerAsTp(const Record &record, std::optional<Json> (*toJson)(const Record &))
{
    const std::optional<Json> json = toJson(record);
    return json ? billHeadRecord<TpData>(*json, &TpDataFromJson) : TpData{};
}

void partnerChoose(const QPointer<BM> &bm, const std::function<void(const TpData &)> &onChanged, const TpData &chosen)
{
    if (bm && onChanged)
        onChanged(chosen);
}
} // namespace

QString PartnerSelector::summaryMarked(bool customer, const std::optional<AcntTotalData> &totals)
{
    const AcntTotalData t = totals.value_or(AcntTotalData{});
    const QString billTotal = roundToCurrency(t.billTotal);
    const QString acntTotal = roundToCurrency(customer ? t.acntTotal : t.acntTotal * -1);
    // Nothing loaded: the debt reads as a missing number, not as 0.
    const QString debt = totals ? roundToCurrency(t.debt) : roundToCurrency(NumValue());
    QString s;
    s += tt("交易") + (customer ? QStringLiteral(" ┋") : QStringLiteral("┋ ")) + QString::number(t.billCount) +
         QStringLiteral("┋ ") + tt("单") + QStringLiteral(" ┋") + billTotal + QStringLiteral("┋\n");
    s += (customer ? tt("收款") : tt("付款")) + QStringLiteral(" ┋") + QString::number(t.acntCount) +
         QStringLiteral("┋ ") + tt("笔") + QStringLiteral(" ┋") + acntTotal + QStringLiteral("┋,");
    s += (customer ? tt("欠款") : tt("欠")) + QStringLiteral(" ‡") + debt + QStringLiteral("‡");
    return s;
}

PartnerSelector::PartnerSelector(BM *bill, bool customer, PageLoader loader, std::function<void(const TpData &)> onChanged,
                                 std::function<void(QList<BillImportData>)> onImport, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(customer ? QStringLiteral("comboCustomer") : QStringLiteral("comboSupplier"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *field = new QWidget(this);
    QPointer<BM> bm(bill);
    ComboSelectorParams p;
    p.text = bill->tp.name.value_or(QString());
    p.subKey = QStringLiteral("tel");
    p.loader = std::move(loader);
    p.topLoader = [customer]() -> QCoro::Task<std::optional<QList<Json>>> {
        const QList<TpData> list = co_await TpModel::loadTopList(customer ? 1 : 0);
        co_return billHeadRows<TpData>(list, &TpDataToJson);
    };
    p.onSelected = [bm, onChanged](const Json &row) {
        if (bm)
            partnerChoose(bm, onChanged, billHeadRecord<TpData>(row, &TpDataFromJson));
    };
    p.onClear = [bm, onChanged] {
        if (!bm)
            return;
        bm->clearTp();
        if (onChanged)
            onChanged(bm->tp);
    };
    if (customer) {
        p.onAdd = [bm, onChanged](QString text) -> QCoro::Task<void> {
            CustomerPageArgs a;
            a.nameAfterLoad = text;
            const std::optional<CustomerData> made = co_await BillPages::openCustomerInfo(a);
            if (bm && made && onChanged)
                onChanged(partnerAsTp<CustomerData>(*made, &CustomerDataToJson));
        };
    } else {
        // The form applies the new supplier itself, as for a picked one: set here first, the
        // form took it for the bill's own partner and left the re-priced rows and totals unshown.
        p.onAdd = [bm, onChanged](QString text) -> QCoro::Task<void> {
            SupplierPageArgs a;
            a.nameAfterLoad = text;
            const std::optional<SupplierData> made = co_await BillPages::openSupplierInfo(a);
            if (bm && made && onChanged)
                onChanged(partnerAsTp<SupplierData>(*made, &SupplierDataToJson));
        };
    }
    m_selector = billHeadPicker(field, *bill, customer ? tt("客　户") : tt("供应商"), std::move(p));
    setFocusProxy(field);
    row->addWidget(field);
    buildSummary(bill, customer, std::move(onImport));
}

void PartnerSelector::buildSummary(BM *bill, bool customer, std::function<void(QList<BillImportData>)> onImport)
{
    const BillConfigData *config = Firm::billConfig(bill->typeId);
    if (!config || !config->showDebt)
        return;
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("partnerSummary"));
    box->setFixedHeight(30);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QList<MarkerText> markers;
    markers.append(MarkerText(QStringLiteral("┋"), textStyle(13)));
    markers.append(MarkerText(QStringLiteral("‡"), textStyle(13, QColor::fromRgba(kPartnerDebtAmber), true)));
    SuperRichTextParams sp;
    sp.style = textStyle(12, WidgetTheme::grey());
    sp.softWrap = customer;
    m_summaryText = new SuperRichText(markers, summaryMarked(customer, bill->tpAccount), sp);
    auto *summary = new QToolButton(box);
    summary->setObjectName(QStringLiteral("partnerSummaryButton"));
    summary->setAutoRaise(true);
    auto *inner = new QHBoxLayout(summary);
    inner->setContentsMargins(2, 0, 2, 0);
    inner->addWidget(m_summaryText);
    summary->setMinimumSize(m_summaryText->sizeHint());
    QPointer<BM> bm(bill);
    connect(summary, &QToolButton::clicked, this, [bm, customer] {
        if (!bm)
            return;
        if (!bm->tp.id) {
            Toast::show(customer ? tt("请先选择客户") : tt("请先选择供应商"));
            return;
        }
        StatementListData partner;
        partner.id = bm->tp.id;
        partner.name = bm->tp.name;
        partner.type = customer ? 1 : 0;
        BillPages::factory().openStatement(partner);
    });
    m_summary = summary;
    row->addWidget(summary);
    const BillType type = bill->typeId;
    if (billTypeIn(type, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn})) {
        auto *button = new QToolButton(box);
        if (bill->status == 0 && !bill->isSaved && bill->tp.id) {
            button->setObjectName(QStringLiteral("partnerImportButton"));
            button->setText(tt("调单"));
            button->setToolTip(tt("调出历史交易单据进行快速批量添加货品"));
            connect(button, &QToolButton::clicked, this, [bm, onImport] {
                if (!bm)
                    return;
                [](QPointer<BM> bm, std::function<void(QList<BillImportData>)> onImport) -> QCoro::Task<void> {
                    if (!bm->tp.id) {
                        TipsDialogOptions o;
                        o.content = tt("必须选择客户才能调入单据");
                        co_await showTipsDialog(o);
                        co_return;
                    }
                    const auto list = co_await BillPages::factory().openImportBill(bm);
                    if (bm && list && onImport)
                        onImport(*list);
                }(bm, onImport);
            });
        } else {
            const bool receipt = billTypeIn(type, {BillType::Sale, BillType::SaleReturn});
            button->setObjectName(QStringLiteral("partnerPayButton"));
            button->setText(receipt ? tt("去收款") : tt("去付款"));
            connect(button, &QToolButton::clicked, this, [bm, receipt] {
                if (bm)
                    BillPages::factory().openPayBill(receipt ? BillType::Receipt : BillType::Payment, bm->tp.id.value_or(0));
            });
        }
        m_action = button;
        row->addWidget(button);
    }
    layout()->addWidget(box);
}

QString PartnerSelector::summaryText() const { return m_summaryText ? m_summaryText->plainText() : QString(); }

namespace {
// The partners a page brought, as the picker's rows.
template <typename Record>
QList<Json> partnerRows(const QList<Record> &list)
{
    QList<Json> rows;
    for (const Record &r : list)
        if (auto j = recordToJson(r))
            rows.append(*j);
    return rows;
}

PartnerSelector::PageLoader customerPages(QPointer<CustListModel> model)
{
    return [model](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<Json>>> {
        if (!model)
            co_return std::nullopt;
        CustListModel::LoadArgs args;
        args.status = 1; // active customers only
        const QList<CustomerData> list = co_await model->loadCustomerList(page, pageSize, std::move(q), args);
        co_return partnerRows(list);
    };
}

PartnerSelector::PageLoader supplierPages(QPointer<SupplierListModel> model)
{
    return [model](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<Json>>> {
        if (!model)
            co_return std::nullopt;
        SupplierListModel::LoadArgs args;
        args.pageSize = pageSize;
        args.searchStr = std::move(q);
        const QList<SupplierData> list = co_await model->loadList(page, args);
        co_return partnerRows(list);
    };
}
} // namespace

ComboCustomer::ComboCustomer(BM *bill, std::function<void(const TpData &)> onChanged,
                             std::function<void(QList<BillImportData>)> onImport, QWidget *parent)
    : ComboCustomer(new CustListModel, bill, std::move(onChanged), std::move(onImport), parent)
{
}

ComboCustomer::ComboCustomer(CustListModel *model, BM *bill, std::function<void(const TpData &)> onChanged,
                             std::function<void(QList<BillImportData>)> onImport, QWidget *parent)
    : PartnerSelector(bill, true, customerPages(model), std::move(onChanged), std::move(onImport), parent), m_model(model)
{
    m_model->setParent(this);
}

ComboSupplier::ComboSupplier(BM *bill, std::function<void(const TpData &)> onChanged,
                             std::function<void(QList<BillImportData>)> onImport, QWidget *parent)
    : ComboSupplier(new SupplierListModel, bill, std::move(onChanged), std::move(onImport), parent)
{
}

ComboSupplier::ComboSupplier(SupplierListModel *model, BM *bill, std::function<void(const TpData &)> onChanged,
                             std::function<void(QList<BillImportData>)> onImport, QWidget *parent)
    : PartnerSelector(bill, false, supplierPages(model), std::move(onChanged), std::move(onImport), parent), m_model(model)
{
    m_model->setParent(this);
}

#include "moc_bill_head_pickers.cpp"
