#include "pages/mall/widgets/mall_swiper_widget.h"

#include "model/mall/mall_preview_rules.h"
#include "util/image_utils.h"
#include "widgets/image/load_image.h"

#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

LoadImage *mallElementImage(const ImgData &picture, double radius, const QString &suffix) {
    LoadImageParams p;
    p.path = picture.path;
    p.source = picture.source;
    p.bytes = picture.bytes;
    p.fit = BoxFit::cover;
    p.radius = radius;
    p.cosStyle = suffix;
    return new LoadImage(p);
}

// ---- MallSwiperWidget

MallSwiperWidget::MallSwiperWidget(const MallSwiperEntity &record, QList<ImgData> pictures, QWidget *parent)
    : QWidget(parent), m_ratio(record.ratio.value_or(0)), m_style(record.style.value_or(0)),
      m_indicator(record.id.has_value()) {
    setObjectName(QStringLiteral("MallSwiperWidget"));
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const ImgData &picture : pictures) {
        LoadImage *page = mallElementImage(picture, 9, CosStyle::webp);
        page->setParent(this);
        m_pages << page;
    }
    if (!MallPreviewRules::swiperTakesRoom(int(m_pages.size()))) {
        setFixedHeight(0);
        return;
    }
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(kAnimationMs);
    m_anim->setEasingCurve(QEasingCurve::InOutQuad);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_shift = v.toDouble();
        place();
    });
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        m_shift = 0;
        m_index = (m_index + 1) % int(m_pages.size());
        place();
    });
    if (MallPreviewRules::swiperTurns(int(m_pages.size()))) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kTurnMs);
        connect(m_timer, &QTimer::timeout, this, &MallSwiperWidget::next);
        m_timer->start();
    }
}

bool MallSwiperWidget::turning() const { return m_timer && m_timer->isActive(); }

void MallSwiperWidget::next() {
    if (m_pages.size() < 2 || !m_anim || m_anim->state() == QAbstractAnimation::Running)
        return;
    m_anim->start();
}

int MallSwiperWidget::heightForWidth(int w) const {
    return m_pages.isEmpty() ? 0 : qRound(MallPreviewRules::swiperHeight(w, m_ratio));
}

QSize MallSwiperWidget::sizeHint() const {
    const int w = qMax(width(), 375);
    return QSize(w, heightForWidth(w));
}

void MallSwiperWidget::resizeEvent(QResizeEvent *) { place(); }

void MallSwiperWidget::place() {
    const int n = int(m_pages.size());
    if (!n)
        return;
    const double w = width(), h = height();
    // Style 0 fills the width; other styles show a page at 0.9 of it with its neighbours' edges.
    const double pageW = m_style == 0 ? w : w * 0.9;
    const double left = (w - pageW) / 2;
    for (int i = 0; i < n; ++i) {
        // The page's place relative to the current one, the nearer way round.
        double pos = i - m_index - m_shift;
        if (pos < -n / 2.0)
            pos += n;
        if (pos > n / 2.0)
            pos -= n;
        const double scale = m_style == 0 ? 1.0 : 1.0 - 0.05 * qMin(1.0, std::abs(pos));
        const double ph = h * scale;
        m_pages[i]->setGeometry(QRectF(left + pos * pageW, (h - ph) / 2, pageW, ph).toRect());
        m_pages[i]->setVisible(std::abs(pos) < 1.5);
    }
    update();
}

void MallSwiperWidget::paintEvent(QPaintEvent *) {
    if (!m_indicator || m_pages.size() < 1)
        return;
    QPainter p(this);
    const int n = int(m_pages.size());
    const double total = n * 20.0;
    double x = (width() - total) / 2;
    const double y = height() - 10 - 2;
    for (int i = 0; i < n; ++i, x += 20) {
        QColor c(0xE0, 0xE0, 0xE0);
        if (i == m_index)
            c = QColor(0xFF, 0xFF, 0xFF);
        p.fillRect(QRectF(x, y, 20, 2), c);
    }
}

// ---- MallButtonWidget

MallButtonWidget::MallButtonWidget(const MallButtonEntity &record, QList<ImgData> pictures, QWidget *parent)
    : QWidget(parent), m_record(record) {
    setObjectName(QStringLiteral("MallButtonWidget"));
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const ImgData &picture : pictures) {
        LoadImage *image = mallElementImage(picture, double(m_record.corner), CosStyle::thumb360);
        image->setParent(this);
        m_images << image;
    }
    if (!MallPreviewRules::buttonTakesRoom(int(m_images.size())))
        setFixedHeight(0);
}

QList<QRect> MallButtonWidget::cellRects(int width) const {
    QList<QRect> out;
    const int n = int(m_images.size());
    if (!n || width <= 0)
        return out;
    const double gap = double(m_record.gap);
    const double ratio = m_record.ratio > 0 ? m_record.ratio : 1.0;
    const int cols = int(qMax<qint64>(1, m_record.columnCount));
    if (m_record.style == 0) {
        const double cw = (width - gap * (cols - 1)) / cols;
        const double ch = cw / ratio;
        for (int i = 0; i < n; ++i) {
            const int r = i / cols, c = i % cols;
            out << QRectF(c * (cw + gap), r * (ch + gap), cw, ch).toRect();
        }
        return out;
    }
    // The first picture on the left, the others stacked on the right, columns to one.
    const double h = width / ratio;
    const double leftW = (width - gap) * cols / (cols + 1.0);
    out << QRectF(0, 0, leftW, h).toRect();
    const int rest = n - 1;
    if (rest > 0) {
        // Whole pixels, so that every picture of the column has the same height.
        const int eh = int(std::floor((h - gap * (rest - 1)) / rest));
        const QRect left = out.first();
        for (int i = 0; i < rest; ++i)
            out << QRect(left.right() + 1 + int(gap), i * (eh + int(gap)), width - left.width() - int(gap), eh);
    }
    return out;
}

int MallButtonWidget::heightForWidth(int w) const {
    int h = 0;
    for (const QRect &r : cellRects(w))
        h = qMax(h, r.bottom() + 1);
    return h;
}

QSize MallButtonWidget::sizeHint() const {
    const int w = qMax(width(), 375);
    return QSize(w, heightForWidth(w));
}

void MallButtonWidget::resizeEvent(QResizeEvent *) {
    const QList<QRect> rects = cellRects(width());
    for (int i = 0; i < m_images.size() && i < rects.size(); ++i)
        m_images[i]->setGeometry(rects[i]);
}

#include "moc_mall_swiper_widget.cpp"
