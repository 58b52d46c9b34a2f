#include "util/tencent_cos.h"

#include "network/dio_utils.h"
#include "network/http_transport.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/toast.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <vector>

namespace {
// A stalled store must not hold an editor for ever; the store answers small PUTs quickly.
constexpr int kPutInactivityMs = 60000;

std::optional<QString> textAt(const Json &answer, const char *outer, const char *inner) {
    const auto o = answer.find(outer);
    if (o == answer.end() || !o->is_object())
        return std::nullopt;
    const auto i = o->find(inner);
    if (i == o->end() || !i->is_string())
        return std::nullopt;
    return jsonQString(i->get<std::string>());
}
// The merchant application's documents are identity and bank papers: their keys stay out of
// the log (the folder is enough to follow a transfer).
bool cosKeyIsPrivate(const QString &key) { return key.startsWith(QLatin1String("license/")); }
QString cosLoggedKey(const QString &key) { return cosKeyIsPrivate(key) ? QStringLiteral("license/…") : key; }
} // namespace

void UploadMap::insert(const QString &key, UploadData data) {
    for (auto &item : m_items)
        if (item.first == key) {
            item.second = std::move(data);
            return;
        }
    m_items.append({key, std::move(data)});
}

bool UploadMap::contains(const QString &key) const {
    for (const auto &item : m_items)
        if (item.first == key)
            return true;
    return false;
}

QStringList UploadMap::keys() const {
    QStringList out;
    for (const auto &item : m_items)
        out << item.first;
    return out;
}

TencentCos::TencentCos() : m_client(HttpTransport::newAppClient()) {
    m_client->setTransferTimeout(kPutInactivityMs);
}

TencentCos &TencentCos::instance() {
    static TencentCos *cos = new TencentCos();
    return *cos;
}

QString TencentCos::objectUrl(const QString &key) { return ServerArea::currArea().storeUrl + QLatin1Char('/') + key; }

std::optional<QByteArray> TencentCos::readData(const UploadData &data) {
    if (const auto *bytes = std::get_if<QByteArray>(&data))
        return *bytes;
    QFile f(std::get<QString>(data));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

QCoro::Task<QString> TencentCos::getCosSign(QString key) {
    Json query = Json::object();
    query["cos_name"] = key.toStdString();
    query["method"] = "PUT";
    const SuccessCallback<Json> noCallback;
    const auto answer = co_await DioUtils::requestData<Json>(Method::GET, QStringLiteral("other/cos/sign"), noCallback, query);
    if (!answer)
        co_return QString();
    co_return textAt(*answer, "data", "sign").value_or(QString());
}

QCoro::Task<std::optional<QHash<QString, QString>>> TencentCos::getCosSignList(QStringList keys) {
    if (keys.isEmpty())
        co_return QHash<QString, QString>{};
    Json query = Json::object();
    query["cos_name_list"] = keys.join(QLatin1Char(',')).toStdString();
    query["method"] = "PUT";
    const SuccessCallback<Json> noCallback;
    const auto answer =
        co_await DioUtils::requestData<Json>(Method::GET, QStringLiteral("other/cos/sign_list"), noCallback, query);
    if (!answer)
        co_return QHash<QString, QString>{};
    const auto data = answer->find("data");
    if (data == answer->end() || !data->is_object())
        co_return std::nullopt;
    const auto sign = data->find("sign");
    if (sign == data->end() || !sign->is_object())
        co_return std::nullopt;
    QHash<QString, QString> out;
    for (auto it = sign->begin(); it != sign->end(); ++it)
        if (it.value().is_string())
            out.insert(jsonQString(it.key()), jsonQString(it.value().get<std::string>()));
    co_return out;
}

QCoro::Task<bool> TencentCos::put(QString key, QByteArray body, QString authorization) {
    QNetworkRequest request{QUrl(objectUrl(key))};
    request.setRawHeader("Authorization", authorization.toUtf8());
    QNetworkReply *reply = m_client->put(request, body);
    if (!reply->isFinished())
        co_await reply;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200) {
        qDebug().noquote() << cosLoggedKey(key) << QStringLiteral("☆☆☆☆上传成功！☆☆☆☆");
        co_return true;
    }
    if (status > 0)
        qDebug().noquote() << cosLoggedKey(key) << "store answered" << status;
    else if (cosKeyIsPrivate(key)) // the error text names the address, and with it the key
        qDebug().noquote() << QStringLiteral("☆☆☆☆上传失败☆☆☆☆:") << cosLoggedKey(key) << reply->error();
    else
        qDebug().noquote() << QStringLiteral("☆☆☆☆上传失败☆☆☆☆:") << reply->errorString();
    co_return false;
}

QCoro::Task<bool> TencentCos::upload(QString key, std::optional<QByteArray> bytes, QString filePath) {
    QByteArray body;
    if (!filePath.isEmpty()) {
        const auto read = readData(UploadData(filePath));
        if (!read) {
            // An unreadable file must not be stored as an empty object.
            Toast::show(tt(QStringLiteral("没有传入图片数据！")));
            co_return false;
        }
        body = *read;
    } else if (bytes) {
        body = *bytes;
    } else {
        Toast::show(tt(QStringLiteral("没有传入图片数据！")));
        co_return false;
    }
    const QString sign = co_await getCosSign(key);
    if (sign.isEmpty()) {
        Toast::show(tt(QStringLiteral("请求签名失败！")));
        co_return false;
    }
    co_return co_await put(key, body, sign);
}

QCoro::Task<bool> TencentCos::uploadList(UploadMap map) {
    Toast::show(tt(QStringLiteral("正在上传图片...")));
    if (map.isEmpty()) {
        Toast::dismissAll();
        co_return true;
    }
    const auto signs = co_await getCosSignList(map.keys());
    if (!signs || signs->size() != map.size()) {
        Toast::dismissAll();
        co_return false;
    }
    // Every value must belong to one of our keys, else a key would go out unsigned.
    for (const QString &key : map.keys())
        if (!signs->contains(key)) {
            Toast::dismissAll();
            co_return false;
        }
    // All PUTs run at once; success is reported only when every one of them was stored.
    std::vector<QCoro::Task<bool>> puts;
    bool ok = true;
    for (const auto &[key, data] : map.items()) {
        const auto body = readData(data);
        if (!body) {
            qDebug().noquote() << QStringLiteral("☆☆☆☆上传失败☆☆☆☆:") << cosLoggedKey(key) << "file not readable";
            ok = false;
            continue;
        }
        puts.push_back(put(key, *body, signs->value(key)));
    }
    for (auto &task : puts)
        ok = (co_await std::move(task)) && ok;
    Toast::dismissAll();
    co_return ok;
}

QCoro::Task<bool> TencentCos::deleteKeys(QStringList keys) {
    if (keys.isEmpty())
        co_return false;
    Json body = Json::object();
    Json list = Json::array();
    for (const QString &k : keys)
        list.push_back(k.toStdString());
    body["cos_name_list"] = std::move(list);
    bool ok = false;
    SuccessCallback<Json> onSuccess = [&ok](const Json &, std::optional<qint64>) { ok = true; };
    co_await DioUtils::requestNetwork<Json>(Method::DELETE, QStringLiteral("other/cos/delete"), std::nullopt, body,
                                            onSuccess);
    co_return ok;
}
