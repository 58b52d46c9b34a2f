#include "util/jpush_utils.h"

#include <QDebug>

void JPushUtils::initAndForbidAuth() {}
void JPushUtils::registerDevice() {
    if (client && client->registerDevice)
        client->registerDevice();
}
void JPushUtils::addListenNotification() {
    if (!hasClient()) {
        qDebug() << "极光sdk配置异常";
        return;
    }
    if (client->addListenNotification)
        client->addListenNotification();
}
void JPushUtils::listenJpushReceive(const QVariantMap &message) {
    qDebug() << "------listenJpushReceive------" << message;
}
void JPushUtils::setAlias(const QString &alias) {
    if (client && client->setAlias)
        client->setAlias(alias);
}
void JPushUtils::resumePush() {}
void JPushUtils::stopPush() {
    if (client && client->stopPush)
        client->stopPush();
}
