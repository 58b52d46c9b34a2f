#include "pages/mall/widgets/coupon_list_widget.h"

#include "util/image_utils.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

CouponSmallWidget::CouponSmallWidget(const MallCouponData &coupon, int colorStyle, QWidget *parent)
    : QWidget(parent), m_ticket(MallPreviewRules::couponTicket(coupon, colorStyle)) {
    setObjectName(QStringLiteral("CouponSmallWidget"));
    setFixedSize(113, 58);
    m_picture.load(ImageUtils::getAssetImage(m_ticket.image));
    const QColor color(m_ticket.textColor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *left = new QVBoxLayout();
    left->setSpacing(0);
    left->setContentsMargins(0, 6, 0, 6);
    m_reduce = plainLabel(m_ticket.reduce, textStyle(20, color).withWeight(900), QStringLiteral("reduce"));
    m_reach = plainLabel(m_ticket.reach, textStyle(9, color), QStringLiteral("reach"));
    for (QLabel *l : {m_reduce, m_reach}) {
        l->setAlignment(Qt::AlignCenter);
        left->addWidget(l);
    }
    row->addLayout(left, 3);
    m_side = plainLabel(m_ticket.side, textStyle(9, color), QStringLiteral("side"));
    m_side->setAlignment(Qt::AlignCenter);
    row->addWidget(m_side, 1);
}

void CouponSmallWidget::paintEvent(QPaintEvent *) {
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(fittedRect(m_picture.deviceIndependentSize(), QRectF(rect()), BoxFit::contain), m_picture,
                 QRectF(m_picture.rect()));
}

CouponListWidget::CouponListWidget(const MallCouponEntity &record, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CouponListWidget"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (!record.data || record.data->isEmpty()) {
        setFixedHeight(0);
        return;
    }
    auto *strip = new QWidget();
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(5, 10, 5, 10);
    sl->setSpacing(0);
    for (const auto &coupon : *record.data) {
        if (!coupon)
            continue;
        auto *t = new CouponSmallWidget(*coupon, int(record.colorStyle.value_or(0)));
        sl->addSpacing(5);
        sl->addWidget(t);
        sl->addSpacing(5);
        m_tickets << t;
    }
    sl->addStretch();
    if (m_tickets.isEmpty()) {
        delete strip;
        setFixedHeight(0);
        return;
    }
    MousePanScrollViewParams sp;
    sp.direction = Qt::Horizontal;
    auto *view = new MousePanScrollView(strip, sp);
    lay->addWidget(view);
    setFixedHeight(78);
}

#include "moc_coupon_list_widget.cpp"
