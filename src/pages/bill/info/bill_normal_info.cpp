// The goods bill body on the bill page; see bill_normal_info.h.
#include "pages/bill/info/bill_normal_info.h"

#include "model/bill_model.h"
#include "model/firm.h"
#include "entity/bill/bt.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/state_notify.h"

#include <QCoroCore>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// "┋x┋" spans drawn bold.
QString billInfoMarked(QString text)
{
    text = text.toHtmlEscaped();
    bool open = false;
    QString out;
    for (const QChar c : std::as_const(text)) {
        if (c == QChar(0x250B)) {
            out += open ? QStringLiteral("</b>") : QStringLiteral("<b>");
            open = !open;
        } else {
            out += c;
        }
    }
    if (open)
        out += QStringLiteral("</b>");
    return out;
}

QLabel *billInfoLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(billInfoMarked(text), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::RichText);
    return l;
}

// A label that reports a click.
class BillInfoTapLabel : public QLabel {
public:
    std::function<void()> onTap;
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && onTap)
            onTap();
        QLabel::mouseReleaseEvent(e);
    }
};
} // namespace

// ---- goods card -----------------------------------------------------------------------

BillGoodsCard::BillGoodsCard(CartGoods *goods, BillBodyProvider *provider, int index, bool expand, BM *bill,
                             QWidget *parent)
    : QFrame(parent), m_goods(goods), m_provider(provider), m_index(index), m_expand(expand), m_bill(bill)
{
    setObjectName(QStringLiteral("BillGoodsCard"));
    setFrameShape(QFrame::StyledPanel);
    const qint64 type = bill->typeId;
    const bool editable = bill->status == 0;
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(billInfoLabel(QStringLiteral("goodsName"), goods->code + goods->name, this));
    if (goods->specList().size() == 1)
        lay->addWidget(billInfoLabel(QStringLiteral("singleSpec"),
                                     tt(QStringLiteral("规格")) + QStringLiteral("：") + goods->specList().at(0).name, this));
    const auto stock = BillCardText::stockLine(*goods, type, editable, expand);
    if (stock.service)
        lay->addWidget(billInfoLabel(QStringLiteral("stockLine"), tt(QStringLiteral("服务")), this));
    else if (!stock.empty())
        lay->addWidget(billInfoLabel(QStringLiteral("stockLine"), stock.whse + QLatin1Char(' ') + stock.stock + stock.arrow, this));

    auto *figures = new QHBoxLayout;
    auto *qtyCol = new QVBoxLayout;
    auto *qty = new BillInfoTapLabel(billInfoMarked(BillCardText::qtyText(*goods, type)), this);
    qty->setObjectName(QStringLiteral("qtyText"));
    if (editable)
        qty->onTap = [this] { editQty(); };
    qtyCol->addWidget(qty);
    for (const auto &[name, text] : {std::pair{QStringLiteral("giftText"), BillCardText::giftText(*goods)},
                                     std::pair{QStringLiteral("exchangeText"), BillCardText::exchangeText(*goods)},
                                     std::pair{QStringLiteral("deliveredText"),
                                               BillCardText::deliveredText(*goods, type, editable)}}) {
        if (!text.isEmpty())
            qtyCol->addWidget(billInfoLabel(name, text, this));
    }
    figures->addLayout(qtyCol);
    auto *priceCol = new QVBoxLayout;
    priceCol->addWidget(billInfoLabel(QStringLiteral("priceText"), BillCardText::priceText(*goods, type), this));
    const bool costShown = bill->showCost() && Firm::data.viewCostPrice.value_or(false);
    if (costShown)
        priceCol->addWidget(billInfoLabel(QStringLiteral("costText"),
                                          tt(QStringLiteral("成本均价")) + QStringLiteral(":") + roundToPrice(goods->costPrice()),
                                          this));
    figures->addLayout(priceCol);
    auto *rightCol = new QVBoxLayout;
    auto *amount = billInfoLabel(QStringLiteral("amountText"), BillCardText::rightText(*goods, type), this);
    amount->setAlignment(Qt::AlignRight);
    rightCol->addWidget(amount);
    if (costShown)
        rightCol->addWidget(billInfoLabel(QStringLiteral("profitText"), BillCardText::profitText(*goods, type, true), this));
    else if (const QString d = BillCardText::discountText(*goods); !d.isEmpty())
        rightCol->addWidget(billInfoLabel(QStringLiteral("discountText"), d, this));
    figures->addLayout(rightCol);
    lay->addLayout(figures);
    if (BillCardText::showGrid(*goods))
        lay->addWidget(m_grid = buildDetailGrid());
    if (!goods->comment.isEmpty())
        lay->addWidget(billInfoLabel(QStringLiteral("lineComment"),
                                     tt(QStringLiteral("备注")) + QStringLiteral("：") + goods->comment, this));
}

QWidget *BillGoodsCard::buildDetailGrid()
{
    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("detailGrid"));
    auto *g = new QGridLayout(grid);
    g->setSpacing(0);
    const qint64 type = m_bill->typeId;
    const auto cols = BillDetailGrid::columns(*m_goods, type);
    for (int c = 0; c < cols.size(); ++c) {
        auto *title = new BillInfoTapLabel(cols.at(c).title, grid);
        title->setObjectName(QStringLiteral("gridTitle"));
        if (!cols.at(c).sortKey.isEmpty()) {
            const QString key = cols.at(c).sortKey;
            title->onTap = [this, key] {
                m_goods->sortSkuList(key);
                notify();
            };
        }
        g->addWidget(title, 0, c);
    }
    const auto rows = BillDetailGrid::rows(*m_goods, type);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < cols.size(); ++c) {
            auto *cell = new QLabel(BillDetailGrid::cellText(*m_goods, rows.at(r), cols.at(c).column, type), grid);
            cell->setObjectName(QStringLiteral("gridCell"));
            cell->setAlignment(Qt::AlignCenter);
            g->addWidget(cell, r + 1, c);
        }
    }
    if (m_bill->status != 0)
        grid->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return grid;
}

void BillGoodsCard::notify()
{
    m_bill->refreshTotal();
    if (m_provider)
        m_provider->refresh();
}

QCoro::Task<void> BillGoodsCard::editQty()
{
    if (m_goods->isMultiSpec()) {
        QPointer<BillGoodsCard> self(this);
        co_await m_goods->selectSku(m_expand);
        if (self)
            notify();
        co_return;
    }
    if (!DialogHooks::showInput)
        co_return;
    InputRequest req;
    req.title = tt(QStringLiteral("输入数量"));
    req.initial = roundToQty(m_goods->stateQty(0));
    req.decimalPlaces = firmFormat().decimalQty;
    req.maxLength = 9;
    QPointer<BillGoodsCard> self(this);
    const std::optional<QString> text = co_await DialogHooks::showInput(req);
    if (!self || !text)
        co_return;
    if (BillCardText::setLineQty(*m_goods, strToDouble(*text)))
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

void BillCashList::rebuild()
{
    while (QLayoutItem *item = m_lay->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const BM &bill = *m_bill;
    const bool visible = BillCashRules::visible(bill);
    const QString word = BillCashRules::moneyWord(bill.typeId);
    if (visible) {
        for (int index : BillCashRules::shownLines(bill)) {
            const SubjectItem &item = *bill.cash.itemList.at(index);
            auto *row = new QWidget(this);
            auto *h = new QHBoxLayout(row);
            h->addWidget(billInfoLabel(QStringLiteral("cashName"), item.name, row));
            const QString money = item.money != 0 ? roundToTotal(item.money)
                                  : bill.status == 0 ? tt(QStringLiteral("输入"))
                                                     : QStringLiteral("0");
            auto *amount = new BillInfoTapLabel(money, row);
            amount->setObjectName(QStringLiteral("cashMoney"));
            if (bill.status == 0 && m_editable)
                amount->onTap = [this, index] { editMoney(index); };
            h->addWidget(amount);
            m_lay->addWidget(row);
        }
        if (bill.otherWriteMoney != 0)
            m_lay->addWidget(billInfoLabel(QStringLiteral("otherWrite"),
                                           tt(QStringLiteral("已被收款单核销")) + QStringLiteral(": ") +
                                               roundToTotal(bill.otherWriteMoney),
                                           this));
        if (BillCashRules::showTotalRow(bill))
            m_lay->addWidget(billInfoLabel(QStringLiteral("cashTotal"),
                                           tt(QStringLiteral("合计")) + QLatin1Char(' ') + word + QStringLiteral("：") +
                                               roundToTotal(bill.cash.sumMoney, {.def = QStringLiteral("0")}),
                                           this));
    }
    if (BT::isCustomerBill(bill.typeId) || BT::isSupplierBill(bill.typeId)) {
        if (bill.orderMoney != 0)
            m_lay->addWidget(billInfoLabel(QStringLiteral("orderMoney"),
                                           tt(QStringLiteral("订金")) + QStringLiteral(":") + roundToTotal(bill.orderMoney),
                                           this));
        m_lay->addWidget(billInfoLabel(QStringLiteral("billDebt"),
                                       tt(QStringLiteral("本单欠")) + QStringLiteral(":") + BillCashRules::billDebtText(bill),
                                       this));
        m_lay->addWidget(billInfoLabel(QStringLiteral("totalDebt"),
                                       tt(QStringLiteral("累计欠")) + QStringLiteral(":") + BillCashRules::totalDebtText(bill),
                                       this));
    }
    if ((bill.typeId == 14 || bill.typeId == 13) && bill.tp.id) {
        const QString summary =
            bill.writeOffBills.isEmpty()
                ? tt(QStringLiteral("没有单据需要核销"))
                : tt(QStringLiteral("待核销")) + QStringLiteral(" ┋") + QString::number(bill.writeOffBills.size()) +
                      QStringLiteral("┋ ") + tt(QStringLiteral("笔")) + QStringLiteral("\n┋") +
                      roundToCurrency(writeOff.openSum) + QStringLiteral("┋");
        m_lay->addWidget(billInfoLabel(QStringLiteral("writeOffSummary"), summary, this));
        if (BillCashRules::showAllButton(bill)) {
            auto *all = new BillInfoTapLabel(QStringLiteral("【") + tt(QStringLiteral("全销")) + QStringLiteral("】"), this);
            all->setObjectName(QStringLiteral("writeOffAll"));
            all->onTap = [this] {
                BillCashRules::toggleAll(*m_bill, writeOff);
                rebuild();
            };
            m_lay->addWidget(all);
        }
        for (const TpAcntBillData &open : bill.writeOffBills)
            m_lay->addWidget(billInfoLabel(QStringLiteral("writeOffRow"),
                                           open.code.value_or(QString()) + QStringLiteral("  ") +
                                               (open.writeMoney != 0 ? roundToCurrency(open.writeMoney)
                                                : bill.status == 0  ? tt(QStringLiteral("核销金额"))
                                                                    : QStringLiteral("0")),
                                           this));
    }
}

QCoro::Task<void> BillCashList::editMoney(int index)
{
    if (!DialogHooks::showInput || index >= m_bill->cash.itemList.size())
        co_return;
    const SubjectItem &item = *m_bill->cash.itemList.at(index);
    InputRequest req;
    req.title = ttArgs(QStringLiteral("输入 %s %s 金额"), {item.name, BillCashRules::moneyWord(m_bill->typeId)});
    req.initial = roundToTotal(item.money, {.emptyZero = true});
    req.maxLength = 10;
    QPointer<BillCashList> self(this);
    const std::optional<QString> text = co_await DialogHooks::showInput(req);
    if (!self || !text)
        co_return;
    BillCashRules::setMoney(*m_bill, index, *text);
    BillCashRules::calcWriteTotal(*m_bill, writeOff);
    rebuild();
}

// ---- head fields ----------------------------------------------------------------------

BillHeadDate::BillHeadDate(BM *bill, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BillHeadDate"));
    auto *h = new QHBoxLayout(this);
    h->addWidget(billInfoLabel(QStringLiteral("dateLabel"), BillInfoBody::dateLabel(bill->typeId), this));
    h->addWidget(billInfoLabel(QStringLiteral("dateValue"), bill->date.toString(QStringLiteral("yyyy-MM-dd")), this));
    setEnabled(!BillInfoBody::headReadOnly(*bill));
}

BillHeadWarehouse::BillHeadWarehouse(bool second, BM *bill, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BillHeadWarehouse"));
    auto *h = new QHBoxLayout(this);
    const WhseData &whse = second ? bill->warehouseEx : bill->warehouse;
    h->addWidget(billInfoLabel(QStringLiteral("whseLabel"), BillInfoBody::warehouseLabel(bill->typeId, second), this));
    h->addWidget(billInfoLabel(QStringLiteral("whseValue"), whse.name.isEmpty() ? tt(QStringLiteral("请选择")) : whse.name, this));
    setEnabled(!BillInfoBody::headReadOnly(*bill));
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
    lay->addWidget(slot(QStringLiteral("functionButton")));
    m_top->setObjectName(QStringLiteral("backToTop"));
    m_top->hide();
    connect(m_top, &QPushButton::clicked, this, [this] { m_scroll->verticalScrollBar()->setValue(0); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &BillNormalInfo::listenScroll);
    if (m_body)
        connect(m_body, &BillChangeNotifier::changed, this, &BillNormalInfo::rebuild);
    if (m_head)
        connect(m_head, &BillChangeNotifier::changed, this, &BillNormalInfo::rebuild);
    rebuild();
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

void BillNormalInfo::rebuild()
{
    const int offset = m_scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    using S = BillInfoBody::Section;
    const auto sections = BillInfoBody::billBodySliverList(BillInfoBody::BodyInputs::of(*m_bill, linesShown));
    if (!sections.contains(S::OkButtons)) {
        auto *headCard = new QFrame(content);
        headCard->setObjectName(QStringLiteral("headCard"));
        auto *hv = new QVBoxLayout(headCard);
        for (const auto &row : BillInfoBody::headRows(m_bill->typeId, m_bill->tpExpanded)) {
            auto *h = new QHBoxLayout;
            for (BillInfoBody::HeadField f : row) {
                switch (f) {
                case BillInfoBody::HeadField::Warehouse:
                    h->addWidget(new BillHeadWarehouse(false, m_bill, headCard));
                    break;
                case BillInfoBody::HeadField::WarehouseEx:
                    h->addWidget(new BillHeadWarehouse(true, m_bill, headCard));
                    break;
                case BillInfoBody::HeadField::Date:
                    h->addWidget(new BillHeadDate(m_bill, headCard));
                    break;
                case BillInfoBody::HeadField::Customer:
                    h->addWidget(slot(QStringLiteral("BillHeadCustomer"), m_bill->tp.name.value_or(QString())));
                    break;
                case BillInfoBody::HeadField::Supplier:
                    h->addWidget(slot(QStringLiteral("BillHeadSupplier"), m_bill->tp.name.value_or(QString())));
                    break;
                case BillInfoBody::HeadField::Owner:
                    h->addWidget(slot(QStringLiteral("BillHeadOwner"), m_bill->owner.name.value_or(QString())));
                    break;
                case BillInfoBody::HeadField::Shop:
                    h->addWidget(slot(QStringLiteral("BillHeadShop"), m_bill->shopName));
                    break;
                }
            }
            hv->addLayout(h);
        }
        m_column->addWidget(headCard);
    }
    auto cards = [&](bool expand) {
        int index = 0;
        for (CartGoods *line : std::as_const(m_bill->cartGoodsList)) {
            if (line->expand == expand)
                m_column->addWidget(new BillGoodsCard(line, m_body, index++, expand, m_bill, content));
        }
    };
    for (S section : sections) {
        switch (section) {
        case S::OkButtons:
            m_column->addWidget(slot(QStringLiteral("BillOkButtonList")));
            break;
        case S::GoodsHead:
            m_column->addWidget(slot(QStringLiteral("goSelectGoods"), m_bill->typeId == 11 ? tt(QStringLiteral("原料出库")) : QString()));
            break;
        case S::GoodsCards:
            cards(false);
            break;
        case S::ExpandHead:
            m_column->addWidget(slot(QStringLiteral("goSelectGoodsEx"), tt(QStringLiteral("成品入库"))));
            break;
        case S::ExpandCards:
            cards(true);
            break;
        case S::NormalMoney:
            m_column->addWidget(slot(QStringLiteral("NormalMoney")));
            break;
        case S::ServiceCash:
            m_column->addWidget(slot(QStringLiteral("BillServiceCashWidget")));
            break;
        case S::CashList:
            m_column->addWidget(new BillCashList(m_bill, BillInfoBody::cashListEditable(*m_bill), content));
            break;
        case S::NormalSend:
            m_column->addWidget(slot(QStringLiteral("NormalSend")));
            break;
        case S::NormalComment:
            m_column->addWidget(slot(QStringLiteral("NormalComment")));
            break;
        case S::FooterInfo:
            m_column->addWidget(slot(QStringLiteral("footerInfo")));
            break;
        case S::EndSpace:
            m_column->addStretch(1);
            break;
        }
    }
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
    m_scroll->verticalScrollBar()->setValue(offset);
}
