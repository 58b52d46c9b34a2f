#pragma once
// The ten chart colours of price levels, staff and goods: entry i of a chart, legend or badge
// takes colour i mod 10.
#include <QRgb>
#include <array>

inline constexpr std::array<QRgb, 10> levelPalette = {0xFF716DA3, 0xFFEEA300, 0xFF79B477, 0xFF4A8BC6, 0xFF9570E9,
                                                      0xFFFF8B8B, 0xFF9BAB29, 0xFF797B90, 0xFF60C8C8, 0xFFA09E6D};

inline QRgb levelColour(long long index) {
    const long long n = static_cast<long long>(levelPalette.size());
    return levelPalette[static_cast<std::size_t>(((index % n) + n) % n)];
}
