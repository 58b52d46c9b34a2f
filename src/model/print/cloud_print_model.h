#pragma once
// The cloud printing client: its own HTTP client with the service key (no signature, no
// sign-in token), the bound box's id and key, the printer list and the print job, and the
// texts of printer states, driver types and printer kinds.
#include "entity/other/cloud_device_entity.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QNetworkAccessManager;

// What a call gave: the printer rows of the answer, and an error text when the call failed
// outright (unreachable, time-out, an error status): the caller tells the user. A refusal
// or a 201-299 answer has already been shown and leaves the text empty with ok false.
struct CloudPrintAnswer {
    QList<CloudDeviceDataRow> rows;
    bool ok = false;
    QString error;
};

class CloudPrintModel {
public:
    // Creates the client and reads the bound box from "cloudDeviceIdKey".
    static void init();
    static inline QString boxId;
    static inline QString boxKey;

    // The printers the service lists for the bound box, each carrying the box's id and key;
    // empty without a box (no request is sent) or after any failure.
    static QCoro::Task<CloudPrintAnswer> printerList();
    // Posts one job: the fields (cloudJobFields) and the PNG as "jobFile". A refused job is
    // shown in a tips dialog "<message>，code：<code>".
    static QCoro::Task<CloudPrintAnswer> printJob(QByteArray png, QString fileName,
                                                  QList<QPair<QString, QString>> fields);

    // A box read from its QR code: "cloudDeviceIdKey" and the id and key in memory.
    static void bindBox(const QString &idKey);
    // The box text ("<id>:<key>") carried by a scanned code: the Base64 "token" of a web
    // address, each decoded byte one character; none when there is no such token.
    static std::optional<QString> boxTextOfCode(const QString &scanned);

    static QString getStateStr(const QString &state);
    static QString getDriverType(qint64 code);
    static QString getSpecs(qint64 index);

    // 30 seconds each (scaled like every time-out of the HTTP client).
    static inline int connectTimeoutMs = 30000;
    static inline int receiveTimeoutMs = 30000;

    static QNetworkAccessManager *client();

private:
    enum class Method { GET, POST };
    struct Form {
        QList<QPair<QString, QString>> fields;
        QByteArray file;
        QString fileName;
    };
    static QCoro::Task<CloudPrintAnswer> _request(Method method, QString path, QList<QPair<QString, QString>> query,
                                                  std::optional<Form> form, bool tipsOnRefusal);
};
