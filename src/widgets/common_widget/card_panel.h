#pragma once
// Building blocks with which screens group their content: card boxes, a list tile, a grey
// section header, the rounded caps of a card-coloured list and a square "add" mark.
#include "widgets/common_widget/flex_list.h"
#include "widgets/widget_theme.h"

#include <QWidget>

class ExIconButton;
class QLabel;

struct CardPanelParams {
    EdgeInsets margin;
    EdgeInsets padding;
    std::optional<BorderRadius> borderRadius; // none: square corners
    QList<int> flexList;
    FlexAxis axis = FlexAxis::column;
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::spaceBetween;
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    std::optional<QColor> color; // none: the theme's card colour
    std::optional<double> width;
    std::optional<double> height;
    QList<BoxShadow> boxShadow;
    std::optional<Border> border;
};

// A card box of the children, as small as they are along its axis.
class CardPanel : public FlexList {
    Q_OBJECT
public:
    explicit CardPanel(const QList<QWidget *> &children, CardPanelParams params = {}, QWidget *parent = nullptr);
    static FlexParams flexParams(const CardPanelParams &p);
};

struct CardContainerParams {
    EdgeInsets margin = EdgeInsets::only(10, 0, 10, 10);
    EdgeInsets padding = EdgeInsets::all(10);
    std::optional<BorderRadius> borderRadius; // none: 9 on every corner
    QList<int> flexList;
    FlexAxis axis = FlexAxis::column;
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    MainAxisSize mainAxisSize = MainAxisSize::min;
    std::optional<QColor> color;
    std::optional<double> width;
};

// A rounded card with a soft shadow.
class CardContainer : public FlexList {
    Q_OBJECT
public:
    explicit CardContainer(const QList<QWidget *> &children, CardContainerParams params = {}, QWidget *parent = nullptr);
    static FlexParams flexParams(const CardContainerParams &p);
};

struct ExTileParams {
    EdgeInsets padding = EdgeInsets::only(10, 10, 0, 10);
    QString title;
    QString subtitle;
    QWidget *trailing = nullptr;
    std::optional<TextStyle> titleStyle;
};

// A list tile: title (and subtitle) on the left taking the free room, the trailing element right.
class ExTile : public QWidget {
    Q_OBJECT
public:
    explicit ExTile(ExTileParams params, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

struct GreyDividerParams {
    EdgeInsets padding = EdgeInsets::symmetric(10, 8);
    QString text;
    TextStyle textStyle = ::textStyle(12, WidgetTheme::grey());
    ExIconButton *trailing = nullptr;
};

// A section header on the page background colour.
class GreyDivider : public FlexList {
    Q_OBJECT
public:
    explicit GreyDivider(GreyDividerParams params, QWidget *parent = nullptr);
    QLabel *label() const { return m_label; }

private:
    GreyDivider(const GreyDividerParams &params, QLabel *label, QWidget *parent);
    QLabel *m_label;
};

// The rounded cap above (top) or below a run of card-coloured rows.
class ListCircleCap : public QWidget {
    Q_OBJECT
public:
    ListCircleCap(bool top, EdgeInsets margin, QWidget *parent = nullptr);
    bool isTop() const { return m_top; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_top;
    EdgeInsets m_margin;
};

class ListCircleTop : public ListCircleCap {
    Q_OBJECT
public:
    explicit ListCircleTop(EdgeInsets margin = EdgeInsets::symmetric(10, 0), QWidget *parent = nullptr)
        : ListCircleCap(true, margin, parent) {}
};

class ListCircleBottom : public ListCircleCap {
    Q_OBJECT
public:
    explicit ListCircleBottom(EdgeInsets margin = EdgeInsets::symmetric(10, 0), QWidget *parent = nullptr)
        : ListCircleCap(false, margin, parent) {}
};

// A square "add" mark of the icon font.
class DottedAddWidget : public QWidget {
    Q_OBJECT
public:
    explicit DottedAddWidget(double size = 55, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_size;
};
