#include "standin_object_store.h"

#include "standin_server.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace standin {

namespace {
constexpr qint64 kSignLifeSec = 1800;
const char *const kRegions[] = {"china", "sgp", "us"};
// The folders the service signs keys in.
const char *const kFolders[] = {"goods", "mall", "customer", "firm", "license", "sys", "attach", "template", "mina"};

QString contentTypeOf(const QString &key) {
    const QString ext = key.section(QLatin1Char('.'), -1).toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (ext == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    if (ext == QLatin1String("mp4"))
        return QStringLiteral("video/mp4");
    return QStringLiteral("application/octet-stream");
}

Reply plain(int status, const QByteArray &text) {
    Reply r;
    r.status = status;
    r.body = text;
    r.contentType = "application/xml";
    return r;
}
} // namespace

ObjectStore::ObjectStore(Server &server) : QObject(&server) {
    setObjectName(QStringLiteral("standinObjectStore"));
    QByteArray secret(32, '\0');
    for (char &c : secret)
        c = char(QRandomGenerator::global()->bounded(256));
    m_secretKey = secret;
    m_secretId = QStringLiteral("AKIDstandin");

    auto signOne = [this](const Request &req, Server &s) {
        const auto key = req.queryValue(QStringLiteral("cos_name"));
        const QString method = req.queryValue(QStringLiteral("method")).value_or(QStringLiteral("PUT"));
        if (!key || !validKey(*key))
            return Reply::envelope(-1, QStringLiteral("文件名称无效"));
        Json data = {{"sign", authorization(method, *key, s.now() / 1000).toStdString()}};
        return Reply::envelope(0, QStringLiteral("ok"), data);
    };
    auto signList = [this](const Request &req, Server &s) {
        const auto list = req.queryValue(QStringLiteral("cos_name_list"));
        const QString method = req.queryValue(QStringLiteral("method")).value_or(QStringLiteral("PUT"));
        if (!list || list->isEmpty())
            return Reply::envelope(-1, QStringLiteral("文件名称无效"));
        Json sign = Json::object();
        int n = 0;
        for (const QString &key : list->split(QLatin1Char(','))) {
            if (!validKey(key))
                return Reply::envelope(-1, QStringLiteral("文件名称无效"));
            if (m_signListLimit >= 0 && n >= m_signListLimit)
                break;
            sign[key.toStdString()] = authorization(method, key, s.now() / 1000).toStdString();
            ++n;
        }
        return Reply::envelope(0, QStringLiteral("ok"), Json{{"sign", sign}});
    };
    auto remove = [this](const Request &req, Server &) {
        const Json body = req.json();
        const auto it = body.is_object() ? body.find("cos_name_list") : body.end();
        if (!body.is_object() || it == body.end() || !it->is_array() || it->empty())
            return Reply::envelope(-1, QStringLiteral("文件名称无效"));
        for (const auto &k : *it) {
            if (!k.is_string() || !validKey(QString::fromStdString(k.get<std::string>())))
                return Reply::envelope(-1, QStringLiteral("文件名称无效"));
        }
        for (const auto &k : *it)
            m_objects.remove(QString::fromStdString(k.get<std::string>()));
        return Reply::envelope(0, QStringLiteral("删除成功"));
    };
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/cos/sign"), signOne);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("other/cos/sign_list"), signList);
    server.addHandler(QStringLiteral("DELETE"), QStringLiteral("other/cos/delete"), remove);

    // The store: PUT <region>/store/<key>, authorised per key.
    for (const char *region : kRegions) {
        const QString prefix = QStringLiteral("/%1/store/").arg(QLatin1String(region));
        server.addHandler(QStringLiteral("PUT"), prefix + QLatin1Char('*'), [this, prefix](const Request &req, Server &s) {
            const QString key = req.path.mid(prefix.size());
            Reply r;
            if (!validKey(key)) {
                r = plain(400, "<Error><Code>InvalidObjectName</Code></Error>");
            } else if (!authorizes(req.header("Authorization"), QStringLiteral("PUT"), key, s.now() / 1000)) {
                r = plain(403, "<Error><Code>SignatureDoesNotMatch</Code></Error>");
            } else {
                int failing = 0;
                for (auto it = m_failing.cbegin(); it != m_failing.cend(); ++it)
                    if (key.startsWith(it.key()))
                        failing = it.value();
                if (failing) {
                    r = plain(failing, "<Error><Code>InternalError</Code></Error>");
                } else {
                    m_objects.insert(key, req.body);
                    r = plain(200, QByteArray());
                }
            }
            m_puts.append(Put{key, r.status});
            return r;
        }, false);
    }
    // The image host: GET /<key>, processing suffixes ignored.
    for (const char *folder : kFolders) {
        server.addHandler(QStringLiteral("GET"), QStringLiteral("/%1/*").arg(QLatin1String(folder)),
                          [this](const Request &req, Server &) {
                              const QString key = req.path.mid(1);
                              const auto it = m_objects.constFind(key);
                              if (it == m_objects.constEnd())
                                  return plain(404, "<Error><Code>NoSuchKey</Code></Error>");
                              Reply r;
                              r.body = *it;
                              r.contentType = contentTypeOf(key).toUtf8();
                              return r;
                          },
                          false);
    }
}

void ObjectStore::clearFailures() {
    m_failing.clear();
    m_signListLimit = -1;
}

bool ObjectStore::validKey(const QString &key) {
    if (key.isEmpty() || key.startsWith(QLatin1Char('/')) || key.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = key.split(QLatin1Char('/'));
    if (parts.size() < 3)
        return false;
    for (const QString &p : parts)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."))
            return false;
    for (const char *folder : kFolders)
        if (parts.first() == QLatin1String(folder))
            return true;
    return false;
}

// Modelled on the store's own scheme: an HMAC over the method, the object's path and the
// validity window, with the window and the key id in the clear.
QString ObjectStore::authorization(const QString &method, const QString &key, qint64 nowSec) const {
    const QString window = QStringLiteral("%1;%2").arg(nowSec).arg(nowSec + kSignLifeSec);
    const QByteArray signKey =
        QMessageAuthenticationCode::hash(window.toUtf8(), m_secretKey, QCryptographicHash::Sha1).toHex();
    const QByteArray text = method.toLower().toUtf8() + "\n/" + key.toUtf8() + "\n\n\n" + window.toUtf8();
    const QByteArray signature = QMessageAuthenticationCode::hash(text, signKey, QCryptographicHash::Sha1).toHex();
    return QStringLiteral("q-sign-algorithm=sha1&q-ak=%1&q-sign-time=%2&q-key-time=%2&q-header-list=&q-url-param-list="
                          "&q-signature=%3")
        .arg(m_secretId, window, QString::fromLatin1(signature));
}

bool ObjectStore::authorizes(const QByteArray &value, const QString &method, const QString &key, qint64 nowSec) const {
    const QUrlQuery q(QString::fromUtf8(value));
    const QString window = q.queryItemValue(QStringLiteral("q-sign-time"));
    const QStringList ends = window.split(QLatin1Char(';'));
    if (ends.size() != 2 || q.queryItemValue(QStringLiteral("q-ak")) != m_secretId)
        return false;
    bool ok1 = false, ok2 = false;
    const qint64 from = ends[0].toLongLong(&ok1), to = ends[1].toLongLong(&ok2);
    if (!ok1 || !ok2 || nowSec < from || nowSec > to)
        return false;
    const QByteArray signKey =
        QMessageAuthenticationCode::hash(window.toUtf8(), m_secretKey, QCryptographicHash::Sha1).toHex();
    const QByteArray text = method.toLower().toUtf8() + "\n/" + key.toUtf8() + "\n\n\n" + window.toUtf8();
    const QByteArray expected = QMessageAuthenticationCode::hash(text, signKey, QCryptographicHash::Sha1).toHex();
    return q.queryItemValue(QStringLiteral("q-signature")).toLatin1() == expected;
}

ObjectStore &objectStore(Server &server) {
    if (auto *existing = server.findChild<ObjectStore *>(QStringLiteral("standinObjectStore"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ObjectStore(server);
}

} // namespace standin

#include "moc_standin_object_store.cpp"
