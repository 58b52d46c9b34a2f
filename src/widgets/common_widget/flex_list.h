#pragma once
// The row-or-column layout of nearly every screen: a decorated box around a row or column
// whose children can share the free space by weights and be aligned inside their slots.
#include "widgets/common_widget/box_decoration.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;

enum class FlexAxis { row, column };
enum class MainAxisAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
enum class MainAxisSize { min, max };
enum class CrossAxisAlignment { start, end, center, stretch, baseline };

// Makes a separator widget for the given axis.
using SeparatorBuilder = std::function<QWidget *(FlexAxis)>;

struct FlexParams {
    FlexAxis axis = FlexAxis::row;
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
    MainAxisSize mainAxisSize = MainAxisSize::max;
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    std::optional<EdgeInsets> padding;
    std::optional<EdgeInsets> margin;
    std::optional<double> width; // infinity: as wide as allowed
    std::optional<double> height;
    std::optional<QColor> color;
    std::function<QColor()> themeColor; // the fill when `color` is none (follows the theme)
    std::optional<Border> border;
    std::optional<BorderRadius> borderRadius;
    QList<BoxShadow> boxShadow;
    SeparatorBuilder separator;
    QList<int> flexList;  // weights, repeated cyclically
    QList<int> alignList; // 0 left, 1 centre, other right; repeated cyclically
};

// How one child is placed: its weight (0: keeps its own size) and alignment in its slot.
struct FlexSlot {
    int childIndex = -1; // -1 for a separator
    int flex = 0;
    std::optional<Qt::Alignment> align;
};

class FlexList : public QWidget {
    Q_OBJECT
public:
    FlexList(const QList<QWidget *> &children, const FlexParams &params, QWidget *parent = nullptr);

    // Turns the weights, alignments and separator into the laid-out sequence.
    static QList<FlexSlot> childList(int childCount, const QList<int> &flexList, const QList<int> &alignList,
                                     bool hasSeparator);
    // A fixed gap as separator.
    static SeparatorBuilder gap(double size);

    const FlexParams &params() const { return m_params; }
    QList<QWidget *> children() const { return m_children; }
    QBoxLayout *boxLayout() const { return m_layout; }
    // Background colour; none takes no fill.
    void setColor(std::optional<QColor> color);
    void setDecorationColor(std::optional<QColor> color) { setColor(color); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    FlexParams m_params;
    QList<QWidget *> m_children;
    QBoxLayout *m_layout = nullptr;
};

// Shortcuts for the two axes.
inline FlexParams rowParams(FlexParams p = {}) {
    p.axis = FlexAxis::row;
    return p;
}
inline FlexParams columnParams(FlexParams p = {}) {
    p.axis = FlexAxis::column;
    return p;
}
