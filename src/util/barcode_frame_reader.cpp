#include "util/barcode_frame_reader.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>

QStringList BarcodeFrameReader::read(const QImage &image)
{
    if (image.isNull())
        return {};
    // 8-bit grey: the one format the decoder reads without a copy of its own.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::UPCA |
                     ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::Code39 |
                     ZXing::BarcodeFormat::QRCode);
    hints.setTryRotate(true);
    hints.setTryHarder(true);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    QStringList texts;
    // The 1.4 decoder gives the text as UTF-8 only where the transition switch is on.
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid()) {
#ifdef ZX_USE_UTF8
            texts << QString::fromStdString(result.text());
#else
            texts << QString::fromStdWString(result.text());
#endif
        }
    return texts;
}
