#include "forms/bill/info/icon_cell.h"

#include "ui/util/icon_provider.h"

#include <QLabel>

// The icon font's own glyph: the code point as text in a font that lacks it showed a box and
// searched every installed font on each first measure.
QLabel *iconFontCell(int codePoint, double pixelSize)
{
    auto *l = new QLabel(IconProvider::text(char32_t(codePoint)));
    l->setFont(IconProvider::font(pixelSize));
    l->setAlignment(Qt::AlignCenter);
    return l;
}
