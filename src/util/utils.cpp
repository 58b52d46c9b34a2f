#include "util/utils.h"

#include "platform/services.h"
#include "util/app_config.h"
#include "util/device_utils.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"

#include <QBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QFile>
#include <QUrl>
#include <QUrlQuery>

namespace {
std::optional<QByteArray> readResource(const QString &path) {
    QFile f(QStringLiteral(":/") + path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}
} // namespace

std::optional<QString> Utils::loadBundleJsonString(const QString &path) {
    auto bytes = readResource(path);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::optional<QByteArray> Utils::loadBundleFile(const QString &path) { return readResource(path); }

QCoro::Task<bool> Utils::requestPermission(PermissionType type, const QString &reason) {
    auto *service = platform<PermissionService>();
    // No permission service on this platform: nothing is gated.
    if (!service || !service->available())
        co_return true;
    const int sdkInt = DeviceUtils::deviceMap().value(QStringLiteral("sdkInt"), 0).toInt();
    QStringList permissions;
    QString name;
    switch (type) {
    case PermissionType::camera:
        permissions = {QStringLiteral("camera")};
        name = tt(QStringLiteral("拍照"));
        break;
    case PermissionType::photo:
        permissions = sdkInt < 33 ? QStringList{QStringLiteral("storage")}
                                  : QStringList{QStringLiteral("photos"), QStringLiteral("videos")};
        name = tt(QStringLiteral("相册访问"));
        break;
    case PermissionType::bluetooth:
        permissions = sdkInt < 31 ? QStringList{QStringLiteral("location")}
                                  : QStringList{QStringLiteral("bluetoothScan"), QStringLiteral("bluetoothConnect")};
        name = tt(QStringLiteral("位置"));
        break;
    }
    if (co_await service->status(permissions.first()) == PermissionState::Granted)
        co_return true;
    TipsRequest tips;
    tips.content = ttArgs(QStringLiteral("软件需要开启%s权限，%s，确认继续吗"), {name, reason});
    tips.button = tt(QStringLiteral("继续"));
    tips.dismissible = false;
    co_await DialogHooks::showTips(tips);
    bool allGranted = true;
    bool permanent = false;
    for (const auto &p : permissions) {
        const auto state = co_await service->request(p);
        allGranted = allGranted && state == PermissionState::Granted;
        permanent = permanent || state == PermissionState::PermanentlyDenied;
    }
    if (allGranted)
        co_return true;
    if (permanent) {
        ConfirmRequest confirm;
        confirm.content = ttArgs(QStringLiteral("软件%s权限已被拒绝。需要您去设置中心打开权限，否则无法处理"), {name});
        confirm.confirm = tt(QStringLiteral("去设置中心"));
        confirm.alignStart = true;
        confirm.dismissible = false;
        const bool go = co_await DialogHooks::showConfirm(confirm);
        if (go)
            service->openAppSettings();
    }
    co_return false;
}

QCoro::Task<QString> Utils::scan() {
    if (ENV::isDesktop)
        co_return QString();
    if (!co_await requestPermission(PermissionType::camera, tt(QStringLiteral("为了扫描商品条码")))) {
        Toast::show(tt(QStringLiteral("没有授权，无法扫码")));
        co_return QString();
    }
    // No camera scanner is registered on this platform.
    co_return QString();
}

namespace {
// The customer-service QR picture: the centre 200 x 200 of the stored picture.
QString serviceQrUrl() {
    const QString base = AppConfig::string("cosUrl", QString());
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/sys/other/cust_service1.png") + QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
}

// The chat picture: the packaged one, else a QR code of the chat address.
QPixmap whatsAppPicture() {
    QPixmap packaged(QStringLiteral(":/assets/images/other/whatsapp.png"));
    if (!packaged.isNull())
        return packaged;
    const ZXing::BitMatrix m =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).encode(Utils::whatsAppUrl().toStdString(), 200, 200);
    QImage img(m.width(), m.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            img.setPixel(x, y, m.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return QPixmap::fromImage(img);
}

QWidget *contactColumn(const QString &text, QLabel *picture) {
    auto *col = new QWidget;
    auto *lay = new QVBoxLayout(col);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(10);
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("contactText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    lay->addWidget(label);
    picture->setFixedSize(200, 200);
    picture->setAlignment(Qt::AlignCenter);
    picture->setScaledContents(true);
    lay->addWidget(picture, 0, Qt::AlignHCenter);
    lay->addStretch();
    return col;
}
} // namespace

QCoro::Task<void> Utils::openWechatServiceDialog() {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("serviceContact"));
    auto *row = new QHBoxLayout(body);
    auto *qr = new QLabel;
    qr->setObjectName(QStringLiteral("wechatQr"));
    auto *chat = new QLabel;
    chat->setObjectName(QStringLiteral("whatsAppQr"));
    chat->setPixmap(whatsAppPicture());
    row->addWidget(contactColumn(tt(QStringLiteral("请打开手机微信扫码与客服沟通")), qr));
    row->addWidget(contactColumn(tt(QStringLiteral("请用WhatsApp扫码与客服沟通")), chat));
    const QString url = serviceQrUrl();
    if (!url.isEmpty()) {
        auto *net = new QNetworkAccessManager(body);
        QNetworkReply *reply = net->get(QNetworkRequest(QUrl(url)));
        QPointer<QLabel> target = qr;
        QObject::connect(reply, &QNetworkReply::finished, body, [reply, target] {
            reply->deleteLater();
            QPixmap px;
            if (reply->error() == QNetworkReply::NoError && px.loadFromData(reply->readAll()) && target)
                target->setPixmap(px);
        });
    }
    ScaffoldDialogOptions options;
    options.title = tt(QStringLiteral("联系客服"));
    options.width = 520;
    options.height = 380;
    co_await showScaffoldDialog(body, options);
}

QString Utils::whatsAppUrl() {
    const QString host = AppConfig::string("chatHost", QStringLiteral("wa.me"));
    const QString phone = AppConfig::string("servicePhone", QString());
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/") + phone);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("text"), QString());
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded);
}

void Utils::launchWhatsApp() {
    auto *launcher = platform<UrlLauncherService>();
    const QUrl url(whatsAppUrl());
    if (launcher && launcher->canLaunch(url) && launcher->launch(url))
        return;
    Toast::show(tt(QStringLiteral("无法启动 WhatsApp，请确认是否安装。")));
}
