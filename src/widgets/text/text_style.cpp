#include "widgets/text/text_style.h"

#include "util/env.h"

#include <QGuiApplication>
#include <QScreen>

double textPointSize(double logicalPixels) {
    double dpi = 96.0;
    if (auto *screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    const double scale = ENV::fontScaleFactor > 0 ? ENV::fontScaleFactor : 1.0;
    return logicalPixels * scale * 72.0 / dpi;
}

TextStyle TextStyle::of(double size, std::optional<QColor> color, bool bold) {
    TextStyle s;
    s.fontSize = size;
    s.color = color;
    if (bold)
        s.fontWeight = QFont::Bold;
    return s;
}

TextStyle TextStyle::withColor(const QColor &c) const {
    TextStyle s = *this;
    s.color = c;
    return s;
}

TextStyle TextStyle::withSize(double size) const {
    TextStyle s = *this;
    s.fontSize = size;
    return s;
}

TextStyle TextStyle::bold() const {
    TextStyle s = *this;
    s.fontWeight = QFont::Bold;
    return s;
}

TextStyle TextStyle::merge(const TextStyle &o) const {
    TextStyle s = *this;
    if (o.color)
        s.color = o.color;
    if (o.fontSize)
        s.fontSize = o.fontSize;
    if (o.fontWeight)
        s.fontWeight = o.fontWeight;
    if (o.height)
        s.height = o.height;
    if (o.fontFamily)
        s.fontFamily = o.fontFamily;
    if (o.italic)
        s.italic = o.italic;
    if (o.lineThrough)
        s.lineThrough = o.lineThrough;
    return s;
}

TextStyle TextStyle::sizeAndWeight() const {
    TextStyle s;
    s.fontSize = fontSize;
    s.fontWeight = fontWeight;
    return s;
}

QFont TextStyle::font(const QFont &base) const {
    QFont f = base;
    if (fontFamily)
        f.setFamilies({*fontFamily});
    if (fontSize)
        f.setPointSizeF(textPointSize(*fontSize));
    if (fontWeight)
        f.setWeight(*fontWeight);
    if (italic)
        f.setItalic(*italic);
    if (lineThrough)
        f.setStrikeOut(*lineThrough);
    return f;
}

QString TextStyle::css() const {
    QString out;
    if (color)
        out += QStringLiteral("color:%1;").arg(color->name(color->alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
    if (fontSize)
        out += QStringLiteral("font-size:%1pt;").arg(textPointSize(*fontSize), 0, 'f', 2);
    if (fontWeight)
        out += QStringLiteral("font-weight:%1;").arg(int(*fontWeight));
    if (fontFamily)
        out += QStringLiteral("font-family:'%1';").arg(*fontFamily);
    if (italic)
        out += *italic ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;");
    if (lineThrough)
        out += *lineThrough ? QStringLiteral("text-decoration:line-through;") : QStringLiteral("text-decoration:none;");
    return out;
}
