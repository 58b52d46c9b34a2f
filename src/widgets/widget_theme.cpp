#include "widgets/widget_theme.h"

#include "util/env.h"
#include "widgets/text/text_style.h"

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QWidget>

namespace WidgetTheme {
namespace {
QColor pick(QRgb light, QRgb dark) { return QColor::fromRgba(ENV::isDarkMode ? dark : light); }
} // namespace

bool isDark() { return ENV::isDarkMode; }
QColor primary() { return QColor::fromRgba(0xFF4159C6); }
QColor deepPrimary() { return QColor::fromRgba(0xFF253E87); }
QColor card() { return pick(0xFFFFFFFF, 0xFF353535); }
QColor canvas() { return pick(0x0C000000, 0x1AFFFFFF); }
QColor scaffold() { return pick(0xFFF3F3F3, 0xFF272727); }
QColor shadow() { return QColor::fromRgba(0x10000000); }
QColor hint() { return pick(0xFFCCCCCC, 0xFF808080); }
QColor outline() { return pick(0xFFDDDDDD, 0xFF191919); }
QColor highlight() { return pick(0xFFFFFFFF, 0xFFC9C9C9); }
QColor secondaryContainer() { return pick(0xFFFFFFFF, 0xFF404040); }
QColor splash() { return pick(0xFF333333, 0xFFFFFFFF); }
QColor text() { return pick(0xFF333333, 0xFFC9C9C9); }
QColor icon() { return pick(0xFF333333, 0xFFC9C9C9); }
QColor buttonOverlay() { return pick(0x0C000000, 0x1AFFFFFF); }
} // namespace WidgetTheme

void paintIconGlyph(QPainter &p, const QRectF &rect, int codePoint, double size, const QColor &color) {
    QFont f(QStringLiteral("iconfont"));
    f.setPixelSize(qMax(1, qRound(size)));
    p.save();
    p.setFont(f);
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, QString(QChar(char16_t(codePoint))));
    p.restore();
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
