#include "widgets/image/load_image.h"

#include "network/http_transport.h"
#include "util/env.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "util/png_bytes.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/overlay_sheet.h"
#include "widgets/widget_theme.h"

#include <QCache>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDateTime>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kHoverDelayMs = 200;
constexpr double kPreviewSize = 240;
// Material icons drawn in white with a black shadow on pictures.
constexpr char32_t kDownloadGlyph = 0xE2C4; // file_download
constexpr char32_t kFullscreenGlyph = 0xE5D0;

QNetworkAccessManager *client() {
    static QNetworkAccessManager *nam = [] {
        auto *n = HttpTransport::newAppClient();
        n->setTransferTimeout(30000);
        return n;
    }();
    return nam;
}

// Decoded pictures of the screens, by address; bounded so a long run does not grow without end.
QCache<QString, QPixmap> &pixmapCache() {
    static QCache<QString, QPixmap> cache(64 * 1024); // cost in KiB
    return cache;
}

int costOf(const QPixmap &p) { return qMax(1, int(qint64(p.width()) * p.height() * 4 / 1024)); }

QCoro::Task<QPixmap> fetchPixmap(QString url) {
    if (const QPixmap *hit = pixmapCache().object(url)) {
        const QPixmap copy = *hit;
        co_return copy;
    }
    QNetworkReply *reply = client()->get(QNetworkRequest(QUrl(url)));
    if (!reply->isFinished())
        co_await reply;
    reply->deleteLater();
    QPixmap pm;
    if (reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        pm.loadFromData(reply->readAll());
    if (!pm.isNull())
        pixmapCache().insert(url, new QPixmap(pm), costOf(pm));
    co_return pm;
}

// A white glyph button with a black shadow.
ExIconButton *glyphButton(char32_t glyph, double size, const QString &tooltip, std::function<void()> onPressed) {
    ExIconButtonParams p;
    auto *icon = new QLabel(QString::fromUcs4(&glyph, 1));
    QFont f = IconProvider::font(size);
    icon->setFont(f);
    setTextColor(icon, Qt::white);
    auto *shadow = new QGraphicsDropShadowEffect(icon);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 0);
    icon->setGraphicsEffect(shadow);
    p.child = icon;
    p.padding = EdgeInsets::all(0);
    if (!tooltip.isEmpty())
        p.tooltip = tooltip;
    p.onPressed = std::move(onPressed);
    return new ExIconButton(p);
}

QString placeholderName() { return ENV::isDarkMode ? QStringLiteral("none_goods_dark") : QStringLiteral("none_goods"); }

QPointer<ImageViewer> s_viewer;
} // namespace

QRectF fittedRect(QSizeF image, const QRectF &box, BoxFit fit) {
    if (image.isEmpty() || box.isEmpty())
        return box;
    QSizeF s = image;
    switch (fit) {
    case BoxFit::fill:
        s = box.size();
        break;
    case BoxFit::contain:
        s = image.scaled(box.size(), Qt::KeepAspectRatio);
        break;
    case BoxFit::cover:
        s = image.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case BoxFit::fitWidth:
        s = QSizeF(box.width(), image.height() * box.width() / image.width());
        break;
    case BoxFit::fitHeight:
        s = QSizeF(image.width() * box.height() / image.height(), box.height());
        break;
    case BoxFit::none:
        break;
    case BoxFit::scaleDown:
        if (image.width() > box.width() || image.height() > box.height())
            s = image.scaled(box.size(), Qt::KeepAspectRatio);
        break;
    }
    return QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
}

// ---- LoadImage ----

LoadImage::LoadImage(LoadImageParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("LoadImage"));
    if (m_p.width && m_p.height)
        setFixedSize(QSize(qRound(*m_p.width + m_p.padding.horizontal()), qRound(*m_p.height + m_p.padding.vertical())));
    setAttribute(Qt::WA_Hover, m_p.hoverView);
    resolve();
}

QSize LoadImage::sizeHint() const {
    const int w = m_p.width ? qRound(*m_p.width) : (m_pixmap.isNull() ? 50 : m_pixmap.width());
    const int h = m_p.height ? qRound(*m_p.height) : (m_pixmap.isNull() ? 50 : m_pixmap.height());
    return QSize(w + qRound(m_p.padding.horizontal()), h + qRound(m_p.padding.vertical()));
}

void LoadImage::resolve() {
    const bool hasPath = m_p.path && !m_p.path->isEmpty();
    if (!hasPath && !m_p.bytes && !m_p.showEmpty) {
        m_shown = Shown::nothing;
        return;
    }
    if (m_p.source == ImgSource::file && hasPath) {
        m_shown = Shown::file;
        m_name = *m_p.path;
        m_pixmap.load(*m_p.path);
        return;
    }
    if (m_p.source == ImgSource::bytes && m_p.bytes) {
        m_shown = Shown::bytes;
        m_pixmap.loadFromData(*m_p.bytes);
        return;
    }
    if (m_p.source == ImgSource::net && hasPath) {
        m_shown = Shown::netPending;
        m_name = ImageUtils::imageUrl(m_p.path, m_p.cosStyle);
        fetch(m_name);
        if (m_p.saveName)
            setCursor(Qt::PointingHandCursor);
        return;
    }
    m_shown = Shown::asset;
    m_name = hasPath ? *m_p.path : placeholderName();
    m_pixmap.load(ImageUtils::getAssetImage(m_name));
}

QCoro::Task<void> LoadImage::fetch(QString url) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QPixmap> pm = co_await self(fetchPixmap(url));
    if (!pm)
        co_return;
    if (!pm->isNull()) {
        m_pixmap = *pm;
        m_shown = Shown::net;
        updateGeometry();
    }
    update();
    Q_EMIT loaded();
}

void LoadImage::paintEvent(QPaintEvent *) {
    if (m_shown == Shown::nothing)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = m_p.padding.deflate(QRectF(rect()));
    if (m_p.radius) {
        QPainterPath clip;
        clip.addRoundedRect(box, *m_p.radius, *m_p.radius);
        p.setClipPath(clip);
    } else {
        p.setClipRect(box);
    }
    if (m_pixmap.isNull()) {
        // A stored picture that cannot be shown (yet): the canvas colour.
        if (m_shown == Shown::netPending)
            p.fillRect(box, WidgetTheme::canvas());
        return;
    }
    p.drawPixmap(fittedRect(m_pixmap.deviceIndependentSize(), box, m_p.fit), m_pixmap, QRectF(m_pixmap.rect()));
}

void LoadImage::enterEvent(QEnterEvent *e) {
    QWidget::enterEvent(e);
    if (!m_p.hoverView || !m_p.path || m_p.path->isEmpty())
        return;
    OverlayEntrySheet &sheet = SysOverlay::overlay();
    if (sheet.tag == *m_p.path && sheet.entry())
        return;
    const qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    sheet.stamp = stamp;
    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(kHoverDelayMs, this, [self, this, stamp] {
        if (self && SysOverlay::overlay().stamp == stamp && this->isVisible())
            this->showPreview();
    });
}

void LoadImage::leaveEvent(QEvent *e) {
    QWidget::leaveEvent(e);
    if (!m_p.hoverView)
        return;
    OverlayEntrySheet &sheet = SysOverlay::overlay();
    if (sheet.stamp != 0 && QDateTime::currentMSecsSinceEpoch() - sheet.stamp < kHoverDelayMs)
        sheet.stamp = 0;
}

void LoadImage::showPreview() {
    const QString path = *m_p.path;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("imagePreview"));
    box->setFixedWidth(int(kPreviewSize));
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    LoadImageParams ip;
    ip.path = path;
    ip.source = ImgSource::net;
    ip.cosStyle = CosStyle::thumb240;
    ip.width = kPreviewSize;
    ip.height = kPreviewSize;
    ip.fit = BoxFit::fitWidth;
    ip.saveName = m_p.saveName.value_or(QString());
    auto *image = new LoadImage(ip);
    lay->addWidget(image);
    const ScreenWork::Ticket self = work().alive();
    const auto bytes = m_p.bytes;
    const auto source = m_p.source;
    const auto saveName = m_p.saveName;
    auto *download = glyphButton(kDownloadGlyph, 20, tt(QStringLiteral("下载")), [bytes, path, source, saveName] {
        ImageUtils::downloadImage(bytes, path, source, saveName);
    });
    download->setObjectName(QStringLiteral("downloadButton"));
    download->setParent(box);
    download->adjustSize();
    download->move(int(kPreviewSize) - download->width() - 4, 4);
    auto *full = glyphButton(kFullscreenGlyph, 24, QString(), [self, this] {
        if (self)
            this->openFullScreen();
    });
    full->setObjectName(QStringLiteral("fullScreenButton"));
    full->setParent(box);
    full->adjustSize();
    full->move(download->x() - 30 - full->width() + download->width() / 2, 2);
    const QPointF centre = mapTo(window(), QPointF(width() / 2.0, height() / 2.0));
    OverlayShowOptions o;
    o.width = kPreviewSize;
    o.height = kPreviewSize;
    SysOverlay::overlay().show(box, this, centre, o);
    SysOverlay::overlay().tag = path;
}

void LoadImage::mouseReleaseEvent(QMouseEvent *e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && m_p.saveName && m_p.source == ImgSource::net && m_p.path &&
        !m_p.path->isEmpty() && rect().contains(e->position().toPoint()))
        openFullScreen();
}

void LoadImage::openFullScreen() {
    ImgData d;
    d.source = ImgSource::net;
    d.path = m_p.path;
    d.fileKey = m_p.path.value_or(QString());
    d.bytes = m_p.bytes;
    QPointer<QWidget> host = window();
    const auto saveName = m_p.saveName;
    // Later: the press that asks for it may come from inside the overlay that closes now.
    QTimer::singleShot(0, host, [host, d, saveName] {
        SysOverlay::overlay().close();
        if (host)
            ImageUtils::viewFullImage(host, {d}, saveName, 0);
    });
}

// ---- LoadAssetImage ----

LoadAssetImage::LoadAssetImage(QString name, std::optional<double> width, std::optional<double> height, BoxFit fit,
                               QString extension, QWidget *parent)
    : QWidget(parent), m_width(width), m_height(height), m_fit(fit) {
    setObjectName(QStringLiteral("LoadAssetImage"));
    m_pixmap.load(QStringLiteral(":/") + ImageUtils::getImgPath(name, extension));
    if (width && height)
        setFixedSize(qRound(*width), qRound(*height));
}

QSize LoadAssetImage::sizeHint() const {
    return QSize(m_width ? qRound(*m_width) : m_pixmap.width(), m_height ? qRound(*m_height) : m_pixmap.height());
}

void LoadAssetImage::paintEvent(QPaintEvent *) {
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(fittedRect(m_pixmap.deviceIndependentSize(), QRectF(rect()), m_fit), m_pixmap, QRectF(m_pixmap.rect()));
}

// ---- ImageViewer ----

ImageViewer::ImageViewer(QList<ImgData> pictures, std::optional<QString> saveName, int index, QWidget *window)
    : QWidget(window), m_pictures(std::move(pictures)), m_saveName(std::move(saveName)),
      m_index(qBound(0, index, int(qMax<qsizetype>(0, m_pictures.size() - 1)))) {
    setObjectName(QStringLiteral("ImageViewer"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose);
    if (window) {
        setGeometry(window->rect());
        window->installEventFilter(this);
    }
    m_download = glyphButton(kDownloadGlyph, 28, tt(QStringLiteral("下载")), [this] {
        if (m_index < 0 || m_index >= m_pictures.size())
            return;
        const ImgData &d = m_pictures[m_index];
        ImageUtils::downloadImage(d.bytes, d.fileKey.isEmpty() ? d.path : std::optional<QString>(d.fileKey), d.source,
                                  m_saveName);
    });
    m_download->setObjectName(QStringLiteral("downloadButton"));
    m_download->setParent(this);
    m_download->adjustSize();
    m_download->move(width() - m_download->width() - 5, 5);
    if (s_viewer)
        s_viewer->close();
    s_viewer = this;
    show();
    raise();
    setFocus();
    load();
}

ImageViewer *ImageViewer::current() { return s_viewer; }

void ImageViewer::setIndex(int index) {
    if (index < 0 || index >= m_pictures.size() || index == m_index)
        return;
    m_index = index;
    m_pixmap = QPixmap();
    update();
    load();
}

QCoro::Task<void> ImageViewer::load() {
    if (m_index < 0 || m_index >= m_pictures.size())
        co_return;
    const ImgData d = m_pictures[m_index];
    const int at = m_index;
    QPixmap pm;
    if (d.source == ImgSource::bytes && d.bytes) {
        pm.loadFromData(*d.bytes);
    } else if (d.source == ImgSource::net) {
        const ScreenWork::Ticket self = work().alive();
        const std::optional<QPixmap> fetched = co_await self(fetchPixmap(ImageUtils::imageUrl(d.path, CosStyle::webp)));
        if (!fetched)
            co_return;
        pm = *fetched;
    } else if (d.path) {
        pm.load(*d.path);
    }
    if (at != m_index)
        co_return;
    m_pixmap = pm;
    update();
    Q_EMIT loaded();
}

void ImageViewer::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 230));
    if (m_pixmap.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(fittedRect(m_pixmap.deviceIndependentSize(), QRectF(rect()).adjusted(10, 40, -10, -10), BoxFit::scaleDown),
                 m_pixmap, QRectF(m_pixmap.rect()));
}

void ImageViewer::keyPressEvent(QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Left:
        setIndex(m_index - 1);
        return;
    case Qt::Key_Right:
        setIndex(m_index + 1);
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void ImageViewer::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton)
        close();
}

bool ImageViewer::eventFilter(QObject *o, QEvent *e) {
    if (o == parentWidget() && e->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_download->move(width() - m_download->width() - 5, 5);
    }
    return QWidget::eventFilter(o, e);
}

// ---- ImageUtils parts that need screens ----

void ImageUtils::viewFullImage(QWidget *context, QList<ImgData> pictures, std::optional<QString> saveName, int index) {
    QWidget *host = context ? context->window() : nullptr;
    if (!host)
        return;
    new ImageViewer(std::move(pictures), std::move(saveName), index, host);
}

QCoro::Task<QByteArray> ImageUtils::captureImageBytes(QWidget *widget, double pixelRatio) {
    if (!widget)
        co_return QByteArray();
    QImage image(widget->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const std::optional<QByteArray> png = pngBytes(image);
    co_return png.value_or(QByteArray());
}

#include "moc_load_image.cpp"
