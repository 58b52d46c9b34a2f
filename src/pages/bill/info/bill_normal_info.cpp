// The goods bill body on the bill page; see bill_normal_info.h.
#include "pages/bill/info/bill_normal_info.h"

#include "entity/bill/bt.h"
#include "entity/report/tp_acnt_bill_entity.h"
#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/base_field.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_model_total.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "model/stock/stock_model.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "pages/bill/info/bill_action_bar.h"
#include "pages/bill/info/bill_footer_info.h"
#include "pages/bill/info/bill_info_tap.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/normal_money.h"
#include "pages/bill/section/normal_comment.h"
#include "pages/bill/section/normal_send.h"
#include "pages/report/price/price_track_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "util/num_util.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/toast.h"
#include "util/utils.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/date_selector.h"
#include "widgets/list/bottom_data_sheet.h"

#include <QApplication>
#include <algorithm>
#include <QCoroCore>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace billnormal {

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(billinfo::marked(text), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::RichText);
    return l;
}

billinfo::TapLabel *tapLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new billinfo::TapLabel(billinfo::marked(text), parent);
    l->setObjectName(name);
    return l;
}

// Opens the bill page of another bill by name (it stands in until the bill page is built).
void openBill(BillType typeId, qint64 id, const nlohmann::ordered_json &next = nlohmann::ordered_json::array())
{
    showLoadingBill();
    const nlohmann::ordered_json args = {{"typeId", billTypeNumber(typeId)}, {"billId", id}, {"nextBillList", next}};
    ToOptions o;
    o.arguments = nlohmann::ordered_json{{"typeId", billTypeNumber(typeId)}};
    Routes::inst().to(FormRouteList::buildForm(route::BillInfoPage, args), o);
}

// An input dialog for a number: the text, none when cancelled.
QCoro::Task<std::optional<QString>> askNumber(QString title, QString initial, std::optional<int> digits, int maxLength,
                                              bool numeric = true)
{
    if (!DialogHooks::showInput)
        co_return std::nullopt;
    InputRequest req;
    req.title = title;
    req.initial = initial;
    req.decimalPlaces = digits;
    req.maxLength = maxLength;
    req.numeric = numeric;
    // A number field without the filter (a signed quantity) is asked again for a text that is
    // no number, never read as 0.
    req.accept = [sign = !numeric](const QString &t) { return TypedNumber::readable(t, sign); };
    co_return co_await DialogHooks::showInput(req);
}

QCoro::Task<bool> askConfirm(QString text)
{
    if (!DialogHooks::showConfirm)
        co_return false;
    ConfirmRequest req;
    req.content = text;
    co_return co_await DialogHooks::showConfirm(req);
}

} // namespace billnormal

// ---- goods card -----------------------------------------------------------------------

BillGoodsCard::BillGoodsCard(CartGoods *goods, BillBodyProvider *provider, int index, bool expand, BM *bill,
                             QWidget *parent)
    : QFrame(parent), m_goods(goods), m_provider(provider), m_index(index), m_expand(expand), m_bill(bill)
{
    using namespace billnormal;
    setObjectName(QStringLiteral("BillGoodsCard"));
    const BillType type = bill->typeId;
    const bool edit = editable();
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget(this);
    outer->addWidget(inner, 1);
    auto *lay = new QVBoxLayout(inner);
    if (edit || index > 0) {
        auto *divider = new QFrame(inner);
        divider->setObjectName(QStringLiteral("cardDivider"));
        divider->setFrameShape(QFrame::HLine);
        lay->addWidget(divider);
    }

    // The head: goods, single spec and stock line.
    auto *head = new billinfo::TapArea(inner);
    head->setObjectName(QStringLiteral("cardHead"));
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    if (!goods->photo.isEmpty()) {
        GoodsImageParams img;
        img.photo = goods->photo;
        img.size = 45;
        img.styleSuffix = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
        img.name = goods->code + goods->name; // a tap shows it full size, also on a posted bill
        auto *photo = new GoodsImageWidget(img, head);
        photo->setObjectName(QStringLiteral("goodsPhoto"));
        headRow->addWidget(photo);
    } else {
        headRow->addSpacing(edit ? 8 : 4);
    }
    auto *headCol = new QVBoxLayout;
    auto *nameRow = new QHBoxLayout;
    if (!goods->itemList.isEmpty() && (goods->type == 3 || goods->type == 2)) {
        auto *badge = tapLabel(QStringLiteral("goodsBadge"), GT::tips().value(int(goods->type)), head);
        if (goods->type == 3)
            badge->onTap = [this] { openOrder(); };
        nameRow->addWidget(badge);
    }
    const QString title = BaseField::codeBeforeName ? goods->code + goods->name : goods->name + goods->code;
    nameRow->addWidget(label(QStringLiteral("goodsName"), QStringLiteral("┋") + title + QStringLiteral("┋"), head), 1);
    headCol->addLayout(nameRow);
    if (goods->specList().size() == 1)
        headCol->addWidget(label(QStringLiteral("singleSpec"),
                                 tt(QStringLiteral("规格")) + QStringLiteral("：") + goods->specList().at(0).name, head));
    const auto stock = BillCardText::stockLine(*goods, type, edit, expand);
    billinfo::TapLabel *stockLabel = nullptr;
    if (stock.service)
        stockLabel = tapLabel(QStringLiteral("stockLine"), tt(QStringLiteral("服务")), head);
    else if (!stock.empty())
        stockLabel = tapLabel(QStringLiteral("stockLine"), stock.whse + QLatin1Char(' ') + stock.stock + stock.arrow, head);
    if (stockLabel && stock.stockLow && !stock.stock.isEmpty()) {
        // The stock figure (the one marked span) in red when nothing is left.
        QString html = stockLabel->text();
        const qsizetype from = html.indexOf(QStringLiteral("<b>"));
        const qsizetype to = from < 0 ? -1 : html.indexOf(QStringLiteral("</b>"), from);
        if (to >= 0) {
            html.insert(to + 4, QStringLiteral("</span>"));
            html.insert(from, QStringLiteral("<span style=\"color:#FF0000\">"));
            stockLabel->setText(html);
        }
    }
    if (stockLabel) {
        stockLabel->onTap = [this] { openStock(); };
        headCol->addWidget(stockLabel);
    }
    headRow->addLayout(headCol, 1);
    if (edit) {
        headRow->addWidget(label(QStringLiteral("forwardArrow"), QStringLiteral("›"), head));
        head->onTap = [this] { tapHead(); };
        head->onLongPress = [this] { lineMenu(); };
    }
    lay->addWidget(head);

    // The figures.
    auto *figures = new QHBoxLayout;
    auto *qtyCol = new QVBoxLayout;
    auto *qty = tapLabel(QStringLiteral("qtyText"), BillCardText::qtyText(*goods, type), inner);
    if (edit)
        qty->onTap = [this] { editQty(); };
    qtyCol->addWidget(qty);
    for (const auto &[name, text] : {std::pair{QStringLiteral("giftText"), BillCardText::giftText(*goods)},
                                     std::pair{QStringLiteral("exchangeText"), BillCardText::exchangeText(*goods)}}) {
        if (!text.isEmpty())
            qtyCol->addWidget(label(name, text, inner));
    }
    if (const QString delivered = BillCardText::deliveredText(*goods, type, edit); !delivered.isEmpty()) {
        auto *d = tapLabel(QStringLiteral("deliveredText"), delivered, inner);
        d->onTap = [this] { openExecBill(); };
        qtyCol->addWidget(d);
    }
    figures->addLayout(qtyCol);
    auto *priceCol = new QVBoxLayout;
    QString price = BillCardText::priceText(*goods, type);
    if (edit && goods->cartPrice() == QStringLiteral("0"))
        price += QStringLiteral(" ✎");
    auto *priceLabel = tapLabel(QStringLiteral("priceText"), price, inner);
    if (edit)
        priceLabel->onTap = [this] { editPrice(); };
    priceCol->addWidget(priceLabel);
    const bool costShown = bill->showCost() && Firm::data.viewCostPrice.value_or(false);
    if (costShown)
        priceCol->addWidget(label(QStringLiteral("costText"),
                                  tt(QStringLiteral("成本均价")) + QStringLiteral(":") + roundToPrice(goods->costPrice()), inner));
    figures->addLayout(priceCol);
    auto *rightCol = new QVBoxLayout;
    auto *amount = tapLabel(QStringLiteral("amountText"), BillCardText::rightText(*goods, type), inner);
    amount->setAlignment(Qt::AlignRight);
    if (edit && BillCardText::rightBlock(type) == BillCardText::RightBlock::Amount)
        amount->onTap = [this] { editAmount(); };
    rightCol->addWidget(amount);
    if (costShown)
        rightCol->addWidget(label(QStringLiteral("profitText"), BillCardText::profitText(*goods, type, true), inner));
    else if (const QString d = BillCardText::discountText(*goods); !d.isEmpty() && !bill->showCost())
        rightCol->addWidget(label(QStringLiteral("discountText"), d, inner));
    figures->addLayout(rightCol);
    lay->addLayout(figures);
    if (BillCardText::showGrid(*goods))
        lay->addWidget(m_grid = buildDetailGrid());
    if (!goods->comment.isEmpty())
        lay->addWidget(label(QStringLiteral("lineComment"), tt(QStringLiteral("备注")) + QStringLiteral("：") + goods->comment, inner));

    // The swipe action, hidden until the card is dragged to the left.
    m_delete = new QPushButton(tt(QStringLiteral("删除")), this);
    m_delete->setObjectName(QStringLiteral("swipeDelete"));
    m_delete->hide();
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteLine(); });
    outer->addWidget(m_delete);
}

bool BillGoodsCard::editable() const { return m_bill->status == 0; }

void BillGoodsCard::mousePressEvent(QMouseEvent *e)
{
    m_pressX = e->button() == Qt::LeftButton ? int(e->position().x()) : -1;
    if (m_delete->isVisible() && !m_delete->geometry().contains(e->position().toPoint()))
        revealDelete(false);
    QFrame::mousePressEvent(e);
}

void BillGoodsCard::mouseMoveEvent(QMouseEvent *e)
{
    if (m_pressX >= 0 && editable() && m_pressX - e->position().x() > width() / 6.0)
        revealDelete(true);
    QFrame::mouseMoveEvent(e);
}

void BillGoodsCard::revealDelete(bool on)
{
    if (!editable())
        on = false;
    m_delete->setMinimumWidth(on ? width() / 4 : 0);
    m_delete->setVisible(on);
}

void BillGoodsCard::notify()
{
    // Every edit here is of this card's line alone: the other lines' figures stand.
    BillTotals::refreshAfter(*m_bill, *m_goods);
    if (onLineEdited)
        onLineEdited(this);
    else if (m_provider)
        m_provider->refresh();
}

QCoro::Task<void> BillGoodsCard::tapHead()
{
    if (!editable())
        co_return;
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    const ScreenWork::Ticket self = work().alive();
    QPointer<BillBodyProvider> provider(m_provider);
    QPointer<BM> bill(m_bill);
    co_await m_goods->selectSku(m_expand);
    // The chooser may have removed the line (and this card with the next rebuild).
    if (bill)
        bill->refreshTotal();
    if (provider)
        provider->refresh();
}

QCoro::Task<void> BillGoodsCard::lineMenu()
{
    if (!editable())
        co_return;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("lineMenu"));
    auto *col = new QVBoxLayout(content);
    col->addWidget(new QLabel(tt(QStringLiteral("你选择了")) + QStringLiteral("：") + m_goods->code + m_goods->name, content));
    const QStringList items{tt(QStringLiteral("货品详情")), tt(QStringLiteral("库存详情")), tt(QStringLiteral("价格跟踪")),
                            tt(QStringLiteral("删除")), tt(QStringLiteral("清空所有商品"))};
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QPushButton(items.at(i), content);
        b->setObjectName(QStringLiteral("lineMenuItem"));
        b->setFlat(true);
        if (i < 4) {
            connect(b, &QPushButton::clicked, b, [b, i] { closeDialog(b, i + 1); });
        } else {
            connect(b, &QPushButton::clicked, b, [b] {
                [](QPointer<QPushButton> b) -> QCoro::Task<void> {
                    const bool yes = co_await billnormal::askConfirm(tt(QStringLiteral("确认删除单据所有商品吗?")));
                    if (yes && b)
                        closeDialog(b, 5);
                }(b);
            });
        }
        col->addWidget(b);
    }
    const ScreenWork::Ticket self = work().alive();
    const qint64 goodsId = m_goods->id;
    const qint64 autoId = m_goods->autoId;
    QPointer<BM> bill(m_bill);
    QPointer<BillBodyProvider> provider(m_provider);
    const QVariant chosen = co_await showBottomScrollSheet(content);
    if (!bill)
        co_return;
    switch (chosen.toInt()) {
    case 1:
        Routes::inst().to(new GoodsInfoPage(goodsId));
        break;
    case 2:
        Routes::inst().to(new StockQueryInfoPage(goodsId, 0));
        break;
    case 3:
        Routes::inst().to(new PriceTrackPage(goodsId, bill->tp.id, true));
        break;
    case 4:
        bill->deleteCartGoodsFromAutoId(autoId);
        bill->refreshTotal();
        if (provider)
            provider->refresh();
        break;
    case 5:
        bill->deleteAllGoods();
        bill->refreshTotal();
        if (provider)
            provider->refresh();
        break;
    default:
        break;
    }
}

void BillGoodsCard::deleteLine()
{
    if (!editable())
        return;
    BM *bill = m_bill;
    QPointer<BillBodyProvider> provider(m_provider);
    bill->deleteCartGoodsFromAutoId(m_goods->autoId);
    bill->refreshTotal();
    if (provider)
        provider->refresh();
}

QCoro::Task<void> BillGoodsCard::editQty()
{
    if (!editable())
        co_return;
    if (m_goods->isMultiSpec()) {
        co_await tapHead();
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await self(
        billnormal::askNumber(tt(QStringLiteral("输入数量")), TypedNumber::ungrouped(roundToQty(m_goods->stateQty(0))),
                              firmFormat().decimalQty, 9, m_bill->typeId != BillType::OtherStockIn));
    if (!text)
        co_return;
    const std::optional<double> qty = TypedNumber::read(*text, m_bill->typeId == BillType::OtherStockIn);
    if (!qty)
        co_return;
    if (BillCardText::setLineQty(*m_goods, *qty))
        notify();
}

QCoro::Task<void> BillGoodsCard::editPrice()
{
    if (!editable())
        co_return;
    switch (BillCardText::priceEntry(*m_goods, m_bill->typeId, m_expand)) {
    case BillCardText::Entry::Ignored:
    case BillCardText::Entry::Refused:
        co_return;
    case BillCardText::Entry::Tips:
        if (DialogHooks::showTips) {
            TipsRequest req;
            req.content = tt(QStringLiteral("商品存在不同换算比的规格，请在下面网格中输入对应规格的单价。"));
            co_await DialogHooks::showTips(req);
        }
        co_return;
    case BillCardText::Entry::Ask:
        break;
    }
    const ScreenWork::Ticket self = work().alive();
    const QString title = ttArgs(QStringLiteral("输入 %s 单价"), QStringList{m_goods->name});
    const std::optional<QString> text = co_await self(
        billnormal::askNumber(title, TypedNumber::ungrouped(m_goods->cartPrice()), firmFormat().decimalPrice, 9));
    if (!text)
        co_return;
    m_goods->updateGoodsPrice(*text);
    notify();
}

QCoro::Task<void> BillGoodsCard::editAmount()
{
    if (!editable() || BillCardText::amountEntry(*m_goods, m_bill->typeId, m_expand) != BillCardText::Entry::Ask)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const QString title = ttArgs(QStringLiteral("输入 %s 金额"), QStringList{m_goods->name});
    const std::optional<QString> text = co_await self(
        billnormal::askNumber(title, TypedNumber::editText(m_goods->cartTotal, -1), firmFormat().decimalTotal, 12));
    if (!text)
        co_return;
    const std::optional<double> total = TypedNumber::read(*text, false);
    if (!total)
        co_return;
    m_goods->updateTotal(*total, true);
    notify();
}

void BillGoodsCard::openStock() { Routes::inst().to(new StockQueryInfoPage(m_goods->id, 0)); }

QCoro::Task<void> BillGoodsCard::openOrder()
{
    const BillType type = m_bill->typeId == BillType::Purchase ? BillType::PurchaseOrder : BillType::SaleOrder;
    const std::optional<qint64> id = co_await BM::getBillOrder(m_bill->id, m_goods->id);
    if (id)
        billnormal::openBill(type, *id);
}

QCoro::Task<void> BillGoodsCard::openExecBill()
{
    const BillType type = m_bill->typeId == BillType::PurchaseOrder ? BillType::Purchase : BillType::Sale;
    QPointer<BM> bill(m_bill);
    const std::optional<qint64> id = co_await m_bill->selectOrderExecBill(m_goods->id);
    if (bill && id)
        billnormal::openBill(type, *id);
}

// ---- detail grid ----------------------------------------------------------------------

QWidget *BillGoodsCard::buildDetailGrid()
{
    using BillDetailGrid::Column;
    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("detailGrid"));
    auto *g = new QGridLayout(grid);
    g->setSpacing(0);
    const BillType type = m_bill->typeId;
    const bool edit = editable();
    const auto cols = BillDetailGrid::columns(*m_goods, type);
    int gridCol = 0;
    QList<int> starts;
    for (const auto &col : cols) {
        starts << gridCol;
        auto *title = new billinfo::TapLabel(col.title.toHtmlEscaped(), grid);
        title->setObjectName(QStringLiteral("gridTitle"));
        title->setAlignment(Qt::AlignCenter);
        if (!col.sortKey.isEmpty()) {
            const QString key = col.sortKey;
            title->onTap = [this, key] { sortBy(key); };
        }
        g->addWidget(title, 0, gridCol, 1, col.flex);
        gridCol += col.flex;
    }
    const auto rows = BillDetailGrid::rows(*m_goods, type);
    for (int r = 0; r < rows.size(); ++r) {
        const BillDetailGrid::Row row = rows.at(r);
        for (int c = 0; c < cols.size(); ++c) {
            const Column column = cols.at(c).column;
            // Batch rows have no serial-number and secondary-unit cell.
            if (row.batch && (column == Column::Sn || column == Column::Dual))
                continue;
            auto *cell = new billinfo::TapLabel(BillDetailGrid::cellText(*m_goods, row, column, type).toHtmlEscaped(), grid);
            cell->setObjectName(QStringLiteral("gridCell"));
            cell->setAlignment(Qt::AlignCenter);
            cell->setProperty("column", int(column));
            cell->setProperty("row", r);
            if (edit) {
                GoodsSku *sku = row.sku;
                GoodsBatch *batch = row.batch;
                switch (column) {
                case Column::Batch:
                    cell->onTap = [this, sku, batch] { gridInputBatchCode(sku, batch); };
                    break;
                case Column::Expiry:
                    cell->onTap = [this, sku, batch] { gridInputProdDate(sku, batch); };
                    break;
                case Column::Sn:
                    cell->onTap = [this, sku] { gridInputSn(sku); };
                    break;
                case Column::Qty:
                    if (type != BillType::CostAdjust)
                        cell->onTap = [this, sku, batch] { gridInputQty(sku, batch, false); };
                    break;
                case Column::Dual:
                    cell->onTap = [this, sku] { gridInputQty(sku, nullptr, true); };
                    break;
                case Column::Price:
                    if (type != BillType::Stocktake)
                        cell->onTap = [this, sku] { gridInputPrice(sku); };
                    break;
                case Column::Amount:
                    if (!batch)
                        cell->onTap = [this, sku] { gridInputTotal(sku); };
                    break;
                default:
                    break;
                }
                cell->onLongPress = [this, row] { gridDeleteRow(row); };
            }
            g->addWidget(cell, r + 1, starts.at(c), 1, cols.at(c).flex);
        }
    }
    // A posted bill: only the titles react.
    return grid;
}

void BillGoodsCard::rebuildGrid()
{
    if (!m_grid)
        return;
    QWidget *fresh = buildDetailGrid();
    if (QLayout *l = m_grid->parentWidget()->layout())
        delete l->replaceWidget(m_grid, fresh);
    m_grid->hide();
    m_grid->deleteLater();
    m_grid = fresh;
}

void BillGoodsCard::sortBy(const QString &key)
{
    m_goods->sortSkuList(key);
    rebuildGrid();
}

QCoro::Task<void> BillGoodsCard::gridInputQty(GoodsSku *sku, GoodsBatch *batch, bool dua)
{
    const double value = batch ? batch->qty() : dua ? sku->dualQty() : sku->qty();
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text =
        co_await self(billnormal::askNumber(tt(dua ? QStringLiteral("输入副单位数量") : QStringLiteral("输入数量")),
                                            TypedNumber::editText(value, -1), firmFormat().decimalQty, 10));
    if (!text)
        co_return;
    const std::optional<double> qty = TypedNumber::read(*text, false);
    if (!qty)
        co_return;
    if (BillDetailGrid::inputQty(*m_goods, sku, batch, dua, *qty) == BillDetailGrid::Outcome::Notify)
        notify();
}

QCoro::Task<void> BillGoodsCard::gridInputPrice(GoodsSku *sku)
{
    const BillType type = m_bill->typeId;
    if (BillDetailGrid::canEditPrice(*sku, type, false) == BillDetailGrid::Outcome::Refused)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const QString title = ttArgs(QStringLiteral("输入 %s 单价"), QStringList{sku->nameMap.value(SkuKey::spec)});
    const std::optional<QString> text = co_await self(
        billnormal::askNumber(title, TypedNumber::editText(sku->cartPrice, -1), firmFormat().decimalPrice, 10));
    if (!text)
        co_return;
    const std::optional<double> price = TypedNumber::read(*text, false);
    if (!price)
        co_return;
    BillDetailGrid::inputPrice(*sku, type, *price);
    notify();
}

QCoro::Task<void> BillGoodsCard::gridInputTotal(GoodsSku *sku)
{
    if (BillDetailGrid::canEditPrice(*sku, m_bill->typeId, true) == BillDetailGrid::Outcome::Refused)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await self(billnormal::askNumber(
        tt(QStringLiteral("输入金额")), TypedNumber::editText(sku->cartTotal, -1), firmFormat().decimalTotal, 10));
    if (!text)
        co_return;
    const std::optional<double> total = TypedNumber::read(*text, false);
    if (!total)
        co_return;
    BillDetailGrid::inputTotal(*sku, *total);
    notify();
}

QCoro::Task<bool> BillGoodsCard::gridInputBatchCode(GoodsSku *sku, GoodsBatch *batch)
{
    if (!DialogHooks::showInput)
        co_return false;
    InputRequest req;
    req.title = tt(QStringLiteral("输入批号"));
    req.initial = batch ? batch->code : QString();
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await self(DialogHooks::showInput(req));
    if (!text)
        co_return false;
    const auto outcome = BillDetailGrid::inputBatchCode(*sku, batch, *text);
    if (outcome == BillDetailGrid::Outcome::Notify)
        notify();
    else
        rebuildGrid();
    co_return true;
}

QCoro::Task<bool> BillGoodsCard::gridInputProdDate(GoodsSku *sku, GoodsBatch *batch)
{
    if (!DialogHooks::showInput)
        co_return false;
    InputRequest req;
    req.title = QStringLiteral("‡") + tt(QStringLiteral("输入生产日期")) + QStringLiteral("‡\n") +
                tt(QStringLiteral("格式参照")) + QStringLiteral("：") + BillDetailGrid::exampleDate();
    req.markedTitle = true;
    req.initial = batch ? batch->prodDate() : QString();
    req.autoSelection = false;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await self(DialogHooks::showInput(req));
    if (!text)
        co_return false;
    QString tips;
    const auto outcome = BillDetailGrid::inputProdDate(*sku, batch, *text, &tips);
    if (outcome == BillDetailGrid::Outcome::Tips) {
        if (DialogHooks::showTips) {
            TipsRequest req;
            req.content = tips;
            co_await DialogHooks::showTips(req);
        }
        co_return false;
    }
    if (outcome != BillDetailGrid::Outcome::Rebuild)
        co_return false;
    if (self)
        rebuildGrid();
    co_return true;
}

QCoro::Task<void> BillGoodsCard::gridInputSn(GoodsSku *sku)
{
    // The serials in stock of the line's own warehouse.
    const std::optional<qint64> whse = m_goods->sideWhseId();
    if (!whse) {
        Toast::show(tt(QStringLiteral("必须先选择仓库")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    QPointer<CartGoods> goods(m_goods);
    // The SKU may go while the stock loads or the page is open: it is found again by its id.
    const qint64 skuId = sku->autoId;
    const std::optional<QStringList> stock = co_await self(StockModel::loadSnStock(m_goods->id, sku->idMap, whse));
    if (!stock || !goods || !(sku = goods->findSkuFromAutoId(skuId)))
        co_return;
    auto list = std::make_shared<QStringList>(sku->snList);
    auto *page = new CartSnInputPage(list.get(), *stock, BillDetailGrid::snCheckStock(*sku, m_bill->typeId, m_expand),
                                     editable());
    const ScaffoldDialogOptions dialogOptions;
    if (!(co_await self(showScaffoldDialog(page, dialogOptions))).held() || !goods || !(sku = goods->findSkuFromAutoId(skuId)))
        co_return;
    sku->snList = *list;
    BillDetailGrid::finishSnEntry(*sku);
    notify();
}

QCoro::Task<void> BillGoodsCard::gridDeleteRow(BillDetailGrid::Row row)
{
    const ScreenWork::Ticket self = work().alive();
    const qint64 batchId = row.batch ? row.batch->id : 0;
    const ScreenWork::Answer<bool> yes = co_await self(billnormal::askConfirm(BillDetailGrid::deleteRowText(row)));
    if (!yes.yes())
        co_return;
    if (row.batch)
        row.sku->removeBatchById(batchId);
    else
        m_goods->deleteSku(row.sku);
    notify();
}

// ---- payment and write-off section ----------------------------------------------------

BillCashList::BillCashList(BM *bill, bool editable, QWidget *parent)
    : QFrame(parent), m_bill(bill), m_editable(editable), m_lay(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("BillCashList"));
    StateNotify::inst().listen(QStringLiteral("refreshWriteOffBill"), this, [this](const QVariant &) {
        BillCashRules::onWriteOffLoaded(*m_bill, writeOff);
        rebuild();
    });
    BillCashRules::calcWriteTotal(*m_bill, writeOff);
    rebuild();
}

BillCashList::~BillCashList()
{
    // Before the members go: a publish from a destructor further down must not reach them.
    StateNotify::inst().cancel(QStringLiteral("refreshWriteOffBill"), this);
}

void BillCashList::calcWriteTotal()
{
    BillCashRules::calcWriteTotal(*m_bill, writeOff);
    rebuild();
}

void BillCashList::rebuild()
{
    using namespace billnormal;
    while (QLayoutItem *item = m_lay->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const BM &bill = *m_bill;
    const bool draft = bill.status == 0;
    const bool input = draft && m_editable;
    const QString word = BillCashRules::moneyWord(bill.typeId);
    if (BillCashRules::visible(bill)) {
        auto *card = new QFrame(this);
        card->setObjectName(QStringLiteral("cashCard"));
        auto *cv = new QVBoxLayout(card);
        for (int index : BillCashRules::shownLines(bill)) {
            const SubjectItem &item = *bill.cash.itemList.at(index);
            auto *row = new QWidget(card);
            row->setObjectName(QStringLiteral("cashLine"));
            row->setFixedHeight(50);
            auto *h = new QHBoxLayout(row);
            auto *name = label(QStringLiteral("cashName"), item.name, row);
            if (item.isSelect)
                name->setStyleSheet(QStringLiteral("color: #2C9CFE; font-weight: bold"));
            h->addWidget(name, 1);
            const QString money = item.money != 0 ? roundToTotal(item.money) : draft ? tt(QStringLiteral("输入"))
                                                                                     : QStringLiteral("0");
            auto *amount = tapLabel(QStringLiteral("cashMoney"), money, row);
            if (input)
                amount->onTap = [this, index] { editMoney(index); };
            h->addWidget(amount);
            if (draft) {
                auto *mark = tapLabel(QStringLiteral("cashTick"), item.isSelect ? QStringLiteral("☑") : QStringLiteral("☐"), row);
                if (input)
                    mark->onTap = [this, index] { tick(index); };
                h->addWidget(mark);
            }
            cv->addWidget(row);
        }
        if (bill.otherWriteMoney != 0) {
            auto *written = tapLabel(QStringLiteral("otherWrite"),
                                     tt(QStringLiteral("已被收款单核销")) + QStringLiteral(": ") +
                                         roundToCurrency(bill.otherWriteMoney),
                                     card);
            written->onTap = [this] { openWrittenBy(); };
            cv->addWidget(written);
        }
        if (BillCashRules::showTotalRow(bill)) {
            auto *row = new QWidget(card);
            auto *h = new QHBoxLayout(row);
            if (draft) {
                auto *add = new QPushButton(QStringLiteral("+"), row);
                add->setObjectName(QStringLiteral("addAccount"));
                add->setEnabled(input);
                connect(add, &QPushButton::clicked, this, [this] { addAccount(); });
                h->addWidget(add);
            }
            h->addStretch(1);
            h->addWidget(label(QStringLiteral("cashTotal"),
                               tt(QStringLiteral("合计")) + QLatin1Char(' ') + word + QStringLiteral("：") +
                                   roundToCurrency(bill.cash.sumMoney),
                               row));
            cv->addWidget(row);
        }
        m_lay->addWidget(card);
    }
    if (isSalesSide(bill.typeId) || isPurchaseSide(bill.typeId)) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("debtRow"));
        auto *h = new QHBoxLayout(row);
        if (bill.orderMoney != 0) {
            auto *deposit = tapLabel(QStringLiteral("orderMoney"),
                                     tt(QStringLiteral("订金")) + QStringLiteral(":") + roundToTotal(bill.orderMoney), row);
            if (input)
                deposit->onTap = [this] { editDeposit(); };
            h->addWidget(deposit);
        }
        h->addWidget(label(QStringLiteral("billDebt"),
                           tt(QStringLiteral("本单欠")) + QStringLiteral(":") + BillCashRules::billDebtText(bill), row));
        h->addWidget(label(QStringLiteral("totalDebt"),
                           tt(QStringLiteral("累计欠")) + QStringLiteral(":") + BillCashRules::totalDebtText(bill), row));
        m_lay->addWidget(row);
    }
    if (billTypeIn(bill.typeId, {BillType::Receipt, BillType::Payment})) {
        const BillConfigData *config = Firm::billConfig(bill.typeId);
        if (!config || config->showPay) {
            auto *card = new billinfo::TapArea(this);
            card->setObjectName(QStringLiteral("reductionCard"));
            auto *h = new QHBoxLayout(card);
            auto *texts = new QVBoxLayout;
            texts->addWidget(label(QStringLiteral("reductionTitle"), QStringLiteral("┋") + tt(QStringLiteral("优惠")) + QStringLiteral("┋"), card));
            texts->addWidget(label(QStringLiteral("reductionHint"), ttArgs(QStringLiteral("输入本次%s的优惠金额"), {word}), card));
            h->addLayout(texts, 1);
            h->addWidget(label(QStringLiteral("reductionValue"), roundToCurrency(bill.getPreferential()), card));
            if (input) {
                h->addWidget(label(QStringLiteral("reductionEdit"), QStringLiteral("✎"), card));
                card->onTap = [this] { editPreferential(); };
            }
            m_lay->addWidget(card);
        }
        if (bill.tp.id)
            m_lay->addWidget(writeOffCard());
    }
}

QWidget *BillCashList::writeOffCard()
{
    using namespace billnormal;
    const BM &bill = *m_bill;
    const bool draft = bill.status == 0;
    const bool input = draft && m_editable;
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("writeOffCard"));
    auto *v = new QVBoxLayout(card);
    if (!(bill.writeOffBills.isEmpty() && bill.status != 0)) {
        TwoDateSelectorParams p;
        p.start = writeOff.chosenStart.value_or(writeOff.start);
        p.end = writeOff.chosenEnd.value_or(writeOff.end);
        const ScreenWork::Ticket self = work().alive();
        p.onChanged = [self, this](std::optional<QDateTime> start, std::optional<QDateTime> end) {
            if (self)
                this->pickPeriod(start, end);
        };
        auto *period = new TwoDateSelector(p, card);
        period->setObjectName(QStringLiteral("writeOffPeriod"));
        period->setEnabled(input);
        v->addWidget(period);
    }
    auto *top = new QHBoxLayout;
    auto *summaryCol = new QVBoxLayout;
    const QString summary = bill.writeOffBills.isEmpty()
                                ? tt(QStringLiteral("没有单据需要核销"))
                                : tt(QStringLiteral("待核销")) + QStringLiteral(" ┋") +
                                      QString::number(bill.writeOffBills.size()) + QStringLiteral("┋ ") +
                                      tt(QStringLiteral("笔")) + QStringLiteral("\n┋") + roundToCurrency(writeOff.openSum) +
                                      QStringLiteral("┋");
    summaryCol->addWidget(label(QStringLiteral("writeOffSummary"), summary, card));
    if (BillCashRules::showAllButton(bill)) {
        auto *all = tapLabel(QStringLiteral("writeOffAll"),
                             QStringLiteral("【") + tt(QStringLiteral("全销")) + QStringLiteral("】"), card);
        if (input)
            all->onTap = [this] {
                BillCashRules::toggleAll(*m_bill, writeOff);
                rebuild();
            };
        summaryCol->addWidget(all);
    }
    top->addLayout(summaryCol, 1);
    if (!bill.writeOffBills.isEmpty()) {
        auto *now = label(QStringLiteral("writeOffNow"),
                          tt(QStringLiteral("本次核销")) + QStringLiteral("\n┋") + QString::number(writeOff.writeCount) +
                              QStringLiteral("┋ ") + tt(QStringLiteral("笔")) + QStringLiteral(" ┋") +
                              roundToCurrency(writeOff.writeSum) + QStringLiteral("┋"),
                          card);
        now->setAlignment(Qt::AlignRight);
        top->addWidget(now);
    }
    v->addLayout(top);
    for (int i = 0; i < bill.writeOffBills.size(); ++i) {
        const TpAcntBillData &open = bill.writeOffBills.at(i);
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("writeOffRow"));
        auto *h = new QHBoxLayout(row);
        QString left = open.code.value_or(QString()) + QStringLiteral("（") + open.shopName.value_or(QString()) +
                       QStringLiteral("）\n") + open.date.value_or(QString()) + QStringLiteral("，") +
                       tt(QStringLiteral("单据金额")) + QStringLiteral("：") + roundToTotal(open.finalTotal);
        if (draft)
            left += QStringLiteral("\n") + tt(QStringLiteral("已核销")) + QStringLiteral(": ") + roundToTotal(open.cashMoney) +
                    QStringLiteral("，") + tt(QStringLiteral("余额")) + QStringLiteral(": ‡") +
                    roundToCurrency(billmath::diff(open.finalTotal, open.cashMoney)) + QStringLiteral("‡");
        auto *info = tapLabel(QStringLiteral("writeOffInfo"), left, row);
        info->onTap = [this, i] { openOpenBill(i); };
        h->addWidget(info, 1);
        const QString money = open.writeMoney != 0 ? QStringLiteral("┋") + roundToCurrency(open.writeMoney) + QStringLiteral("┋")
                              : draft              ? tt(QStringLiteral("核销金额"))
                                                   : QStringLiteral("0");
        auto *amount = tapLabel(QStringLiteral("writeOffMoney"), money, row);
        if (input)
            amount->onTap = [this, i] { editWriteMoney(i); };
        h->addWidget(amount);
        if (draft) {
            auto *tick = tapLabel(QStringLiteral("writeOffTick"), open.select ? QStringLiteral("☑") : QStringLiteral("☐"), row);
            if (input)
                tick->onTap = [this, i] { tickWriteOff(i); };
            h->addWidget(tick);
        }
        v->addWidget(row);
    }
    return card;
}

QCoro::Task<void> BillCashList::editMoney(int index)
{
    if (!DialogHooks::showInput || index < 0 || index >= m_bill->cash.itemList.size())
        co_return;
    const SubjectItem &item = *m_bill->cash.itemList.at(index);
    InputRequest req;
    req.title = ttArgs(QStringLiteral("输入 %s %s 金额"), {item.name, BillCashRules::moneyWord(m_bill->typeId)});
    req.initial = TypedNumber::ungrouped(roundToTotal(item.money, {.emptyZero = true}));
    req.maxLength = 10;
    req.accept = [](const QString &t) { return TypedNumber::readable(t, true); };
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await self(DialogHooks::showInput(req));
    if (!text || index >= m_bill->cash.itemList.size())
        co_return;
    BillCashRules::setMoney(*m_bill, index, *text);
    calcWriteTotal();
}

void BillCashList::tick(int index)
{
    if (m_bill->status != 0)
        return;
    BillCashRules::toggleTick(*m_bill, index);
    calcWriteTotal();
}

QCoro::Task<void> BillCashList::addAccount()
{
    const ScreenWork::Ticket self = work().alive();
    const std::optional<SubjectItem> added =
        co_await self(BillPages::factory().openSubjectInfo(QStringLiteral("10")));
    if (!added)
        co_return;
    m_bill->cash.itemList << std::make_shared<SubjectItem>(*added);
    rebuild();
}

QCoro::Task<void> BillCashList::editDeposit()
{
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await self(
        billnormal::askNumber(tt(QStringLiteral("请输入核销的订金")),
                              TypedNumber::ungrouped(roundToTotal(m_bill->orderMoney)), std::nullopt, 10));
    if (!text)
        co_return;
    const std::optional<double> money = TypedNumber::read(*text, false);
    if (!money)
        co_return;
    m_bill->orderMoney = *money;
    m_bill->refreshTotal();
    rebuild();
}

QCoro::Task<void> BillCashList::editPreferential()
{
    if (!DialogHooks::showInput)
        co_return;
    InputRequest req;
    req.title = tt(QStringLiteral("输入优惠金额"));
    req.centredTitle = true;
    req.initial = TypedNumber::ungrouped(roundToTotal(m_bill->getPreferential()));
    req.accept = [](const QString &t) { return TypedNumber::readable(t, true); };
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await self(DialogHooks::showInput(req));
    if (!text)
        co_return;
    BillCashRules::setPreferential(*m_bill, *text);
    rebuild();
}

QCoro::Task<void> BillCashList::pickPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    BillCashRules::choosePeriod(writeOff, start, end);
    rebuild();
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bill(m_bill);
    co_await m_bill->refreshWriteOffBill(writeOff.chosenStart, writeOff.chosenEnd);
    if (bill && bill->writeOffBills.isEmpty())
        Toast::show(tt(QStringLiteral("无时段内待核销单据！")));
}

QCoro::Task<void> BillCashList::editWriteMoney(int index)
{
    if (index < 0 || index >= m_bill->writeOffBills.size())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text =
        co_await self(billnormal::askNumber(tt(QStringLiteral("输入核销金额")), QString(), std::nullopt, 10));
    if (!text || index >= m_bill->writeOffBills.size())
        co_return;
    if (BillCashRules::inputWriteMoney(m_bill->writeOffBills[index], *text))
        calcWriteTotal();
}

void BillCashList::tickWriteOff(int index)
{
    if (m_bill->status != 0 || index < 0 || index >= m_bill->writeOffBills.size())
        return;
    BillCashRules::toggleWriteTick(m_bill->writeOffBills[index]);
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    calcWriteTotal();
}

void BillCashList::openWrittenBy()
{
    const std::optional<BillType> type = BillCashRules::writtenByType(m_bill->typeId);
    if (type && m_bill->otherWriteId)
        billnormal::openBill(*type, *m_bill->otherWriteId);
}

void BillCashList::openOpenBill(int index)
{
    if (index < 0 || index >= m_bill->writeOffBills.size())
        return;
    nlohmann::ordered_json next = nlohmann::ordered_json::array();
    for (const TpAcntBillData &open : std::as_const(m_bill->writeOffBills))
        next.push_back({{"id", open.id.value_or(0)}, {"type_id", billTypeNumber(open.typeId.value_or(BillType::Opening))}});
    const TpAcntBillData &open = m_bill->writeOffBills.at(index);
    billnormal::openBill(open.typeId.value_or(BillType::Opening), open.id.value_or(0), next);
}

// ---- body -----------------------------------------------------------------------------

BillNormalInfo::BillNormalInfo(BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer, BM *bill,
                               QWidget *parent)
    : QWidget(parent), m_head(head), m_body(body), m_footer(footer), m_bill(bill), m_scroll(new QScrollArea(this)),
      m_top(new QPushButton(QStringLiteral("↑"), this))
{
    setObjectName(QStringLiteral("BillNormalInfo"));
    auto *lay = new QVBoxLayout(this);
    m_scroll->setWidgetResizable(true);
    lay->addWidget(m_scroll, 1);
    m_actions = new BillActionBar(
        bill, body, footer,
        [this] {
            if (onDeleted)
                onDeleted();
        },
        [this](const EffectBillData &effect) {
            if (onSaved)
                onSaved(effect);
        },
        this);
    lay->addWidget(m_actions);
    m_top->setObjectName(QStringLiteral("backToTop"));
    m_top->hide();
    connect(m_top, &QPushButton::clicked, this, [this] { m_scroll->verticalScrollBar()->setValue(0); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &BillNormalInfo::listenScroll);
    if (m_body)
        connect(m_body, &BillChangeNotifier::changed, this, &BillNormalInfo::rebuildSoon);
    if (m_head)
        connect(m_head, &BillChangeNotifier::changed, this, &BillNormalInfo::rebuildSoon);
    rebuild();
}

// A load tells the body and then the head, a pick the head and the body: each change built
// the whole column at once, two or three times in one turn.
void BillNormalInfo::rebuildSoon()
{
    // A card never outlives its line: a line taken away builds the column at once.
    if (std::any_of(m_lines.cbegin(), m_lines.cend(), [this](const CartGoods *line) { return !m_bill->hasLine(line); })) {
        rebuild();
        return;
    }
    inTurns(this, work().latest(slot::body), [this] {
        rebuild();
        return false;
    });
}

void BillNormalInfo::listenScroll(int offset)
{
    const bool show = offset >= BillInfoBody::backToTopOffset;
    if (show == m_backToTop)
        return;
    m_backToTop = show;
    m_top->setVisible(show);
    if (show) {
        m_top->move(16, height() - m_top->height() - 60);
        m_top->raise();
    }
}

QWidget *BillNormalInfo::slot(const QString &name, const QString &text)
{
    auto *w = new QLabel(text, this);
    w->setObjectName(name);
    return w;
}

QWidget *BillNormalInfo::goSelectGoods(const QString &label, bool expand)
{
    auto *box = new QFrame;
    box->setObjectName(expand ? QStringLiteral("goSelectGoodsEx") : QStringLiteral("goSelectGoods"));
    auto *col = new QVBoxLayout(box);
    auto *row = new QHBoxLayout;
    if (!label.isEmpty()) {
        auto *l = new QLabel(QStringLiteral("<b>%1：</b>").arg(label.toHtmlEscaped()), box);
        l->setObjectName(QStringLiteral("goodsHeadLabel"));
        row->addWidget(l);
    }
    QLabel *summary = billnormal::label(QStringLiteral("goodsHeadSummary"), BillInfoBody::goodsHeadSummaryText(*m_bill, expand), box);
    summary->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    row->addWidget(summary, 1);
    if (BillInfoBody::showFindCollapse(m_bill->getCartGoodsCount(expand))) {
        auto *find = new QPushButton(QStringLiteral("🔍"), box);
        find->setObjectName(QStringLiteral("goodsFind"));
        find->setToolTip(tt(QStringLiteral("查找")));
        connect(find, &QPushButton::clicked, this, [this] { findGoods(); });
        auto *collapse = new QPushButton(linesShown ? QStringLiteral("▲") : QStringLiteral("▼"), box);
        collapse->setObjectName(QStringLiteral("goodsCollapse"));
        connect(collapse, &QPushButton::clicked, this, [this] { toggleLines(); });
        row->addWidget(find);
        row->addWidget(collapse);
    }
    col->addLayout(row);
    if (m_bill->status == 0) {
        auto *card = new QFrame(box);
        card->setObjectName(QStringLiteral("goodsPickCard"));
        auto *h = new QHBoxLayout(card);
        auto add = [&](const QString &name, const QString &text, auto action) {
            auto *b = new QPushButton(tt(text), card);
            b->setObjectName(name);
            connect(b, &QPushButton::clicked, this, [this, expand, action] { (this->*action)(expand); });
            h->addWidget(b, 1);
            return b;
        };
        add(QStringLiteral("goodsScan"), QStringLiteral("扫码"), &BillNormalInfo::scanGoods)
            ->setToolTip(tt(QStringLiteral("手机扫描商品条码或二维码选择商品")));
        add(QStringLiteral("goodsInput"), QStringLiteral("输入"), &BillNormalInfo::inputGoods);
        QPushButton *pick = add(QStringLiteral("goodsSelect"), QStringLiteral("选货"), &BillNormalInfo::selectGoods);
        pick->setDefault(true);
        col->addWidget(card);
    }
    return box;
}

QCoro::Task<void> BillNormalInfo::findGoods()
{
    const ScreenWork::Ticket self = work().alive();
    const QStringList words{tt(QString::fromUtf8("货号")), tt(QString::fromUtf8("品名"))};
    const QString title = ttArgs(QString::fromUtf8("输入%s%s等找"), words);
    const std::optional<QString> text =
        co_await self(billnormal::askNumber(title, QString(), std::nullopt, 50, false));
    if (!text)
        co_return;
    const int index = BillInfoBody::findMainLine(*m_bill, *text);
    if (index < 0 || index >= m_mainCards.size() || !m_mainCards.at(index)) {
        const QString missing = tt(QString::fromUtf8("单据中没有找到")) + QString::fromUtf8(" ") + *text;
        Toast::show(missing, 4000, ToastPosition::Center);
        co_return;
    }
    QPointer<BillGoodsCard> card = m_mainCards.at(index);
    QTimer::singleShot(100, this, [this, card] {
        if (!card || !m_scroll->widget())
            return;
        m_scroll->verticalScrollBar()->setValue(card->mapTo(m_scroll->widget(), QPoint()).y());
        m_backToTop = true;
        m_top->show();
        m_top->raise();
    });
}

void BillNormalInfo::toggleLines()
{
    linesShown = !linesShown;
    rebuild();
}

void BillNormalInfo::goodsPicked()
{
    if (m_body)
        m_body->refresh();
    if (m_footer)
        m_footer->refresh();
}

QCoro::Task<void> BillNormalInfo::scanGoods(bool expand)
{
    const ScreenWork::Ticket self = work().alive();
    if (const auto go =
            co_await self(Utils::requestPermission(PermissionType::camera, tt(QStringLiteral("为了扫描商品条码"))));
        !go.yes())
        co_return;
    const ScreenWork::Answer<QVariant> done = co_await self(Routes::inst().to(new BillScannerPage(m_bill, expand)));
    if (done.held() && done.answer().toBool())
        goodsPicked();
}

QCoro::Task<void> BillNormalInfo::inputGoods(bool expand)
{
    const ScreenWork::Ticket self = work().alive();
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    if (!BillInfoBody::partnerCheck(*m_bill))
        co_return;
    if ((co_await self(Routes::inst().to(new BillSearchGoodsPage(m_bill, expand)))).held())
        goodsPicked();
}

QCoro::Task<void> BillNormalInfo::selectGoods(bool expand)
{
    const ScreenWork::Ticket self = work().alive();
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    if (!BillInfoBody::partnerCheck(*m_bill))
        co_return;
    if ((co_await self(Routes::inst().to(new BillSelectGoodsPage(m_bill, expand)))).held())
        goodsPicked();
}

BillGoodsCard *BillNormalInfo::goodsCard(CartGoods *line, int index, bool expand, QWidget *parent)
{
    auto *card = new BillGoodsCard(line, m_body, index, expand, m_bill, parent);
    const ScreenWork::Ticket self = work().alive();
    card->onLineEdited = [self, this](BillGoodsCard *edited) {
        if (self)
            this->lineEdited(edited);
    };
    return card;
}

namespace billnormal {
// Puts the fresh widget where the old one stands; the old one goes later, since one of its
// controls may be the one whose answer led here.
bool replaceInColumn(QVBoxLayout *column, QWidget *old, QWidget *fresh)
{
    const int at = old ? column->indexOf(old) : -1;
    if (at < 0) {
        delete fresh;
        return false;
    }
    column->insertWidget(at, fresh);
    fresh->stackUnder(old); // the children keep the column's order
    column->removeWidget(old);
    old->hide();
    old->deleteLater();
    return true;
}
} // namespace billnormal

void BillNormalInfo::lineEdited(BillGoodsCard *card)
{
    using S = BillInfoBody::Section;
    const auto sections = BillInfoBody::billBodySliverList(BillInfoBody::BodyInputs::of(*m_bill, linesShown));
    CartGoods *line = card ? card->line() : nullptr;
    QWidget *content = m_column ? m_column->parentWidget() : nullptr;
    const bool same = content && sections == m_sections && m_bill->cartGoodsList == m_lines && line &&
                      m_bill->hasLine(line) && m_column->indexOf(card) >= 0;
    if (!same) {
        if (m_body)
            m_body->refresh();
        return;
    }
    BillGoodsCard *fresh = goodsCard(line, card->index(), card->expanded(), content);
    const int mainAt = int(m_mainCards.indexOf(QPointer<BillGoodsCard>(card)));
    billnormal::replaceInColumn(m_column, card, fresh);
    if (mainAt >= 0)
        m_mainCards[mainAt] = fresh;
    for (auto &[head, expand] : m_goodsHeads) {
        QWidget *again = goSelectGoods(m_bill->typeId == BillType::Production ? tt(expand ? QStringLiteral("成品入库") : QStringLiteral("原料出库"))
                                       : QString(),
                                       expand);
        if (billnormal::replaceInColumn(m_column, head, again))
            head = again;
    }
    if (sections.contains(S::NormalMoney)) {
        auto *money = new NormalMoney(m_bill, m_body, content);
        if (billnormal::replaceInColumn(m_column, m_money, money))
            m_money = money;
    }
    if (sections.contains(S::CashList) && m_cash)
        m_cash->rebuild(); // the debt follows the total
    if (m_footer)
        m_footer->refresh(); // the action bar and the information block
}

void BillNormalInfo::rebuild()
{
    work().drop(slot::body); // built now: a rebuild asked for before has nothing left to do
    const int offset = m_scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    using S = BillInfoBody::Section;
    const auto sections = BillInfoBody::billBodySliverList(BillInfoBody::BodyInputs::of(*m_bill, linesShown));
    if (m_customer)
        m_customer->setParent(nullptr); // kept: it lives on in the new head card
    if (m_cash)
        m_cash->setParent(nullptr);
    if (!sections.contains(S::OkButtons)) {
        auto *headCard = new QFrame(content);
        headCard->setObjectName(QStringLiteral("headCard"));
        auto *hv = new QVBoxLayout(headCard);
        BillHeadCustomer::closeListUnlessDraft(*m_bill);
        for (const auto &row : BillInfoBody::headRows(m_bill->typeId, m_bill->tpExpanded)) {
            auto *h = new QHBoxLayout;
            if (const int gap = BillInfoBody::headRowGap(m_bill->typeId, row))
                h->addSpacing(gap);
            const QList<int> widths = BillInfoBody::headWidths(m_bill->typeId, row);
            for (qsizetype i = 0; i < row.size(); ++i) {
                const int share = widths.value(i, 1);
                switch (row.at(i)) {
                case BillInfoBody::HeadField::Warehouse:
                    h->addWidget(new BillHeadWarehouse(false, m_bill, m_head, m_body, headCard), share);
                    break;
                case BillInfoBody::HeadField::WarehouseEx:
                    h->addWidget(new BillHeadWarehouse(true, m_bill, m_head, m_body, headCard), share);
                    break;
                case BillInfoBody::HeadField::Date:
                    h->addWidget(new BillHeadDate(m_bill, headCard), share);
                    break;
                case BillInfoBody::HeadField::Customer:
                    if (!m_customer)
                        m_customer = new BillHeadCustomer(m_body, m_bill, nullptr, m_footer);
                    m_customer->setParent(headCard);
                    m_customer->refresh();
                    h->addWidget(m_customer, share);
                    m_customer->show();
                    break;
                case BillInfoBody::HeadField::Supplier:
                    h->addWidget(new BillHeadSupplier(m_head, m_bill, headCard, m_body, m_footer), share);
                    break;
                case BillInfoBody::HeadField::Owner:
                    h->addWidget(new BillHeadOwner(m_bill, {}, headCard), share);
                    break;
                case BillInfoBody::HeadField::Shop:
                    h->addWidget(new BillHeadShop(m_bill, headCard), share);
                    break;
                }
            }
            hv->addLayout(h);
        }
        headCard->setMinimumHeight(135);
        auto *ribbon = new BillHeadStateWidget(m_bill, m_head, 130, headCard);
        ribbon->raise();
        m_column->addWidget(headCard);
    }
    m_mainCards.clear();
    m_sections = sections;
    m_lines = m_bill->cartGoodsList;
    m_goodsHeads.clear();
    m_money = nullptr;
    auto cards = [&](bool expand) {
        int index = 0;
        for (CartGoods *line : std::as_const(m_bill->cartGoodsList)) {
            if (line->expand == expand) {
                auto *card = goodsCard(line, index++, expand, content);
                if (!expand)
                    m_mainCards << card;
                m_column->addWidget(card);
            }
        }
    };
    for (S section : sections) {
        switch (section) {
        case S::OkButtons:
            m_column->addWidget(new BillOkButtonList(m_bill, m_head, m_body, m_footer, content));
            break;
        case S::GoodsHead: {
            QWidget *head = goSelectGoods(m_bill->typeId == BillType::Production ? tt(QStringLiteral("原料出库")) : QString(), false);
            m_goodsHeads.append({head, false});
            m_column->addWidget(head);
            break;
        }
        case S::GoodsCards:
            cards(false);
            break;
        case S::ExpandHead: {
            QWidget *head = goSelectGoods(tt(QStringLiteral("成品入库")), true);
            m_goodsHeads.append({head, true});
            m_column->addWidget(head);
            break;
        }
        case S::ExpandCards:
            cards(true);
            break;
        case S::NormalMoney: {
            auto *money = new NormalMoney(m_bill, m_body, content);
            m_money = money;
            m_column->addWidget(money);
            break;
        }
        case S::ServiceCash:
            m_column->addWidget(slot(QStringLiteral("BillServiceCashWidget")));
            break;
        case S::CashList:
            // Kept across rebuilds: the picked period and the all-bills toggle live on.
            if (!m_cash)
                m_cash = new BillCashList(m_bill, BillInfoBody::cashListEditable(*m_bill));
            m_cash->setParent(content);
            m_cash->setEditable(BillInfoBody::cashListEditable(*m_bill));
            m_cash->rebuild();
            m_column->addWidget(m_cash);
            m_cash->show();
            break;
        case S::NormalSend:
            m_column->addWidget(new NormalSend(m_bill, m_head, m_body, content));
            break;
        case S::NormalComment:
            m_column->addWidget(new NormalComment(m_bill, nullptr, content));
            break;
        case S::FooterInfo:
            m_column->addWidget(new BillFooterInfo(m_bill, m_footer, content));
            break;
        case S::EndSpace:
            m_column->addStretch(1);
            break;
        }
    }
    swapBillColumn(m_scroll, content, offset, {m_customer, m_cash});
}

void swapBillColumn(QScrollArea *scroll, QWidget *content, int offset, std::initializer_list<QWidget *> kept)
{
    for (QWidget *w : kept)
        if (w && !w->parent())
            delete w; // the new column has no place for it any more
    // A control of the old column may be the one whose tap led here: it goes later.
    if (QWidget *old = scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll->setWidget(content);
    scroll->verticalScrollBar()->setValue(offset);
}

#include "moc_bill_normal_info.cpp"
