#include "util/widgets_to_image.h"

#include "util/png_bytes.h"

#include <QCoroTimer>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QUuid>
#include <chrono>
#include <cmath>

WidgetsToImageController::WidgetsToImageController()
    : m_key(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

void WidgetsToImageController::attach(QSizeF logicalSize, Paint paint) {
    m_size = logicalSize;
    m_paint = std::move(paint);
}

void WidgetsToImageController::detach() {
    m_paint = nullptr;
    m_size = QSizeF();
}

QSize WidgetsToImageController::pixelSizeAt(double pixelRatio) const {
    if (!m_paint || m_size.isEmpty() || !(pixelRatio > 0))
        return QSize();
    return QSize(qMax(1, int(std::ceil(m_size.width() * pixelRatio))),
                 qMax(1, int(std::ceil(m_size.height() * pixelRatio))));
}

bool WidgetsToImageController::paintInto(QPainter &painter, double pixelRatio) const {
    const QSize pixels = pixelSizeAt(pixelRatio);
    if (pixels.isEmpty())
        return false;
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), pixels), Qt::IntersectClip);
    painter.scale(pixelRatio, pixelRatio);
    m_paint(painter);
    painter.restore();
    return true;
}

QImage WidgetsToImageController::captureImage(double pixelRatio) const {
    const QSize pixels = pixelSizeAt(pixelRatio);
    if (pixels.isEmpty())
        return QImage();
    QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return img;
    img.setDevicePixelRatio(pixelRatio);
    img.fill(Qt::transparent);
    QPainter p(&img);
    m_paint(p);
    return img;
}

int WidgetsToImageController::heightAt(int widthPixels) const {
    if (!m_paint || m_size.isEmpty() || widthPixels <= 0)
        return 0;
    return qMax(1, int(std::lround(m_size.height() * widthPixels / m_size.width())));
}

QImage WidgetsToImageController::captureBand(int widthPixels, int top, int rows) const {
    if (!m_paint || m_size.isEmpty() || widthPixels <= 0 || rows <= 0)
        return QImage();
    QImage img(widthPixels, rows, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return img;
    img.fill(Qt::white);
    QPainter p(&img);
    p.setClipRect(QRect(0, 0, widthPixels, rows));
    p.translate(0, -top);
    const double scale = widthPixels / m_size.width();
    p.scale(scale, scale);
    m_paint(p);
    return img;
}

QCoro::Task<std::optional<QByteArray>> WidgetsToImageController::capture(double pixelRatio) {
    // Let the turn that changed the region finish first, so it shows its latest state.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    const std::optional<QByteArray> png = pngBytes(captureImage(pixelRatio));
    co_return png;
}
