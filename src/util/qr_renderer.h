#pragma once
// The client's QR pictures: error correction H, dark modules drawn smooth (corners rounded
// where no neighbour continues them), a quiet zone of one module, and an optional logo in
// the middle (by default at 0.3 of the symbol's size) over modules left blank; or plain.
#include <QImage>
#include <QString>

class QrRenderer {
public:
    static constexpr double logoRatio = 0.3;
    // A square picture `size` pixels wide, the logo's side `ratio` of the symbol's; a null
    // image when the text cannot be encoded.
    static QImage render(const QString &text, int size, const QImage &logo = QImage(), double ratio = logoRatio);
    // The plain code printed bills and templates carry: error correction L, square modules,
    // the same quiet zone, no logo.
    static QImage renderPlain(const QString &text, int size);
    // Modules per side of the symbol for the text (without the quiet zone); 0 when it
    // cannot be encoded.
    static int symbolWidth(const QString &text);
};
