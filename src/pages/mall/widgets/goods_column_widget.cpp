#include "pages/mall/widgets/goods_column_widget.h"

#include "model/mall/mall_preview_rules.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/image/load_image.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

QLabel *mallIconLabel(int codePoint, double size, const QColor &color) {
    auto *l = new QLabel();
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    l->setPixmap(IconProvider::pixmap(char32_t(codePoint), size, color, dpr));
    l->setFixedSize(qCeil(size), qCeil(size));
    return l;
}

GoodsColumnWidget *previewGoodsCell(QString photo, QString name, std::optional<double> price, double width,
                                    double nameSize, double radius, EdgeInsets margin) {
    GoodsColumnParams p;
    p.photo = std::move(photo);
    p.name = std::move(name);
    p.price = price;
    p.width = width;
    p.nameStyle = textStyle(nameSize);
    p.margin = margin;
    p.radius = radius;
    return new GoodsColumnWidget(std::move(p));
}

GoodsColumnWidget::GoodsColumnWidget(GoodsColumnParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    setObjectName(QStringLiteral("GoodsColumnWidget"));
    // Whole pixels, rounded down, so that the cells of a row never run past its width.
    const int w = int(std::floor(m_p.width));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(m_p.margin.margins());
    lay->setSpacing(0);
    GoodsImageParams ip;
    ip.photo = m_p.photo;
    ip.size = w;
    ip.radius = BorderRadius::circular(m_p.radius);
    ip.styleSuffix = MallPreviewRules::goodsImageSuffix(m_p.width);
    m_image = new GoodsImageWidget(ip);
    lay->addWidget(m_image);

    SuperRichTextParams sp;
    sp.style = m_p.nameStyle;
    sp.maxLines = 2;
    sp.overflow = TextOverflow::ellipsis;
    m_name = new SuperRichText({}, m_p.name, sp);
    m_name->setObjectName(QStringLiteral("goodsName"));
    m_name->setContentsMargins(5, 5, 5, 5);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_name->setFixedSize(w, qCeil(m_p.nameStyle.size * 4.5));
    lay->addWidget(m_name);

    if (m_p.price) {
        GoodsPriceParams pp;
        pp.price = m_p.price;
        pp.style = textStyle(15.6, QColor::fromRgba(0xFFFF4D88), true);
        auto *price = new GoodsPriceWidget(pp);
        auto *box = new QWidget();
        auto *bl = new QVBoxLayout(box);
        bl->setContentsMargins(5, 0, 5, 10);
        bl->addWidget(price);
        m_price = box;
        lay->addWidget(box);
    }
    setFixedWidth(w + int(m_p.margin.horizontal()));
}

void GoodsColumnWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(m_p.margin.deflate(QRectF(rect())), m_p.radius, m_p.radius);
    p.fillPath(path, WidgetTheme::card());
}

EmptyColumnGoodsWidget::EmptyColumnGoodsWidget(double width, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EmptyColumnGoodsWidget"));
    const int w = int(std::floor(width));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    LoadImageParams ip;
    ip.path = QStringLiteral("mall/empty_goods");
    ip.source = ImgSource::asset;
    ip.width = w;
    ip.height = w;
    ip.fit = BoxFit::cover;
    ip.radius = 5;
    auto *picture = new LoadImage(ip);
    picture->setObjectName(QStringLiteral("emptyGoods"));
    lay->addWidget(picture);

    auto *row = new QWidget();
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(5, 10, 5, 10);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(5);
    texts->addWidget(plainLabel(tt("货品名称"), textStyle(11)));
    texts->addWidget(plainLabel(tt("售价"), textStyle(11, WidgetTheme::grey())));
    rl->addLayout(texts, 1);
    rl->addWidget(mallIconLabel(59105, 26, QColor::fromRgba(0xFFD8D8D8)));
    lay->addWidget(row);
    setFixedWidth(w);
}

void EmptyColumnGoodsWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(path, WidgetTheme::card());
}

#include "moc_goods_column_widget.cpp"
