#include "pages/home/block/home_tab_block.h"
#include "pages/home/block/home_block_parts.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/home/dashboard_blocks.h"
#include "pages/home/home_page.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

using namespace dashboard;

namespace {

void openHeaderTarget(const TapTarget &t) { Routes::inst().to(FormRouteList::buildNamed(t.route, t.arguments)); }

// A rich text that runs `onTap` when a click is released on it.
class HeaderTapText : public SuperRichText {
public:
    HeaderTapText(QList<MarkerText> markers, const QString &text, SuperRichTextParams params, std::function<void()> onTap,
                  QWidget *parent)
        : SuperRichText(std::move(markers), text, params, parent), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Accepted, so that the release comes here too.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (rect().contains(e->pos()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

const char *const kHeaderAreas[5][2] = {
    {"货品", "首先应建立你的货品资料，方便后续业务。如果你此前有excel格式的货品资料，可批量导入。"},
    {"进货", "建好货品资料和供应商资料后，就可以进行开进货单业务，进货单入库后，将增加你的库存，同时产生对供货商的应付款。"},
    {"库存", "主要用于商品库存查询及盘点等业务，调拨模块主要用于多个店铺库存之间的调配。"},
    {"销售", "建立客户和不同的报价类型后，开销售单会自动带出客户对应价格。下单后，库存减少，改变客户应收款等。"},
    {"资金", "使用收付款单对往来单位进行结算。使用费用收入单记录企业内部账务。系统支持多店铺收支分账，核算利润，资产等相关报表。"},
};

} // namespace

HomeTabBlock::HomeTabBlock(HomeTabController *tabController, QWidget *parent)
    : QWidget(parent), m_tabs(tabController), m_model(std::make_shared<SaleBlockModel>()) {
    setObjectName(QStringLiteral("HomeTabBlock"));
    // 200 high where the head has room; the expanded head gives it what is left.
    setMinimumHeight(0);
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("headerPager"));
    rebuild();
    if (m_tabs)
        connect(m_tabs, &HomeTabController::valueChanged, this, [this](double) { _listenTabScroll(); });
    // A theme or language change redraws the panels; it does not reload the figures.
    StateNotify::inst().listen(QStringLiteral("refreshHomePage"), this, [this](const QVariant &) { rebuild(); });
    loadData();
}

HomeTabBlock::~HomeTabBlock() = default;

const BlockSaleData &HomeTabBlock::saleData() const { return m_model->saleData; }

void HomeTabBlock::loadData() {
    // A pager gone from the screen keeps the record (the model) without redrawing.
    homeblock::loadAndRedraw(work().alive(), m_model, [](SaleBlockModel &m) { return m.loadData(); },
                             [this] { rebuild(); });
}

void HomeTabBlock::rebuild() {
    qDeleteAll(m_panels);
    m_panels.clear();
    const QColor dim = RGB::withOpacity(Qt::white, 0.54);

    auto *first = new QWidget(m_strip);
    first->setObjectName(QStringLiteral("headerPanel0"));
    auto *row = new QHBoxLayout(first);
    row->setContentsMargins(20, 20, 10, 10);
    auto *texts = new QVBoxLayout;
    SuperRichTextParams sp;
    sp.style = textStyle(13, dim);
    m_sale = new HeaderTapText({MarkerText(QStringLiteral("┋"), textStyle(15, Qt::white, true))},
                               headerSaleText(m_model->saleData), sp,
                               [] { openHeaderTarget(SaleBlockModel::cardTarget()); }, first);
    m_sale->setObjectName(QStringLiteral("headerSale"));
    SuperRichTextParams rp;
    rp.style = textStyle(11, QColor::fromRgba(0xFFFBCE53));
    auto model = m_model;
    m_receipts = new HeaderTapText({}, headerReceiptsText(m_model->saleData), rp,
                                   [model] { openHeaderTarget(model->receiptsTarget()); }, first);
    m_receipts->setObjectName(QStringLiteral("headerReceipts"));
    texts->addWidget(m_sale);
    texts->addSpacing(8);
    texts->addWidget(m_receipts);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    ExIconButtonParams bp;
    bp.icon = 0xE74C;
    bp.iconSize = 20;
    bp.iconColor = dim;
    bp.width = 50;
    bp.height = 50;
    bp.skipTraversal = false;
    bp.onPressed = [this] { loadData(); };
    auto *refresh = new ExIconButton(bp, first);
    refresh->setObjectName(QStringLiteral("headerRefresh"));
    row->addWidget(refresh, 0, Qt::AlignTop);
    m_panels << first;

    for (int i = 0; i < 5; ++i) {
        auto *p = new QWidget(m_strip);
        p->setObjectName(QStringLiteral("headerPanel%1").arg(i + 1));
        auto *col = new QVBoxLayout(p);
        col->setContentsMargins(20, 20, 20, 10);
        auto *head = new QLabel(tt(QString::fromUtf8(kHeaderAreas[i][0])), p);
        head->setFont(textStyle(16, Qt::white, true).font());
        head->setStyleSheet(QStringLiteral("color:white;"));
        auto *body = new QLabel(tt(QString::fromUtf8(kHeaderAreas[i][1])), p);
        body->setWordWrap(true);
        body->setFont(textStyle(12).font());
        body->setStyleSheet(QStringLiteral("color:%1;").arg(dim.name(QColor::HexArgb)));
        col->addWidget(head);
        col->addWidget(body);
        col->addStretch(1);
        m_panels << p;
    }
    for (QWidget *p : std::as_const(m_panels))
        p->show();
    place();
}

void HomeTabBlock::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    m_pageWidth = width();
    place();
}

void HomeTabBlock::place() {
    const int w = int(m_pageWidth);
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setGeometry(i * w, 0, w, height());
    m_strip->resize(w * int(m_panels.size()), height());
    _listenTabScroll();
}

void HomeTabBlock::_listenTabScroll() {
    m_offset = pagerOffset(m_tabs ? m_tabs->value() : 0, m_pageWidth);
    m_strip->move(-int(std::lround(m_offset)), 0);
}

HorizontalDrawLine::HorizontalDrawLine(QColor color, double left, double right, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_left(left), m_right(right) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HorizontalDrawLine::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(QPen(m_color, 1));
    const LineSpan s = lineSpan(width(), height(), m_left, m_right);
    p.drawLine(QPointF(s.x1, s.y), QPointF(s.x2, s.y));
}

#include "moc_home_tab_block.cpp"
