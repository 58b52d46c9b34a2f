#include "model/mall_qr_code.h"

#include "util/pub_function.h"
#include "util/qr_renderer.h"

#include <QBuffer>

namespace MallQrCode {

QString pagePath(qint64 firmId, const QString &serverKey, std::optional<qint64> ownerId) {
    QString path = QStringLiteral("pages/home/index?firmId=") + QString::number(firmId) + QStringLiteral("&server=") +
                   serverKey;
    if (ownerId)
        path += QStringLiteral("&ownerId=") + QString::number(*ownerId);
    return path;
}

QByteArray webCodePng(const QString &link, const QImage &logo) {
    const QImage code = QrRenderer::render(link, kWebPngSize, logo);
    if (code.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    code.save(&buffer, "PNG");
    return bytes;
}

QString shareName() { return QStringLiteral("share_") + randomNumStr(); }

} // namespace MallQrCode
