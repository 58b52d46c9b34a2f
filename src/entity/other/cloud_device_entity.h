#pragma once
// The printers on the bound cloud print box, as the cloud printing service lists them (its own
// answer, not the firm service's envelope: "code" 200 is success).
#include "json/json_record_traits.h"

struct CloudDeviceDataRow {
    QString mdl; // "MDL": a remembered printer object with this key is a cloud printer
    QString drivceName; // spelled so by the service
    QString driverName;
    qint64 driverType = 0;
    qint64 id = 0;
    qint64 isPrinter = 0;
    qint64 port = 0;
    QString printerName;
    QString printerState;
    QString product;
    qint64 species = 0;
    bool supportStatus = false;
    qint64 type = 1;
    QString deviceId;
    QString deviceKey; // the box's credential: kept in the secret store, never in the preferences
};
JSON_RECORD_DECL(CloudDeviceDataRow);

struct CloudDeviceData {
    QList<CloudDeviceDataRow> row;
    qint64 total = 0;
};
JSON_RECORD_DECL(CloudDeviceData);

struct CloudDeviceEntity {
    qint64 code = 0;
    std::optional<CloudDeviceData> data;
};
JSON_RECORD_DECL(CloudDeviceEntity);

// The texts of a printer's entry (untranslated): its driver state, its state and its kind.
QString cloudDriverTypeText(qint64 driverType);
QString cloudPrinterStateText(const QString &printerState);
QString cloudSpeciesText(qint64 species); // "" beyond the list
// "类型：%s  适配：%s  状态：%s" filled with the three, translated.
QString cloudPrinterStatusLine(const CloudDeviceDataRow &row);
