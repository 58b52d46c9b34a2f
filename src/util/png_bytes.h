#pragma once
// A picture as PNG bytes; none when it cannot be encoded (a null picture among them).
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <optional>

inline std::optional<QByteArray> pngBytes(const QImage &image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty())
        return std::nullopt;
    return png;
}
