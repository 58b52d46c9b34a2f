#include "forms/bill/common/bill_goods_stock_bar.h"

#include "model/bill/bill_model.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QColor kStockBarAmber = QColor::fromRgba(0xFFEEA300);

// One warehouse entry: a text that takes the focus and is picked by a click, Enter or Space.
class StockBarEntryLabel : public QLabel {
public:
    StockBarEntryLabel(const QString &text, std::function<void()> onPick, QWidget *parent = nullptr)
        : QLabel(parent), m_onPick(std::move(onPick))
    {
        setTextFormat(Qt::PlainText); // warehouse and spec names are the firm's data, not markup
        setText(text);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setContentsMargins(6, 2, 6, 2);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) {
            m_onPick();
            e->accept();
            return;
        }
        QLabel::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
            m_onPick();
            e->accept();
            return;
        }
        QLabel::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent *e) override
    {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        QLabel::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QFont f = font();
        f.setUnderline(false);
        setFont(f);
        QLabel::focusOutEvent(e);
    }

private:
    std::function<void()> m_onPick;
};
} // namespace

BillGoodsStockBar::BillGoodsStockBar(CartGoods *goods, GoodsSku *sku, std::optional<qint64> whseId,
                                     std::function<void(qint64, const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), m_goods(goods), m_currWhseId(whseId), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("billGoodsStockBar"));
    if (sku)
        m_sku = sku->weak_from_this();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *titleRow = new QWidget(this);
    titleRow->setFixedHeight(50);
    auto *tl = new QHBoxLayout(titleRow);
    tl->setContentsMargins(0, 0, 50, 0);
    SuperRichTextParams tp;
    tp.style = textStyle(15.6, {}, true);
    tp.softWrap = false;
    tp.overflow = TextOverflow::ellipsis;
    tp.maxLines = 1;
    auto *title = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(15.6, {}, true))},
                                    goods ? stockBarTitle(*goods) : QString(), tp, titleRow);
    title->setObjectName(QStringLiteral("stockBarTitle"));
    tl->addWidget(title, 1);
    if (goods && goods->expState) {
        SuperRichTextParams lp;
        lp.style = textStyle(12, WidgetTheme::grey());
        lp.textAlign = Qt::AlignRight;
        lp.maxLines = 2;
        auto *life = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14.2, WidgetTheme::grey(), true))},
                                       stockBarShelfLife(*goods), lp, titleRow);
        life->setObjectName(QStringLiteral("stockBarShelfLife"));
        tl->addWidget(life);
    }
    lay->addWidget(titleRow);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *rowHost = new QWidget(scroll);
    m_row = new QHBoxLayout(rowHost);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    m_row->addStretch(1);
    scroll->setWidget(rowHost);
    lay->addWidget(scroll, 1);
}

void BillGoodsStockBar::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_started) {
        m_started = true;
        loadGoodsStockList();
    }
}

QCoro::Task<void> BillGoodsStockBar::loadGoodsStockList()
{
    const ScreenWork::Ticket self = work().alive();
    if (!m_goods)
        co_return;
    const qint64 goodsId = m_goods->id;
    const std::shared_ptr<GoodsSku> sku = m_sku.lock();
    const std::optional<qint64> specId = stockBarSpecId(*m_goods, sku.get());
    const std::optional<QList<GoodsStockDistributeData>> stock =
        co_await self(BM::loadBillGoodsStockList(goodsId, specId));
    if (!stock || !this->m_goods)
        co_return;
    const std::shared_ptr<GoodsSku> skuNow = this->m_sku.lock();
    this->m_entries = stockBarEntries(*this->m_goods, skuNow.get(), this->m_goods->billTypeId(), *stock);
    this->m_loaded = true;
    this->rebuildEntries();
}

void BillGoodsStockBar::rebuildEntries()
{
    for (QWidget *w : std::as_const(m_entryWidgets))
        delete w;
    m_entryWidgets.clear();
    for (int i = 0; i < m_entries.size(); ++i) {
        auto *entry = new StockBarEntryLabel(m_entries.at(i).text, [this, i] { pick(i); });
        entry->setObjectName(QStringLiteral("stockBarEntry"));
        QFont f = entry->font();
        f.setPointSizeF(textPoints(13));
        entry->setFont(f);
        m_row->insertWidget(m_row->count() - 1, entry);
        m_entryWidgets.append(entry);
    }
    paintEntries();
}

void BillGoodsStockBar::paintEntries()
{
    for (int i = 0; i < m_entryWidgets.size() && i < m_entries.size(); ++i) {
        const bool current = m_currWhseId && m_entries.at(i).whseId == *m_currWhseId;
        QPalette pal = m_entryWidgets.at(i)->palette();
        pal.setColor(QPalette::WindowText, current ? kStockBarAmber : WidgetTheme::text());
        m_entryWidgets.at(i)->setPalette(pal);
    }
}

void BillGoodsStockBar::pick(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const StockBarEntry entry = m_entries.at(index);
    if (m_currWhseId && entry.whseId == *m_currWhseId)
        return;
    m_currWhseId = entry.whseId;
    paintEntries();
    if (m_onChanged)
        m_onChanged(entry.whseId, entry.whseName);
}

#include "moc_bill_goods_stock_bar.cpp"
