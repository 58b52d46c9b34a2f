#include "pages/mall/widgets/mall_album_widget.h"

#include "model/mall/mall_preview_rules.h"
#include "pages/mall/widgets/goods_column_widget.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/grid/flex_gird.h"
#include "widgets/image/load_image.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace mallalbumwidget {
LoadImage *netImage(const QString &path, const QString &suffix, std::optional<double> w, std::optional<double> h,
                    double radius) {
    LoadImageParams p;
    p.path = path;
    p.source = ImgSource::net;
    p.cosStyle = suffix;
    p.width = w;
    p.height = h;
    p.fit = BoxFit::cover;
    p.radius = radius;
    return new LoadImage(p);
}

QLabel *nameLabel(const QString &text, double width) {
    SuperRichTextParams sp;
    sp.style = textStyle(15.6, {}, true);
    sp.maxLines = 2;
    sp.overflow = TextOverflow::ellipsis;
    auto *l = new SuperRichText({}, text, sp);
    l->setObjectName(QStringLiteral("albumName"));
    l->setFixedWidth(int(width));
    return l;
}

QList<QWidget *> goodsCells(const QList<MallAlbumGoodsList> &goods, double cell, double nameSize, EdgeInsets margin) {
    QList<QWidget *> cells;
    for (const MallAlbumGoodsList &g : goods)
        cells << previewGoodsCell(g.photo.value_or(QString()), g.name.value_or(QString()), g.defPrice, cell, nameSize, 5,
                                  margin);
    return cells;
}
} // namespace mallalbumwidget

QWidget *mallEmptyAlbum(double width) {
    LoadImageParams p;
    p.path = QStringLiteral("mall/empty_album");
    p.source = ImgSource::asset;
    p.fit = BoxFit::cover;
    p.radius = 9;
    p.padding = EdgeInsets::all(10);
    const double inner = qMax(1.0, width - 20);
    p.width = inner;
    p.height = inner * 300.0 / 750.0;
    auto *image = new LoadImage(p);
    image->setObjectName(QStringLiteral("emptyAlbum"));
    return image;
}

MallAlbumWidget::MallAlbumWidget(const MallAlbumEntity &record, int columns, double width, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MallAlbumWidget"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    setFixedWidth(int(width));
    const qint64 style = record.style.value_or(0);
    if (!MallPreviewRules::albumTakesRoom(record.id, int(style))) {
        m_room = false;
        setFixedHeight(0);
        return;
    }
    if (!record.id) {
        m_placeholder = true;
        lay->addWidget(mallEmptyAlbum(width));
        return;
    }
    if (style == 0)
        buildGrid(record, columns, width);
    else if (style == 1)
        buildLargeAndSmall(record, width);
    else
        buildBanner(record, width);
}

void MallAlbumWidget::buildGrid(const MallAlbumEntity &record, int columns, double width) {
    auto *lay = static_cast<QVBoxLayout *>(layout());
    if (!record.name.isEmpty())
        lay->addWidget(mallalbumwidget::nameLabel(record.name, width));
    if (record.caption && !record.caption->isEmpty())
        lay->addWidget(plainLabel(*record.caption, textStyle(12, WidgetTheme::grey()), QStringLiteral("albumCaption")));
    if (!record.image.isEmpty()) {
        lay->addSpacing(10);
        LoadImage *image = mallalbumwidget::netImage(record.image, CosStyle::crop1000Webp, width, width, 5);
        image->setObjectName(QStringLiteral("albumImage"));
        lay->addWidget(image);
        lay->addSpacing(10);
    }
    const int cols = qMax(1, columns);
    m_grid = new FlexGrid(mallalbumwidget::goodsCells(record.goodsList, MallPreviewRules::cellWidth(width, cols),
                                                      MallPreviewRules::nameSize(cols), {}));
    lay->addWidget(m_grid);
}

void MallAlbumWidget::buildLargeAndSmall(const MallAlbumEntity &record, double width) {
    auto *lay = static_cast<QVBoxLayout *>(layout());
    if (!record.name.isEmpty()) {
        lay->addSpacing(5);
        lay->addWidget(mallalbumwidget::nameLabel(record.name, width));
        lay->addSpacing(5);
    }
    if (record.caption && !record.caption->isEmpty()) {
        lay->addSpacing(5);
        lay->addWidget(plainLabel(*record.caption, textStyle(12, WidgetTheme::grey()), QStringLiteral("albumCaption")));
        lay->addSpacing(10);
    }
    const MallPreviewRules::AlbumStyle1 shown = MallPreviewRules::albumStyle1(int(record.goodsList.size()));
    if (!shown.large)
        return;
    // Two to one: the large picture with 3.33 on its right, the column with 6.66 on its left.
    const double leftW = std::floor(width * 2 / 3 - 3.33);
    const double rightW = std::floor(width / 3 - 6.66);
    const double smallH = std::floor((leftW - 10) / 2);
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto photo = [&](int i) { return record.goodsList[i].photo.value_or(QString()); };
    LoadImage *large = mallalbumwidget::netImage(photo(0), CosStyle::crop400, leftW, leftW, 5);
    large->setObjectName(QStringLiteral("largeImage"));
    m_pictures << large;
    row->addWidget(large, 0, Qt::AlignTop);
    row->addSpacing(10);
    if (shown.column) {
        auto *column = new QVBoxLayout();
        column->setSpacing(10);
        column->setContentsMargins(0, 0, 0, 0);
        for (int i = 1; i <= (shown.third ? 2 : 1); ++i) {
            LoadImage *small = mallalbumwidget::netImage(photo(i), CosStyle::crop200, rightW, smallH, 5);
            small->setObjectName(QStringLiteral("smallImage"));
            m_pictures << small;
            column->addWidget(small);
        }
        column->addStretch();
        row->addLayout(column);
    }
    row->addStretch();
    lay->addLayout(row);
}

void MallAlbumWidget::buildBanner(const MallAlbumEntity &record, double width) {
    auto *lay = static_cast<QVBoxLayout *>(layout());
    auto *stack = new QWidget();
    stack->setFixedSize(int(width), 220);
    if (!record.image.isEmpty()) {
        LoadImage *image = mallalbumwidget::netImage(record.image, CosStyle::webp, width, 220, 0);
        image->setObjectName(QStringLiteral("albumImage"));
        image->setParent(stack);
        image->move(0, 0);
        QLabel *name = plainLabel(record.name, textStyle(24, Qt::white, true), QStringLiteral("albumName"));
        name->setParent(stack);
        name->move(20, 20);
        QLabel *caption = plainLabel(record.caption.value_or(QString()), textStyle(15.5, Qt::white),
                                     QStringLiteral("albumCaption"));
        caption->setParent(stack);
        caption->move(20, 70);
    }
    if (!record.goodsList.isEmpty()) {
        auto *strip = new QWidget();
        auto *sl = new QHBoxLayout(strip);
        const double side = record.image.isEmpty() ? 5 : 20;
        sl->setContentsMargins(int(side), 0, int(side), 0);
        sl->setSpacing(0);
        for (QWidget *cell : mallalbumwidget::goodsCells(record.goodsList, 120, 11, EdgeInsets::symmetric(5, 0)))
            sl->addWidget(cell, 0, Qt::AlignBottom);
        sl->addStretch();
        MousePanScrollViewParams sp;
        sp.direction = Qt::Horizontal;
        auto *view = new MousePanScrollView(strip, sp, stack);
        view->setObjectName(QStringLiteral("bannerGoods"));
        const int h = qMin(220, strip->sizeHint().height());
        view->setGeometry(0, 220 - 10 - h, int(width), h);
    }
    lay->addWidget(stack);
}

MallCategoryWidget::MallCategoryWidget(const MallCategoryEntity &record, int columns, double width, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MallCategoryWidget"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    setFixedWidth(int(width));
    if (!record.id) {
        m_placeholder = true;
        lay->addWidget(mallEmptyAlbum(width));
        return;
    }
    if (!record.name.isEmpty()) {
        auto *row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 10);
        QLabel *name = plainLabel(QString(), textStyle(15.6, {}, true), QStringLiteral("categoryName"));
        name->setText(name->fontMetrics().elidedText(record.name, Qt::ElideRight, qMax(20, int(width) - 80)));
        row->addWidget(name, 1);
        row->addWidget(plainLabel(tt("更多"), textStyle(12, WidgetTheme::grey())));
        row->addWidget(mallIconLabel(59148, 14, WidgetTheme::grey()));
        lay->addLayout(row);
    }
    const int cols = qMax(1, columns);
    const double cell = MallPreviewRules::cellWidth(width, cols);
    QList<QWidget *> cells;
    for (const MallCategoryGoodsList &g : record.goodsList)
        cells << previewGoodsCell(g.photo.value_or(QString()), g.name.value_or(QString()), g.defPrice, cell,
                                  MallPreviewRules::nameSize(cols), 5);
    m_grid = new FlexGrid(cells);
    lay->addWidget(m_grid);
}

#include "moc_mall_album_widget.cpp"
