#include "widgets/common_widget/painted_marks.h"

#include "ui/util/font_util.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

// ---- the flag ----

QFont TopFloatFlagPainter::font() const {
    TextStyle s = m_p.textStyle;
    s.family = QString::fromLatin1(FontUtil::sysFamily);
    return s.font();
}

QSizeF TopFloatFlagPainter::textSize() const {
    const QFontMetricsF fm(font());
    return QSizeF(fm.horizontalAdvance(m_p.text), fm.height());
}

QPainterPath TopFloatFlagPainter::flagPath(double w, double h) {
    // Padding of 3 on each side: 6 across and 6 down.
    const double H = h + 6;
    const double W = w + 6 + 30;
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(5, 0.1 * H, 10, 0.15 * H, 15, 0.5 * H);
    path.cubicTo(20, 0.95 * H, 25, 0.95 * H, 30, H);
    path.lineTo(W, H);
    path.cubicTo(W + 5, 0.95 * H, W + 10, 0.95 * H, W + 15, 0.5 * H);
    path.cubicTo(W + 20, 0.15 * H, W + 25, 0.1 * H, W + 30, 0);
    path.lineTo(W + 30, 0);
    return path;
}

QSizeF TopFloatFlagPainter::size() const {
    const QSizeF t = textSize();
    return QSizeF(t.width() + 6 + 30 + 30, t.height() + 6);
}

void TopFloatFlagPainter::paint(QPainter &p) const {
    const QSizeF t = textSize();
    const QPainterPath path = flagPath(t.width(), t.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor textColour = m_p.textStyle.color.isValid() ? m_p.textStyle.color : QColor::fromRgba(0xFF333333);
    if (m_p.hollow) {
        p.setPen(QPen(textColour, 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else {
        // The shadow of an elevation of 3 (black at 30 %), then the filled flag.
        paintPathShadow(p, path, QColor(0, 0, 0, 77), 3, QPointF(0, 1.5));
        p.fillPath(path, m_p.color);
        p.setPen(QPen(m_p.color, 0.8));
        p.drawPath(path);
    }
    p.setFont(font());
    p.setPen(textColour);
    p.drawText(QRectF(33, 2, t.width() + 1, t.height()), Qt::AlignCenter, m_p.text);
    p.restore();
}

TopFloatFlag::TopFloatFlag(TopFloatFlagParams params, QWidget *parent) : QWidget(parent), m_painter(std::move(params)) {
    setObjectName(QStringLiteral("TopFloatFlag"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize TopFloatFlag::sizeHint() const { return m_painter.size().toSize() + QSize(1, 3); }

void TopFloatFlag::paintEvent(QPaintEvent *) {
    QPainter p(this);
    m_painter.paint(p);
}

// ---- the corner cell ----

void DrawLine::paint(QPainter &p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1));
    p.drawLine(start, end);
    p.restore();
}

CornerSlash::CornerSlash(CornerSlashParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("CornerSlash"));
}

void CornerSlash::rebuildButtons() {
    delete m_quote;
    delete m_spec;
    m_quote = m_spec = nullptr;
    auto make = [this](const QString &tip, std::function<void()> cb) {
        ExIconButtonParams bp;
        bp.icon = 0xE6E0;
        bp.iconSize = height() / 2.5;
        bp.iconColor = WidgetTheme::grey();
        bp.borderRadius = BorderRadius::circular(30);
        bp.tooltip = tip;
        bp.onPressed = std::move(cb);
        auto *b = new ExIconButton(bp, this);
        b->show();
        return b;
    };
    if (m_p.onAddQuoteType) {
        m_quote = make(tt(QStringLiteral("点击添加报价类型，也可去【销售】->【报价类型】模块进行处理")), m_p.onAddQuoteType);
        m_quote->setObjectName(QStringLiteral("addQuoteType"));
    }
    if (m_p.onAddSpec) {
        m_spec = make(tt(QStringLiteral("点击添加新规格，也可去【货品】->【单位规格】模块进行处理")), m_p.onAddSpec);
        m_spec->setObjectName(QStringLiteral("addSpec"));
    }
    m_builtHeight = height();
}

void CornerSlash::resizeEvent(QResizeEvent *) {
    if (height() != m_builtHeight)
        rebuildButtons();
    // Upper right: top 0, right 2. Lower left: left -5, bottom -2.
    if (m_quote) {
        const QSize s = m_quote->sizeHint();
        m_quote->setGeometry(width() - 2 - s.width(), 0, s.width(), s.height());
    }
    if (m_spec) {
        const QSize s = m_spec->sizeHint();
        m_spec->setGeometry(-5, height() + 2 - s.height(), s.width(), s.height());
    }
}

void CornerSlash::paintEvent(QPaintEvent *) {
    QPainter p(this);
    DrawLine{QPointF(0, 0), QPointF(width(), height()), m_p.lineColor}.paint(p);
}

// ---- the scaled text ----

namespace {
struct Laid {
    double width = 0;
    double height = 0;
};

Laid layoutText(const ScaledTextParams &p, double maxWidth, QTextLayout *out = nullptr) {
    QTextLayout local;
    QTextLayout &layout = out ? *out : local;
    layout.setText(p.text);
    layout.setFont(p.style.font());
    QTextOption opt(p.textAlign);
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(opt);
    Laid laid;
    layout.beginLayout();
    int lines = 0;
    while (true) {
        if (p.maxLines && lines >= *p.maxLines)
            break;
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
        laid.width = std::max(laid.width, std::min(line.naturalTextWidth(), maxWidth));
        ++lines;
    }
    layout.endLayout();
    return laid;
}
} // namespace

ScaledText::ScaledText(ScaledTextParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("ScaledText"));
}

QSizeF ScaledText::textSize(double maxWidth) const {
    const Laid l = layoutText(m_p, maxWidth);
    return QSizeF(l.width, l.height);
}

QSizeF ScaledText::scaledSize(QSizeF maxSize) const {
    if (maxSize.width() <= 0 || maxSize.height() <= 0)
        return QSizeF(0, 0);
    const QSizeF t = textSize(maxSize.width());
    return QSizeF(t.width() * m_p.scaleX, t.height() * m_p.scaleY);
}

QSize ScaledText::sizeHint() const { return scaledSize(QSizeF(1e6, 1e6)).toSize(); }

int ScaledText::heightForWidth(int w) const { return qCeil(scaledSize(QSizeF(w, 1e6)).height()); }

void ScaledText::paintEvent(QPaintEvent *) {
    const double w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    const double s = m_p.scaleX > 0 ? m_p.scaleX : 1;
    QTextLayout layout;
    const Laid laid = layoutText(m_p, w / s, &layout);
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.save();
    p.scale(m_p.scaleX, m_p.scaleY);
    p.setPen(m_p.style.color.isValid() ? m_p.style.color : palette().color(foregroundRole()));
    const double y = (h / m_p.scaleY - laid.height) / 2;
    layout.draw(&p, QPointF(0, y));
    p.restore();
}

#include "moc_painted_marks.cpp"
