#include "util/jpush_utils.h"

#include <QDebug>

void JPushUtils::initAndForbidAuth() {}
void JPushUtils::registerDevice() {}
void JPushUtils::addListenNotification() {
    if (!hasClient())
        qDebug() << "极光sdk配置异常";
}
void JPushUtils::listenJpushReceive(const QVariantMap &message) {
    qDebug() << "------listenJpushReceive------" << message;
}
void JPushUtils::setAlias(const QString &) {}
void JPushUtils::resumePush() {}
void JPushUtils::stopPush() {}
