#pragma once
// A capturable region: the element that shows it attaches its drawing here, and a capture
// paints that drawing straight into an image at the asked pixel ratio. The pixels are those
// of the preview, whatever is laid out on screen at the time.
#include <QByteArray>
#include <QCoroTask>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QImage;
class QPainter;

class WidgetsToImageController {
public:
    WidgetsToImageController();
    // Draws the region at its logical size (one unit a logical pixel).
    using Paint = std::function<void(QPainter &)>;

    const QString &key() const { return m_key; }
    void attach(QSizeF logicalSize, Paint paint);
    void detach();
    bool attached() const { return bool(m_paint); }
    QSizeF logicalSize() const { return m_size; }

    // PNG bytes at `pixelRatio` (pixel size = ratio x logical size); none when nothing is
    // attached (not built yet, or removed) or the picture cannot be encoded.
    QCoro::Task<std::optional<QByteArray>> capture(double pixelRatio);
    // The same image, synchronously; a null image when nothing is attached.
    QImage captureImage(double pixelRatio) const;
    // The region scaled to `widthPixels` across: its height in pixels (0 when nothing is
    // attached), and rows [top, top + rows) of it on white, so that a long region is drawn a
    // band at a time instead of as one picture.
    int heightAt(int widthPixels) const;
    QImage captureBand(int widthPixels, int top, int rows) const;
    // Its pixel size at `pixelRatio`, as captureImage makes it (empty when nothing is attached).
    QSize pixelSizeAt(double pixelRatio) const;
    // Draws it at the painter's origin at `pixelRatio`, clipped to that size, into a picture
    // that holds more than this region; false when nothing is attached.
    bool paintInto(QPainter &painter, double pixelRatio) const;

private:
    QString m_key;
    QSizeF m_size;
    Paint m_paint;
};
