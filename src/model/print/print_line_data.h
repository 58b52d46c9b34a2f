#pragma once
// One line of a receipt or label job for the printer, and its map form. "underline" is not a
// field: the map always carries 0 for it.
#include <QString>
#include <nlohmann/json.hpp>

struct PrintLineData {
    QString type;
    QString content;
    int size = 0;
    int align = 0;
    int weight = 0;
    int width = 0;
    int height = 0;
    int linefeed = 0;
    double x = 0.0;
    double y = 0.0;
    QString barcodeType;
    int dmCopies = 1; // cloud label jobs only; not part of the map

    // "x" and "y" go out as whole numbers, halves away from zero.
    nlohmann::ordered_json toJson() const;
    // The map read back (printer layer); missing keys keep their defaults.
    static PrintLineData fromJson(const nlohmann::ordered_json &map);
};
