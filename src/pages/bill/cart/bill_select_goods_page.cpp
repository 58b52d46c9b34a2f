#include "pages/bill/cart/bill_goods_pick_pages.h"

#include "entity/bill/bill_type.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/base_field.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_sheet_model.h"
#include "model/config/firm.h"
#include "nav/app_route_observer.h"
#include "pages/bill/cart/bill_goods_pick_widgets.h"
#include "ui/util/parts_in_turns.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/barcode_goods_dialog.h"
#include "widgets/editor/barcode_listener.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/goods_class_sidebar.h"
#include "widgets/widget_theme.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

void GoodsPick::wireBarcodeDialog()
{
    GoodsPick::barcodeDialog = [](QString code, BillType typeId, qint64 levelId) {
        return appendDesktopBarcodeGoodsDialog(std::move(code), typeId, levelId);
    };
}

namespace billpickui {

namespace {
// Empties the layout and its inner layouts, gathering their widgets.
void takeWidgets(QLayout *layout, QList<QWidget *> &widgets)
{
    while (QLayoutItem *item = layout->takeAt(layout->count() - 1)) {
        if (QWidget *w = item->widget())
            widgets << w;
        else if (QLayout *inner = item->layout())
            takeWidgets(inner, widgets);
        delete item;
    }
}
} // namespace

void clearLayout(QLayout *layout)
{
    QList<QWidget *> widgets;
    takeWidgets(layout, widgets);
    if (widgets.isEmpty())
        return;
    // Out of the page at once (a click handler of one may still run), deleted later. They
    // leave under one holder: a widget taken out of its window walks the window's whole
    // focus chain, so leaving one by one took a time that grew with the square of the rows.
    auto *holder = new QWidget(widgets.constLast()->parentWidget());
    holder->hide();
    for (QWidget *w : std::as_const(widgets)) {
        w->hide();
        w->setParent(holder);
    }
    holder->setParent(nullptr);
    holder->deleteLater();
}

QString goodsTitle(const QString &code, const QString &name)
{
    return BaseField::codeBeforeName ? code + name : name + code;
}

QLabel *markedText(const QString &text, const QString &name, int size)
{
    auto *label = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(size, WidgetTheme::primary(), true))}, text,
                                    SuperRichTextParams{.style = textStyle(size)});
    label->setObjectName(name);
    return label;
}

QString footerQty(double qty)
{
    return QStringLiteral("　") + tt("数量") + QStringLiteral("：┋") + roundToQty(qty, {.def = QStringLiteral("0")}) +
           QStringLiteral("┋");
}

QString footerTotal(double total, bool masked)
{
    return QStringLiteral("　") + tt("金额") + QStringLiteral("：┋") +
           (masked ? QStringLiteral("***") : roundToTotal(total, {.def = QStringLiteral("0")})) + QStringLiteral("┋");
}

QString sideWarehouse(const BM &bill, bool expand)
{
    return expand ? bill.warehouseEx.name : bill.warehouse.name;
}

// A row whose hover shows its one slide action, with the same action (and more) on its context
// menu; a click elsewhere is the tap.
class PickRow : public QWidget {
public:
    PickRow(std::function<void()> onTap, QWidget *parent = nullptr) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setAttribute(Qt::WA_Hover);
    }
    QPushButton *hoverButton = nullptr;
    std::function<void(QContextMenuEvent *)> onMenu;

protected:
    void enterEvent(QEnterEvent *) override
    {
        if (hoverButton)
            hoverButton->show();
    }
    void leaveEvent(QEvent *) override
    {
        if (hoverButton)
            hoverButton->hide();
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_onTap)
            m_onTap();
    }
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        if (onMenu)
            onMenu(e);
    }

private:
    std::function<void()> m_onTap;
};

QWidget *newPickRow(std::function<void()> onTap)
{
    return new PickRow(std::move(onTap));
}

void setRowMenu(QWidget *row, std::function<void(QContextMenuEvent *)> onMenu, QPushButton *hover)
{
    if (auto *r = dynamic_cast<PickRow *>(row)) {
        r->onMenu = std::move(onMenu);
        r->hoverButton = hover;
        if (hover)
            hover->hide();
    }
}

QVBoxLayout *endlessList(QScrollArea *scroll, std::function<bool()> wants, std::function<void()> more)
{
    scroll->setWidgetResizable(true);
    auto *content = new QWidget();
    auto *list = new QVBoxLayout(content);
    list->setAlignment(Qt::AlignTop);
    scroll->setWidget(content);
    QScrollBar *bar = scroll->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, scroll, [bar, wants = std::move(wants), more = std::move(more)](int v) {
        if (v >= bar->maximum() && wants())
            more();
    });
    return list;
}

QCoro::Task<void> thenIfAlive(QCoro::Task<void> op, ScreenWork::Ticket guard, std::function<void()> after)
{
    if (co_await guard(std::move(op)))
        after();
}

} // namespace billpickui

namespace {
// Rows redrawn alone wait here, hidden, for their deletion; a new list takes them along. They
// stay in the window: a widget taken out of its window walks the window's whole focus chain,
// and a tap took longer the more rows the list held.
const QString kRetiredRows = QStringLiteral("retiredRows");

QWidget *retiredRows(QWidget *page)
{
    auto *box = page->findChild<QWidget *>(kRetiredRows, Qt::FindDirectChildrenOnly);
    if (!box) {
        box = new QWidget(page);
        box->setObjectName(kRetiredRows);
        box->hide();
    }
    return box;
}
} // namespace

BillSelectGoodsPage::BillSelectGoodsPage(BM *bill, bool expand, QWidget *parent)
    : QWidget(parent), m_model(bill, expand)
{
    setObjectName(QStringLiteral("BillSelectGoodsPage"));
    m_showClass = SpUtil::getBool(QStringLiteral("showSideClass"), true);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);

    // Title bar: the title at the start and four icon buttons.
    auto *bar = new QHBoxLayout();
    bar->addWidget(plainLabel(Firm::billTypeName(bill->typeId), textStyle(16, {}, true), QStringLiteral("pageTitle")));
    bar->addStretch();
    auto button = [this, bar](const QString &name, const QString &tip, std::function<QCoro::Task<void>()> action) {
        auto *b = new QPushButton(this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setText(tip);
        connect(b, &QPushButton::clicked, this, [action] { action(); });
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("sortButton"), tt("排序"), [this] { return openSortSheet(); });
    m_serviceButton = button(QStringLiteral("serviceButton"), tt("选择服务型商品"), [this] { return toggleService(); });
    button(QStringLiteral("comboButton"), tt("套件和批量选择商品"), [this] { return openCombo(); });
    button(QStringLiteral("searchButton"), ttArgs(QStringLiteral("输入%s%s等找"), {tt("货号"), tt("品名")}), [this] { return openSearch(); });
    col->addLayout(bar);

    // The list head: the scanned-code banner inside the hardware-scanner listener.
    auto *headBox = new QWidget(this);
    m_head = new QVBoxLayout(headBox);
    m_head->setContentsMargins(0, 0, 0, 0);
    auto *strip = new QWidget();
    strip->setFixedHeight(1);
    m_listener = new BarcodeKeyboardListener(strip, [this](const QString &code) { scanned(code); }, &m_listen, this);
    m_listener->setObjectName(QStringLiteral("selectGoodsListener"));
    col->addWidget(headBox);
    col->addWidget(m_listener);

    auto *middle = new QHBoxLayout();
    m_side = new QWidget(this);
    auto *sideLay = new QVBoxLayout(m_side);
    sideLay->setContentsMargins(0, 0, 0, 0);
    GoodsClassSideBar::Params p;
    p.onChanged = [this](const GoodsClassData &c) {
        [](BillSelectGoodsPage *self, ScreenWork::Ticket guard, qint64 id) -> QCoro::Task<void> {
            if (co_await guard(self->m_model.setClass(id)))
                self->rebuild();
        }(this, work().alive(), c.id.value_or(0));
    };
    auto *sideBar = new GoodsClassSideBar(p, m_side);
    sideBar->setObjectName(QStringLiteral("classSideBar"));
    sideLay->addWidget(sideBar);
    m_side->setFixedWidth(GoodsClassSideBar::kContentWidth);
    middle->addWidget(m_side);
    m_scroll = new QScrollArea(this);
    m_list = billpickui::endlessList(
        m_scroll, [this] { return !m_model.loading && !m_model.noMore; },
        [this] { billpickui::thenIfAlive(m_model.loadMore(), work().alive(), [this] { rebuild(); }); });
    middle->addWidget(m_scroll, 1);
    col->addLayout(middle, 1);

    // Footer: the side bar switch, the sums and "保存".
    auto *footer = new QHBoxLayout();
    auto *classSwitch = new QPushButton(this);
    classSwitch->setObjectName(QStringLiteral("classSwitch"));
    connect(classSwitch, &QPushButton::clicked, this, [this] { toggleSideClass(); });
    footer->addWidget(classSwitch);
    m_sumQty = billpickui::markedText(billpickui::footerQty(0), QStringLiteral("sumQty"), 13);
    m_sumTotal = billpickui::markedText(billpickui::footerTotal(0, false), QStringLiteral("sumTotal"), 13);
    footer->addWidget(m_sumQty);
    footer->addWidget(m_sumTotal);
    footer->addStretch();
    auto *saveButton = new QPushButton(tt("保存"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    footer->addWidget(saveButton);
    col->addLayout(footer);
    connect(m_model.cart.get(), &CartModel::changed, this, [this] { cartChanged(); });
    // The scanner listens only while nothing lies over the list.
    AppRouteObserver::instance().subscribe(this, {[this] { didPushNext(); }, [this] { didPopNext(); }});
    rebuild();
}

BillSelectGoodsPage::~BillSelectGoodsPage()
{
    m_model.shown = false;
}

void BillSelectGoodsPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_started) {
        m_started = true;
        start();
    }
}

QCoro::Task<void> BillSelectGoodsPage::start()
{
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(m_model.initialData()))
        co_return;
    if (co_await self(m_model.reload()))
        rebuild();
}

void BillSelectGoodsPage::rebuild()
{
    m_serviceButton->setProperty("highlighted", m_model.goodsType.has_value());
    m_serviceButton->setStyleSheet(m_model.goodsType ? QStringLiteral("color: #1E88E5; font-weight: bold;") : QString());

    billpickui::clearLayout(m_head);
    if (!m_model.barcode.isEmpty()) {
        QString text = tt("筛选") + QStringLiteral("：") + m_model.barcode;
        if (m_model.rows.isEmpty())
            text += QStringLiteral("，") + tt("没有找到");
        auto *banner = new QPushButton(text + QStringLiteral("  ✕"));
        banner->setObjectName(QStringLiteral("scanBanner"));
        banner->setFlat(true);
        banner->setStyleSheet(QStringLiteral("background: #FFF3E0; color: #E65100;"));
        connect(banner, &QPushButton::clicked, this, [this] {
            billpickui::thenIfAlive(m_model.clearBarcode(), work().alive(), [this] { rebuild(); });
        });
        m_head->addWidget(banner);
    }

    m_side->setVisible(m_showClass);
    if (auto *sw = findChild<QPushButton *>(QStringLiteral("classSwitch")))
        sw->setText(m_showClass ? tt("关闭分类") : tt("显示分类"));

    billpickui::clearLayout(m_list);
    if (auto *box = findChild<QWidget *>(kRetiredRows, Qt::FindDirectChildrenOnly)) {
        box->setParent(nullptr);
        box->deleteLater();
    }
    m_rowWidgets.clear();
    m_rowShown.clear();
    m_shownBarcode = m_model.barcode;
    m_shownGoodsType = m_model.goodsType;
    for (int i = 0; i < m_model.rows.size(); ++i) {
        QWidget *row = buildRow(i);
        m_rowWidgets << row;
        // Placed hidden past the first few and shown a few a turn: the first layout of a row
        // measures all its texts, and a list shown whole measured every row in one go.
        if (i >= kRowsPerTurn)
            row->hide();
        m_list->addWidget(row);
    }
    showRowsInTurns();
    // Below the rows: the count and the button for a new goods.
    auto *last = new QWidget();
    auto *lastLay = new QVBoxLayout(last);
    lastLay->addWidget(plainLabel(m_model.rows.isEmpty() ? tt("没有货品可供选择")
                                                         : ttArgs(QStringLiteral("分类共%s款或货品"), {QString::number(m_model.rows.size())}),
                                  textStyle(12, WidgetTheme::grey()), QStringLiteral("listCount")));
    auto *add = new QPushButton(tt("添加") + (m_model.goodsType ? tt("服务型商品") : tt("新的货品")));
    add->setObjectName(QStringLiteral("addGoods"));
    connect(add, &QPushButton::clicked, this, [this] {
        [](BillSelectGoodsPage *self, ScreenWork::Ticket guard) -> QCoro::Task<void> {
            const bool service = self->m_model.goodsType.has_value();
            RouteArgs args = service ? RouteArgs::object()
                                     : RouteArgs{{"classId", self->m_model.classId}, {"continueAdd", false}};
            self->didPushNext();
            const ScreenWork::Answer<QVariant> saved = co_await guard(Routes::inst().to(FormRouteList::buildForm(
                service ? route::ServiceGoodsInfoPage : route::GoodsEditPage, args)));
            if (!saved.held())
                co_return;
            self->didPopNext();
            if (saved.answer().isValid() && !saved.answer().isNull()) {
                if (co_await guard(self->m_model.reload()))
                    self->rebuild();
            }
        }(this, work().alive());
    });
    lastLay->addWidget(add);
    m_list->addWidget(last);
    refreshFooter();
}

void BillSelectGoodsPage::showRowsInTurns()
{
    if (m_rowParts)
        m_rowParts->deleteLater();
    QList<PartsInTurns::Part> parts;
    for (int from = kRowsPerTurn; from < m_rowWidgets.size(); from += kRowsPerTurn)
        parts << [this, from] {
            // The rows there now: one drawn again meanwhile stands in for the one placed.
            return m_rowWidgets.mid(from, kRowsPerTurn);
        };
    // A key on the page meets the whole list; a list drawn anew stops the turns of this one.
    m_rowParts = new PartsInTurns(this, this, nullptr, work().latest(slot::rows), std::move(parts));
}

void BillSelectGoodsPage::refreshFooter()
{
    const bool masked = CartSheet::maskPrice(m_model.bill->typeId);
    m_sumQty->setText(SuperRichText::spansToHtml(
        SuperRichText::buildSpans({MarkerText(QStringLiteral("┋"), textStyle(13, WidgetTheme::primary(), true))},
                                  billpickui::footerQty(m_model.cart->sumQty), textStyle(13)),
        textStyle(13)));
    m_sumQty->setProperty("plain", roundToQty(m_model.cart->sumQty, {.def = QStringLiteral("0")}));
    const QString total = masked ? QStringLiteral("***") : roundToTotal(m_model.cart->cartTotal, {.def = QStringLiteral("0")});
    m_sumTotal->setText(SuperRichText::spansToHtml(
        SuperRichText::buildSpans({MarkerText(QStringLiteral("┋"), textStyle(13, WidgetTheme::primary(), true))},
                                  billpickui::footerTotal(m_model.cart->cartTotal, masked), textStyle(13)),
        textStyle(13)));
    m_sumTotal->setProperty("plain", total);
}

bool BillSelectGoodsPage::rowsAsShown() const
{
    if (m_rowShown.size() != m_model.rows.size() || m_shownBarcode != m_model.barcode || m_shownGoodsType != m_model.goodsType)
        return false;
    for (int i = 0; i < m_rowShown.size(); ++i)
        if (m_rowShown.at(i).goodsId != m_model.rows.at(i).id.value_or(0))
            return false;
    return true;
}

void BillSelectGoodsPage::refreshRow(int index)
{
    if (index < 0 || index >= m_rowWidgets.size() || !rowsAsShown()) {
        rebuild();
        return;
    }
    QWidget *old = m_rowWidgets.at(index);
    QWidget *row = buildRow(index);
    // A row whose turn has not come stays hidden until it does (each turn shows the rows of
    // one part; the first rows were shown with the list).
    if (m_rowParts && m_rowParts->building() && index >= kRowsPerTurn * (m_rowParts->built() + 1))
        row->hide();
    delete m_list->replaceWidget(old, row);
    m_rowWidgets[index] = row;
    // Out of the list at once, deleted later (its click handler may still run).
    old->hide();
    old->setParent(retiredRows(this));
    old->deleteLater();
}

void BillSelectGoodsPage::cartChanged()
{
    // A cart change moves quantities only: redraw the rows whose quantity moved and the sums.
    if (!rowsAsShown()) {
        rebuild();
        return;
    }
    for (int i = 0; i < m_rowShown.size(); ++i)
        if (m_rowShown.at(i).qty != m_model.cart->getCartQty(m_rowShown.at(i).goodsId))
            refreshRow(i);
    refreshFooter();
}

void BillSelectGoodsPage::rowActed(int index)
{
    refreshRow(index);
    refreshFooter();
}

QWidget *BillSelectGoodsPage::buildRow(int index)
{
    const BillGoodsData &g = m_model.rows.at(index);
    const BillType type = m_model.bill->typeId;
    const qint64 id = g.id.value_or(0);
    QWidget *row = billpickui::newPickRow([this, id] { chooseRowById(id); });
    row->setObjectName(QStringLiteral("goodsRow_%1").arg(index));
    auto *lay = new QHBoxLayout(row);
    if (!g.photo.isEmpty()) {
        GoodsImageParams img;
        img.photo = g.photo;
        img.size = 55;
        img.styleSuffix = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
        lay->addWidget(new GoodsImageWidget(img));
    }
    auto *text = new QVBoxLayout();
    auto *titleLine = new QHBoxLayout();
    if (QWidget *label = goodsTypeLabel(g.type))
        titleLine->addWidget(label);
    QLabel *title = plainLabel(billpickui::goodsTitle(g.code, g.name), textStyle(14, {}, true), QStringLiteral("rowTitle"));
    title->setWordWrap(true);
    titleLine->addWidget(title, 1);
    text->addLayout(titleLine);
    text->addWidget(plainLabel(CartSheet::maskPrice(type) ? QStringLiteral("***") : roundToPrice(g.price), textStyle(13, WidgetTheme::primary()),
                               QStringLiteral("rowPrice")));
    text->addWidget(billpickui::markedText(billpickui::sideWarehouse(*m_model.bill, m_model.expand) + QStringLiteral("\n┋") +
                                               roundToQty(g.stockQty, {.def = QStringLiteral("0")}) + g.unitName.value_or(QString()) + QStringLiteral("┋"),
                                           QStringLiteral("rowStock"), 12));
    const double inBill = m_model.bill->getGoodsSumCartQty(id);
    if (inBill != 0)
        text->addWidget(plainLabel(tt("已选") + QStringLiteral(" ") + roundToQty(inBill) + g.unitName.value_or(QString()), textStyle(12, WidgetTheme::highlight(), true),
                                   QStringLiteral("rowInBill")));
    lay->addLayout(text, 1);

    const bool pinned = m_model.isPinned(id);
    auto *pin = new QPushButton(pinned ? tt("取消") : tt("置顶"), row);
    pin->setObjectName(QStringLiteral("pinAction"));
    connect(pin, &QPushButton::clicked, this, [this, index] { pinAction(index); });
    lay->addWidget(pin);
    billpickui::setRowMenu(row, [this, index](QContextMenuEvent *) { pinSheet(index); }, pin);

    const bool choose = g.needSelectSku(type, m_model.expand);
    QtyEditorParams q;
    q.qty = m_model.cart->getCartQty(id);
    if (index < m_rowShown.size())
        m_rowShown[index] = {id, *q.qty};
    else
        m_rowShown << ShownRow{id, *q.qty};
    q.specMode = choose;
    q.emptyText = GoodsPick::qtyLabel(g, type);
    q.signed_ = type == BillType::OtherStockIn;
    q.onSpec = [this, id] { chooseRowById(id); };
    q.onPlus = [this, index] {
        [](BillSelectGoodsPage *self, ScreenWork::Ticket guard, int i) -> QCoro::Task<void> {
            if (co_await guard(self->m_model.plus(i, 1)))
                self->rowActed(i);
        }(this, work().alive(), index);
    };
    q.onMinus = [this, index] {
        [](BillSelectGoodsPage *self, ScreenWork::Ticket guard, int i) -> QCoro::Task<void> {
            if (co_await guard(self->m_model.plus(i, -1)))
                self->rowActed(i);
        }(this, work().alive(), index);
    };
    q.onInput = [this, index](const QString &t) {
        m_model.typeQty(index, t);
        rowActed(index);
    };
    auto *editor = new QtyEditor(q);
    editor->setObjectName(QStringLiteral("rowQty"));
    lay->addWidget(editor);
    return row;
}

QCoro::Task<void> BillSelectGoodsPage::chooseRowById(qint64 goodsId)
{
    const ScreenWork::Ticket self = work().alive();
    didPushNext();
    if (!co_await self(m_model.choose(goodsId)))
        co_return;
    didPopNext();
    // The sheet moved quantities only: the rows it moved are drawn again, not the whole list.
    cartChanged();
}

QCoro::Task<void> BillSelectGoodsPage::reloadFromTop()
{
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(m_model.reload()))
        co_return;
    rebuild();
    m_scroll->verticalScrollBar()->setValue(0);
}

QCoro::Task<void> BillSelectGoodsPage::openSortSheet()
{
    const ScreenWork::Ticket self = work().alive();
    const auto table = GoodsPick::sortTable();
    const GoodsPick::SortChoice current = m_model.sort;
    ListSheetOptions o;
    o.itemCount = int(table.size());
    o.builder = [table, current](QWidget *, int i) {
        auto *w = new QWidget();
        auto *l = new QHBoxLayout(w);
        auto *texts = new QVBoxLayout();
        const bool on = i == current.index;
        texts->addWidget(plainLabel(table.at(i).name, on ? textStyle(14, WidgetTheme::primary(), true) : textStyle(14)));
        texts->addWidget(plainLabel(table.at(i).description, textStyle(11, WidgetTheme::grey())));
        l->addLayout(texts, 1);
        l->addWidget(plainLabel(on ? tt("切换") + (current.asc ? QStringLiteral(" ↑") : QStringLiteral(" ↓")) : QStringLiteral("↓"),
                                textStyle(12, on ? WidgetTheme::primary() : WidgetTheme::grey())));
        return w;
    };
    if (auto *sort = findChild<QPushButton *>(QStringLiteral("sortButton")))
        o.offsetHeight = sort->mapTo(window(), QPoint(0, sort->height())).y() - 4;
    o.backColor = WidgetTheme::scaffold();
    const std::optional<int> chosen = co_await self(showListSheet(SheetPosition::top, o, this));
    if (!self || !chosen)
        co_return;
    if (co_await self(m_model.setSortType(*chosen)))
        rebuild();
}

QCoro::Task<void> BillSelectGoodsPage::toggleService()
{
    const ScreenWork::Ticket self = work().alive();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    if (co_await self(m_model.toggleServiceFilter()))
        rebuild();
}

QCoro::Task<void> BillSelectGoodsPage::openCombo()
{
    const ScreenWork::Ticket self = work().alive();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    if (!GoodsPick::checkPartner(*m_model.bill, true))
        co_return;
    const ScreenWork::Answer<QVariant> done =
        co_await self(Routes::inst().to(new BillSelectComboPage(m_model.expand, m_model.bill)));
    if (done.held() && done.answer().toBool())
        Routes::inst().back();
}

QCoro::Task<void> BillSelectGoodsPage::openSearch()
{
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> done =
        co_await self(Routes::inst().to(new BillSearchGoodsPage(m_model.bill, m_model.expand)));
    if (done.held() && done.answer().toBool())
        Routes::inst().back();
}

void BillSelectGoodsPage::toggleSideClass()
{
    m_showClass = !m_showClass;
    SpUtil::putBool(QStringLiteral("showSideClass"), m_showClass);
    rebuild();
}

QCoro::Task<void> BillSelectGoodsPage::pinSheet(int row)
{
    if (row < 0 || row >= m_model.rows.size() || !DialogHooks::showChoice)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const BillGoodsData g = m_model.rows.at(row);
    const qint64 id = g.id.value_or(0);
    const bool pinned = m_model.isPinned(id);
    ChoiceRequest r;
    r.title = tt("你选择了") + QStringLiteral("：") + g.name + QStringLiteral("...");
    if (pinned)
        r.buttons << tt("取消置顶");
    r.buttons << tt("置顶");
    r.dismissible = true;
    const std::optional<int> chosen = co_await self(DialogHooks::showChoice(r));
    if (!self || !chosen)
        co_return;
    const bool unpin = pinned && *chosen == 0;
    if (unpin || !pinned) {
        if (!co_await self(m_model.togglePin(id)))
            co_return;
    } else {
        // Pinning a pinned goods again moves nothing; the list is still redrawn from the top.
        if (!co_await self(m_model.bill->loadTopGoodsList()))
            co_return;
        if (!co_await self(m_model.reload()))
            co_return;
    }
    rebuild();
    m_scroll->verticalScrollBar()->setValue(0);
}

QCoro::Task<void> BillSelectGoodsPage::pinAction(int row)
{
    if (row < 0 || row >= m_model.rows.size())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(m_model.togglePin(m_model.rows.at(row).id.value_or(0))))
        co_return;
    rebuild();
    m_scroll->verticalScrollBar()->setValue(0);
}

QCoro::Task<void> BillSelectGoodsPage::save()
{
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> saved = co_await self(m_model.save());
    if (saved.yes())
        Routes::inst().back();
}

QCoro::Task<void> BillSelectGoodsPage::scanned(QString code)
{
    // An Enter with nothing scanned before it (a typed quantity confirmed) is no scan.
    if (code.isEmpty())
        co_return;
    // One code at a time: the listener is off until its look-up (and the dialog an unknown
    // code opens) has ended.
    ScreenWork::Busy busy = work().once(slot::code);
    if (!busy)
        co_return;
    if (m_listener)
        m_listener->stopListen();
    if (!co_await busy(m_model.barcodeScanned(std::move(code))))
        co_return;
    busy.release();
    didPopNext();
    rebuild();
}

void BillSelectGoodsPage::didPushNext()
{
    if (m_listener)
        m_listener->stopListen();
}

void BillSelectGoodsPage::didPopNext()
{
    if (m_listener && !work().isBusy(slot::code) && AppRouteObserver::isUppermost(this))
        m_listener->openListen();
}
