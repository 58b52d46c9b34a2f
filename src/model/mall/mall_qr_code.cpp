#include "model/mall/mall_qr_code.h"

#include "model/common_model.h"
#include "model/config/firm.h"
#include "util/language.h"
#include "util/png_bytes.h"
#include "util/pub_function.h"
#include "util/qr_renderer.h"
#include "util/server_area.h"
#include "util/url_encrypt_utils.h"


namespace MallQrCode {

OwnerData defaultOwner() {
    OwnerData o;
    o.name = tt(QStringLiteral("默认"));
    return o;
}

bool sameOwner(const OwnerData &a, const OwnerData &b) { return a.id == b.id; }

QString pagePath(qint64 firmId, const QString &serverKey, std::optional<qint64> ownerId) {
    QString path = QStringLiteral("pages/home/index?firmId=") + QString::number(firmId) + QStringLiteral("&server=") +
                   serverKey;
    if (ownerId)
        path += QStringLiteral("&ownerId=") + QString::number(*ownerId);
    return path;
}

QString currentPagePath(const OwnerData &owner) {
    return pagePath(Firm::data.firmId.value_or(0), ServerArea::currArea().key, owner.id);
}

QString webLink(const OwnerData &owner) {
    ShareUrlArgs args;
    args.ownerId = owner.id;
    return UrlEncryptUtil::generateShareUrl(args);
}

QCoro::Task<std::optional<QString>> requestCodeKey(const OwnerData &owner) {
    co_return co_await CommonModel::buildPageAcCode(currentPagePath(owner), owner.id);
}

QString codeImageAddress(const QString &key) { return ServerArea::currArea().cosUrl() + QLatin1Char('/') + key; }

QByteArray webCodePng(const QString &link, const QImage &logo) {
    return pngBytes(QrRenderer::render(link, kWebPngSize, logo, kWebLogoRatio)).value_or(QByteArray());
}

QString shareName() { return QStringLiteral("share_") + randomNumStr(); }

} // namespace MallQrCode
