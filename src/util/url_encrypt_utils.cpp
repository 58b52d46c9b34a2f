#include "util/url_encrypt_utils.h"

#include "network/session_hooks.h"
#include "util/server_area.h"
#include "util/service_config.h"

#include <QStringList>

QString UrlEncryptUtil::encrypt(const QString &text) {
    const QString key = ServiceConfig::shareKey();
    if (key.isEmpty())
        return QString::fromLatin1(text.toUtf8().toBase64());
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        out.append(QChar(char16_t(text.at(i).unicode() ^ key.at(i % key.size()).unicode())));
    return QString::fromLatin1(out.toUtf8().toBase64());
}

QString UrlEncryptUtil::generateShareUrl(const ShareUrlArgs &args) {
    QStringList parts;
    auto add = [&parts](const char *name, const std::optional<qint64> &v) {
        if (v)
            parts << QLatin1String(name) + QLatin1Char('=') + QString::number(*v);
    };
    add("firmId", sessionHooks().firmId());
    add("ownerId", args.ownerId ? args.ownerId : sessionHooks().ownerId());
    add("billId", args.billId);
    add("tpId", args.tpId);
    add("goodsId", args.goodsId);
    add("statementId", args.statementId);
    add("sceneId", args.sceneId);
    return ServerArea::currArea().mallUrl + QStringLiteral("?data=") + encrypt(parts.join(QLatin1Char('&')));
}
