#include "ui/util/icon_provider.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

constexpr const char *kMaterialFamily = "Material Icons";
constexpr const char *kMaterialFile = "fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

struct FontState {
    bool tried = false;
    QString family; // empty: not available
};

FontState &fontState() {
    static FontState s;
    if (!s.tried && qGuiApp) {
        s.tried = true;
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String(kMaterialFile));
        if (!file.isEmpty()) {
            const int id = QFontDatabase::addApplicationFont(file);
            const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            if (!families.isEmpty())
                s.family = families.first();
        }
        if (s.family.isEmpty() && QFontDatabase::families().contains(QLatin1String(kMaterialFamily)))
            s.family = QLatin1String(kMaterialFamily);
        if (s.family.isEmpty())
            qWarning("icons: the Material Icons font is not installed; icons show placeholders");
    }
    return s;
}

void logUnknownOnce(char32_t codePoint) {
    static QSet<char32_t> logged;
    if (logged.contains(codePoint))
        return;
    logged.insert(codePoint);
    qWarning("icons: no glyph for iconfont code point 0x%X", unsigned(codePoint));
}

// A dashed square with a cross: plainly not an icon, so a missing table row gets noticed.
void paintPlaceholder(QPainter *p, const QRectF &box, const QColor &color) {
    const double side = box.width();
    QPen pen(color, std::max(1.0, side / 12));
    pen.setStyle(Qt::DashLine);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    const QRectF r = box.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12);
    p->drawRoundedRect(r, side * 0.08, side * 0.08);
    pen.setStyle(Qt::SolidLine);
    p->setPen(pen);
    p->drawLine(r.topLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomLeft());
}

} // namespace

std::optional<IconEntry> IconProvider::lookup(char32_t codePoint) {
    const auto t = table();
    const auto it = std::lower_bound(t.begin(), t.end(), codePoint,
                                     [](const IconEntry &e, char32_t cp) { return e.codePoint < cp; });
    if (it == t.end() || it->codePoint != codePoint)
        return std::nullopt;
    return *it;
}

bool IconProvider::fontAvailable() { return !fontState().family.isEmpty(); }

QFont IconProvider::font(double size) {
    QFont f(fontState().family);
    f.setPixelSize(std::max(1, qRound(size)));
    // Another font's glyph at these code points would be a wrong icon.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QString IconProvider::text(char32_t codePoint) {
    const auto e = lookup(codePoint);
    if (!e || !fontAvailable()) {
        logUnknownOnce(codePoint);
        return {};
    }
    return QString::fromUcs4(&e->glyph, 1);
}

void IconProvider::paint(QPainter *painter, const QRectF &rect, char32_t codePoint, const QColor &color,
                         double size) {
    if (size <= 0)
        size = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QString glyph = text(codePoint);
    if (glyph.isEmpty()) {
        paintPlaceholder(painter, box, color);
    } else {
        painter->setFont(font(size));
        painter->setPen(color);
        painter->drawText(box, Qt::AlignCenter, glyph);
    }
    painter->restore();
}

QPixmap IconProvider::pixmap(char32_t codePoint, double size, const QColor &color, qreal dpr) {
    const int px = std::max(1, qRound(size * dpr));
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(dpr);
    QPainter p(&pm);
    paint(&p, QRectF(0, 0, px / dpr, px / dpr), codePoint, color, size);
    return pm;
}

QIcon IconProvider::icon(char32_t codePoint, const QColor &color, double size) {
    QIcon icon;
    icon.addPixmap(pixmap(codePoint, size, color, 1.0));
    icon.addPixmap(pixmap(codePoint, size, color, 2.0));
    return icon;
}
