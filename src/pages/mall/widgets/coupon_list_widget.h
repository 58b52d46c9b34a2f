#pragma once
// The coupon element's preview: a sideways row of small coupon tickets.
#include "entity/mall/mall_coupon_entity.h"
#include "model/mall/mall_preview_rules.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

class CouponSmallWidget : public QWidget {
    Q_OBJECT
public:
    CouponSmallWidget(const MallCouponData &coupon, int colorStyle, QWidget *parent = nullptr);
    const MallPreviewRules::CouponTicket &ticket() const { return m_ticket; }
    QLabel *reduceLabel() const { return m_reduce; }
    QLabel *reachLabel() const { return m_reach; }
    QLabel *sideLabel() const { return m_side; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    MallPreviewRules::CouponTicket m_ticket;
    QPixmap m_picture;
    QLabel *m_reduce = nullptr;
    QLabel *m_reach = nullptr;
    QLabel *m_side = nullptr;
};

class CouponListWidget : public QWidget {
    Q_OBJECT
public:
    explicit CouponListWidget(const MallCouponEntity &record, QWidget *parent = nullptr);
    bool takesRoom() const { return !m_tickets.isEmpty(); }
    const QList<CouponSmallWidget *> &tickets() const { return m_tickets; }

private:
    QList<CouponSmallWidget *> m_tickets;
};
