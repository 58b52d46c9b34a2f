#pragma once
// Shop service calls about one customer: points ledger and viewed goods.
#include "entity/base/customer_side_entity.h"
#include "entity/mall/tp_view_info_entity.h"
#include "entity/mall/tp_view_list_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class MallModel {
public:
    // GET "mall/points/list" with "page", "page_size", "tp_id"; empty when none.
    static QCoro::Task<QList<PointsListData>> getPointsList(int page, int pageSize, qint64 tpId);
    // GET "mina/tp/view_info" with "id"; an empty summary when none.
    static QCoro::Task<TpViewInfoData> loadTpViewedInfo(qint64 tpId);
    // GET "mina/tp/view_list" with "id", "page", "page_size" 50 and "asc"/"desc" holding the
    // field when one is given; empty when none.
    static QCoro::Task<QList<TpViewListData>> loadTpViewedList(int page, bool asc, QString field, qint64 tpId);

    static constexpr int viewRequestSize = 50;
    // A viewed page below this many rows ends the list.
    static constexpr int viewPageSize = 30;
    // The points of a ledger row already used.
    static qint64 usedPoints(const PointsListData &row);
};

// The sort of the viewed-goods list: two options; choosing one flips the direction.
struct ViewGoodsSort {
    struct Option {
        QString title;
        QString tip;
        QString field;
    };
    static QList<Option> options();
    int index = 0;
    bool asc = false;
    void choose(int option);
    QString field() const;
};
