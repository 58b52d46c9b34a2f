#pragma once
// Icons of the screens. Screens name an icon by its code point in "iconfont"; this maps each one
// to a glyph of the free Material Icons font. An unknown code point draws a visible placeholder
// and is logged once.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <optional>
#include <span>

class QPainter;

// Code points of "iconfont" that several screens draw.
namespace IconCode {
constexpr char32_t close = 0xE620;       // a plain cross
constexpr char32_t closeDialog = 0xE7BA; // the cross of a dialog's title
constexpr char32_t clear = 0xE798;       // clear a field
constexpr char32_t print = 0xE674;       // the printer
} // namespace IconCode
class QRectF;

struct IconEntry {
    char32_t codePoint; // in "iconfont"
    char32_t glyph;     // in the Material Icons font
    const char *name;   // the glyph's name there
};

class IconProvider {
public:
    static constexpr const char *family = "iconfont";

    static std::span<const IconEntry> table();
    static std::optional<IconEntry> lookup(char32_t codePoint);

    // The icon font at a size in logical pixels (icons do not follow the text scale).
    static QFont font(double size);
    // Whether the icon font could be loaded.
    static bool fontAvailable();
    // The glyph as text in `font()`; empty for an unknown code point.
    static QString text(char32_t codePoint);

    // Draws the icon centred in `rect`, at `size` (0: the smaller side of rect).
    static void paint(QPainter *painter, const QRectF &rect, char32_t codePoint, const QColor &color,
                      double size = 0);
    // The icon as a square picture of `size` logical pixels for a device pixel ratio.
    static QPixmap pixmap(char32_t codePoint, double size, const QColor &color, qreal dpr = 1.0);
    static QIcon icon(char32_t codePoint, const QColor &color, double size = 20);
};
