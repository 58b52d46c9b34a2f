#include "ui/util/service_dialogs.h"

#include "util/image_utils.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/utils.h"
#include "widgets/dialog/dialog_function.h"

#include <QBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

QString ServiceDialogs::serviceQrUrl() {
    return ImageUtils::imageUrl(ServerArea::currArea().cosUrl() + QStringLiteral("/sys/other/cust_service1.png"),
                                CosStyle::crop200);
}

namespace {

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

QCoro::Task<void> ServiceDialogs::openWechatServiceDialog() {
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
    {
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

