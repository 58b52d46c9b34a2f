#pragma once
// A strip of labels, one per page of a page view, that follows the view: the current label is
// highlighted and underlined, a window of a few labels keeps it in the middle except near the
// ends, and pressing a label jumps to its page.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

// The position of a page view: the page (fractional while it scrolls) and jumps.
class PageController : public QObject {
    Q_OBJECT
public:
    explicit PageController(int initialPage = 0, QObject *parent = nullptr);
    int initialPage() const { return m_initial; }
    // The page, or none while no view is attached.
    std::optional<double> page() const { return m_attached ? std::optional<double>(m_page) : std::nullopt; }
    void attach(bool attached);
    // The view scrolled to a (fractional) page.
    void setPage(double page);
    void jumpToPage(int page);
Q_SIGNALS:
    void changed();
    void jumped(int page);

private:
    int m_initial;
    double m_page;
    bool m_attached = true;
};

struct PageBarCell {
    int index = 0;
    QRectF rect;     // in the painting surface
    QString label;
    QColor color;
    bool bold = false;
    double fontSize = 13.6;
};

struct PageBarPaint {
    double centre = 0; // the window centre C
    QList<PageBarCell> cells;
    std::optional<QLineF> underline;
};

class ScrollPageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 10;
    static constexpr double kCellHeight = 20;
    ScrollPageBar(PageController *controller, int count, int visibleCount, std::function<void(int)> onPageChanged,
                  QList<std::optional<QString>> labels, QWidget *parent = nullptr);

    // The window centre for b visible of n, at offset o.
    static double windowCentre(int visibleCount, int count, double offset);
    // What a surface of `surfaceWidth` shows at `offset` with cells `cellWidth` wide.
    static PageBarPaint paintPlan(int count, int visibleCount, double offset, double cellWidth, double surfaceWidth,
                                  double surfaceHeight, const QList<std::optional<QString>> &labels);
    double cellWidth() const;
    // The current page, reporting a settled page change on the way.
    double offset();
    // A press at x inside the bar.
    void pressAt(double x);
    QRectF surfaceRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QPointer<PageController> m_controller;
    int m_count;
    int m_visible;
    std::function<void(int)> m_onPageChanged;
    QList<std::optional<QString>> m_labels;
    std::optional<int> m_reported;
};
