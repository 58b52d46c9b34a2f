#pragma once
// Reads the barcodes in one picture: a camera frame or a still image. Headless; the camera
// service calls it off the UI thread.
#include <QImage>
#include <QStringList>

namespace BarcodeFrameReader {
// The texts of the codes found (EAN-13, EAN-8, UPC-A, UPC-E, Code 128, Code 39 and QR, the
// picture turned as well); none for a blank or unreadable picture.
QStringList read(const QImage &image);
} // namespace BarcodeFrameReader
