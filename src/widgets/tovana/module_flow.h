#pragma once
// The parts the module flow charts are drawn from (the desktop home's pages and the compact
// module page views): module tiles, arrow pictures, gaps, and rows and columns of them. The
// layout keeps every part's place, so a module the firm lacks leaves its space and the arrows
// stay where they are.
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>

class ModuleIcon;

struct FlowIconOptions {
    double h = 15;          // margin left and right
    double v = 5;           // margin above and below
    double iconWidth = 80;
    double iconHeight = 85;
    std::optional<QString> modName; // a label in place of the module's name
};

namespace moduleflow {

// One module tile: a box of iconWidth x iconHeight inside its margins holding the module's
// ModuleIcon (padding 3, opened as a window when the module says so). Its object name is
// "module<id>".
QWidget *flowIcon(qint64 moduleId, const FlowIconOptions &options = {});
// The tile of a module in a page view's column: a ModuleIcon as wide as the column, 80 high.
QWidget *columnIcon(qint64 moduleId);
// The ModuleIcon inside a tile made above (null for another widget).
ModuleIcon *iconOf(QWidget *tile);

// An arrow picture "assets/images/<name>.png" drawn `width` wide at its own proportions (or
// `height` high when given), at the opacity. Its object name is "arrow:<name>".
class FlowArrow : public QWidget {
    Q_OBJECT
public:
    FlowArrow(const QString &name, double width, double opacity = 1.0, std::optional<double> height = std::nullopt,
              QWidget *parent = nullptr);
    const QString &name() const { return m_name; }
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_name;
    QPixmap m_image;
    double m_opacity;
};

// Empty space of a size (0: no extent that way).
QWidget *gap(double width, double height);
// The parts left to right, top-aligned, with no spacing.
QWidget *row(const QList<QWidget *> &parts);
// The parts top to bottom, left-aligned (or centred), with no spacing.
QWidget *column(const QList<QWidget *> &parts, bool centred = false);
// A part moved by an offset inside a box of its own (for the arrows placed "n from the top").
QWidget *offset(QWidget *part, double left, double top, double bottom = 0);
// A page of rows each placed at its (left, top); later rows over earlier ones.
QWidget *placedPage(const QList<std::pair<QPointF, QWidget *>> &rows);

// The module ids of the tiles under a widget, in layout order (tiles of unknown modules too).
QList<qint64> tileIds(const QWidget *root);

} // namespace moduleflow
