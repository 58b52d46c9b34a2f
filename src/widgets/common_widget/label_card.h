#pragma once
// Small pieces that show a bill type, a goods type, a price or a code the same way on every
// list and card.
#include "entity/bill/bill_type.h"
#include "entity/base/owner_entity.h"
#include "entity/bill/bill_list_item.h"
#include "widgets/common_widget/box_decoration.h"
#include "widgets/widget_theme.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

struct LabelCardParams {
    QString text;
    double fontSize = 10;
    EdgeInsets margin;
    EdgeInsets padding;
    BorderRadius radius = BorderRadius::circular(9);
    QColor color;                      // of the text
    std::optional<QColor> bkColor;     // none: no fill
    std::optional<QColor> borderColor; // none: no border
};

// A coloured chip with a text.
class LabelCard : public QWidget {
    Q_OBJECT
public:
    explicit LabelCard(LabelCardParams params, QWidget *parent = nullptr);
    const LabelCardParams &params() const { return m_p; }
    QLabel *label() const { return m_label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    LabelCardParams m_p;
    QLabel *m_label = nullptr;
};

// The goods-type chip: nothing for ordinary goods (type 0), else "服务", "套件" or "订单".
QWidget *goodsTypeLabel(qint64 type);
// The goods-type text and colour by index (0 ordinary, 1 service, 2 combo, 3 order).
QString goodsTypeTip(qint64 type);
QColor goodsTypeColor(qint64 type);

// A price with the former price crossed out before it.
struct GoodsPriceParams {
    std::optional<double> oldPrice;
    QString oldPrefix;
    std::optional<double> price;
    QString pricePrefix;
    std::optional<TextStyle> style; // none: the small primary style
};
class GoodsPriceWidget : public QWidget {
    Q_OBJECT
public:
    explicit GoodsPriceWidget(GoodsPriceParams params, QWidget *parent = nullptr);
    QLabel *oldPriceLabel() const { return m_old; } // null when not shown
    QLabel *priceLabel() const { return m_price; }

private:
    QLabel *m_old = nullptr;
    QLabel *m_price = nullptr;
};

// The code and name in bold over the unit.
class CodeNameWidget : public QWidget {
    Q_OBJECT
public:
    CodeNameWidget(const QString &code, const std::optional<QString> &name = std::nullopt,
                   const std::optional<QString> &unitName = std::nullopt, QWidget *parent = nullptr);
    QLabel *codeNameLabel() const { return m_codeName; }
    QLabel *unitLabel() const { return m_unit; } // null without a unit

private:
    QLabel *m_codeName = nullptr;
    QLabel *m_unit = nullptr;
};

// The name of a bill type in a chip of the type's colour, alone in a row.
class BillTypeCard : public QWidget {
    Q_OBJECT
public:
    explicit BillTypeCard(BillType typeId, QWidget *parent = nullptr);
    LabelCard *card() const { return m_card; }

private:
    LabelCard *m_card = nullptr;
};

struct BillTypeIconParams {
    std::optional<BillType> typeId;
    bool showName = false;
    double iconWidth = 19;
    double fontSize = 13;
    std::optional<TextStyle> style;
};
// The module image of a bill type, with its name when asked; nothing for a type or module the
// firm does not have.
class BillTypeIcon : public QWidget {
    Q_OBJECT
public:
    explicit BillTypeIcon(BillTypeIconParams params, QWidget *parent = nullptr);
    bool isEmpty() const { return !m_icon; }
    QLabel *icon() const { return m_icon; } // null when nothing is shown
    QLabel *nameLabel() const { return m_name; }

private:
    QLabel *m_icon = nullptr;
    QLabel *m_name = nullptr;
};

struct GoodsImageParams {
    QString photo; // stored image key or full address
    double size = 45;
    BorderRadius radius = BorderRadius::circular(5);
    QString styleSuffix;
    std::optional<QString> name; // given: a click opens the picture full screen to save under it
};
// The goods thumbnail, or the goods placeholder without a photo.
class GoodsImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit GoodsImageWidget(GoodsImageParams params, QWidget *parent = nullptr);
    class LoadImage *image() const { return m_image; }

private:
    class LoadImage *m_image = nullptr;
};

struct GoodsListData;
// A goods row of lists with selection: type chip, code and name, shelf state; thumbnail,
// default price and stock, remarks, age and state; then the trailing element.
class GoodsCaptionWidget : public QWidget {
    Q_OBJECT
public:
    GoodsCaptionWidget(const GoodsListData &goods, QWidget *trailing = nullptr, QWidget *parent = nullptr);
    QWidget *typeLabel() const { return m_type; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *shelfLabel() const { return m_shelf; }
    GoodsImageWidget *image() const { return m_image; } // null without a photo
    QWidget *textColumn() const { return m_column; }
    QLabel *priceLabel() const { return m_price; }
    QLabel *commentLabel() const { return m_comment; }
    QLabel *descriptionLabel() const { return m_description; }
    QLabel *stateLabel() const { return m_state; }

private:
    QWidget *m_type = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_shelf = nullptr;
    GoodsImageWidget *m_image = nullptr;
    QWidget *m_column = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_comment = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_state = nullptr;
};

