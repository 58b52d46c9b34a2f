#include "widgets/common_widget/size_text.h"

#include "widgets/widget_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

SizeText::SizeText(QString text, TextStyle style, Qt::Alignment align, std::optional<int> lines, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style)), m_align(align), m_lines(lines) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SizeText::setText(const QString &text) {
    m_text = text;
    updateGeometry();
    update();
}

double SizeText::baseSize() const {
    return m_style.size;
}

QRect SizeText::layoutRect(double size, int width) const {
    const QFont f = m_style.withSize(size).font();
    const QFontMetricsF fm(f);
    const bool wrap = !m_lines || *m_lines > 1;
    if (!wrap || width <= 0) {
        const QStringList parts = m_text.split(QLatin1Char('\n'));
        double w = 0;
        for (const auto &s : parts)
            w = std::max(w, fm.horizontalAdvance(s));
        return QRect(0, 0, qCeil(w), qCeil(fm.height() * (m_lines ? std::min<int>(*m_lines, parts.size()) : parts.size())));
    }
    QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, m_text);
    if (m_lines) {
        const int total = qRound(r.height() / fm.lineSpacing());
        if (total > *m_lines)
            r.setHeight(fm.lineSpacing() * *m_lines + 1e6); // does not fit in the allowed lines
    }
    return r.toAlignedRect();
}

bool SizeText::fits(double size, const QSize &room) const {
    const bool wrap = !m_lines || *m_lines > 1;
    const QRect r = layoutRect(size, wrap ? room.width() : -1);
    return r.width() <= room.width() && r.height() <= room.height();
}

double SizeText::shownFontSize() const {
    const double base = baseSize();
    if (fits(base, size()))
        return base;
    for (double s = std::floor(base - 1 + 1e-9); s > kMinFontSize; s -= 1)
        if (fits(s, size()))
            return s;
    return std::min(base, kMinFontSize);
}

QSize SizeText::sizeHint() const {
    const QRect r = layoutRect(baseSize(), -1);
    return r.size().expandedTo(QSize(1, 1));
}

QSize SizeText::minimumSizeHint() const {
    const QRect r = layoutRect(std::min(baseSize(), kMinFontSize), -1);
    return QSize(0, r.height());
}

void SizeText::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const double s = shownFontSize();
    p.setFont(m_style.withSize(s).font());
    p.setPen(m_style.color.isValid() ? m_style.color : palette().color(foregroundRole()));
    const bool wrap = !m_lines || *m_lines > 1;
    p.drawText(rect(), int(m_align | Qt::AlignVCenter) | (wrap ? Qt::TextWordWrap : 0), m_text);
}

#include "moc_size_text.cpp"
