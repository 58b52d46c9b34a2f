#pragma once
// A grid cell of the pickers that shows one glyph of the icon font, centred.
class QLabel;

QLabel *iconFontCell(int codePoint, double pixelSize);
