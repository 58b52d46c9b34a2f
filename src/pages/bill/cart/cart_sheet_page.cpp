#include "pages/bill/cart/cart_sheet_page.h"

#include "entity/bill/bt.h"
#include "model/bill_model.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "model/warehouse_model.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "pages/report/price/price_track_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "forms/form_routes.h"
#include "util/num_util.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/list/bottom_data_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QLabel *label(const QString &text, QWidget *parent = nullptr, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}
QString marked(QString text)
{
    // "┋x┋" stresses x: drawn bold, the markers dropped.
    static const QRegularExpression span(QStringLiteral("┋([^┋]*)┋"));
    return text.toHtmlEscaped().replace(span, QStringLiteral("<b>\\1</b>"));
}
QLabel *richLabel(const QString &text, const QString &name = {})
{
    auto *l = label(marked(text), nullptr, name);
    l->setTextFormat(Qt::RichText);
    return l;
}
QtyEditor *qtyEditor(std::optional<double> qty, std::function<void()> plus, std::function<void()> minus,
                     std::function<void(const QString &)> typed, bool showZero = false, const QString &empty = {})
{
    QtyEditorParams p;
    p.qty = qty;
    p.onPlus = std::move(plus);
    p.onMinus = std::move(minus);
    p.onInput = std::move(typed);
    p.showZero = showZero;
    if (!empty.isEmpty())
        p.emptyText = empty;
    return new QtyEditor(p);
}
} // namespace

// ---- SKU chooser head -----------------------------------------------------------------

CartSelectSkuHead::CartSelectSkuHead(CartGoods *line, GoodsItemType rowKind, BM *bill, QWidget *parent)
    : QWidget(parent), state(line, rowKind, bill), m_lay(new QVBoxLayout(this))
{
    m_lay->setContentsMargins(0, 0, 0, 0);
    state.initHList();
    state.onChange = [this](auto ids, auto names) { Q_EMIT chosen(ids, names); };
    rebuild();
}

void CartSelectSkuHead::rebuild()
{
    while (QLayoutItem *item = m_lay->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    state.refreshBadges();
    for (int dim : state.shownDimensions()) {
        auto *block = new QWidget;
        auto *col = new QVBoxLayout(block);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(richLabel(QStringLiteral("┋") + CartGoods::getSkuTypeName(dim) + QStringLiteral("┋")));
        auto *chips = new QWidget;
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        const auto *list = state.chips(dim);
        for (int i = 0; i < list->size(); ++i) {
            const HSelectItem &chip = list->at(i);
            QString text = chip.name;
            if (chip.qty != 0)
                text += QStringLiteral(" (") + roundToQty(chip.qty) + QLatin1Char(')');
            auto *b = new QPushButton(text);
            b->setObjectName(QStringLiteral("chip_%1_%2").arg(dim).arg(chip.id));
            b->setCheckable(true);
            b->setChecked(state.selectIdMap->value(dim) == chip.id);
            connect(b, &QPushButton::clicked, this, [this, dim, i] {
                if (state.choose(dim, i))
                    rebuild();
            });
            row->addWidget(b);
        }
        row->addStretch();
        col->addWidget(chips);
        m_lay->addWidget(block);
    }
}

// ---- pages ----------------------------------------------------------------------------

QVBoxLayout *CartPage::body()
{
    if (!m_body) {
        m_body = new QVBoxLayout(this);
        m_body->setContentsMargins(0, 0, 0, 0);
    }
    return m_body;
}

void CartPage::clearBody()
{
    QVBoxLayout *lay = body();
    while (QLayoutItem *item = lay->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // The head keeps its state across rebuilds.
            if (!w->property("keep").toBool())
                w->deleteLater();
        }
        delete item;
    }
}

CartNormal::CartNormal(bool expand, CartGoods *line, BM *bill, QWidget *parent)
    : CartPage(parent), state(line, bill, expand), m_rows(nullptr)
{
    state.initList();
    head = new CartSelectSkuHead(line, state.itemType, bill);
    head->setProperty("keep", true);
    state.takeHeadMaps(head->state.selectIdMap, head->state.selectNameMap);
    // The head chose first (spec, colour, size); the page's own row key follows its rows.
    connect(head, &CartSelectSkuHead::chosen, this, [this](auto ids, auto names) {
        state.takeHeadMaps(ids, names);
        rebuild();
    });
    rebuild();
}

void CartNormal::rebuild()
{
    clearBody();
    state.refreshVList();
    CartGoods *line = state.line;
    const qint64 type = state.bill ? state.bill->typeId : 0;
    body()->addWidget(head);
    head->rebuild();
    auto *header = new QWidget;
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    const QString kindName = CartGoods::getSkuTypeName(skuKeyOf(state.itemType).value_or(0));
    hl->addWidget(label(kindName), 4);
    QString priceHead;
    if (line->cartState() != CartState::gift)
        priceHead = type == 10 ? tt(QStringLiteral("盘盈盘亏"))
                               : (line->cartState() == CartState::returned ? tt(QStringLiteral("换入价"))
                                                                            : tt(QStringLiteral("价格")));
    hl->addWidget(label(priceHead), 3);
    const bool serials = line->snState && type != 3 && type != 6;
    if (state.vList.size() < 2 || serials) {
        hl->addWidget(label(tt(QStringLiteral("数量"))), 5);
    } else if (line->cartState() == CartState::returned) {
        hl->addWidget(label(tt(QStringLiteral("换入数量\n（负数代表入库）"))), 5);
    } else {
        auto *multi = qtyEditor(
            0.0, [this] { state.addMultiItemQty(1); }, [this] { state.addMultiItemQty(-1); },
            [this](const QString &t) { state.typeMultiQty(t); }, false, tt(QStringLiteral("批量")));
        multi->setObjectName(QStringLiteral("multiQty"));
        hl->addWidget(multi, 5);
    }
    body()->addWidget(header);
    for (int i = 0; i < state.vList.size(); ++i) {
        const VSelectItem &row = state.vList.at(i);
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("row_%1").arg(i));
        auto *rl = new QGridLayout(w);
        rl->setContentsMargins(0, 0, 0, 0);
        QString second;
        if (line->type != 1)
            second = (row.unitRate != 0 && row.unitRate != 1)
                         ? roundToQty(row.unitRate) + line->unitName
                         : tt(QStringLiteral("库存")) + QStringLiteral("：") + roundToQty(row.stockQty);
        rl->addWidget(label(row.name + (second.isEmpty() ? QString() : QStringLiteral("\n") + second)), 0, 0);
        QWidget *price = nullptr;
        if (line->cartState() != CartState::gift && type != 10 && !row.isDual()) {
            auto *b = new QPushButton(CartSheet::maskPrice(type) ? QStringLiteral("***") : roundToPrice(row.price));
            b->setObjectName(QStringLiteral("price_%1").arg(i));
            b->setFlat(true);
            connect(b, &QPushButton::clicked, this, [this, i] { editPrice(i); });
            price = b;
        } else if (type == 10 && row.inCart) {
            QString text = QStringLiteral("✓");
            if (row.diffQty > 0)
                text = tt(QStringLiteral("盈")) + QStringLiteral("：┋") + roundToQty(row.diffQty) + QStringLiteral("┋");
            else if (row.diffQty < 0)
                text = tt(QStringLiteral("亏")) + QStringLiteral("：┋") + roundToQty(-row.diffQty) + QStringLiteral("┋");
            price = richLabel(text);
        }
        rl->addWidget(price ? price : new QWidget, 0, 1);
        const bool editor = !line->snState || type == 3 || type == 6 || type == 12;
        if (editor) {
            auto *q = qtyEditor(
                row.qty, [this, i] { state.plus(i); }, [this, i] { state.minus(i); },
                [this, i](const QString &t) { state.typeItemQty(i, t); }, type == 10 && row.inCart);
            q->setObjectName(QStringLiteral("qty_%1").arg(i));
            rl->addWidget(q, 0, 2);
        } else {
            rl->addWidget(richLabel(QStringLiteral("┋") + roundToQty(row.qty) + QStringLiteral("┋")), 0, 2);
        }
        rl->setColumnStretch(0, 4);
        rl->setColumnStretch(1, 3);
        rl->setColumnStretch(2, 5);
        if (line->snState && type != 3 && type != 6 && type != 12) {
            const QString sns = row.snList.isEmpty() ? tt(QStringLiteral("录入序列号")) : row.snList.join(QLatin1Char(',')) + QLatin1Char(',');
            auto *b = new QPushButton(sns);
            b->setObjectName(QStringLiteral("sn_%1").arg(i));
            connect(b, &QPushButton::clicked, this, [this, i] { openSn(i); });
            rl->addWidget(b, 1, 0, 1, 3);
        }
        body()->addWidget(w);
    }
}

QCoro::Task<void> CartNormal::editPrice(int row)
{
    const qint64 type = state.bill ? state.bill->typeId : 0;
    if (QList<qint64>{8, 9, 10, 19}.contains(type))
        co_return;
    if (type == 4 && !Firm::data.modifySalePrice.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改单价！")));
        co_return;
    }
    QPointer<CartNormal> self(this);
    InputDialogOptions o;
    o.decimalPlaces = firmFormat().decimalPrice;
    o.maxLength = 7;
    o.iniValue = TypedNumber::ungrouped(roundToPrice(state.vList.at(row).price));
    const QStringList args{state.vList.at(row).name};
    QLabel *heading = label(ttArgs(QStringLiteral("输入 %s 单价"), args));
    const auto text = co_await showInputDialog(heading, o);
    if (!self || !text)
        co_return;
    state.setRowPrice(row, CartSheet::typedNumber(*text));
}

QCoro::Task<void> CartNormal::openSn(int row)
{
    BM *bill = state.bill;
    if (!bill || !bill->warehouse.id) {
        Toast::show(tt(QStringLiteral("必须先选择仓库")));
        co_return;
    }
    QPointer<CartNormal> self(this);
    QPointer<CartGoods> line(state.line);
    const SkuIdMap ids = state.rowIdMap(row);
    const QStringList stock = co_await StockModel::loadSnStock(line->id, ids, bill->warehouse.id);
    if (!self || !line)
        co_return;
    auto list = std::make_shared<QStringList>(state.vList.at(row).snList);
    auto *page = new CartSnInputPage(list.get(), stock, state.snCheckStock(), bill->status == 0);
    co_await showScaffoldDialog(page, {});
    if (!self || !line)
        co_return;
    state.finishSnEntry(row, *list);
}

SizeListWidget::SizeListWidget(CartDressState *state, int color, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    const VColorItem &c = state->colors.at(color);
    const qint64 type = state->bill ? state->bill->typeId : 0;
    auto *headRow = new QWidget;
    auto *hl = new QHBoxLayout(headRow);
    hl->setContentsMargins(0, 0, 0, 0);
    QString headText = QStringLiteral("┋") + c.name + QStringLiteral("┋ ") + tt(QStringLiteral("库存")) +
                       QStringLiteral("：") + roundToQty(c.stockQty);
    if (type == 10)
        headText += QLatin1Char(' ') + tt(QStringLiteral("实盘")) + QStringLiteral("：") +
                    (c.qty == 0 ? QStringLiteral("--") : roundToQty(c.qty));
    auto *toggle = new QPushButton(c.opened ? QStringLiteral("▾") : QStringLiteral("▸"));
    toggle->setObjectName(QStringLiteral("toggle_%1").arg(color));
    toggle->setToolTip(tt(QStringLiteral("小提示：点下箭头可展开，长按全开")));
    CartGoods *line = state->line;
    connect(toggle, &QPushButton::clicked, this, [state, color, line] {
        state->toggleOpened(color);
        Q_EMIT line->changed();
    });
    hl->addWidget(toggle);
    hl->addWidget(richLabel(headText), 1);
    auto *q = qtyEditor(
        c.qty, [state, color] { state->colorPlus(color); }, [state, color] { state->updateColorQty(color, -1); },
        [state, color](const QString &t) { state->typeColorQty(color, t); }, false, tt(QStringLiteral("录入")));
    q->setObjectName(QStringLiteral("colorQty_%1").arg(color));
    hl->addWidget(q);
    col->addWidget(headRow);
    if (!c.opened)
        return;
    for (int s = 0; s < c.sizes.size(); ++s) {
        const DressSizeItem &size = c.sizes.at(s);
        auto *row = new QWidget;
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(20, 0, 0, 0);
        QString text = size.name + QStringLiteral("\n") + tt(QStringLiteral("库存")) + QStringLiteral("：") +
                       roundToQty(size.stockQty);
        if (type == 10 && size.diffQty && *size.diffQty != 0)
            text += QLatin1Char(' ') + tt(*size.diffQty > 0 ? QStringLiteral("盈") : QStringLiteral("亏")) +
                    QStringLiteral("：") + roundToQty(*size.diffQty, {.sign = true});
        auto *name = label(text);
        if (QList<qint64>{4, 2, 9, 7, 6}.contains(type) && size.qty.value_or(0) > size.stockQty)
            name->setStyleSheet(QStringLiteral("color: #FB7135"));
        rl->addWidget(name, 1);
        auto *sq = qtyEditor(
            size.qty, [state, color, s] { state->updateSizeQty(color, s, 1); },
            [state, color, s] { state->updateSizeQty(color, s, -1); },
            [state, color, s](const QString &t) { state->typeSizeQty(color, s, t); }, type == 10 && size.qty.has_value(),
            tt(QStringLiteral("输入")));
        sq->setObjectName(QStringLiteral("sizeQty_%1_%2").arg(color).arg(s));
        rl->addWidget(sq);
        col->addWidget(row);
    }
}

CartDress::CartDress(CartGoods *line, BM *bill, QWidget *parent) : CartPage(parent), state(line, bill)
{
    state.initData();
    rebuild();
}

void CartDress::rebuild()
{
    clearBody();
    state.refreshListData();
    if (state.specs.size() > 1) {
        auto *chips = new QWidget;
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < state.specs.size(); ++i) {
            const DressSpecItem &spec = state.specs.at(i);
            QString text = spec.name;
            if (spec.qty != 0)
                text += QStringLiteral(" (") + (spec.qty > 99 ? QStringLiteral("99+") : roundToQty(spec.qty)) +
                        QLatin1Char(')');
            auto *b = new QPushButton(text);
            b->setCheckable(true);
            b->setChecked(i == state.selectSpec);
            connect(b, &QPushButton::clicked, this, [this, i] {
                state.chooseSpec(i);
                rebuild();
            });
            row->addWidget(b);
        }
        row->addStretch();
        body()->addWidget(chips);
    }
    for (int c = 0; c < state.colors.size(); ++c)
        body()->addWidget(new SizeListWidget(&state, c));
}

CartBatchOut::CartBatchOut(CartGoods *line, BM *bill, QWidget *parent) : CartPage(parent), state(line, bill)
{
    state.initMaps();
    head = new CartSelectSkuHead(line, GoodsItemType::BATCH, bill);
    head->setProperty("keep", true);
    QPointer<CartBatchOut> self(this);
    connect(head, &CartSelectSkuHead::chosen, this, [this, self](auto ids, auto names) {
        [](QPointer<CartBatchOut> page, SkuIdMap i, SkuNameMap n) -> QCoro::Task<void> {
            co_await page->state.changeSku(i, n);
            if (page)
                page->rebuild();
        }(self, *ids, *names);
    });
    [](QPointer<CartBatchOut> page) -> QCoro::Task<void> {
        co_await page->state.loadData();
        if (page)
            page->rebuild();
    }(self);
    rebuild();
}

void CartBatchOut::rebuild()
{
    clearBody();
    state.setStockSpecBatchInfo();
    CartGoods *line = state.line;
    const qint64 type = state.bill ? state.bill->typeId : 0;
    body()->addWidget(head);
    head->rebuild();
    body()->addWidget(label(ttArgs(QStringLiteral("当前共%s个批次"), {QString::number(state.shown.size())})));
    for (int i = 0; i < state.shown.size(); ++i) {
        const StockGoodsBatchData &r = state.row(i);
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("batch_%1").arg(i));
        auto *rl = new QHBoxLayout(w);
        rl->setContentsMargins(0, 0, 0, 0);
        QString text = tt(QStringLiteral("批号")) + QStringLiteral("：") + r.code;
        if (line->expState) {
            const auto end = BatchExpiry::expiry(r.prodDate, line->expDays);
            text += QStringLiteral("\n") + tt(QStringLiteral("到期")) + QStringLiteral("：") +
                    (end ? timeToDate(*end) : QString()) + QStringLiteral("\n") +
                    BatchExpiry::daysText(BatchExpiry::remainDays(r.prodDate, line->expDays));
        }
        rl->addWidget(label(text), 1);
        if (line->cartState() != CartState::gift) {
            const double price = CartLineOps::getSpecPrice(*line, state.idMap.value(SkuKey::spec),
                                                           state.idMap.value(SkuKey::colour), state.idMap.value(SkuKey::size));
            rl->addWidget(label(CartSheet::maskPrice(type) ? QStringLiteral("***") : roundToPrice(price)));
        }
        const double entered = state.enteredQty(i);
        auto *q = qtyEditor(
            entered, [this, i] { state.addBatchQty(i, 1); }, [this, i] { state.addBatchQty(i, -1); },
            [this, i](const QString &t) { state.typeQty(i, t); });
        q->setObjectName(QStringLiteral("batchQty_%1").arg(i));
        rl->addWidget(label(tt(QStringLiteral("库存")) + QStringLiteral("/") + tt(QStringLiteral("出库")) +
                            QStringLiteral("\n") + roundToQty(r.stockQty().value_or(0)) + QStringLiteral(" / ") +
                            roundToQty(entered)));
        rl->addWidget(q);
        body()->addWidget(w);
    }
}

CartBatchIn::CartBatchIn(CartGoods *line, BM *bill, QWidget *parent) : CartPage(parent), state(line, bill)
{
    head = new CartSelectSkuHead(line, GoodsItemType::BATCH, bill);
    head->setProperty("keep", true);
    state.loadData(); // not awaited: the list serves only the look-ups of new batches
    connect(head, &CartSelectSkuHead::chosen, this, [this](auto ids, auto names) {
        state.changeSku(*ids, *names);
        rebuild();
    });
    rebuild();
}

void CartBatchIn::rebuild()
{
    clearBody();
    CartGoods *line = state.line;
    const qint64 type = state.bill ? state.bill->typeId : 0;
    GoodsSku *sku = state.sku();
    body()->addWidget(head);
    head->rebuild();
    auto *title = new QWidget;
    auto *tl = new QHBoxLayout(title);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(label(ttArgs(QStringLiteral("共%s个批次"), {QString::number(sku ? sku->batchs.size() : 0)})), 1);
    tl->addWidget(label(type == 10 ? tt(QStringLiteral("盈亏数")) : tt(QStringLiteral("单价"))));
    if (sku && !sku->batchs.isEmpty()) {
        auto *multi = qtyEditor(
            0.0, [this] { state.addMultiItemQty(1); }, [this] { state.addMultiItemQty(-1); },
            [this](const QString &t) { state.typeMultiQty(t); }, false, tt(QStringLiteral("批量")));
        multi->setObjectName(QStringLiteral("multiQty"));
        tl->addWidget(multi);
    }
    body()->addWidget(title);
    if (sku) {
        const auto batches = sku->batchs;
        for (int i = 0; i < batches.size(); ++i) {
            GoodsBatch *b = batches.at(i).get();
            const qint64 batchId = b->id;
            auto *w = new QWidget;
            auto *rl = new QHBoxLayout(w);
            rl->setContentsMargins(0, 0, 0, 0);
            QString text = tt(QStringLiteral("批号")) + QStringLiteral("\n") + b->code;
            if (line->expState)
                text += QStringLiteral("\n") + tt(QStringLiteral("生产")) + QLatin1Char(' ') + b->prodDate();
            if (type == 10)
                text += QStringLiteral("\n") + tt(QStringLiteral("库存数")) + QLatin1Char(' ') + roundToQty(b->stockQty());
            else if (line->expState)
                text += QStringLiteral("\n") + tt(QStringLiteral("到期")) + QLatin1Char(' ') + b->expDate();
            auto *code = new QPushButton(text);
            connect(code, &QPushButton::clicked, this, [this, b] { openGoodsBatchInput(b); });
            rl->addWidget(code, 1);
            QString middle;
            if (type == 10) {
                if (b->qty() != 0)
                    middle = b->diffQty > 0   ? tt(QStringLiteral("盈")) + QStringLiteral(": ") + roundToQty(b->diffQty)
                             : b->diffQty < 0 ? tt(QStringLiteral("亏")) + QStringLiteral(": ") + roundToQty(-b->diffQty)
                                              : QStringLiteral("✓");
            } else if (line->cartState() == CartState::normal) {
                middle = CartSheet::maskPrice(type) && QList<qint64>{1, 2, 3}.contains(type)
                             ? QStringLiteral("***")
                             : roundToPrice(CartLineOps::getSpecPrice(*line, state.idMap.value(SkuKey::spec)));
            }
            rl->addWidget(label(middle));
            auto *q = qtyEditor(
                std::abs(b->qty()),
                [this, batchId] {
                    if (GoodsSku *s = state.sku())
                        if (GoodsBatch *x = s->findBatchFromId(batchId)) {
                            state.addBatchQty(x, 1);
                            state.refreshSkuQty();
                        }
                },
                [this, batchId] {
                    GoodsSku *s = state.sku();
                    GoodsBatch *x = s ? s->findBatchFromId(batchId) : nullptr;
                    if (!x)
                        return;
                    if (std::abs(x->qty()) == 1) {
                        state.delBatchInfo(batchId);
                        return;
                    }
                    state.addBatchQty(x, -1);
                    state.refreshSkuQty();
                },
                [this, batchId](const QString &t) {
                    if (GoodsSku *s = state.sku())
                        if (GoodsBatch *x = s->findBatchFromId(batchId))
                            state.typeBatchQty(x, t);
                });
            rl->addWidget(q);
            body()->addWidget(w);
        }
    }
    auto *more = new QPushButton(tt(QStringLiteral("更多批次")));
    more->setObjectName(QStringLiteral("moreBatch"));
    connect(more, &QPushButton::clicked, this, [this] { openGoodsBatchInput(nullptr); });
    body()->addWidget(more);
}

QCoro::Task<void> CartBatchIn::openGoodsBatchInput(GoodsBatch *batch)
{
    QPointer<CartBatchIn> self(this);
    auto *form = new CartBatchInput(state.line, batch, state.idMap, state.nameMap);
    QPointer<CartBatchInput> formGuard(form);
    co_await showScaffoldDialog(form, {});
    if (!self)
        co_return;
    state.afterBatchInput(formGuard ? formGuard->state.handBack : nullptr);
}

CartBatchInput::CartBatchInput(CartGoods *line, GoodsBatch *batch, SkuIdMap idMap, SkuNameMap nameMap, QWidget *parent)
    : QWidget(parent), state(line, batch, std::move(idMap), std::move(nameMap)), m_note(label(QString()))
{
    auto *col = new QVBoxLayout(this);
    QString hint = tt(QStringLiteral("点按键盘[下一步]可连续添加批次"));
    if (line->expState)
        hint += QStringLiteral("（") + tt(QStringLiteral("保质期")) + QStringLiteral("：") + QString::number(line->expDays) +
                QLatin1Char(' ') + tt(QStringLiteral("天")) + QStringLiteral("）");
    col->addWidget(label(hint));
    auto *code = new QLineEdit(state.codeText);
    code->setObjectName(QStringLiteral("batchCode"));
    code->setPlaceholderText(tt(QStringLiteral("批号")));
    auto *date = new QLineEdit(state.dateText);
    date->setObjectName(QStringLiteral("prodDate"));
    date->setPlaceholderText(tt(QStringLiteral("生产日期")));
    auto *qty = new QLineEdit(state.qtyText);
    qty->setObjectName(QStringLiteral("batchQty"));
    qty->setPlaceholderText(tt(QStringLiteral("数量")));
    if (line->batchState)
        col->addWidget(code);
    if (line->expState) {
        col->addWidget(date);
        col->addWidget(m_note);
    }
    col->addWidget(qty);
    connect(code, &QLineEdit::textChanged, this, [this](const QString &t) { state.codeText = t; });
    connect(qty, &QLineEdit::textChanged, this, [this](const QString &t) { state.qtyText = t; });
    connect(date, &QLineEdit::textChanged, this, [this](const QString &t) {
        state.setDateText(t);
        refreshNote();
    });
    connect(qty, &QLineEdit::returnPressed, this, [this, code, qty, date, line] {
        if (!state.addAndContinue())
            return;
        qty->clear();
        code->clear();
        (line->batchState ? code : date)->setFocus();
    });
    auto *buttons = new QHBoxLayout;
    auto *quit = new QPushButton(tt(QStringLiteral("退出")));
    auto *save = new QPushButton(tt(QStringLiteral("保存")));
    save->setObjectName(QStringLiteral("saveBatch"));
    connect(quit, &QPushButton::clicked, this, [this] {
        if (auto *r = DialogRoute::of(this))
            r->pop();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (state.addBatch())
            if (auto *r = DialogRoute::of(this))
                r->pop();
    });
    buttons->addWidget(quit);
    buttons->addWidget(save);
    col->addLayout(buttons);
    refreshNote();
    QTimer::singleShot(0, this, [code, date, line] { (line->batchState ? code : date)->setFocus(); });
}

void CartBatchInput::refreshNote()
{
    const QString sample = timeToDate(TimeUtils::now());
    if (state.dateText.isEmpty())
        m_note->setText(tt(QStringLiteral("输入类似")) + QStringLiteral("： ") + sample);
    else if (state.dateNotValid)
        m_note->setText(tt(QStringLiteral("日期不正确，请输入类似：")) + QLatin1Char(' ') + sample);
    else
        m_note->setText(tt(QStringLiteral("有效期")) + QStringLiteral("：\n") + (state.expiry ? timeToDate(*state.expiry) : QString()) +
                        (state.expired() ? tt(QStringLiteral("已过期")) : QString()));
}

// ---- the sheet ------------------------------------------------------------------------

CartSheetPage::CartSheetPage(bool expand, CartGoods *line, BM *bill, QWidget *parent)
    : QWidget(parent), m_expand(expand), m_line(line), m_bill(bill)
{
    setObjectName(QStringLiteral("cartSheetPage"));
    auto *col = new QVBoxLayout(this);
    // Head: title, stock, shelf life.
    col->addWidget(richLabel(QStringLiteral("┋") + line->code + QStringLiteral("┋ ") + line->name,
                             QStringLiteral("sheetTitle")));
    auto *stockRow = new QHBoxLayout;
    auto *stockButton = new QPushButton;
    stockButton->setFlat(true);
    m_stock = label(QString(), stockButton, QStringLiteral("sheetStock"));
    // The stock of every warehouse (0: none chosen).
    connect(stockButton, &QPushButton::clicked, this, [this] {
        if (m_line)
            Routes::inst().to(new StockQueryInfoPage(m_line->id, 0));
    });
    stockRow->addWidget(m_stock, 1);
    stockRow->addWidget(stockButton);
    if (line->expState)
        stockRow->addWidget(richLabel(tt(QStringLiteral("保质期")) + QStringLiteral("：┋") + QString::number(line->expDays) +
                                      QStringLiteral("┋ ") + tt(QStringLiteral("天"))));
    col->addLayout(stockRow);
    const QString note = (line->goodsComment + QLatin1Char(' ') + line->goodsDescription.value_or(QString())).trimmed();
    if (!note.isEmpty())
        col->addWidget(label(note));
    // Middle: the cart page, line kinds, comment, warehouses.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *middle = new QWidget;
    auto *ml = new QVBoxLayout(middle);
    m_page = goCartGoodsPage(bill->typeId);
    ml->addWidget(m_page);
    m_kinds = new QWidget;
    new QHBoxLayout(m_kinds);
    ml->addWidget(m_kinds);
    m_kinds->setVisible(QList<qint64>{4, 5, 6, 1, 2, 3}.contains(bill->typeId));
    m_comment = new QPushButton;
    m_comment->setObjectName(QStringLiteral("sheetComment"));
    connect(m_comment, &QPushButton::clicked, this, [this] { editComment(); });
    ml->addWidget(m_comment);
    // A type without configuration shows no warehouse rows.
    const BillConfigData *config = Firm::billConfigList.find(bill->typeId);
    if (config && config->multiStock) {
        if (line->type != 1) {
            auto *b = new QPushButton;
            b->setObjectName(QStringLiteral("sheetWhse"));
            connect(b, &QPushButton::clicked, this, [this] { chooseWarehouse(false); });
            m_whse << b;
            ml->addWidget(b);
        }
        if (bill->typeId == 7) {
            auto *b = new QPushButton;
            b->setObjectName(QStringLiteral("sheetWhseEx"));
            connect(b, &QPushButton::clicked, this, [this] { chooseWarehouse(true); });
            m_whse << b;
            ml->addWidget(b);
        }
    }
    ml->addStretch();
    scroll->setWidget(middle);
    col->addWidget(scroll, 1);
    // Bottom bar.
    auto *bar = new QHBoxLayout;
    const auto cell = [&](QLabel *&value, const QString &caption, const QString &name, int stretch) -> QPushButton * {
        auto *b = new QPushButton;
        b->setFlat(true);
        b->setMinimumHeight(60);
        auto *bl = new QVBoxLayout(b);
        value = label(QString(), nullptr, name);
        value->setAlignment(Qt::AlignCenter);
        value->setTextFormat(Qt::RichText);
        auto *cap = label(caption);
        cap->setAlignment(Qt::AlignCenter);
        cap->setStyleSheet(QStringLiteral("color: grey"));
        bl->addWidget(value);
        bl->addWidget(cap);
        bar->addWidget(b, stretch);
        return b;
    };
    cell(m_qty, tt(QStringLiteral("数量")), QStringLiteral("sheetQty"), 2);
    auto *price = cell(m_price, tt(QStringLiteral("价格跟踪")), QStringLiteral("sheetPrice"), 3);
    connect(price, &QPushButton::clicked, this, [this] {
        if (m_bill->tp.id.value_or(0) != 0)
            Routes::inst().to(new PriceTrackPage(m_line ? m_line->id : 0, m_bill->tp.id, false));
    });
    auto *discount = cell(m_discount, tt(QStringLiteral("折扣")), QStringLiteral("sheetDiscount"), 2);
    discount->setObjectName(QStringLiteral("sheetDiscountButton"));
    connect(discount, &QPushButton::clicked, this, [this] { editDiscount(); });
    cell(m_amount, tt(QStringLiteral("金额")), QStringLiteral("sheetAmount"), 3);
    auto *close = new QPushButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("sheetClose"));
    connect(close, &QPushButton::clicked, this, [this] {
        if (auto *r = DialogRoute::of(this))
            r->pop();
    });
    bar->addWidget(close, 2);
    col->addLayout(bar);
    connect(line, &CartGoods::changed, this, &CartSheetPage::refresh);
    refresh();
}

CartPage *CartSheetPage::goCartGoodsPage(qint64 billType)
{
    if (m_page)
        return m_page;
    switch (CartSheet::goCartGoodsPage(*m_line, billType, m_expand)) {
    case CartPageKind::Dress: return new CartDress(m_line, m_bill);
    case CartPageKind::BatchOut: return new CartBatchOut(m_line, m_bill);
    case CartPageKind::BatchIn: return new CartBatchIn(m_line, m_bill);
    case CartPageKind::Normal: break;
    }
    return new CartNormal(m_expand, m_line, m_bill);
}

void CartSheetPage::refresh()
{
    if (!m_line)
        return;
    CartGoods *line = m_line;
    const qint64 type = m_bill->typeId;
    m_stock->setText(marked((m_expand ? line->whseExName : line->whseName) + QStringLiteral("：┋") +
                            roundToQty(line->stockQty) + QStringLiteral("┋ ") + line->unitName));
    if (m_page)
        m_page->rebuild();
    // Line kinds.
    auto *kl = static_cast<QHBoxLayout *>(m_kinds->layout());
    while (QLayoutItem *item = kl->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (int i = 0; i < m_bill->cartStateNames.size(); ++i) {
        auto *b = new QPushButton(m_bill->cartStateNames.at(i));
        b->setObjectName(QStringLiteral("kind_%1").arg(i));
        b->setFlat(true);
        if (i == line->cartState())
            b->setStyleSheet(QStringLiteral("font-weight: bold"));
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (m_line)
                m_line->setCartState(i);
        });
        kl->addWidget(b);
    }
    m_comment->setText(tt(QStringLiteral("备注")) + QStringLiteral("：") +
                       (line->comment.isEmpty() ? tt(QStringLiteral("请输入")) : line->comment));
    for (QPushButton *b : std::as_const(m_whse)) {
        const bool second = b->objectName() == QLatin1String("sheetWhseEx");
        const QString name = second || m_expand ? line->whseExName : line->whseName;
        b->setText(BT::stockTypeName(second ? 7 : type, second || m_expand) + QStringLiteral("：") +
                   (name.isEmpty() ? tt(QStringLiteral("请选择")) : name));
    }
    m_qty->setText(roundToQty(line->qty));
    m_price->setText(CartSheet::priceText(*line, type).toHtmlEscaped());
    m_discount->setText(marked(CartSheet::discountText(*line)));
    m_amount->setText(CartSheet::amountText(*line, type).toHtmlEscaped());
}

QCoro::Task<void> CartSheetPage::editDiscount()
{
    if (!m_line || CartSheet::discountEntry(m_bill->typeId) != CartSheet::DiscountEntry::Ask)
        co_return;
    QPointer<CartSheetPage> self(this);
    InputDialogOptions o;
    o.decimalPlaces = firmFormat().decimalDiscount;
    o.iniValue = TypedNumber::ungrouped(roundToDiscount(m_line->discount));
    o.subTitle = label(tt(QStringLiteral("例：输入0.8代表8折, 输入空代表不打折")));
    const auto text = co_await showInputDialog(label(tt(QStringLiteral("输入统一折扣率"))), o);
    if (!self || !m_line || !text)
        co_return;
    CartSheet::applyDiscount(*m_line, *text);
}

QCoro::Task<void> CartSheetPage::editComment()
{
    if (!m_line)
        co_return;
    QPointer<CartSheetPage> self(this);
    InputDialogOptions o;
    o.maxLength = 50;
    o.iniValue = m_line->comment;
    const auto text = co_await showInputDialog(label(tt(QStringLiteral("输入单品备注"))), o);
    if (!self || !m_line || !text)
        co_return;
    CartSheet::setComment(*m_line, *text);
}

QCoro::Task<void> CartSheetPage::chooseWarehouse(bool second)
{
    if (!m_line)
        co_return;
    QPointer<CartSheetPage> self(this);
    const bool ex = second || m_expand;
    std::function<QCoro::Task<QList<WhseData>>(int, int, QString)> loader = [](int page, int size,
                                                                                QString q) -> QCoro::Task<QList<WhseData>> {
        WarehouseListQuery query;
        query.page = page;
        query.pageSize = size;
        query.q = q;
        co_return co_await WarehouseModel::loadList(query);
    };
    std::function<void(const WhseData &)> picked = [self, ex, second](const WhseData &whse) {
        if (!self || !self->m_line)
            return;
        CartGoods *line = self->m_line;
        if (ex) {
            line->whseExId = whse.id;
            line->whseExName = whse.name;
        } else {
            line->whseId = whse.id;
            line->whseName = whse.name;
        }
        if (second) {
            Q_EMIT line->changed();
            return;
        }
        [](QPointer<CartGoods> l) -> QCoro::Task<void> {
            if (l && (l->batchState || l->expState))
                co_await l->fillStockBatchList();
            if (l)
                Q_EMIT l->changed();
        }(QPointer<CartGoods>(line));
    };
    selectBottomList<WhseData>(loader, picked, ex ? m_bill->warehouseEx : m_bill->warehouse, tt(QStringLiteral("请选择")),
                               {.isAdd = false, .isEdit = false});
    co_return;
}

QCoro::Task<void> CartSheetPage::showSheet(bool expand, CartGoods *line, BM *bill)
{
    QPointer<CartGoods> guard(line);
    QPointer<BM> owner(bill);
    co_await showBottomWidget(new CartSheetPage(expand, line, bill));
    if (guard && owner)
        afterClose(guard, owner);
}

void CartSheetPage::afterClose(CartGoods *line, BM *bill)
{
    if (line->itemList.isEmpty())
        bill->deleteCartGoods(line);
    bill->refreshTotal();
}
