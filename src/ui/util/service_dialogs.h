#pragma once
// The customer-service contact dialog: the service's code picture and the chat code.
#include <QCoroTask>
#include <QString>

class ServiceDialogs {
public:
    static QCoro::Task<void> openWechatServiceDialog();
    // The service's code picture on the current region's image host (its centre 200 x 200).
    static QString serviceQrUrl();
};
