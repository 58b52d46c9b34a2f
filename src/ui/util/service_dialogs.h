#pragma once
// The customer-service contact dialog: the service's code picture and the chat code.
#include <QCoroTask>

class ServiceDialogs {
public:
    static QCoro::Task<void> openWechatServiceDialog();
};
