#include "widgets/dialog/share_mall_dialog.h"

#include "model/bill/bill_list_model.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/report/statement_model.h"
#include "platform/services.h"
#include "platform/wechat_share_service.h"
#include "util/device_utils.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/png_bytes.h"
#include "util/pub_function.h"
#include "util/qr_renderer.h"
#include "util/server_area.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/share_chooser.h"
#include "widgets/image/load_image.h"
#include "widgets/tovana/logo_button.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace {
QLabel *label(const QString &text, const char *name, const QString &style, Qt::Alignment align = Qt::AlignCenter) {
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(align);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

ExIconButton *textButton(const QString &text, const char *name, std::function<void()> onPressed) {
    ExIconButtonParams p;
    p.text = text;
    p.onPressed = std::move(onPressed);
    p.skipTraversal = false;
    auto *b = new ExIconButton(p);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void shareFailed(const QString &why) { Toast::show(tt(QStringLiteral("分享失败")) + QStringLiteral(": ") + why); }

QWidget *dialogBody(QWidget *self) {
    self->setFixedWidth(360);
    self->setStyleSheet(QStringLiteral("background: white; border-radius: 20px;"));
    return self;
}
} // namespace

// ---- web link ---------------------------------------------------------------------------

WebMallShareDialog::WebMallShareDialog(QString link, QString title, QWidget *parent)
    : QWidget(parent), m_link(std::move(link)) {
    setObjectName(QStringLiteral("webMallShare"));
    dialogBody(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(10);
    auto *titleLabel = label(title, "shareTitle", QStringLiteral("font-weight: bold; font-size: 16px;"));
    titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(titleLabel);
    lay->addWidget(label(m_link, "shareLink", QStringLiteral("color: #1472C8;")));
    auto *row = new QHBoxLayout;
    m_copy = textButton(tt(QStringLiteral("点击复制")), "copyLink", [this] { copyLink(); });
    m_browser = textButton(tt(QStringLiteral("用浏览器打开")), "openLink", [this] { openInBrowser(); });
    row->addStretch();
    row->addWidget(m_copy);
    row->addWidget(m_browser);
    row->addStretch();
    lay->addLayout(row);
    lay->addWidget(label(tt(QStringLiteral("请打开手机扫码预览商城")), "shareHint", QStringLiteral("color: grey;")));
    m_qrLabel = new QLabel;
    m_qrLabel->setObjectName(QStringLiteral("shareQr"));
    m_qrLabel->setFixedSize(shownSize, shownSize);
    m_qrLabel->setScaledContents(true);
    lay->addWidget(m_qrLabel, 0, Qt::AlignHCenter);
    m_download = textButton(tt(QStringLiteral("下载图片")), "downloadImage", [this] { download(); });
    lay->addWidget(m_download, 0, Qt::AlignHCenter);
    render();
}

void WebMallShareDialog::render() {
    m_qr = QrRenderer::render(m_link, savedSize, m_logo);
    m_qrLabel->setPixmap(m_qr.isNull() ? QPixmap() : QPixmap::fromImage(m_qr));
}

void WebMallShareDialog::setLogo(const QImage &logo) {
    m_logo = logo;
    render();
}

void WebMallShareDialog::copyLink() {
    QGuiApplication::clipboard()->setText(m_link);
    Toast::show(tt(QStringLiteral("已复制到剪贴板")));
}

void WebMallShareDialog::openInBrowser() {
    auto *launcher = platform<UrlLauncherService>();
    const QUrl url(m_link);
    if (!launcher || !launcher->available() || !launcher->launch(url))
        Toast::show(ttArgs(QStringLiteral("不能用外部浏览器打开%s"), {m_link}));
}

QCoro::Task<void> WebMallShareDialog::download() {
    const ScreenWork::Ticket self = work().alive();
    if (m_qr.isNull()) {
        shareFailed(tt(QStringLiteral("二维码生成失败")));
        co_return;
    }
    const std::optional<QByteArray> bytes = pngBytes(m_qr);
    if (!bytes) {
        shareFailed(tt(QStringLiteral("图片保存失败")));
        co_return;
    }
    const QString name = QStringLiteral("share_web_mall_") + randomNumStr();
    co_await ImageUtils::shareFileOrText(*bytes, name, QStringLiteral("image/png"));
}

// ---- mini-program code ------------------------------------------------------------------

WechatMallShareDialog::WechatMallShareDialog(QString title, QString codeAddress, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("wechatMallShare"));
    dialogBody(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(10);
    lay->addWidget(label(title, "shareTitle", QStringLiteral("font-weight: bold; font-size: 16px;")));
    lay->addWidget(label(tt(QStringLiteral("请打开手机扫码预览商城")), "shareHint", QStringLiteral("color: grey;")));
    lay->addWidget(label(tt(QStringLiteral("仅支持微信小程序使用")), "shareOnly", QStringLiteral("color: grey;")));
    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("shareCaptureArea"));
    m_area->setFixedSize(240, 240);
    LoadImageParams p;
    p.path = codeAddress;
    p.width = 240;
    p.height = 240;
    p.cosStyle = QString();
    p.fit = BoxFit::contain;
    auto *code = new LoadImage(p, m_area);
    code->setGeometry(0, 0, 240, 240);
    auto *logo = new LogoButton(110, 110, true, m_area);
    logo->setGeometry(65, 65, 110, 110);
    lay->addWidget(m_area, 0, Qt::AlignHCenter);
    m_download = textButton(tt(QStringLiteral("下载图片")), "downloadImage", [this] { download(); });
    lay->addWidget(m_download, 0, Qt::AlignHCenter);
}

QCoro::Task<void> WechatMallShareDialog::download() {
    const QByteArray bytes = co_await ImageUtils::captureImageBytes(m_area);
    if (bytes.isEmpty()) {
        shareFailed(tt(QStringLiteral("图片保存失败")));
        co_return;
    }
    const QString name = QStringLiteral("share_wechat_") + randomNumStr();
    co_await ImageUtils::shareFileOrText(bytes, name, QStringLiteral("image/png"));
}

// ---- entry points -------------------------------------------------------------------------

QCoro::Task<void> showWechatMallShare(QString title, QString pagePath, std::optional<QString> wechatImage) {
    if (!DeviceUtils::isDesktop()) {
        // The card goes through the messaging app, which this platform may not have.
        auto *service = platform<WechatShareService>();
        bool shared = false;
        if (service && service->available()) {
            WechatMiniProgramCard card{title, pagePath, tt(QStringLiteral("点击查看详情")), std::move(wechatImage)};
            shared = co_await service->shareMiniProgram(std::move(card));
        }
        if (!shared && DialogHooks::showTips) {
            TipsRequest tips{tt(QStringLiteral("分享微信失败，请确认微信已安装或已打开"))};
            co_await DialogHooks::showTips(std::move(tips));
        }
        co_return;
    }
    const std::optional<QString> path = co_await CommonModel::buildPageAcCode(pagePath);
    if (!path)
        co_return;
    const QString address = ServerArea::currArea().cosUrl() + QLatin1Char('/') + *path;
    auto *dialog = new WechatMallShareDialog(title, address);
    CustomDialogOptions options;
    options.barrierDismissible = true;
    co_await showCustomDialog(dialog, options);
}

QCoro::Task<void> showWebMallShare(QString link, QString title) {
    auto *dialog = new WebMallShareDialog(link, title);
    QPointer<WebMallShareDialog> guard(dialog);
    if (!Firm::data.logo.isEmpty()) {
        // The logo arrives later; the code shows without it until then.
        [](QPointer<WebMallShareDialog> target, QString logo) -> QCoro::Task<void> {
            const auto bytes = co_await ImageUtils::getNetImageBytes(logo, CosStyle::crop200);
            QImage image;
            if (bytes && image.loadFromData(*bytes) && target)
                target->setLogo(image);
        }(guard, Firm::data.logo);
    }
    CustomDialogOptions options;
    options.barrierDismissible = true;
    co_await showCustomDialog(dialog, options);
}

void installShareDialogs() {
    CommonModel::shareHooks.wechatMall = showWechatMallShare;
    CommonModel::shareHooks.webMall = showWebMallShare;
    StatementModel::shareChooser = [](QString title) -> QCoro::Task<std::optional<StatementModel::ShareWay>> {
        auto way = std::make_shared<std::optional<StatementModel::ShareWay>>();
        // Named, not temporaries of the co_await: GCC destroys such temporaries' captures twice.
        std::function<void()> mini = [way] { *way = StatementModel::ShareWay::miniProgram; };
        std::function<void()> web = [way] { *way = StatementModel::ShareWay::webMall; };
        co_await shareDialog(mini, web, title);
        co_return *way;
    };
    BillListModel::shareChooser = [](QString title) -> QCoro::Task<std::optional<bool>> {
        auto mini = std::make_shared<std::optional<bool>>();
        std::function<void()> pickMini = [mini] { *mini = true; };
        std::function<void()> pickWeb = [mini] { *mini = false; };
        co_await shareDialog(pickMini, pickWeb, title);
        co_return *mini;
    };
}

#include "moc_share_mall_dialog.cpp"
