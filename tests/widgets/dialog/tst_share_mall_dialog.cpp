// labels: gui integration
// The two share dialogs: the web link's QR code reads back to the exact link at level H (with
// and without the logo), copying copies the link, a picture that cannot be made is reported
// and the dialog stays; the mini-program dialog asks for the page's code first.
#include "widget_test_main.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "util/toast.h"
#include "scripted_dialogs.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "util/qr_renderer.h"
#include "util/server_area.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/share_mall_dialog.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QtTest>
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace tst_share_mall_dialog {

namespace {
struct Decoded {
    QString text;
    QString ecLevel;
};
Decoded decode(const QImage &image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    if (!r.isValid())
        return {};
    // The symbol's bytes as written (the link's UTF-8), not a guess at their character set.
    const ZXing::ByteArray &bytes = r.bytes();
    return {QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())),
            QString::fromStdString(r.ecLevel())};
}

QImage logo() {
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(QColor(0xFF4F4991));
    QPainter p(&img);
    p.fillRect(40, 40, 120, 120, Qt::white);
    return img;
}
} // namespace

class TstShareMallDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installAdminRoutes(m_standin->server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        // Request outcomes as toasts the script records.
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        Firm::signIn(record);
        m_standin->signIn();
    }
    void cleanupTestCase() {
        for (DialogRoute *r : DialogRoute::stack())
            r->pop();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
        Firm::reset();
    }
    void init() { m_dialogs->toasts.clear(); }

    void webCodeReadsBack_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("withLogo");
        const QString shop = QStringLiteral("https://127.0.0.1/mall/?firmId=1001&server=china&ownerId=2&sign=Ab9%2F");
        QTest::newRow("shop link") << shop << false;
        QTest::newRow("shop link under the logo") << shop << true;
        QTest::newRow("long link with Chinese") << QStringLiteral("https://127.0.0.1/mall/goods?name=矿泉水&") +
                                                       QString(300, QLatin1Char('x'))
                                                << true;
    }
    void webCodeReadsBack() {
        QFETCH(QString, link);
        QFETCH(bool, withLogo);
        WebMallShareDialog dialog(link, QStringLiteral("我的商城\n欢迎光临"));
        if (withLogo)
            dialog.setLogo(logo());
        const QImage qr = dialog.qrImage();
        QVERIFY(!qr.isNull());
        QCOMPARE(qr.size(), QSize(WebMallShareDialog::savedSize, WebMallShareDialog::savedSize));
        const Decoded d = decode(qr);
        QCOMPARE(d.text, link);
        QCOMPARE(d.ecLevel, QStringLiteral("H"));
        // One module of white all round: the corner pixels are white, the finder starts after.
        const int module = WebMallShareDialog::savedSize / (QrRenderer::symbolWidth(link) + 2);
        QCOMPARE(qr.pixelColor(module / 2, module / 2), QColor(Qt::white));
        QCOMPARE(qr.pixelColor(module + module / 2, module + module / 2), QColor(Qt::black));
        // The shown picture is the one saved.
        QVERIFY(dialog.qrLabel()->pixmap().toImage() == qr);
    }

    void copyTakesTheLink() {
        const QString link = QStringLiteral("https://127.0.0.1/mall/?firmId=1001");
        WebMallShareDialog dialog(link, QStringLiteral("标题"));
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(dialog.copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("已复制到剪贴板")});
    }

    void pictureThatCannotBeMade() {
        // Beyond what a symbol at level H holds.
        WebMallShareDialog dialog(QString(3000, QLatin1Char('a')), QStringLiteral("标题"));
        dialog.show();
        QVERIFY(dialog.qrImage().isNull());
        testenv::wait(dialog.download());
        QCOMPARE(m_dialogs->toasts.size(), 1);
        QVERIFY(m_dialogs->toasts.first().startsWith(QStringLiteral("分享失败: ")));
        QVERIFY(dialog.isVisible());
    }

    void wechatDialogShowsThePageCode() {
        installShareDialogs();
        CommonModel::shareWechatMall(QStringLiteral("分享商城"), QStringLiteral("pages/home/index?firmId=1001&server=china"));
        QTRY_VERIFY_WITH_TIMEOUT(DialogRoute::top() && DialogRoute::top()->findChild<WechatMallShareDialog *>(), 5000);
        auto *dialog = DialogRoute::top()->findChild<WechatMallShareDialog *>();
        const standin::Request r = m_standin->server().requestsTo("mina/share/page").last();
        QCOMPARE(r.json()["page_path"].get<std::string>(), "pages/home/index?firmId=1001&server=china");
        auto *code = dialog->captureArea()->findChild<LoadImage *>();
        QVERIFY(code);
        QVERIFY(code->params().path->startsWith(ServerArea::currArea().cosUrl() + QStringLiteral("/mina/code/")));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("shareOnly"))->text(), QStringLiteral("仅支持微信小程序使用"));
        DialogRoute::top()->pop();
        QTRY_VERIFY_WITH_TIMEOUT(!DialogRoute::top(), 3000);

        // A refused code: no dialog, the service's message.
        m_standin->server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("mina/share/page"),
                                      .code = -1, .message = QStringLiteral("小程序未授权")});
        testenv::wait(CommonModel::shareWechatMall(QStringLiteral("分享商城"), QStringLiteral("pages/home/index")));
        QVERIFY(!DialogRoute::top());
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("小程序未授权")});
    }
};

ERP_WIDGET_TEST_MAIN(TstShareMallDialog)

#include "tst_share_mall_dialog.moc"

} // namespace tst_share_mall_dialog
