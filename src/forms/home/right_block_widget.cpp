#include "forms/home/right_block_widget.h"

#include "model/home/dashboard_blocks.h"
#include "util/device_utils.h"
#include "util/language.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/common_widget/mouse_resize_widget.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace dashboard;

RightBlockWidget::RightBlockWidget(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RightBlockWidget"));
    m_width = ColumnWidth::initial(DeviceUtils::isPad());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *handle = new MouseResizeWidget([this](QPointF d) { dragBy(d.x()); }, Qt::Horizontal, this);
    handle->setFixedWidth(10);
    row->addWidget(handle);

    m_full = new QWidget(this);
    auto *col = new QVBoxLayout(m_full);
    col->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    auto *refresh = new QPushButton(tt(QStringLiteral("刷新数据")), m_full);
    refresh->setObjectName(QStringLiteral("refreshBlocks"));
    refresh->setFlat(true);
    connect(refresh, &QPushButton::clicked, this, [this] { _loadHomeBlock(); });
    auto *chooser = new QPushButton(QStringLiteral("⚙"), m_full);
    chooser->setObjectName(QStringLiteral("chooseBlocks"));
    chooser->setFlat(true);
    connect(chooser, &QPushButton::clicked, this, [this] { choose(); });
    head->addWidget(refresh);
    head->addStretch(1);
    head->addWidget(chooser);
    col->addLayout(head);
    m_scroll = new QScrollArea(m_full);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Mouse drag and Page Up/Down scroll the list.
    auto *pan = new MousePanScroll(m_scroll, {KeyType::Page}, Qt::Vertical, m_full);
    // Pulling the list down at its top reloads the blocks' figures, not the list.
    connect(pan, &MousePanScroll::pulledAtStart, this, [this] { refreshBlock(); });
    col->addWidget(pan, 1);
    row->addWidget(m_full);

    m_dots = new QLabel(QStringLiteral("..."), this);
    m_dots->setObjectName(QStringLiteral("blockDots"));
    static_cast<QLabel *>(m_dots)->setAlignment(Qt::AlignCenter);
    row->addWidget(m_dots);
    rebuild();
    applyWidth();
    _loadHomeBlock();
}

void RightBlockWidget::applyWidth() {
    const ColumnShape shape = ColumnWidth::shape(m_width);
    m_full->setVisible(shape == ColumnShape::Full);
    m_dots->setVisible(shape == ColumnShape::Dots);
    const int w = shape == ColumnShape::Nothing ? 0 : int(m_width);
    m_full->setFixedWidth(std::max(w, 0));
    m_dots->setFixedWidth(std::max(w, 0));
    setFixedWidth(10 + w);
}

void RightBlockWidget::dragBy(double dx) {
    const double window = this->window() ? this->window()->width() : 0;
    m_width = ColumnWidth::drag(m_width, dx, window);
    applyWidth();
}

void RightBlockWidget::rebuild() {
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("blockList"));
    auto *l = new QVBoxLayout(m_list);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    m_items = buildBlockList(m_blocks, m_list);
    for (const BlockItem &i : std::as_const(m_items))
        l->addWidget(i.view);
    l->addStretch(1);
    m_scroll->setWidget(m_list); // the old list and its blocks go with it
}

QCoro::Task<void> RightBlockWidget::_loadHomeBlock() {
    if (!ColumnWidth::loads(m_width))
        co_return;
    const ScreenWork::Ticket self = work().alive();
    std::optional<QList<BlockData>> shown = co_await self(loadColumn());
    if (!shown)
        co_return;
    m_blocks = std::move(*shown);
    rebuild();
    QTimer::singleShot(0, this, [this] { refreshBlock(); });
}

void RightBlockWidget::refreshBlock() {
    m_scroll->verticalScrollBar()->setValue(0);
    refreshBlockItems(m_items);
}

QCoro::Task<void> RightBlockWidget::choose() {
    if (!showTopBlockDialog)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    std::optional<QList<BlockData>> chosen = co_await self(showTopBlockDialog(this));
    if (!self)
        co_return;
    if (co_await self(applyChoice(std::move(chosen))) == ChoiceOutcome::Saved)
        co_await _loadHomeBlock();
}

#include "moc_right_block_widget.cpp"
