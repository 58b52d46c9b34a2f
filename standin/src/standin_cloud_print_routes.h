#pragma once
// The cloud printing service, at addresses outside the firm API:
//   GET  /api/external_api/printer_list?deviceId=&deviceKey=   the printers of a box
//   POST /api/print/job                                         a multipart job with "jobFile"
// Both need the header "ApiKey" (the stand-in's cloud key, written by --config-out). An
// unknown box or a wrong box key answers code 401 with a message; a job without one of its
// fields or without a PNG "jobFile" answers code 400. Answers are the service's own form
// {"code", "msg", "data": {"row", "total"}}; code 200 is success.
//
//   auto &cloud = standin::cloudPrint(server);   // installs the routes once
//   cloud.mode = CloudPrintStandin::Mode::Refuse; // the next answers
#include "standin_server.h"

#include <QList>
#include <QObject>
#include <QPair>

namespace standin {

class CloudPrintStandin : public QObject {
    Q_OBJECT
public:
    // Ok: code 200. Accepted: HTTP 201. Refuse: code refuseCode with refuseMessage. ServerError:
    // HTTP 500. Stall: no answer for stallMs.
    enum class Mode { Ok, Accepted, Refuse, ServerError, Stall };

    explicit CloudPrintStandin(Server &server);

    struct Box {
        QString id;
        QString key;
        Json printers = Json::array(); // rows as the service lists them
    };
    QList<Box> boxes;
    Mode mode = Mode::Ok;
    int refuseCode = 500;
    QString refuseMessage = QStringLiteral("打印机离线");
    int stallMs = 60000;

    struct Job {
        QList<QPair<QString, QString>> fields; // in the order sent
        QString fileName;
        QByteArray png;
    };
    QList<Job> jobs;

    static QString apiRoot(const Server &server);

private:
    Reply answer(const Request &req, bool job);
    Server &m_server;
};

CloudPrintStandin &cloudPrint(Server &server);

} // namespace standin
