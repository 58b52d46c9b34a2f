#include "pages/base/goods/mall_panel_widget.h"

#include "model/goods/goods_info_model.h"
#include "model/goods/goods_page_rules.h"
#include "pages/base/goods/goods_sheet_parts.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/image/load_image.h"
#include "widgets/media/select_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kMallPanelColon = QStringLiteral("：");

QLabel *mallPanelValue(const QString &text, const QString &label, bool grey = false) {
    auto *l = plainLabel(text, grey ? textStyle(12, WidgetTheme::grey()) : textStyle(13, {}, true),
                         QStringLiteral("value_") + label);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}
} // namespace

MallPanelWidget::MallPanelWidget(GoodsInfoModel *model, QWidget *parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("MallPanelWidget"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new GreyDivider({.text = tt(QStringLiteral("商城资料"))}));
    auto *card = new QWidget;
    auto *cc = new QVBoxLayout(card);
    const auto textLine = [cc](const QString &label, const QString &value) {
        auto *row = new QHBoxLayout;
        row->addWidget(plainLabel(tt(label) + kMallPanelColon, textStyle(13)));
        row->addWidget(mallPanelValue(value, label), 1);
        cc->addLayout(row);
    };
    const auto pictureLine = [cc](const QString &label, QWidget *content) {
        cc->addWidget(plainLabel(tt(label) + kMallPanelColon, textStyle(13)));
        cc->addWidget(content ? content : mallPanelValue(tt(QStringLiteral("无")), label, true));
    };
    textLine(QStringLiteral("上架状态"), GoodsPageRules::shelfText(model->shelves));
    textLine(QStringLiteral("起订量"), GoodsPageRules::moqText(model->moqController));
    textLine(QStringLiteral("限定客户"), GoodsPageRules::limitedCustomersText(model->shelves, model->shelvesTpNames));

    QWidget *extra = nullptr;
    if (!model->extraImageList.isEmpty()) {
        SelectImageListParams p;
        p.images = &model->extraImageList;
        p.tileSize = 70;
        p.readOnly = true;
        extra = new SelectImageList(p);
    }
    pictureLine(QStringLiteral("其它主图"), extra);

    QWidget *skus = nullptr;
    if (!model->skuImageList.isEmpty()) {
        skus = new QWidget;
        auto *row = new QHBoxLayout(skus);
        row->setContentsMargins(0, 0, 0, 0);
        for (const GoodsSkuImageData &s : model->skuImageList) {
            auto *tile = new QVBoxLayout;
            LoadImageParams ip;
            ip.path = s.image;
            ip.width = 70;
            ip.height = 70;
            tile->addWidget(new LoadImage(ip));
            auto *caption = plainLabel(GoodsPageRules::skuCaption(s.specName, s.colorName, s.sizeName), textStyle(11),
                                       QStringLiteral("skuCaption"));
            caption->setAlignment(Qt::AlignCenter);
            tile->addWidget(caption);
            row->addLayout(tile);
        }
        row->addStretch(1);
    }
    pictureLine(QStringLiteral("规格明细图"), skus);

    QWidget *video = nullptr;
    const VideoData &v = model->videoData;
    if (v.path && !v.path->isEmpty()) {
        video = goodsVideoBox(v, true, [this] { openVideo(); });
    }
    pictureLine(QStringLiteral("商品视频"), video);

    QWidget *details = nullptr;
    if (!model->detailImageList.isEmpty()) {
        details = new QWidget;
        auto *dc = new QVBoxLayout(details);
        dc->setContentsMargins(0, 0, 0, 0);
        for (const ImgData &d : model->detailImageList)
            dc->addWidget(goodsDetailImage(d));
    }
    pictureLine(QStringLiteral("底部详情图"), details);
    col->addWidget(new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
    col->addSpacing(100);
}

QString MallPanelWidget::lineText(const QString &label) const {
    auto *l = findChild<QLabel *>(QStringLiteral("value_") + label);
    return l ? l->text() : QString();
}

void MallPanelWidget::openVideo() {
    const VideoData v = m_model->videoData;
    if (!v.path || v.path->isEmpty())
        return;
    if (v.source == ImgSource::net) {
        ImageUtils::openHttpUrl(*v.path);
    } else if (v.source == ImgSource::file) {
        [](QString path) -> QCoro::Task<void> {
            if (const std::optional<QString> failure = co_await ImageUtils::openFileUrl(path))
                Toast::show(*failure);
        }(*v.path);
    }
}

#include "moc_mall_panel_widget.cpp"
