#include "pages/bill/cart/cart_sheet_page.h"

#include "entity/base/price_level_entity.h"
#include "entity/bill/bt.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/stock/stock_model.h"
#include "model/stock/warehouse_model.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "pages/bill/info/bill_info_tap.h"
#include "pages/report/price/price_track_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "nav/form_routes.h"
#include "ui/util/number_field_width.h"
#include "util/num_util.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <algorithm>

#include <QFrame>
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
                     std::function<void(const QString &)> typed, bool showZero = false, const QString &empty = {},
                     bool allowNegative = false)
{
    QtyEditorParams p;
    p.signed_ = allowNegative;
    p.qty = qty;
    p.onPlus = std::move(plus);
    p.onMinus = std::move(minus);
    p.onInput = std::move(typed);
    p.showZero = showZero;
    if (!empty.isEmpty())
        p.emptyText = empty;
    return new QtyEditor(p);
}
// The line's price level on sales bills, without the purchase levels; a choice prices the
// line from the partner's track, then `after` runs and the line notifies. None without levels.
MenuButton *priceLevelMenu(CartGoods *line, bool salesSide, std::function<void()> after)
{
    if (!salesSide || line->cartState() != CartState::normal)
        return nullptr;
    QList<PriceLevelData> levels;
    for (const PriceLevelData &level : std::as_const(Firm::priceLevelList))
        if (level.type.value_or(QString()) != QLatin1String("P"))
            levels << level;
    if (levels.isEmpty())
        return nullptr;
    MenuButtonParams mp;
    for (const PriceLevelData &level : std::as_const(levels)) {
        mp.texts << level.name.value_or(QString());
        if (level.id && level.id == line->levelId)
            mp.selectedIndex = int(mp.texts.size() - 1);
    }
    QPointer<CartGoods> guard(line);
    mp.onSelected = [guard, levels, after](int index) {
        if (!guard || index < 0 || index >= levels.size())
            return;
        [](QPointer<CartGoods> l, qint64 levelId, std::function<void()> then) -> QCoro::Task<void> {
            co_await l->setsPriceType(levelId);
            if (!l)
                co_return;
            CartLineOps::refreshTotal(*l);
            if (then)
                then();
            CartLineOps::notify(*l);
        }(guard, levels.at(index).id.value_or(0), after);
    };
    auto *menu = new MenuButton(mp);
    menu->setObjectName(QStringLiteral("priceLevel"));
    return menu;
}

// The line's state colour as a style sheet colour; none: the text's own.
QString cartStateCss(const CartGoods &line)
{
    const std::optional<QColor> c = line.stateColor(WidgetTheme::primary());
    return c ? QStringLiteral("color: %1;").arg(c->name(QColor::HexArgb)) : QString();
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
    const BillType type = (state.bill ? state.bill->typeId : BillType::Opening);
    body()->addWidget(head);
    head->rebuild();
    auto *header = new QWidget;
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    const QString kindName = CartGoods::getSkuTypeName(skuKeyOf(state.itemType).value_or(0));
    hl->addWidget(label(kindName), 4);
    QString priceHead;
    if (line->cartState() != CartState::gift)
        priceHead = type == BillType::Stocktake ? tt(QStringLiteral("盘盈盘亏"))
                               : (line->cartState() == CartState::returned ? tt(QStringLiteral("换入价"))
                                                                            : tt(QStringLiteral("价格")));
    if (MenuButton *menu = priceLevelMenu(line, isSalesSide(type), [self = work().alive(), this] {
            if (self)
                this->state.repriceRows();
        })) {
        hl->addWidget(menu, 3);
    } else {
        hl->addWidget(label(priceHead), 3);
    }
    const bool serials = line->snState && !isOrderBill(type);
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
        if (line->cartState() != CartState::gift && type != BillType::Stocktake && !row.isDual()) {
            auto *b = new QPushButton(CartSheet::maskPrice(type) ? QStringLiteral("***") : roundToPrice(row.price));
            b->setObjectName(QStringLiteral("price_%1").arg(i));
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("font-weight: bold; ") + cartStateCss(*line));
            // The edit mark where a typed price is taken.
            if (!billTypeIn(type, {BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::OtherStockIn})) {
                auto *bl = new QHBoxLayout(b);
                bl->setContentsMargins(0, 0, 2, 0);
                bl->addStretch();
                auto *icon = new ExIcon(58945, WidgetTheme::grey(), 14);
                icon->setObjectName(QStringLiteral("priceEdit"));
                icon->setAttribute(Qt::WA_TransparentForMouseEvents);
                bl->addWidget(icon);
            }
            connect(b, &QPushButton::clicked, this, [this, i] { editPrice(i); });
            price = b;
        } else if (type == BillType::Stocktake && row.inCart) {
            if (row.diffQty == 0) {
                price = label(QStringLiteral("✓"));
            } else {
                const bool surplus = row.diffQty > 0;
                QLabel *diff = richLabel(tt(surplus ? QStringLiteral("盈") : QStringLiteral("亏")) + QStringLiteral("：┋") +
                                         roundToQty(std::abs(row.diffQty)) + QStringLiteral("┋"));
                diff->setObjectName(QStringLiteral("diff_%1").arg(i));
                diff->setStyleSheet(QStringLiteral("font-weight: bold; color: %1")
                                        .arg(surplus ? QStringLiteral("#FB7135") : QStringLiteral("#59B21E")));
                price = diff;
            }
        }
        rl->addWidget(price ? price : new QWidget, 0, 1);
        const bool editor = !line->snState || billTypeIn(type, {BillType::PurchaseOrder, BillType::SaleOrder, BillType::CostAdjust});
        if (editor) {
            auto *q = qtyEditor(
                row.qty, [this, i] { state.plus(i); }, [this, i] { state.minus(i); },
                [this, i](const QString &t) { state.typeItemQty(i, t); }, type == BillType::Stocktake && row.inCart, {}, type == BillType::OtherStockIn);
            q->setObjectName(QStringLiteral("qty_%1").arg(i));
            rl->addWidget(q, 0, 2);
        } else {
            rl->addWidget(richLabel(QStringLiteral("┋") + roundToQty(row.qty) + QStringLiteral("┋")), 0, 2);
        }
        rl->setColumnStretch(0, 4);
        rl->setColumnStretch(1, 3);
        rl->setColumnStretch(2, 5);
        if (line->snState && !billTypeIn(type, {BillType::PurchaseOrder, BillType::SaleOrder, BillType::CostAdjust})) {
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
    const BillType type = (state.bill ? state.bill->typeId : BillType::Opening);
    if (billTypeIn(type, {BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::OtherStockIn}))
        co_return;
    if (type == BillType::Sale && !Firm::data.modifySalePrice.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改单价！")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o;
    o.keyboardType = TextInputType::numberWithOptions(false, true); // the firm's notation, no sign
    o.decimalPlaces = firmFormat().decimalPrice;
    o.maxLength = 7;
    o.iniValue = TypedNumber::ungrouped(roundToPrice(state.vList.at(row).price));
    const QStringList args{state.vList.at(row).name};
    QLabel *heading = label(ttArgs(QStringLiteral("输入 %s 单价"), args));
    const auto text = co_await self(showInputDialog(heading, o));
    if (!text)
        co_return;
    if (const std::optional<double> price = CartSheet::typedNumber(*text))
        state.setRowPrice(row, *price);
}

QCoro::Task<void> CartNormal::openSn(int row)
{
    BM *bill = state.bill;
    // The serials in stock of the line's own warehouse (a line moved in the sheet has its own).
    const std::optional<qint64> whse = state.line ? state.line->sideWhseId() : std::nullopt;
    if (!bill || !whse) {
        Toast::show(tt(QStringLiteral("必须先选择仓库")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    QPointer<CartGoods> line(state.line);
    const SkuIdMap ids = state.rowIdMap(row);
    const std::optional<QStringList> stock = co_await self(StockModel::loadSnStock(line->id, ids, whse));
    if (!stock || !line)
        co_return;
    auto list = std::make_shared<QStringList>(state.vList.at(row).snList);
    auto *page = new CartSnInputPage(list.get(), *stock, state.snCheckStock(), bill->status == 0);
    const ScaffoldDialogOptions dialogOptions;
    if (!(co_await self(showScaffoldDialog(page, dialogOptions))).held() || !line)
        co_return;
    state.finishSnEntry(row, *list);
}

namespace {
BillType dressBillType(const CartDressState &state) { return (state.bill ? state.bill->typeId : BillType::Opening); }

QString colorHeadText(const VColorItem &c, BillType type)
{
    QString text = QStringLiteral("┋") + c.name + QStringLiteral("┋ ") + tt(QStringLiteral("库存")) +
                   QStringLiteral("：") + roundToQty(c.stockQty);
    if (type == BillType::Stocktake)
        text += QLatin1Char(' ') + tt(QStringLiteral("实盘")) + QStringLiteral("：") +
                (c.qty == 0 ? QStringLiteral("--") : roundToQty(c.qty));
    return text;
}

QString sizeRowText(const DressSizeItem &size, BillType type)
{
    QString text = size.name + QStringLiteral("\n") + tt(QStringLiteral("库存")) + QStringLiteral("：") +
                   roundToQty(size.stockQty);
    if (type == BillType::Stocktake && size.diffQty && *size.diffQty != 0)
        text += QLatin1Char(' ') + tt(*size.diffQty > 0 ? QStringLiteral("盈") : QStringLiteral("亏")) +
                QStringLiteral("：") + roundToQty(*size.diffQty, {.sign = true});
    return text;
}

// Orange where an outgoing bill takes more than the size has in stock.
QString sizeRowStyle(const DressSizeItem &size, BillType type)
{
    return isOutgoingGoods(type) && size.qty.value_or(0) > size.stockQty ? QStringLiteral("color: #FB7135") : QString();
}

bool sizeShowsZero(const DressSizeItem &size, BillType type) { return type == BillType::Stocktake && size.qty.has_value(); }

QString specChipText(const DressSpecItem &spec)
{
    QString text = spec.name;
    if (spec.qty != 0)
        text += QStringLiteral(" (") + (spec.qty > 99 ? QStringLiteral("99+") : roundToQty(spec.qty)) + QLatin1Char(')');
    return text;
}
} // namespace

SizeListWidget::SizeListWidget(CartDressState *state, int color, QWidget *parent)
    : QWidget(parent), m_state(state), m_color(color)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    const VColorItem &c = state->colors.at(color);
    const BillType type = dressBillType(*state);
    m_opened = c.opened;
    auto *headRow = new QWidget;
    auto *hl = new QHBoxLayout(headRow);
    hl->setContentsMargins(0, 0, 0, 0);
    auto *toggle = new billinfo::Tappable<QPushButton>(c.opened ? QStringLiteral("▾") : QStringLiteral("▸"));
    toggle->setObjectName(QStringLiteral("toggle_%1").arg(color));
    toggle->setToolTip(tt(QStringLiteral("小提示：点下箭头可展开，长按全开")));
    QPointer<CartGoods> line(state->line);
    const auto flip = [state, color, line] {
        if (!line)
            return;
        state->toggleOpened(color);
        Q_EMIT line->changed();
    };
    // A tap (or the keyboard's press) opens one colour, a long press (or right click) all of them.
    toggle->onTap = flip;
    toggle->onLongPress = [state, color, line] {
        if (line)
            state->longPressColor(color);
    };
    connect(toggle, &QPushButton::clicked, this, flip);
    hl->addWidget(toggle);
    m_head = richLabel(colorHeadText(c, type));
    hl->addWidget(m_head, 1);
    m_colorQty = qtyEditor(
        c.qty, [state, color] { state->colorPlus(color); }, [state, color] { state->updateColorQty(color, -1); },
        [state, color](const QString &t) { state->typeColorQty(color, t); }, false, tt(QStringLiteral("录入")));
    m_colorQty->setObjectName(QStringLiteral("colorQty_%1").arg(color));
    hl->addWidget(m_colorQty);
    col->addWidget(headRow);
    if (!c.opened)
        return;
    for (int s = 0; s < c.sizes.size(); ++s) {
        const DressSizeItem &size = c.sizes.at(s);
        auto *row = new QWidget;
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(20, 0, 0, 0);
        QLabel *name = label(sizeRowText(size, type));
        // A size's two short lines need no wrapping; a wrapped label is measured anew on every
        // layout, and each "+" lays out the whole page.
        name->setWordWrap(false);
        if (const QString style = sizeRowStyle(size, type); !style.isEmpty())
            name->setStyleSheet(style);
        rl->addWidget(name, 1);
        const bool showZero = sizeShowsZero(size, type);
        auto *sq = qtyEditor(
            size.qty, [state, color, s] { state->updateSizeQty(color, s, 1); },
            [state, color, s] { state->updateSizeQty(color, s, -1); },
            [state, color, s](const QString &t) { state->typeSizeQty(color, s, t); }, showZero,
            tt(QStringLiteral("输入")));
        sq->setObjectName(QStringLiteral("sizeQty_%1_%2").arg(color).arg(s));
        rl->addWidget(sq);
        col->addWidget(row);
        m_sizes.append({name, sq, showZero});
    }
}

bool SizeListWidget::refresh()
{
    if (m_color >= m_state->colors.size())
        return false;
    const VColorItem &c = m_state->colors.at(m_color);
    const BillType type = dressBillType(*m_state);
    if (c.opened != m_opened || (c.opened && c.sizes.size() != m_sizes.size()))
        return false;
    for (int s = 0; s < m_sizes.size(); ++s)
        if (sizeShowsZero(c.sizes.at(s), type) != m_sizes.at(s).showZero)
            return false;
    m_head->setText(marked(colorHeadText(c, type)));
    m_colorQty->setQty(c.qty);
    for (int s = 0; s < m_sizes.size(); ++s) {
        const DressSizeItem &size = c.sizes.at(s);
        const SizeRow &row = m_sizes.at(s);
        row.name->setText(sizeRowText(size, type));
        const QString style = sizeRowStyle(size, type);
        if (row.name->styleSheet() != style)
            row.name->setStyleSheet(style);
        row.qty->setQty(size.qty);
    }
    return true;
}

CartDress::CartDress(CartGoods *line, BM *bill, QWidget *parent) : CartPage(parent), state(line, bill)
{
    state.initData();
    rebuild();
}

bool CartDress::refreshInPlace()
{
    if (m_colors.isEmpty() || m_colors.size() != state.colors.size() ||
        m_specChips.size() != (state.specs.size() > 1 ? state.specs.size() : 0))
        return false;
    for (const QPointer<SizeListWidget> &c : std::as_const(m_colors))
        if (!c || !c->refresh())
            return false;
    for (int i = 0; i < m_specChips.size(); ++i) {
        if (!m_specChips.at(i))
            return false;
        m_specChips.at(i)->setText(specChipText(state.specs.at(i)));
        m_specChips.at(i)->setChecked(i == state.selectSpec);
    }
    return true;
}

void CartDress::rebuild()
{
    state.refreshListData();
    if (refreshInPlace())
        return;
    clearBody();
    m_colors.clear();
    m_specChips.clear();
    // Built into a holder that is shown once with every colour in it: colours added one by one
    // to the shown page were each shown on their own turn, and each show laid the whole page
    // out again (n colours, n layouts of every size row).
    auto *content = new QWidget;
    auto *lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    if (state.specs.size() > 1) {
        auto *chips = new QWidget;
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < state.specs.size(); ++i) {
            auto *b = new QPushButton(specChipText(state.specs.at(i)));
            b->setCheckable(true);
            b->setChecked(i == state.selectSpec);
            connect(b, &QPushButton::clicked, this, [this, i] {
                state.chooseSpec(i);
                rebuild();
            });
            row->addWidget(b);
            m_specChips.append(b);
        }
        row->addStretch();
        lay->addWidget(chips);
    }
    for (int c = 0; c < state.colors.size(); ++c) {
        auto *colour = new SizeListWidget(&state, c);
        lay->addWidget(colour);
        m_colors.append(colour);
    }
    body()->addWidget(content);
}

CartBatchOut::CartBatchOut(CartGoods *line, BM *bill, QWidget *parent) : CartPage(parent), state(line, bill)
{
    state.initMaps();
    head = new CartSelectSkuHead(line, GoodsItemType::BATCH, bill);
    head->setProperty("keep", true);
    const ScreenWork::Ticket self = work().alive();
    connect(head, &CartSelectSkuHead::chosen, this, [this, self](auto ids, auto names) {
        [](ScreenWork::Ticket alive, CartBatchOut *page, SkuIdMap i, SkuNameMap n) -> QCoro::Task<void> {
            if (co_await alive(page->state.changeSku(i, n)))
                page->rebuild();
        }(self, this, *ids, *names);
    });
    [](ScreenWork::Ticket alive, CartBatchOut *page) -> QCoro::Task<void> {
        if (co_await alive(page->state.loadData()))
            page->rebuild();
    }(self, this);
    rebuild();
}

void CartBatchOut::rebuild()
{
    clearBody();
    state.setStockSpecBatchInfo();
    CartGoods *line = state.line;
    const BillType type = (state.bill ? state.bill->typeId : BillType::Opening);
    body()->addWidget(head);
    head->rebuild();
    // Title row: the count, the price head and the quantity head.
    auto *title = new QWidget;
    auto *tl = new QHBoxLayout(title);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(label(ttArgs(QStringLiteral("当前共%s个批次"), {QString::number(state.shown.size())})), 1);
    if (MenuButton *menu = priceLevelMenu(line, billTypeIn(type, {BillType::Sale, BillType::SaleReturn}), {}))
        tl->addWidget(menu);
    else if (line->cartState() == CartState::returned)
        tl->addWidget(label(tt(QStringLiteral("换入价格"))));
    else if (line->cartState() != CartState::gift)
        tl->addWidget(label(tt(QStringLiteral("价格"))));
    tl->addWidget(label(tt(QStringLiteral("数量"))));
    body()->addWidget(title);
    for (int i = 0; i < state.shown.size(); ++i) {
        const StockGoodsBatchData &r = state.row(i);
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("batch_%1").arg(i));
        auto *rl = new QHBoxLayout(w);
        rl->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        QLabel *code = label(tt(QStringLiteral("批号")) + QStringLiteral("：") + r.code, nullptr,
                             QStringLiteral("batchCode_%1").arg(i));
        // A batch a quantity is taken from stands out; more than its stock, as a warning.
        const double taken = state.enteredQty(i);
        if (taken > r.stockQty().value_or(0))
            code->setStyleSheet(QStringLiteral("color: #FB7135; font-weight: bold"));
        else if (taken != 0)
            code->setStyleSheet(QStringLiteral("font-weight: bold; ") + cartStateCss(*line));
        texts->addWidget(code);
        if (line->expState) {
            const auto end = BatchExpiry::expiry(r.prodDate, line->expDays);
            texts->addWidget(label(tt(QStringLiteral("到期")) + QStringLiteral("：") + (end ? timeToDate(*end) : QString())));
            const qint64 days = BatchExpiry::remainDays(r.prodDate, line->expDays);
            QLabel *daysLabel = label(BatchExpiry::daysText(days), nullptr, QStringLiteral("batchDays_%1").arg(i));
            switch (BatchExpiry::daysStyle(days, line->warnDays)) {
            case BatchExpiry::Style::Warning: daysLabel->setStyleSheet(QStringLiteral("color: #FB7135")); break;
            case BatchExpiry::Style::Expired: daysLabel->setStyleSheet(QStringLiteral("color: red")); break;
            case BatchExpiry::Style::Plain: break;
            }
            texts->addWidget(daysLabel);
        }
        rl->addLayout(texts, 1);
        if (line->cartState() != CartState::gift) {
            const double price = CartLineOps::getSpecPrice(*line, state.idMap.value(SkuKey::spec),
                                                           state.idMap.value(SkuKey::colour), state.idMap.value(SkuKey::size));
            auto *b = new QPushButton(CartSheet::maskPrice(type) ? QStringLiteral("***") : roundToPrice(price));
            b->setObjectName(QStringLiteral("batchPrice_%1").arg(i));
            b->setFlat(true);
            connect(b, &QPushButton::clicked, this, [this] { editPrice(); });
            rl->addWidget(b);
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

QCoro::Task<void> CartBatchOut::editPrice()
{
    const BillType type = (state.bill ? state.bill->typeId : BillType::Opening);
    if (!state.line || billTypeIn(type, {BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::OtherStockIn}))
        co_return;
    if (type == BillType::Sale && !Firm::data.modifySalePrice.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改单价！")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const qint64 spec = state.idMap.value(SkuKey::spec), colour = state.idMap.value(SkuKey::colour),
                 size = state.idMap.value(SkuKey::size);
    InputDialogOptions o;
    o.keyboardType = TextInputType::numberWithOptions(false, true); // the firm's notation, no sign
    o.decimalPlaces = firmFormat().decimalPrice;
    o.iniValue = TypedNumber::ungrouped(roundToPrice(CartLineOps::getSpecPrice(*state.line, spec, colour, size)));
    const auto text = co_await self(showInputDialog(label(tt(QStringLiteral("输入单价"))), o));
    if (!text || !state.line)
        co_return;
    const std::optional<double> price = CartSheet::typedNumber(*text);
    if (!price)
        co_return;
    CartLineOps::updateGoodsCartPrice(*state.line, spec, *price, colour, size);
    CartLineOps::refreshTotal(*state.line);
    CartLineOps::notify(*state.line);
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
    const BillType type = (state.bill ? state.bill->typeId : BillType::Opening);
    GoodsSku *sku = state.sku();
    body()->addWidget(head);
    head->rebuild();
    auto *title = new QWidget;
    auto *tl = new QHBoxLayout(title);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(label(ttArgs(QStringLiteral("共%s个批次"), {QString::number(sku ? sku->batchs.size() : 0)})), 1);
    tl->addWidget(label(type == BillType::Stocktake ? tt(QStringLiteral("盈亏数")) : tt(QStringLiteral("单价"))));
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
            if (type == BillType::Stocktake)
                text += QStringLiteral("\n") + tt(QStringLiteral("库存数")) + QLatin1Char(' ') + roundToQty(b->stockQty());
            else if (line->expState)
                text += QStringLiteral("\n") + tt(QStringLiteral("到期")) + QLatin1Char(' ') + b->expDate();
            // A tap edits the batch; a long press deletes it.
            ExButtonParams cp;
            cp.text = text;
            cp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            if (line->expState && type != BillType::Stocktake && b->isExpire())
                cp.textStyle = textStyle(13, Qt::red);
            cp.onPressed = [this, b] { openGoodsBatchInput(b); };
            cp.onLongPress = [this, batchId] { deleteBatch(batchId); };
            auto *code = new ExButton(cp);
            code->setObjectName(QStringLiteral("batchCode_%1").arg(i));
            rl->addWidget(code, 1);
            if (type == BillType::Stocktake) {
                QString middle;
                if (b->qty() != 0)
                    middle = b->diffQty > 0   ? tt(QStringLiteral("盈")) + QStringLiteral(": ") + roundToQty(b->diffQty)
                             : b->diffQty < 0 ? tt(QStringLiteral("亏")) + QStringLiteral(": ") + roundToQty(-b->diffQty)
                                              : QStringLiteral("✓");
                rl->addWidget(label(middle));
            } else if (line->cartState() == CartState::normal) {
                // One price for every batch of the SKU.
                auto *price = new QPushButton(CartSheet::maskPrice(type) && isPurchaseSide(type)
                                                  ? QStringLiteral("***")
                                                  : roundToPrice(CartLineOps::getSpecPrice(*line, state.idMap.value(SkuKey::spec))));
                price->setObjectName(QStringLiteral("batchPrice_%1").arg(i));
                price->setFlat(true);
                connect(price, &QPushButton::clicked, this, [this] { editPrice(); });
                rl->addWidget(price);
            } else {
                rl->addWidget(label(QString()));
            }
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
            q->setObjectName(QStringLiteral("batchQty_%1").arg(i));
            rl->addWidget(q);
            body()->addWidget(w);
        }
    }
    auto *more = new QPushButton(tt(QStringLiteral("更多批次")));
    more->setObjectName(QStringLiteral("moreBatch"));
    connect(more, &QPushButton::clicked, this, [this] { openGoodsBatchInput(nullptr); });
    body()->addWidget(more);
}

QCoro::Task<void> CartBatchIn::editPrice()
{
    if (!state.line)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o;
    o.keyboardType = TextInputType::numberWithOptions(false, true); // the firm's notation, no sign
    o.decimalPlaces = firmFormat().decimalPrice;
    o.maxLength = 8;
    o.iniValue = TypedNumber::ungrouped(roundToPrice(CartLineOps::getSpecPrice(*state.line, state.idMap.value(SkuKey::spec))));
    o.subTitle = label(tt(QStringLiteral("提示：手机版多批次入库只能统一改价, 电脑版可支持不同价格。")));
    const auto text = co_await self(showInputDialog(label(tt(QStringLiteral("修改单价"))), o));
    if (!text || !state.line)
        co_return;
    state.setCartGoodsPrice(*text);
    CartLineOps::refreshTotal(*state.line);
    CartLineOps::notify(*state.line);
}

QCoro::Task<void> CartBatchIn::deleteBatch(qint64 batchId)
{
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(state.delBatchInfo(batchId))).yes())
        rebuild();
}

QCoro::Task<void> CartBatchIn::openGoodsBatchInput(GoodsBatch *batch)
{
    const ScreenWork::Ticket self = work().alive();
    auto *form = new CartBatchInput(state.line, batch, state.idMap, state.nameMap);
    QPointer<CartBatchInput> formGuard(form);
    const ScaffoldDialogOptions dialogOptions;
    if (!(co_await self(showScaffoldDialog(form, dialogOptions))).held())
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
    auto *date = new QLineEdit;
    date->setObjectName(QStringLiteral("prodDate"));
    // Typed through the firm's date mask: digits only, the separators stand.
    if (const QString mask = TimeUtils::dateInputMask(); !mask.isEmpty())
        date->setInputMask(mask);
    date->setText(state.dateText);
    date->setPlaceholderText(tt(QStringLiteral("生产日期")));
    auto *qty = new QLineEdit(state.qtyText);
    qty->setObjectName(QStringLiteral("batchQty"));
    qty->setPlaceholderText(tt(QStringLiteral("数量")));
    // Keys as the quantity is read: the firm's decimal mark and quantity decimals, no sign.
    qty->setValidator(new NumberFieldValidator(qty, firmFormat().decimalQty.value_or(TextEditor::kDefaultDecimalPlaces), false,
                                               std::nullopt));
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
        // A mask without a digit typed in is an empty date.
        const bool blank = std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
        state.setDateText(blank ? QString() : t);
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
    // An existing batch without a code: stored, and the form goes on with the next batch.
    if (batch && batch->code.isEmpty()) {
        auto *next = new QPushButton(tt(QStringLiteral("保存并继续")));
        next->setObjectName(QStringLiteral("saveContinue"));
        connect(next, &QPushButton::clicked, this, [this, code, qty, date, line] {
            if (!state.addAndContinue())
                return;
            qty->clear();
            code->clear();
            (line->batchState ? code : date)->setFocus();
        });
        buttons->addWidget(next);
    }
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
    // Head: photo, title, stock, shelf life.
    auto *head = new QHBoxLayout;
    if (!line->photo.isEmpty()) {
        GoodsImageParams img;
        img.photo = line->photo;
        img.size = 80;
        img.styleSuffix = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
        img.name = line->code + line->name;
        auto *photo = new GoodsImageWidget(img);
        photo->setObjectName(QStringLiteral("sheetPhoto"));
        head->addWidget(photo, 0, Qt::AlignTop);
    }
    auto *headText = new QVBoxLayout;
    head->addLayout(headText, 1);
    col->addLayout(head);
    headText->addWidget(richLabel(QStringLiteral("┋") + line->code + QStringLiteral("┋ ") + line->name,
                                  QStringLiteral("sheetTitle")));
    auto *stockRow = new QHBoxLayout;
    // The icon and the stock text are the button: clicks on them reach it.
    auto *stockButton = new QPushButton;
    stockButton->setObjectName(QStringLiteral("sheetStockButton"));
    stockButton->setFlat(true);
    auto *stockLay = new QHBoxLayout(stockButton);
    stockLay->setContentsMargins(0, 0, 0, 0);
    auto *stockIcon = new ExIcon(59148, WidgetTheme::grey(), 14);
    stockIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stock = label(QString(), nullptr, QStringLiteral("sheetStock"));
    m_stock->setTextFormat(Qt::RichText);
    m_stock->setAttribute(Qt::WA_TransparentForMouseEvents);
    stockLay->addWidget(stockIcon);
    stockLay->addWidget(m_stock, 1);
    // The stock of every warehouse (0: none chosen).
    connect(stockButton, &QPushButton::clicked, this, [this] {
        if (m_line)
            Routes::inst().to(new StockQueryInfoPage(m_line->id, 0));
    });
    stockRow->addWidget(stockButton, 1);
    if (line->expState)
        stockRow->addWidget(richLabel(tt(QStringLiteral("保质期")) + QStringLiteral("：┋") + QString::number(line->expDays) +
                                      QStringLiteral("┋ ") + tt(QStringLiteral("天"))));
    headText->addLayout(stockRow);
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
    m_divider = new QFrame;
    m_divider->setObjectName(QStringLiteral("sheetDivider"));
    m_divider->setFixedHeight(1);
    ml->addWidget(m_divider);
    m_kinds = new QWidget;
    new QHBoxLayout(m_kinds);
    ml->addWidget(m_kinds);
    m_kinds->setVisible(billTypeIn(bill->typeId, {BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}));
    m_divider->setVisible(billTypeIn(bill->typeId, {BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}));
    m_comment = new QPushButton;
    m_comment->setObjectName(QStringLiteral("sheetComment"));
    connect(m_comment, &QPushButton::clicked, this, [this] { editComment(); });
    ml->addWidget(m_comment);
    // A type without configuration shows no warehouse rows.
    const BillConfigData *config = Firm::billConfig(bill->typeId);
    if (config && config->multiStock) {
        if (line->type != 1) {
            auto *b = new QPushButton;
            b->setObjectName(QStringLiteral("sheetWhse"));
            connect(b, &QPushButton::clicked, this, [this] { chooseWarehouse(false); });
            m_whse << b;
            ml->addWidget(b);
        }
        if (bill->typeId == BillType::Transfer) {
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
        auto *bl = new QVBoxLayout(b);
        // A button sizes itself by its own text, not by the labels laid on it: the cell is
        // kept as wide and high as its figure and caption need, or a narrow sheet cuts them.
        bl->setSizeConstraint(QLayout::SetMinimumSize);
        value = label(QString(), nullptr, name);
        value->setWordWrap(false);
        value->setAlignment(Qt::AlignCenter);
        value->setTextFormat(Qt::RichText);
        auto *cap = label(caption);
        cap->setWordWrap(false);
        cap->setAlignment(Qt::AlignCenter);
        cap->setStyleSheet(QStringLiteral("color: grey"));
        bl->addWidget(value);
        bl->addWidget(cap);
        bar->addWidget(b, stretch);
        return b;
    };
    cell(m_qty, tt(QStringLiteral("数量")), QStringLiteral("sheetQty"), 2);
    auto *price = cell(m_price, tt(QStringLiteral("价格跟踪")), QStringLiteral("sheetPrice"), 3);
    if (bill->tp.id.value_or(0) != 0) {
        // The price history opens from here only with a partner.
        auto *trackIcon = new ExIcon(59148, WidgetTheme::grey(), 12);
        trackIcon->setObjectName(QStringLiteral("sheetPriceTrackIcon"));
        trackIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        static_cast<QVBoxLayout *>(price->layout())->addWidget(trackIcon, 0, Qt::AlignHCenter);
    }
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

CartPage *CartSheetPage::goCartGoodsPage(BillType billType)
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
    const BillType type = m_bill->typeId;
    m_stock->setText(marked((m_expand ? line->whseExName : line->whseName) + QStringLiteral("：┋") +
                            roundToQty(line->stockQty) + QStringLiteral("┋ ") + line->unitName));
    if (m_page)
        m_page->rebuild();
    // Line kinds, under a divider in the line's state colour.
    const std::optional<QColor> state = line->stateColor(WidgetTheme::primary());
    m_divider->setStyleSheet(QStringLiteral("background: %1")
                                 .arg(state ? state->name(QColor::HexArgb) : WidgetTheme::outline().name(QColor::HexArgb)));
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
            b->setStyleSheet(QStringLiteral("font-weight: bold; ") + cartStateCss(*line));
        else
            b->setStyleSheet(QStringLiteral("color: grey"));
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
        b->setText(BT::stockTypeName(second ? BillType::Transfer : type, second || m_expand) + QStringLiteral("：") +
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
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o;
    o.decimalPlaces = firmFormat().decimalDiscount;
    o.iniValue = TypedNumber::ungrouped(roundToDiscount(m_line->discount));
    o.subTitle = label(tt(QStringLiteral("例：输入0.8代表8折, 输入空代表不打折")));
    const auto text = co_await self(showInputDialog(label(tt(QStringLiteral("输入统一折扣率"))), o));
    if (!text || !m_line)
        co_return;
    CartSheet::applyDiscount(*m_line, *text);
}

QCoro::Task<void> CartSheetPage::editComment()
{
    if (!m_line)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o;
    o.maxLength = 50;
    o.iniValue = m_line->comment;
    const auto text = co_await self(showInputDialog(label(tt(QStringLiteral("输入单品备注"))), o));
    if (!text || !m_line)
        co_return;
    CartSheet::setComment(*m_line, *text);
}

QCoro::Task<void> CartSheetPage::chooseWarehouse(bool second)
{
    if (!m_line)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const bool ex = second || m_expand;
    std::function<QCoro::Task<QList<WhseData>>(int, int, QString)> loader = [](int page, int size,
                                                                                QString q) -> QCoro::Task<QList<WhseData>> {
        WarehouseListQuery query;
        query.page = page;
        query.pageSize = size;
        query.q = q;
        co_return co_await WarehouseModel::loadList(query);
    };
    std::function<void(const WhseData &)> picked = [self, this, ex, second](const WhseData &whse) {
        if (!self || !this->m_line)
            return;
        CartGoods *line = this->m_line;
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
        // The stock of the chosen warehouse; a failed request leaves it at 0.
        [](QPointer<CartGoods> l, std::optional<qint64> chosen) -> QCoro::Task<void> {
            if (!l)
                co_return;
            co_await l->refreshStock();
            const SkuIdMap allSkus;
            if (l && (l->batchState || l->expState))
                co_await l->fillStockBatchList(allSkus, chosen);
            if (l)
                Q_EMIT l->changed();
        }(QPointer<CartGoods>(line), whse.id);
    };
    selectBottomList<WhseData>(loader, picked, ex ? m_bill->warehouseEx : m_bill->warehouse, tt(QStringLiteral("请选择")),
                               {.isAdd = false, .isEdit = false});
    co_return;
}

#include "moc_cart_sheet_page.cpp"
