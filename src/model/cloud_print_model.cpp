#include "model/cloud_print_model.h"

#include "util/sp_util.h"

#include <QStringList>

void CloudPrintModel::init() {
    const QStringList parts = SpUtil::getString(QStringLiteral("cloudDeviceIdKey")).value_or(QString()).split(QLatin1Char(':'));
    deviceId = parts.size() > 1 ? parts.first() : QString();
    deviceKey = parts.size() > 1 ? parts.last() : QString();
}
