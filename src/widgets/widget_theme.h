#pragma once
// The theme roles the common controls paint with, from the frame's current theme.
#include "ui/util/theme_provider.h"

#include <QColor>

class QLabel;

class QPainter;
class QRectF;
class QWidget;

namespace WidgetTheme {
// The theme for the current mode and colour set (rebuilt when they change).
const ThemeData &theme();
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
QColor text();          // body text
QColor buttonText();    // text-button foreground
QColor icon();
QColor buttonOverlay(); // pressed/hover overlay of flat buttons
QColor drawer();        // side drawer background
inline QColor grey() { return QColor::fromRgba(0xFFA5A5A5); }
// The pink of the sign-in and registration screens.
inline QColor loginAccent() { return QColor::fromRgba(0xFFFF719F); }
} // namespace WidgetTheme

// A text style of a size, a colour (invalid: the surrounding one) and a weight.
TextStyle textStyle(double size, QColor color = {}, bool bold = false);
// Font points of a size in logical pixels at the frame's text scale.
double textPoints(double logicalPixels);
// A label of plain text (never rich text from the service) in a style, with an object name when given.
QLabel *plainLabel(const QString &text, const TextStyle &style, const QString &name = {});
// The centred title of a small dialog (the tree panels' editors).
QLabel *treeDialogTitle(const QString &text);
// Sets the colour a widget and its children write text in (a disabled look at 38 %).
void setTextColor(QWidget *w, const QColor &c);
// Paints one icon of the application's icon font, centred in `rect`.
void paintIconGlyph(QPainter &p, const QRectF &rect, int codePoint, double size, const QColor &color);
