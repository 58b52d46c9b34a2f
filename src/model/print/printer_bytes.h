#pragma once
// The printer's own bytes for a job: ESC/POS for receipt printers, the label printers'
// command language for labels. The job is the configuration map and the line maps the print
// pages compose; every line type they send has a rendering here.
#include <QByteArray>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

class QImage;

struct PrinterBytes {
    QByteArray bytes;
    QString error; // empty: the bytes are the whole job
    bool ok() const { return error.isEmpty(); }
};

// Rows of one raster band at most: printers buffer a band before they print it.
constexpr int kReceiptRasterBand = 128;

PrinterBytes encodeReceiptJob(const nlohmann::ordered_json &config, const QList<nlohmann::ordered_json> &lines);

// cjkFont: the printer's font for text lines (a setting: the 24-dot CJK font of the printer).
PrinterBytes encodeLabelJob(const nlohmann::ordered_json &config, const QList<nlohmann::ordered_json> &lines,
                            const QString &cjkFont);

// The 1-bit rows of a picture for a printer, MSB first, each row padded to whole bytes; dark
// pixels (or, with blackIsZero, light ones) are the set bits. Transparent counts as white.
QByteArray printerRasterBits(const QImage &image, bool blackIsZero = false);
