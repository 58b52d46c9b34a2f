#pragma once
// The goods cells of the shop previews: a stored goods (picture, name, price) and the
// placeholder cell of an editor that has no goods yet.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/widget_theme.h"

#include <QWidget>
#include <optional>

class GoodsImageWidget;
class QLabel;

struct GoodsColumnParams {
    QString photo;
    QString name;
    std::optional<double> price;
    double width = 100;
    TextStyle nameStyle;
    EdgeInsets margin;
    double radius = 5;
};

class GoodsColumnWidget : public QWidget {
    Q_OBJECT
public:
    explicit GoodsColumnWidget(GoodsColumnParams params, QWidget *parent = nullptr);
    const GoodsColumnParams &params() const { return m_p; }
    GoodsImageWidget *image() const { return m_image; }
    QLabel *nameLabel() const { return m_name; }
    QWidget *priceWidget() const { return m_price; } // null without a price

protected:
    void paintEvent(QPaintEvent *) override;

private:
    GoodsColumnParams m_p;
    GoodsImageWidget *m_image = nullptr;
    QLabel *m_name = nullptr;
    QWidget *m_price = nullptr;
};

// A goods cell of a preview: `width` wide, its name in the text size the preview's columns take.
GoodsColumnWidget *previewGoodsCell(QString photo, QString name, std::optional<double> price, double width,
                                    double nameSize, double radius, EdgeInsets margin = {});

class EmptyColumnGoodsWidget : public QWidget {
    Q_OBJECT
public:
    explicit EmptyColumnGoodsWidget(double width, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// A small label showing one icon of the icon font.
QLabel *mallIconLabel(int codePoint, double size, const QColor &color);
