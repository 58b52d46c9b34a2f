#pragma once
// The tracking of one parcel: company, number (copied on demand), the delivery state, the
// events newest first as the service lists them, the courier's contact and the last update.
// The record comes from the opener; the page calls no service.
#include "entity/other/logistics_entity.h"

#include <QWidget>

class CourierInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit CourierInfoPage(LogisticsData record, QWidget *parent = nullptr);
    // The record's JSON as the route's arguments.
    static QWidget *fromRoute(const nlohmann::ordered_json &arguments);
    const LogisticsData &record() const { return m_record; }
    // Puts the number on the clipboard and says so.
    void copyNumber();
    // Dials the courier when the platform can open "tel:" links.
    void callCourier();

private:
    LogisticsData m_record;
};
