#pragma once
// Elements that draw on a canvas: the flag hanging from a card's top edge, the diagonal
// corner cell of a price grid, and a text stretched by separate horizontal and vertical factors.
#include "widgets/widget_theme.h"

#include <QPainterPath>
#include <QWidget>
#include <functional>

class ExIconButton;

struct TopFloatFlagParams {
    QString text;
    QColor color = QColor::fromRgba(0xFF333333);
    TextStyle textStyle = ::textStyle(12);
    bool hollow = false;
};

// Paints the flag from the origin; the size it covers is its size hint.
class TopFloatFlagPainter {
public:
    explicit TopFloatFlagPainter(TopFloatFlagParams p) : m_p(std::move(p)) {}
    // The laid-out text size (w, h).
    QSizeF textSize() const;
    // The outline for a text of w x h.
    static QPainterPath flagPath(double w, double h);
    QSizeF size() const;
    void paint(QPainter &p) const;

private:
    QFont font() const;
    TopFloatFlagParams m_p;
};

class TopFloatFlag : public QWidget {
    Q_OBJECT
public:
    explicit TopFloatFlag(TopFloatFlagParams params, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TopFloatFlagPainter m_painter;
};

// One straight line of stroke width 1.
struct DrawLine {
    QPointF start, end;
    QColor color;
    void paint(QPainter &p) const;
};

struct CornerSlashParams {
    QColor lineColor = QColor::fromRgba(0xFFA5A5A5);
    std::function<void()> onAddQuoteType;
    std::function<void()> onAddSpec;
};

// A cell split by its diagonal; the upper-right add button adds a column (a quote type), the
// lower-left one a row (a specification).
class CornerSlash : public QWidget {
    Q_OBJECT
public:
    explicit CornerSlash(CornerSlashParams params, QWidget *parent = nullptr);
    ExIconButton *quoteTypeButton() const { return m_quote; }
    ExIconButton *specButton() const { return m_spec; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void rebuildButtons();
    CornerSlashParams m_p;
    ExIconButton *m_quote = nullptr;
    ExIconButton *m_spec = nullptr;
    int m_builtHeight = -1;
};

struct ScaledTextParams {
    QString text;
    TextStyle style = textStyle(14);
    double scaleX = 1;
    double scaleY = 1;
    Qt::Alignment textAlign = Qt::AlignLeft;
    std::optional<int> maxLines;
};

// A text stretched by two factors (the label designer's field previews).
class ScaledText : public QWidget {
    Q_OBJECT
public:
    explicit ScaledText(ScaledTextParams params, QWidget *parent = nullptr);
    // The size of the element in a room of at most maxSize (zero when there is no room).
    QSizeF scaledSize(QSizeF maxSize) const;
    // The plain text's laid-out size at most `maxWidth` wide (sum of line heights).
    QSizeF textSize(double maxWidth) const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ScaledTextParams m_p;
};
