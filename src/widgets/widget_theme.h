#pragma once
// The theme roles the common controls paint with, for the current light or dark theme.
#include <QColor>

namespace WidgetTheme {
bool isDark();
QColor primary();
QColor deepPrimary();
QColor card();        // card and dialog background
QColor canvas();      // canvas and hover
QColor scaffold();    // page background
QColor shadow();
QColor hint();
QColor outline();
QColor highlight();
QColor secondaryContainer();
QColor splash();
QColor text();        // body text and text-button foreground
QColor icon();
QColor buttonOverlay(); // pressed/hover overlay of flat buttons
inline QColor grey() { return QColor::fromRgba(0xFFA5A5A5); }
} // namespace WidgetTheme

// Sets the colour a widget and its children write text in (a disabled look at 38 %).
class QWidget;
void setTextColor(QWidget *w, const QColor &c);

// Paints one icon of the application's icon font, centred in `rect`.
class QPainter;
class QRectF;
void paintIconGlyph(QPainter &p, const QRectF &rect, int codePoint, double size, const QColor &color);
