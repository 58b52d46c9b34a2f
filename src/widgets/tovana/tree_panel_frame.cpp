#include "ui/util/icon_provider.h"
#include "widgets/tovana/tree_panel_frame.h"

#include "util/env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/common_widget/mouse_resize_widget.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/list/context_menu.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

namespace {
constexpr int kCheckIcon = 0xE61A;
constexpr int kExpandedAllIcon = 0xE649;
constexpr int kCollapsedAllIcon = 0xE64C;
constexpr int kRowHeight = 30;

// A row: the label, bold in the primary colour with a check mark after it when selected, on
// a rounded tinted background.
class TreeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const bool selected = index.data(TreeNodeModel::SelectedRole).toBool();
        const QString label = index.data(Qt::DisplayRole).toString();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option.rect).adjusted(1, 1, -1, -1);
        if (selected) {
            QColor tint = WidgetTheme::primary();
            tint.setAlphaF(0.12);
            p->setPen(Qt::NoPen);
            p->setBrush(tint);
            p->drawRoundedRect(box, 5, 5);
        }
        QFont f = textStyle(13.6).font();
        f.setBold(selected);
        p->setFont(f);
        p->setPen(selected ? WidgetTheme::primary() : WidgetTheme::text());
        const QRectF textRect = box.adjusted(4, 0, -22, 0);
        const QString shown = QFontMetrics(f).elidedText(label, Qt::ElideRight, int(textRect.width()));
        p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
        if (selected) {
            const double x = textRect.left() + QFontMetrics(f).horizontalAdvance(shown) + 2;
            paintIconGlyph(*p, QRectF(x, box.top(), 18, box.height()), kCheckIcon, 16, WidgetTheme::primary());
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), kRowHeight));
        return s;
    }
};
} // namespace

// ---- TreeNodeView

TreeNodeView::TreeNodeView(TreeNodeModel *model, QWidget *parent) : QTreeView(parent), m_model(model) {
    setObjectName(QStringLiteral("treeNodeView"));
    setModel(model);
    setHeaderHidden(true);
    setItemDelegate(new TreeRowDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setFrameShape(QFrame::NoFrame);
    setIndentation(16);
    setUniformRowHeights(true);
    setMouseTracking(true);
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(500);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        const QModelIndex at = indexAt(m_pressPos);
        if (!at.isValid() || !onMenu)
            return;
        m_longPressed = true;
        onMenu(at.data(TreeNodeModel::KeyRole).toString(), m_pressPos);
    });
    auto report = [this](const QModelIndex &index, bool state) {
        if (!m_syncing && onExpansion)
            onExpansion(index.data(TreeNodeModel::KeyRole).toString(), state);
    };
    connect(this, &QTreeView::expanded, this, [report](const QModelIndex &i) { report(i, true); });
    connect(this, &QTreeView::collapsed, this, [report](const QModelIndex &i) { report(i, false); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { syncExpansion({}); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent) { syncExpansion(parent); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &, const QList<int> &roles) {
                if (roles.isEmpty() || roles.contains(TreeNodeModel::ExpandedRole)) {
                    m_syncing = true;
                    setExpanded(from, from.data(TreeNodeModel::ExpandedRole).toBool());
                    m_syncing = false;
                }
                viewport()->update();
            });
}

void TreeNodeView::syncExpansion(const QModelIndex &parent) {
    m_syncing = true;
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &p) {
        for (int r = 0; r < m_model->rowCount(p); ++r) {
            const QModelIndex i = m_model->index(r, 0, p);
            setExpanded(i, i.data(TreeNodeModel::ExpandedRole).toBool());
            walk(i);
        }
    };
    if (parent.isValid())
        setExpanded(parent, parent.data(TreeNodeModel::ExpandedRole).toBool());
    walk(parent);
    m_syncing = false;
}

QRect TreeNodeView::rowRect(const QString &key) const { return visualRect(m_model->indexOfKey(key)); }

void TreeNodeView::mousePressEvent(QMouseEvent *e) {
    m_pressPos = e->position().toPoint();
    m_longPressed = false;
    if (e->button() == Qt::LeftButton && indexAt(m_pressPos).isValid())
        m_longPress->start();
    QTreeView::mousePressEvent(e);
}

void TreeNodeView::mouseMoveEvent(QMouseEvent *e) {
    if (m_longPress->isActive() && (e->position().toPoint() - m_pressPos).manhattanLength() > 18)
        m_longPress->stop();
    QTreeView::mouseMoveEvent(e);
}

void TreeNodeView::mouseReleaseEvent(QMouseEvent *e) {
    m_longPress->stop();
    QTreeView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || m_longPressed)
        return;
    const QPoint pos = e->position().toPoint();
    const QModelIndex at = indexAt(pos);
    // A press on the expander only toggles; the row itself is a tap.
    if (!at.isValid() || at != indexAt(m_pressPos) || !visualRect(at).contains(pos))
        return;
    const QString key = at.data(TreeNodeModel::KeyRole).toString();
    if (!isExpanded(at) && m_model->rowCount(at) > 0)
        setExpanded(at, true);
    if (onTap)
        onTap(key);
}

void TreeNodeView::contextMenuEvent(QContextMenuEvent *e) {
    // Scroll areas get context menu events in viewport coordinates.
    const QPoint pos = e->pos();
    const QModelIndex at = indexAt(pos);
    if (at.isValid() && onMenu)
        onMenu(at.data(TreeNodeModel::KeyRole).toString(), pos);
    e->accept();
}

// ---- TreePanelFrame

TreePanelFrame::TreePanelFrame(TreePanelFrameParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params)), m_width(m_p.width) {
    m_model = new TreeNodeModel(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("treePanelBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setStyleSheet(QStringLiteral("#treePanelBox{border:1px solid %1;border-radius:5px;}")
                             .arg(WidgetTheme::theme().dividerColor.name(QColor::HexArgb)));
    auto *col = new QVBoxLayout(m_box);
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(0);

    m_header = new QWidget(m_box);
    m_header->setObjectName(QStringLiteral("treePanelHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setStyleSheet(QStringLiteral("#treePanelHeader{background:%1;border-top-left-radius:5px;"
                                           "border-top-right-radius:5px;}")
                                .arg(WidgetTheme::theme().secondaryHeaderColor.name(QColor::HexArgb)));
    m_header->setFixedHeight(qRound(30 * ENV::fontScaleFactor));
    auto *head = new QHBoxLayout(m_header);
    head->setContentsMargins(6, 0, 4, 0);
    head->setSpacing(2);
    m_title = new QLabel(m_p.title, m_header);
    m_title->setObjectName(QStringLiteral("treePanelTitle"));
    m_title->setFont(textStyle(13).font());
    head->addWidget(m_title);
    head->addStretch(1);
    // One button per icon; the one for the current state is shown.
    for (const int icon : {kExpandedAllIcon, kCollapsedAllIcon}) {
        ExIconButtonParams expand;
        expand.icon = icon;
        expand.iconSize = 18;
        expand.tooltip = m_p.expandTip;
        expand.onPressed = [this] { toggleExpandAll(); };
        auto *button = new ExIconButton(expand, m_header);
        head->addWidget(button);
        (icon == kExpandedAllIcon ? m_expandedAllButton : m_expandButton) = button;
    }
    m_expandButton->setObjectName(QStringLiteral("expandAllButton"));
    m_expandedAllButton->setObjectName(QStringLiteral("expandAllButton"));
    ExIconButtonParams clear;
    clear.icon = IconCode::clear;
    clear.iconSize = 18;
    clear.tooltip = m_p.clearTip;
    clear.onPressed = [this] { clearSelection(); };
    m_clearButton = new ExIconButton(clear, m_header);
    m_clearButton->setObjectName(QStringLiteral("clearSelectionButton"));
    head->addWidget(m_clearButton);
    col->addWidget(m_header);

    auto *divider = new QFrame(m_box);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("color:%1;").arg(WidgetTheme::theme().dividerColor.name(QColor::HexArgb)));
    col->addWidget(divider);

    m_view = new TreeNodeView(m_model);
    if (!m_p.rowTip.isEmpty())
        m_view->viewport()->setToolTip(m_p.rowTip);
    m_view->onTap = [this](const QString &key) { select(key); };
    m_view->onExpansion = [this](const QString &key, bool expanded) {
        std::optional<TreeNode> node = m_model->findNode(key);
        if (!node)
            return;
        node->expanded = expanded;
        m_model->replaceNode(*node);
    };
    m_view->onMenu = [this](const QString &key, QPoint at) { openMenu(key, at); };
    m_treeHolder = new MousePanScroll(m_view, {KeyType::Page}, Qt::Vertical, m_box);
    col->addWidget(m_treeHolder, 1);
    col->addStretch(0);
    row->addWidget(m_box);

    auto *grip = new MouseResizeWidget([this](QPointF d) { dragBy(d.x()); }, Qt::Horizontal, this);
    row->addWidget(grip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TreePanelFrame::refresh);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TreePanelFrame::refresh);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TreePanelFrame::refresh);
    refresh();
}

void TreePanelFrame::refresh() {
    const bool wide = m_width > kNarrowWidth;
    m_box->setFixedWidth(qMax(0, qRound(m_width)));
    m_expandButton->setVisible(wide && !m_expandAll);
    m_expandedAllButton->setVisible(wide && m_expandAll);
    m_clearButton->setVisible(wide);
    m_treeHolder->setVisible(wide && !m_model->isEmpty());
    update();
}

void TreePanelFrame::setRoots(const QList<TreeNode> &roots) { m_model->setTree(roots, m_selectedKey); }

bool TreePanelFrame::select(const QString &key) {
    if (key == m_selectedKey)
        return false;
    setSelectedKey(key);
    if (onSelect) {
        const std::optional<TreeNode> node = m_model->findNode(key);
        onSelect(node.value_or(TreeNode{key, {}, {}, false}));
    }
    return true;
}

void TreePanelFrame::setSelectedKey(const QString &key) {
    m_selectedKey = key;
    m_model->setSelectedKey(key);
    refresh();
}

void TreePanelFrame::clearSelection() {
    setSelectedKey(QString());
    if (onClear)
        onClear();
}

void TreePanelFrame::toggleExpandAll() {
    m_expandAll = !m_expandAll;
    if (m_expandAll)
        m_model->collapseAll();
    else
        m_model->expandAll();
    refresh();
}

void TreePanelFrame::dragBy(double dx) {
    m_width += dx;
    const double limit = m_p.maxWidthNow ? m_p.maxWidthNow() : m_p.maxWidth;
    m_width = std::clamp(m_width, 0.0, std::max(0.0, limit));
    refresh();
    if (m_p.onWidthChanged)
        m_p.onWidthChanged(m_width);
}

QWidget *TreePanelFrame::menuButton(const QString &text, std::function<void()> action, const QString &name) {
    auto self = std::make_shared<QPointer<QWidget>>();
    ExIconButtonParams p;
    p.text = text;
    p.textStyle = textStyle(13);
    p.width = 120;
    p.height = 40;
    p.onPressed = [self, action] {
        if (*self)
            if (ModalRoute *route = ModalRoute::of(*self))
                route->pop();
        if (action)
            action();
    };
    auto *button = new ExIconButton(p);
    *self = button;
    if (!name.isEmpty())
        button->setObjectName(name);
    return button;
}

void TreePanelFrame::openMenu(const QString &key, QPoint at) {
    // The node is chosen before its menu opens, also where the menu is empty.
    select(key);
    const std::optional<TreeNode> node = m_model->findNode(key);
    if (!node || !menuEntries)
        return;
    QList<QWidget *> entries = menuEntries(*node);
    if (entries.isEmpty())
        return;
    // Under the row, where the pointer is.
    const QRect rowRect = m_view->rowRect(key);
    QPoint point(at.x(), rowRect.isValid() ? rowRect.bottom() : at.y());
    QWidget *window = this->window();
    point = m_view->viewport()->mapTo(window, point);
    auto shared = std::make_shared<QList<QWidget *>>(entries);
    showContextMenu(
        [shared](QWidget *) {
            QList<QWidget *> list = *shared;
            shared->clear(); // handed over once
            return list;
        },
        window, point);
}

// ---- TreePanel

TreePanel::TreePanel(QWidget *parent) : QWidget(parent) {}

void TreePanel::placeFrame(TreePanelFrameParams params) {
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new TreePanelFrame(std::move(params), this);
    lay->addWidget(m_frame);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_frame->onSelect = [this](const TreeNode &node) { chosen(node); };
    m_frame->onClear = [this] { chosen(std::nullopt); };
    m_frame->menuEntries = [this](const TreeNode &node) { return menuEntries(node); };
}

QWidget *TreePanel::menuEntry(const QString &text, const TreeNode &node, std::function<void(const TreeNode &)> run,
                              const QString &name) {
    const ScreenWork::Ticket self = work().alive();
    return TreePanelFrame::menuButton(
        text,
        [self, node, run = std::move(run)] {
            if (self)
                run(node);
        },
        name);
}

InputDialogOptions TreePanel::nameOptions(int maxLength) {
    InputDialogOptions o;
    o.autoSelection = false;
    o.textAlign = Qt::AlignLeft;
    o.crossAxisAlignment = CrossAxisAlignment::start;
    o.maxLength = maxLength;
    return o;
}

QCoro::Task<std::optional<QString>> TreePanel::askNewName(QString current, QString title) {
    InputDialogOptions o = nameOptions(20);
    o.iniValue = current;
    QLabel *heading = treeDialogTitle(title);
    const std::optional<QString> text = co_await showInputDialog(heading, o);
    if (!text || text->isEmpty())
        co_return std::nullopt;
    co_return text;
}

void TreePanel::showName(const QString &key, const QString &name) {
    if (std::optional<TreeNode> shown = m_frame->model()->findNode(key)) {
        shown->label = name;
        m_frame->model()->replaceNode(*shown);
    }
}

#include "moc_tree_panel_frame.cpp"
