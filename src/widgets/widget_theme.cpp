#include "widgets/widget_theme.h"

#include "util/env.h"
#include "ui/util/icon_provider.h"

#include <QLabel>
#include <QPainter>
#include <QRectF>
#include <QWidget>
#include <tuple>

namespace WidgetTheme {
const ThemeData &theme() {
    // Building a theme recomputes the colours from the stored settings, so it is only done
    // when the mode or the colours have changed since the last one.
    static ThemeData cached;
    static std::tuple<bool, QRgb, QRgb, QRgb> key{false, 0, 0, 0};
    static bool built = false;
    const auto now = std::make_tuple(ENV::isDarkMode, RGB::primary.rgba(), RGB::deepPrimary.rgba(), RGB::lightPrimary.rgba());
    if (!built || now != key) {
        cached = ThemeProvider::getTheme();
        key = std::make_tuple(ENV::isDarkMode, RGB::primary.rgba(), RGB::deepPrimary.rgba(), RGB::lightPrimary.rgba());
        built = true;
    }
    return cached;
}

bool isDark() { return theme().dark; }
QColor primary() { return RGB::primary; }
QColor deepPrimary() { return RGB::deepPrimary; }
QColor card() { return theme().cardColor; }
QColor canvas() { return theme().canvasColor; }
QColor scaffold() { return theme().scaffoldBackground; }
QColor shadow() { return theme().shadowColor; }
QColor hint() { return theme().hintColor; }
QColor outline() { return theme().scheme.outline; }
QColor highlight() { return theme().highlightColor; }
QColor secondaryContainer() { return theme().scheme.secondaryContainer; }
QColor splash() { return theme().splashColor; }
QColor text() { return theme().scheme.onSurface; }
QColor buttonText() { return theme().textButton.foreground; }
QColor icon() { return theme().iconColor; }
QColor buttonOverlay() { return theme().textButton.overlay; }
QColor drawer() { return theme().drawer.background; }
} // namespace WidgetTheme

TextStyle textStyle(double size, QColor color, bool bold) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.weight = bold ? 700 : 400;
    return s;
}

double textPoints(double logicalPixels) {
    const double scale = ENV::fontScaleFactor > 0 ? ENV::fontScaleFactor : 1.0;
    return logicalPixels * scale * 0.75;
}

QLabel *plainLabel(const QString &text, const TextStyle &style, const QString &name) {
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(style.font());
    if (style.color.isValid())
        setTextColor(l, style.color);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLabel *treeDialogTitle(const QString &text) {
    auto *title = new QLabel(text);
    title->setFont(textStyle(14.2).font());
    title->setAlignment(Qt::AlignCenter);
    return title;
}

void setTextColor(QWidget *w, const QColor &c) {
    QPalette pal = w->palette();
    QColor disabled = c;
    disabled.setAlphaF(c.alphaF() * 0.38f);
    // Labels inside buttons write in the button-text role, others in window text.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        pal.setColor(QPalette::Active, role, c);
        pal.setColor(QPalette::Inactive, role, c);
        pal.setColor(QPalette::Disabled, role, disabled);
    }
    w->setPalette(pal);
}

void paintIconGlyph(QPainter &p, const QRectF &rect, int codePoint, double size, const QColor &color) {
    IconProvider::paint(&p, rect, char32_t(codePoint), color, size);
}
