#include "pages/base/goods/goods_sheet_parts.h"

#include "widgets/image/load_image.h"

#include <QVBoxLayout>

namespace {
constexpr int kGoodsSheetAddIcon = 0xE6E0;
} // namespace

GoodsSectionButton goodsSheetChip(const QString &text, const QString &name, double width, double height, bool chosen) {
    GoodsSectionButton chip;
    chip.text = text;
    chip.name = name;
    chip.width = width;
    chip.height = height;
    chip.fill = chosen ? WidgetTheme::deepPrimary() : WidgetTheme::canvas();
    chip.style = textStyle(13, chosen ? QColor(Qt::white) : WidgetTheme::text());
    return chip;
}

GoodsSectionButton goodsSheetChosen(const QString &text, const QString &name, std::function<void()> pressed) {
    GoodsSectionButton chosen;
    chosen.text = text;
    chosen.style = textStyle(14, WidgetTheme::primary(), true);
    chosen.name = name;
    chosen.onPressed = std::move(pressed);
    return chosen;
}

QWidget *goodsVideoBox(const VideoData &video, bool thumb, std::function<void()> play) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("videoBox"));
    box->setMinimumHeight(200);
    auto *col = new QVBoxLayout(box);
    if (thumb) {
        LoadImageParams ip;
        ip.path = video.thumbnailPath;
        ip.source = video.source;
        ip.height = 180;
        ip.fit = BoxFit::fitHeight;
        ip.cosStyle = CosStyle::crop1000Webp;
        col->addWidget(new LoadImage(ip), 0, Qt::AlignCenter);
    }
    col->addWidget(goodsSectionButton({.icon = 0xE648, .name = QStringLiteral("videoPlay"), .width = 60, .height = 60,
                                       .onPressed = std::move(play)}),
                   0, Qt::AlignCenter);
    return box;
}

GoodsSectionButton goodsSheetAddChip(const QString &name, double width, double height) {
    return {.icon = kGoodsSheetAddIcon, .name = name, .border = WidgetTheme::grey(), .width = width, .height = height};
}

QWidget *goodsDetailImage(const ImgData &image) {
    LoadImageParams ip;
    ip.path = image.path;
    ip.source = image.source;
    ip.bytes = image.bytes;
    ip.fit = BoxFit::fitWidth;
    ip.cosStyle = CosStyle::webp;
    return new LoadImage(ip);
}
