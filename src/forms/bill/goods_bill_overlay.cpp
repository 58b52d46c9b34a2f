#include "forms/bill/goods_bill_overlay.h"

#include "util/env.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace goods_bill_overlay_ui {
constexpr int kSettingsIcon = 59223;
constexpr int kAscIcon = 59378;
constexpr int kDescIcon = 59377;
constexpr int kPinnedIcon = 59355;
constexpr int kPinIcon = 59312;
const QColor kAccent = QColor::fromRgba(0xFFEEA300);
const QColor kServiceBlue = QColor::fromRgba(0xFF2C9CFE);

int rowHeight() { return int(GoodsBillOverlayModel::kRowHeight * ENV::fontScaleFactor); }

// The panel's shadow: how far it reaches, how far down it falls and how dark it starts.
constexpr int kShadowReach = 12;
constexpr int kShadowDrop = 2;
constexpr double kShadowAlpha = 60;
// Rows built in one turn of the event loop: a page of rows at once would stall the window.
constexpr int kRowsPerTurn = 6;

SuperRichText *markedLabel(QWidget *row, const QString &text, const QString &search, QColor color = {})
{
    SuperRichTextParams p;
    p.style = textStyle(13, color);
    p.softWrap = false;
    p.overflow = TextOverflow::ellipsis;
    p.maxLines = 1;
    auto *label = new SuperRichText({MarkerText(QStringLiteral("‡"), textStyle(13, kAccent, true))},
                                    GoodsBillOverlayModel::marked(text, search), p, row);
    label->setObjectName(QStringLiteral("overlayText"));
    return label;
}

// The vertical hint of the strip: turned a quarter.
class GoodsBillOverlayHint : public QWidget {
public:
    explicit GoodsBillOverlayHint(QString text, QWidget *parent = nullptr) : QWidget(parent), m_text(std::move(text))
    {
        setObjectName(QStringLiteral("overlayHint"));
        setFixedWidth(16);
        setToolTip(m_text);
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(WidgetTheme::grey());
        QFont f = font();
        f.setPixelSize(10);
        p.setFont(f);
        p.translate(width(), 0);
        p.rotate(90);
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
};

// A goods row: hovering highlights it, a press picks it.
class GoodsBillOverlayRow : public QWidget {
public:
    GoodsBillOverlayRow(GoodsBillOverlayModel *model, int index, QWidget *parent = nullptr)
        : QWidget(parent), m_model(model), m_index(index)
    {
        setMouseTracking(true);
        setProperty("selected", false);
    }
    void setSelected(bool on)
    {
        if (property("selected").toBool() == on)
            return;
        setProperty("selected", on);
        update();
    }

protected:
    // Painted, not styled: a style sheet of its own would restyle the row's tree at every move
    // of the highlight.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (property("selected").toBool())
            p.fillRect(rect(), WidgetTheme::canvas());
        p.fillRect(QRect(0, height() - 1, width(), 1), WidgetTheme::outline());
    }
    void mouseMoveEvent(QMouseEvent *) override { hover(); }
    void enterEvent(QEnterEvent *) override { hover(); }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        hover();
        if (m_model)
            m_model->pick();
    }

private:
    void hover()
    {
        // The panel takes the keyboard from the grid's editor first.
        if (QWidget *scope = window() ? parentWidget() : nullptr) {
            while (scope && scope->objectName() != QLatin1String("goodsOverlayPanel"))
                scope = scope->parentWidget();
            if (scope && !scope->hasFocus())
                scope->setFocus(Qt::MouseFocusReason);
        }
        if (m_model)
            m_model->select(m_index);
    }
    QPointer<GoodsBillOverlayModel> m_model;
    int m_index;
};

// The pin button: a click pins, a right press on a pinned goods unpins.
class GoodsBillOverlayPin : public ExIconButton {
public:
    GoodsBillOverlayPin(ExIconButtonParams p, std::function<void()> onRight)
        : ExIconButton(std::move(p)), m_onRight(std::move(onRight))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::RightButton) {
            if (m_onRight)
                m_onRight();
            return;
        }
        ExIconButton::mousePressEvent(e);
    }

private:
    std::function<void()> m_onRight;
};
} // namespace goods_bill_overlay_ui

GoodsBillOverlay::GoodsBillOverlay(GoodsBillOverlayModel::Inputs inputs, QWidget *window, QPoint anchor)
    : QWidget(window), m_anchor(anchor)
{
    setObjectName(QStringLiteral("goodsOverlayLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_model = new GoodsBillOverlayModel(std::move(inputs), this);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("goodsOverlayPanel"));
    m_panel->setFocusPolicy(Qt::StrongFocus);
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#goodsOverlayPanel{background:%1;border-radius:6px;}")
                               .arg(WidgetTheme::card().name()));
    m_panel->installEventFilter(this);

    auto *row = new QHBoxLayout(m_panel);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("overlayList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_listHost = new QWidget;
    m_listLayout = new QVBoxLayout(m_listHost);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // Rows not built yet keep their room, so the scroll bar spans the whole list.
    m_unbuilt = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_listLayout->addItem(m_unbuilt);
    m_scroll->setWidget(m_listHost);
    row->addWidget(m_scroll, 1);

    auto *strip = new QWidget;
    strip->setFixedWidth(24);
    auto *stripCol = new QVBoxLayout(strip);
    stripCol->setContentsMargins(0, 0, 0, 0);
    ExIconButtonParams sp;
    sp.icon = goods_bill_overlay_ui::kSettingsIcon;
    sp.iconSize = 16;
    sp.iconColor = WidgetTheme::grey();
    sp.onPressed = [this] { m_model->toggleSettings(); };
    auto *settingsButton = new ExIconButton(std::move(sp));
    settingsButton->setObjectName(QStringLiteral("overlaySettingsButton"));
    stripCol->addWidget(settingsButton, 0, Qt::AlignHCenter);
    stripCol->addWidget(new goods_bill_overlay_ui::GoodsBillOverlayHint(tt("滚轮或键盘↓↑箭头选择，回车确认")), 1,
                        Qt::AlignHCenter);
    row->addWidget(strip);

    QScrollBar *bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        // Scrolled: the rows that come into view are needed now.
        buildRowsUpTo(rowsWanted());
        m_model->scrollOffset = value;
        m_model->maxScrollOffset = bar->maximum();
        if (!m_syncingScroll && value >= bar->maximum() && bar->maximum() > 0)
            m_model->reachedEnd();
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) { m_model->maxScrollOffset = max; });
    connect(m_model, &GoodsBillOverlayModel::scrollTo, this, [this, bar](double offset) {
        m_syncingScroll = true;
        bar->setValue(int(offset));
        m_syncingScroll = false;
    });
    connect(m_model, &GoodsBillOverlayModel::changed, this, [this] { rebuild(); });

    setGeometry(window ? window->rect() : QRect());
    if (window)
        window->installEventFilter(this);
    rebuild();
    show();
    raise();
}

GoodsBillOverlay::~GoodsBillOverlay() = default;

void GoodsBillOverlay::mousePressEvent(QMouseEvent *e)
{
    // Beside the panel: the layer closes the list.
    if (!m_panel->geometry().contains(e->position().toPoint()))
        m_model->dismiss();
}

bool GoodsBillOverlay::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == parentWidget() && e->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutPanel();
    }
    if (watched == m_panel && (e->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(e);
        using K = GoodsBillOverlayModel::Key;
        K k = K::other;
        switch (key->key()) {
        case Qt::Key_Escape: k = K::escape; break;
        case Qt::Key_Down: k = K::down; break;
        case Qt::Key_Up: k = K::up; break;
        case Qt::Key_PageDown: k = K::pageDown; break;
        case Qt::Key_PageUp: k = K::pageUp; break;
        case Qt::Key_Return: case Qt::Key_Enter: k = K::enter; break;
        default: break;
        }
        if (k != K::other) {
            m_model->key(k);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void GoodsBillOverlay::rebuild()
{
    const int selected = m_model->selectedIndex();
    const QList<BillGoodsData> &goods = m_model->goodsList();
    // Rows stay while what they show stays: a next page only adds its own, a new highlight
    // repaints two rows.
    QString listKey = m_model->searchText();
    for (int key = 0; key < 5; ++key)
        listKey += m_model->column(key) ? QLatin1Char('1') : QLatin1Char('0');
    int kept = listKey == m_listKey ? int(std::min(m_rows.size(), goods.size())) : 0;
    for (int i = 0; i < kept; ++i)
        if (m_rowKeys[i] != rowKey(goods[i])) {
            kept = i;
            break;
        }
    m_listKey = listKey;
    while (m_rows.size() > kept) {
        QWidget *row = m_rows.takeLast();
        m_rowKeys.removeLast();
        m_listLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    if (!m_footer) {
        m_footer = new QLabel(m_listHost);
        m_footer->setObjectName(QStringLiteral("overlayFooter"));
        m_footer->setAlignment(Qt::AlignCenter);
        m_footer->setFixedHeight(goods_bill_overlay_ui::rowHeight());
        m_listLayout->addWidget(m_footer);
        m_listLayout->addStretch(1);
    }
    m_footer->setText(m_model->loading() && !m_model->noMore()
                          ? tt("加载中...")
                          : ttArgs(QStringLiteral("全部共%s条数据"), {QString::number(goods.size())}));
    delete m_settings;
    m_settings = nullptr;
    if (m_model->showSettings()) {
        m_settings = buildSettings();
        static_cast<QHBoxLayout *>(m_panel->layout())->addWidget(m_settings);
    }
    layoutPanel();
    // The highlighted row at once (keys move it), the other rows in view a few a turn.
    if (selected >= 0)
        buildRowsUpTo(selected + 1);
    const int wanted = rowsWanted();
    buildRowsUpTo(std::min(wanted, int(m_rows.size()) + goods_bill_overlay_ui::kRowsPerTurn));
    if (m_rows.size() < wanted)
        queueRows(m_work.latest(slot::rows));
    for (int i = 0; i < m_rows.size(); ++i)
        static_cast<goods_bill_overlay_ui::GoodsBillOverlayRow *>(m_rows[i])->setSelected(i == selected);
    if (selected >= 0)
        showRow(selected);
}

void GoodsBillOverlay::queueRows(ScreenWork::Ticket ticket)
{
    // A list rebuilt again makes the ticket of the one before stale.
    inTurns(this, ticket, [this] {
        const int wanted = rowsWanted();
        buildRowsUpTo(std::min(wanted, int(m_rows.size()) + goods_bill_overlay_ui::kRowsPerTurn));
        return m_rows.size() < wanted;
    });
}

void GoodsBillOverlay::showRow(int index)
{
    // By its place in the list: a row just built has no geometry before the layout runs.
    const int rowH = goods_bill_overlay_ui::rowHeight();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int view = m_scroll->viewport()->height();
    const int top = index * rowH;
    if (top < bar->value())
        bar->setValue(top);
    else if (top + rowH > bar->value() + view)
        bar->setValue(top + rowH - view);
}

QString GoodsBillOverlay::rowKey(const BillGoodsData &goods) const
{
    return QStringLiteral("%1/%2/%3").arg(goods.id.value_or(0)).arg(goods.autoId).arg(m_model->isPinned(goods));
}

int GoodsBillOverlay::rowsWanted() const
{
    // The rows in the panel's view from the scroll position, one more for a part-shown row.
    const int rowH = std::max(1, goods_bill_overlay_ui::rowHeight());
    const int view = std::max(m_scroll->viewport()->height(), m_panel->height());
    const int shown = (m_scroll->verticalScrollBar()->value() + view) / rowH + 1;
    return int(std::min<qsizetype>(shown, m_model->goodsList().size()));
}

void GoodsBillOverlay::buildRowsUpTo(int count)
{
    const QList<BillGoodsData> &goods = m_model->goodsList();
    count = int(std::min<qsizetype>(count, goods.size()));
    if (m_rows.size() >= count)
        return;
    const int selected = m_model->selectedIndex();
    while (m_rows.size() < count) {
        const int i = int(m_rows.size());
        auto *w = static_cast<goods_bill_overlay_ui::GoodsBillOverlayRow *>(buildRow(goods.at(i), i));
        w->setSelected(i == selected);
        m_rows.append(w);
        m_rowKeys.append(rowKey(goods.at(i)));
        // Shown by the layout once it has its place: shown now, it would be laid out twice.
        m_listLayout->insertWidget(i, w);
    }
    m_unbuilt->changeSize(0, int(goods.size() - m_rows.size()) * goods_bill_overlay_ui::rowHeight(),
                          QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_listLayout->invalidate();
}

void GoodsBillOverlay::paintEvent(QPaintEvent *)
{
    // The panel's shadow, drawn here beneath it in rings that fade outwards: an effect on the
    // panel would paint the whole panel into a picture and blur it at every repaint inside it.
    if (!m_panel->isVisible())
        return;
    using namespace goods_bill_overlay_ui;
    QPainter p(this);
    const QRectF panel = QRectF(m_panel->geometry()).translated(0, kShadowDrop);
    const auto ring = [&panel](int d) {
        QPainterPath path;
        path.addRoundedRect(panel.adjusted(-d, -d, d, d), 6 + d, 6 + d);
        return path;
    };
    for (int d = 1; d <= kShadowReach; ++d) {
        const int alpha = int(std::lround(kShadowAlpha * 0.5 * std::erfc(d / (4.0 * std::sqrt(2.0)))));
        if (alpha <= 0)
            break;
        QPainterPath band = ring(d);
        band.addPath(ring(d - 1));
        band.setFillRule(Qt::OddEvenFill);
        p.fillPath(band, QColor(0, 0, 0, alpha));
    }
}

void GoodsBillOverlay::layoutPanel()
{
    const QRect before = m_panel->isVisible() ? m_panel->geometry() : QRect();
    const QRect r = m_model->geometry(m_anchor, height());
    m_panel->setGeometry(r);
    m_panel->setVisible(r.height() > 0);
    if (before != (m_panel->isVisible() ? r : QRect())) {
        const int m = goods_bill_overlay_ui::kShadowReach + goods_bill_overlay_ui::kShadowDrop;
        update(before.adjusted(-m, -m, m, m));
        update(r.adjusted(-m, -m, m, m));
    }
}

QWidget *GoodsBillOverlay::buildRow(const BillGoodsData &goods, int index)
{
    using namespace goods_bill_overlay_ui;
    // Made in its place: a tree moved under a new parent is styled again.
    auto *w = new GoodsBillOverlayRow(m_model, index, m_listHost);
    w->setObjectName(QStringLiteral("overlayRow"));
    w->setProperty("goodsIndex", index);
    w->setFixedHeight(rowHeight());
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(4, 0, 4, 0);
    h->setSpacing(6);
    const QString search = m_model->searchText();
    if (m_model->column(0) && !goods.photo.isEmpty()) {
        auto *pic = new QLabel;
        pic->setObjectName(QStringLiteral("overlayPhoto"));
        pic->setFixedSize(30, 30);
        pic->setProperty("photo", goods.photo + QStringLiteral("?imageMogr2/crop/200x200/gravity/center"));
        h->addWidget(pic);
    }
    const QString title = goods.code.isEmpty() ? goods.name : goods.code + QStringLiteral("-") + goods.name;
    h->addWidget(markedLabel(w, title, search), 1);
    const auto cell = [h](QWidget *child) {
        child->setFixedWidth(100);
        h->addWidget(child);
    };
    if (goods.type == 1) {
        if (m_model->column(1)) {
            auto *badge = new QLabel(tt("服务"));
            badge->setObjectName(QStringLiteral("overlayServiceBadge"));
            badge->setStyleSheet(QStringLiteral("color:%1;border:1px solid %1;border-radius:3px;padding:0 3px;")
                                     .arg(kServiceBlue.name()));
            badge->setFixedHeight(18);
            h->addWidget(badge);
        }
    } else {
        if (m_model->column(1))
            cell(markedLabel(w, tt("库") + tt("：") + roundToQty(goods.stockQty), search));
        if (m_model->column(2))
            cell(markedLabel(w, tt("订") + tt("：") + roundToQty(goods.stockOrderQty), search));
    }
    if (m_model->column(3))
        cell(markedLabel(w, tt("价") + tt("：") + roundToPrice(goods.price), search, WidgetTheme::grey()));
    if (m_model->column(4)) {
        const bool pinned = m_model->isPinned(goods);
        ExIconButtonParams p;
        p.icon = pinned ? kPinnedIcon : kPinIcon;
        p.iconSize = 14;
        p.iconColor = pinned ? WidgetTheme::primary() : WidgetTheme::grey();
        p.tooltip = pinned ? tt("右键取消置顶") : tt("置顶");
        QPointer<GoodsBillOverlayModel> model(m_model);
        p.onPressed = [model, goods] {
            if (model)
                model->pin(goods);
        };
        auto *pin = new GoodsBillOverlayPin(std::move(p), [model, goods] {
            if (model)
                model->unpin(goods);
        });
        pin->setObjectName(QStringLiteral("overlayPin"));
        h->addWidget(pin);
    }
    return w;
}

QWidget *GoodsBillOverlay::buildSettings()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("overlaySettings"));
    box->setFixedWidth(100);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    v->addWidget(new QLabel(QStringLiteral("--- ") + tt("排序") + QStringLiteral(" ------")));
    const QStringList sorts = m_model->sortNames();
    for (int i = 0; i < sorts.size(); ++i) {
        ExIconButtonParams p;
        p.text = sorts[i];
        if (i == m_model->sortIndex())
            p.icon = m_model->sortAsc() ? goods_bill_overlay_ui::kAscIcon : goods_bill_overlay_ui::kDescIcon;
        p.iconSize = 14;
        QPointer<GoodsBillOverlayModel> model(m_model);
        p.onPressed = [model, i] {
            if (model)
                model->setSortType(i);
        };
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(QStringLiteral("overlaySort%1").arg(i));
        v->addWidget(b);
    }
    v->addWidget(new QLabel(QStringLiteral("--- ") + tt("列显示") + QStringLiteral(" ------")));
    const QStringList columns = m_model->columnNames();
    for (int i = 0; i < columns.size(); ++i) {
        auto *check = new QCheckBox(columns[i]);
        check->setObjectName(QStringLiteral("overlayColumn%1").arg(i));
        check->setChecked(m_model->column(i));
        check->setFocusPolicy(Qt::NoFocus);
        QPointer<GoodsBillOverlayModel> model(m_model);
        connect(check, &QCheckBox::toggled, this, [model, i] {
            if (model)
                QMetaObject::invokeMethod(model, [model, i] {
                    if (model)
                        model->toggleColumn(i);
                }, Qt::QueuedConnection);
        });
        v->addWidget(check);
    }
    v->addStretch(1);
    return box;
}

#include "moc_goods_bill_overlay.cpp"
