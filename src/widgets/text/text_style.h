#pragma once
// A text style whose unset fields are inherited from the surrounding text.
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

struct TextStyle {
    std::optional<QColor> color;
    std::optional<double> fontSize; // logical pixels
    std::optional<QFont::Weight> fontWeight;
    std::optional<double> height; // line height as a factor of the font size
    std::optional<QString> fontFamily;
    std::optional<bool> italic;
    std::optional<bool> lineThrough;

    static TextStyle of(double size, std::optional<QColor> color = std::nullopt, bool bold = false);
    TextStyle withColor(const QColor &c) const;
    TextStyle withSize(double s) const;
    TextStyle bold() const;

    // The fields of `other` that are set win over these.
    TextStyle merge(const TextStyle &other) const;
    // Only the font size and weight of this style (what a root span passes on).
    TextStyle sizeAndWeight() const;

    // The font for this style on top of `base`; sizes follow the text scale of the frame.
    QFont font(const QFont &base = QFont()) const;
    // Inline CSS for rich text ("color:#...;font-size:...pt;...").
    QString css() const;
    bool operator==(const TextStyle &) const = default;
};

// Logical pixels of a text style as font points on this screen, with the frame's text scale.
double textPointSize(double logicalPixels);
