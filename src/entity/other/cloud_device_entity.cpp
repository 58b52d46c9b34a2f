#include "entity/other/cloud_device_entity.h"

#include "json/json_record.h"
#include "util/language.h"

JSON_RECORD(CloudDeviceDataRow,
    F("MDL", mdl),
    F("drivce_name", drivceName),
    F("driver_name", driverName),
    F("driver_type", driverType),
    F("id", id),
    F("isPrinter", isPrinter),
    F("port", port),
    F("printer_name", printerName),
    F("printer_state", printerState),
    F("product", product),
    F("species", species),
    F("support_status", supportStatus),
    F("type", type),
    F("device_id", deviceId),
    F("device_key", deviceKey));

JSON_RECORD(CloudDeviceData,
    F("row", row),
    F("total", total));

JSON_RECORD(CloudDeviceEntity,
    F("code", code),
    F("data", data));

QString cloudDriverTypeText(qint64 driverType) {
    if (driverType == 0)
        return QStringLiteral("待适配");
    if (driverType == 1)
        return QStringLiteral("已适配");
    return QStringLiteral("不支持");
}

QString cloudPrinterStateText(const QString &printerState) {
    if (printerState == QLatin1String("idle"))
        return QStringLiteral("空闲");
    if (printerState == QLatin1String("printing"))
        return QStringLiteral("打印中");
    if (printerState == QLatin1String("stopped"))
        return QStringLiteral("异常");
    return QStringLiteral("未知");
}

QString cloudSpeciesText(qint64 species) {
    static const QStringList kinds = {QStringLiteral("未知"), QStringLiteral("针式"), QStringLiteral("小票"),
                                      QStringLiteral("标签"), QStringLiteral("激光"), QStringLiteral("喷墨"),
                                      QStringLiteral("热升华"), QStringLiteral("证卡")};
    return species >= 0 && species < kinds.size() ? kinds.at(qsizetype(species)) : QString();
}

QString cloudPrinterStatusLine(const CloudDeviceDataRow &row) {
    const QString kind = cloudSpeciesText(row.species);
    return ttArgs(QStringLiteral("类型：%s  适配：%s  状态：%s"),
                  {kind.isEmpty() ? kind : tt(kind), tt(cloudDriverTypeText(row.driverType)),
                   tt(cloudPrinterStateText(row.printerState))});
}
