#include "model/print/cloud_print_model.h"

#include "entity/other/remembered_printer.h"
#include "network/base_entity.h"
#include "network/http_transport.h"
#include "util/app_config.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QUrl>
#include <QUrlQuery>

QNetworkAccessManager *CloudPrintModel::client() {
    static QNetworkAccessManager *manager = [] {
        auto *m = HttpTransport::newAppClient();
        m->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
        return m;
    }();
    return manager;
}

void CloudPrintModel::init() {
    client();
    const auto [id, key] = RememberedPrinter::boundBox();
    boxId = id;
    boxKey = key;
}

void CloudPrintModel::bindBox(const QString &idKey) {
    SpUtil::putString(RememberedPrinter::boxSecretKey, idKey);
    boxId = idKey.section(QLatin1Char(':'), 0, 0);
    boxKey = idKey.section(QLatin1Char(':'), -1);
}

std::optional<QString> CloudPrintModel::boxTextOfCode(const QString &scanned) {
    const QUrl url(scanned.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    if (token.isEmpty())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(token.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok || decoded.decoded.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(decoded.decoded);
}

QString CloudPrintModel::getStateStr(const QString &state) {
    const QString text = cloudPrinterStateText(state);
    return text == QStringLiteral("未知") ? text : tt(text);
}

QString CloudPrintModel::getDriverType(qint64 code) { return tt(cloudDriverTypeText(code)); }

QString CloudPrintModel::getSpecs(qint64 index) {
    const QString text = cloudSpeciesText(index);
    return text.isEmpty() ? text : tt(text);
}

QCoro::Task<CloudPrintAnswer> CloudPrintModel::_request(Method method, QString path,
                                                        QList<QPair<QString, QString>> query, std::optional<Form> form,
                                                        bool tipsOnRefusal) {
    CloudPrintAnswer out;
    RequestSpec spec;
    spec.method = method == Method::POST ? QStringLiteral("POST") : QStringLiteral("GET");
    spec.url = AppConfig::string("cloudPrint.apiUrl") + path;
    // Each value is encoded on its own, so an id holding "&" or "=" stays one parameter.
    for (const auto &[k, v] : query)
        spec.query[k.toStdString()] = v.toStdString();
    spec.setHeader("ApiKey", AppConfig::string("cloudPrint.ApiKey").toUtf8());
    if (form) {
        MultipartForm multi;
        for (const auto &[k, v] : form->fields)
            multi.addField(k, v);
        multi.addBytes(QStringLiteral("jobFile"), form->file, form->fileName, "image/png");
        spec.form = std::move(multi);
    }
    const NetOutcome net = co_await HttpTransport::send(client(), spec, connectTimeoutMs, receiveTimeoutMs);
    if (net.kind != NetOutcome::Kind::answer) {
        out.error = ExceptionHandle::handleException(net.failure).message;
        qDebug() << "cloud print" << path << "failed:" << net.failure.detail;
        co_return out;
    }
    if (net.status < 200 || net.status > 299) {
        out.error = ttArgs(QStringLiteral("云打印服务器错误（HTTP %s），请稍后重试"), {QString::number(net.status)});
        co_return out;
    }
    if (net.status != 200) {
        Toast::show(tt(QStringLiteral("云打印服务器连接失败，请稍后重试！")));
        co_return out;
    }
    const auto answer = BaseEntity<CloudDeviceEntity>::decode(net.body);
    const qint64 code = answer.code.value_or(0);
    if (code == 200 && !answer.unreadable) {
        out.ok = true;
        if (answer.data && answer.data->data)
            out.rows = answer.data->data->row;
        co_return out;
    }
    const QString message = answer.message.value_or(QString());
    if (tipsOnRefusal && DialogHooks::showTips) {
        TipsRequest tips;
        tips.content = message + tt(QStringLiteral("，code：")) + QString::number(code);
        co_await DialogHooks::showTips(tips);
    } else {
        qDebug() << "cloud print" << path << "refused:" << code << message;
    }
    co_return out;
}

QCoro::Task<CloudPrintAnswer> CloudPrintModel::printerList() {
    if (boxId.isEmpty()) {
        qDebug() << QString::fromUtf8("deviceId为空");
        co_return CloudPrintAnswer{};
    }
    const QString id = boxId;
    const QString key = boxKey;
    QList<QPair<QString, QString>> query;
    query.append({QString::fromLatin1("deviceId"), id});
    query.append({QString::fromLatin1("deviceKey"), key});
    CloudPrintAnswer answer =
        co_await _request(Method::GET, QString::fromLatin1("external_api/printer_list"), query, std::nullopt, false);
    for (auto &row : answer.rows) {
        row.deviceId = id;
        row.deviceKey = key;
    }
    co_return answer;
}

QCoro::Task<CloudPrintAnswer> CloudPrintModel::printJob(QByteArray png, QString fileName,
                                                        QList<QPair<QString, QString>> fields) {
    Form form{std::move(fields), std::move(png), std::move(fileName)};
    const QList<QPair<QString, QString>> noQuery;
    co_return co_await _request(Method::POST, QString::fromLatin1("print/job"), noQuery, std::move(form), true);
}
