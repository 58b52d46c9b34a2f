#include "pages/base/goods/goods_mall_widget.h"

#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "pages/base/goods/goods_section_util.h"
#include "pages/base/goods/goods_sheet_parts.h"
#include "pages/base/goods/select_sku_image_sheet.h"
#include "pages/base/record_rows.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/item_editor.h"
#include "widgets/image/load_image.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/media/select_image.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/tovana/status_bar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QWidget *mallHeading(const QString &title, const QString &note, QWidget *trailing = nullptr) {
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(10, 8, 10, 4);
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(title, textStyle(14, {}, true)));
    texts->addWidget(plainLabel(note, textStyle(11, WidgetTheme::grey())));
    row->addLayout(texts, 1);
    if (trailing)
        row->addWidget(trailing);
    return w;
}

} // namespace

GoodsMallWidget::GoodsMallWidget(GoodsInfoModel *model, QWidget *parent)
    : QWidget(parent), m_model(model), m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("GoodsMallWidget"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_moq = new TextEditingController(model->moqController, this);
    connect(m_moq, &TextEditingController::textChanged, this, [this](const QString &t) { m_model->moqController = t; });
    rebuild();
}

void GoodsMallWidget::rebuildLater() {
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void GoodsMallWidget::rebuild() {
    goodsSectionClear(m_layout);
    m_addMore = nullptr;
    m_videoButton = nullptr;
    if (m_moq->text() != m_model->moqController)
        m_moq->setText(m_model->moqController);

    auto *title = new QWidget;
    auto *tr = new QHBoxLayout(title);
    tr->setContentsMargins(10, 8, 10, 0);
    tr->addWidget(plainLabel(tt(QStringLiteral("商城资料")), textStyle(12, WidgetTheme::grey())));
    tr->addWidget(new ModuleVideoIcon(101, 3, 20));
    tr->addStretch(1);
    m_layout->addWidget(title);

    StatusBarParams sp;
    sp.title = plainLabel(tt(QStringLiteral("上架状态")), textStyle(14));
    sp.titleWidth = 80;
    sp.stateTexts = QStringList{tt(QStringLiteral("已下架")), tt(QStringLiteral("已上架"))};
    sp.value = m_model->shelves;
    sp.onChanged = [this](bool on) { m_model->shelves = on; };
    m_shelf = new StatusBar(sp);
    m_shelf->setObjectName(QStringLiteral("shelfBar"));
    m_layout->addWidget(m_shelf);
    m_layout->addWidget(selector::divider());

    ItemEditorParams mp;
    mp.label = plainLabel(tt(QStringLiteral("起订量")), textStyle(14));
    mp.subLabel = plainLabel(tt(QStringLiteral("0代表不限制")), textStyle(11, WidgetTheme::grey()));
    mp.labelWidth = 90;
    mp.textAlign = Qt::AlignRight;
    mp.keyboardType = TextInputType::numberWithOptions(false, true);
    mp.decimalPlaces = int(Firm::config ? Firm::config->decimalQty.value_or(0) : 0);
    mp.maxLength = 10;
    mp.controller = m_moq;
    auto *moq = new ItemEditor(mp);
    moq->setObjectName(QStringLiteral("moqEditor"));
    m_layout->addWidget(moq);
    m_layout->addWidget(selector::divider());

    m_layout->addWidget(mallHeading(tt(QStringLiteral("其它主图")),
                                    tt(QStringLiteral("商城商品详情顶部显示的其它轮播图（最多5张）"))));
    SelectImageListParams lp;
    lp.images = &m_model->extraImageList;
    lp.tileSize = 60;
    lp.maxCount = 5;
    auto *extra = new SelectImageList(lp);
    extra->setObjectName(QStringLiteral("extraImages"));
    m_layout->addWidget(extra);
    m_layout->addWidget(selector::divider());

    auto *skuMore = goodsSectionButton({.text = QStringLiteral("+ ") + tt(QStringLiteral("添加更多")),
                                        .name = QStringLiteral("skuAddMore"),
                                        .style = textStyle(13, WidgetTheme::primary()),
                                        .onPressed = [this] { _selectSkuImage(); }});
    m_layout->addWidget(mallHeading(tt(QStringLiteral("规格图")),
                                    tt(QStringLiteral("设置商城商品选中某些SKU下对应展示图片")), skuMore));
    m_layout->addWidget(buildSkuRow());
    m_layout->addWidget(selector::divider());

    const bool hasVideo = m_model->videoData.path && !m_model->videoData.path->isEmpty();
    m_videoButton = goodsSectionButton(
        {.text = hasVideo ? QStringLiteral("∽ ") + tt(QStringLiteral("切换视频"))
                          : QStringLiteral("+ ") + tt(QStringLiteral("添加视频")),
         .name = QStringLiteral("videoButton"),
         .style = textStyle(13, WidgetTheme::primary()),
         .onPressed = [this]() -> void {
             [](ScreenWork::Ticket self, GoodsMallWidget *widget) -> QCoro::Task<void> {
                 if (co_await self(widget->_selectVideoMenu()))
                     widget->rebuildLater();
             }(work().alive(), this);
         }});
    m_layout->addWidget(mallHeading(tt(QStringLiteral("商品视频")),
                                    tt(QStringLiteral("上传后将在商城商品详情页顶部展示\n文件大小不超过10M")), m_videoButton));
    m_layout->addWidget(buildVideoBox());
    m_layout->addWidget(selector::divider());

    auto *addMany = goodsSectionButton({.text = QStringLiteral("+ ") + tt(QStringLiteral("添加多图")),
                                        .name = QStringLiteral("detailAddMany"),
                                        .style = textStyle(13, WidgetTheme::primary()),
                                        .onPressed = [this] { addDetailImages(); }});
    m_layout->addWidget(mallHeading(tt(QStringLiteral("底部图文详情")),
                                    tt(QStringLiteral("用于微信商城商品详情页下部多图展示\n最多6张图片")), addMany));
    m_layout->addWidget(buildDetailList());
}

QWidget *GoodsMallWidget::buildSkuRow() {
    if (m_model->skuImageList.isEmpty())
        return goodsSectionButton({.icon = 0xE6A9,
                                   .name = QStringLiteral("skuAddIcon"),
                                   .width = 80,
                                   .height = 80,
                                   .onPressed = [this] { _selectSkuImage(); }});
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(10, 0, 10, 0);
    const QString code = m_model->goodsInfo.code.value_or(QString());
    const QString name = m_model->goodsInfo.name.value_or(QString());
    for (const GoodsSkuImageData &s : m_model->skuImageList) {
        ImgData picture;
        if (s.imgData) {
            picture = *s.imgData;
        } else {
            picture.source = ImgSource::net;
            picture.path = s.image;
            picture.fileKey = s.image;
        }
        auto *tile = new QWidget;
        auto *col = RecordRows::column(tile, {}, -1);
        LoadImageParams ip;
        ip.path = picture.path;
        ip.source = picture.source;
        ip.bytes = picture.bytes;
        ip.width = 60;
        ip.height = 60;
        ip.radius = 6;
        ip.cosStyle = CosStyle::crop200;
        auto *image = new LoadImage(ip);
        col->addWidget(new ImageTap(image, [this, picture, code, name] {
            ImageUtils::viewFullImage(this, {picture}, code + name + QStringLiteral(".png"));
        }));
        for (const QString &t : {s.specName, s.colorName, s.sizeName})
            if (!t.isEmpty()) {
                auto *l = plainLabel(t, textStyle(11));
                l->setAlignment(Qt::AlignCenter);
                col->addWidget(l);
            }
        tile->setObjectName(QStringLiteral("skuTile"));
        row->addWidget(tile);
    }
    row->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(strip);
    scroll->setFixedHeight(120);
    return scroll;
}

QWidget *GoodsMallWidget::buildVideoBox() {
    const VideoData &v = m_model->videoData;
    const bool hasVideo = v.path && !v.path->isEmpty();
    auto *box = goodsVideoBox(v, v.thumbnailPath && !v.thumbnailPath->isEmpty(), [this] { openVideo(); });
    auto *col = static_cast<QVBoxLayout *>(box->layout());
    if (hasVideo) {
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, WidgetTheme::canvas());
        box->setPalette(p);
        col->addWidget(goodsSectionButton({.text = tt(QStringLiteral("删除视频")),
                                           .name = QStringLiteral("videoDelete"),
                                           .onPressed = [this] { deleteVideo(); }}),
                       0, Qt::AlignLeft | Qt::AlignBottom);
    }
    return box;
}

QWidget *GoodsMallWidget::buildDetailList() {
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("detailList"));
    auto *col = new QVBoxLayout(list);
    col->setContentsMargins(10, 0, 10, 0);
    const QList<ImgData> &images = m_model->detailImageList;
    if (images.isEmpty()) {
        ExIconButtonParams p;
        p.child = new LoadAssetImage(QStringLiteral("mall/empty"), 64, 64);
        p.fillColor = WidgetTheme::scaffold();
        p.height = 200;
        p.onPressed = [this] { addDetailImages(); };
        p.skipTraversal = false;
        auto *empty = new ExIconButton(p);
        empty->setObjectName(QStringLiteral("detailEmpty"));
        col->addWidget(empty);
        return list;
    }
    for (int i = 0; i < images.size(); ++i) {
        const ImgData &d = images.at(i);
        if (d.fileKey.isEmpty())
            continue;
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("detailImage%1").arg(i));
        auto *ec = new QVBoxLayout(entry);
        ec->setContentsMargins(0, 0, 0, 0);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        const QColor dark = QColor::fromRgba(0x99000000);
        for (const auto &[caption, name, action] :
             {std::tuple{QStringLiteral("置顶"), QStringLiteral("toTop"), 0},
              std::tuple{QStringLiteral("置尾"), QStringLiteral("toEnd"), 1},
              std::tuple{QStringLiteral("删除"), QStringLiteral("remove"), 2}}) {
            buttons->addWidget(goodsSectionButton({.text = tt(caption),
                                                   .name = name,
                                                   .style = textStyle(12, Qt::white),
                                                   .fill = dark,
                                                   .onPressed = [this, i, action = action] {
                                                       if (action == 2)
                                                           removeDetailImage(i);
                                                       else
                                                           moveDetailImage(i, action == 0);
                                                   }}));
        }
        ec->addLayout(buttons);
        QWidget *image = goodsDetailImage(d);
        image->setMinimumHeight(40);
        ec->addWidget(image);
        col->addWidget(entry);
    }
    if (images.size() < 6) {
        m_addMore = goodsSectionButton({.text = QStringLiteral("+ ") + tt(QStringLiteral("添加更多")),
                                        .name = QStringLiteral("detailAddMore"),
                                        .style = textStyle(13, WidgetTheme::primary()),
                                        .onPressed = [this] { addDetailImages(); }});
        col->addWidget(m_addMore);
    }
    return list;
}

QCoro::Task<void> GoodsMallWidget::_selectVideoMenu() {
    // The picker refuses a file over the limit and keeps the video as it was. It picks into a
    // copy: its thumbnail takes a while, and the page may be closed meanwhile.
    const ScreenWork::Ticket self = work().alive();
    VideoData picked = m_model->videoData;
    if (co_await self(ImageUtils::selectVideoFile(picked, videoLimit)))
        m_model->videoData = picked;
}

QCoro::Task<void> GoodsMallWidget::openVideo() {
    const ScreenWork::Ticket self = work().alive();
    const VideoData v = m_model->videoData;
    if (!v.path || v.path->isEmpty()) {
        if (co_await self(_selectVideoMenu()))
            rebuildLater();
        co_return;
    }
    if (v.source == ImgSource::net) {
        co_await ImageUtils::openHttpUrl(*v.path);
    } else if (v.source == ImgSource::file && QFileInfo::exists(*v.path)) {
        if (const std::optional<QString> failure = co_await ImageUtils::openFileUrl(*v.path))
            Toast::show(*failure);
    }
}

QCoro::Task<void> GoodsMallWidget::deleteVideo() {
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认删除视频吗？"));
    if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return;
    // The stored keys stay: the next save deletes their objects.
    m_model->videoData.path = QString();
    m_model->videoData.thumbnailPath = QString();
    rebuildLater();
}

QCoro::Task<void> GoodsMallWidget::addDetailImages() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<ImgData>> picked = co_await self(ImageUtils::selectMultiImage());
    if (!picked || picked->isEmpty())
        co_return;
    m_model->detailImageList.append(*picked);
    rebuildLater();
}

void GoodsMallWidget::moveDetailImage(int index, bool toFront) {
    QList<ImgData> &list = m_model->detailImageList;
    if (index < 0 || index >= list.size())
        return;
    list.move(index, toFront ? 0 : list.size() - 1);
    rebuildLater();
}

void GoodsMallWidget::removeDetailImage(int index) {
    if (index < 0 || index >= m_model->detailImageList.size())
        return;
    // Out of the list now; a stored object goes with the next accepted save, never before.
    m_model->removePhoto(m_model->detailImageList.at(index));
    rebuildLater();
}

QCoro::Task<void> GoodsMallWidget::_selectSkuImage() {
    const ScreenWork::Ticket self = work().alive();
    ScaffoldDialogOptions o;
    o.width = 800;
    o.barrierDismissible = false;
    auto *sheet = new SelectSkuImageSheet(m_model, [self, this](QList<GoodsSkuImageData> cards, QStringList removed) {
        if (!self)
            return;
        this->m_model->skuImageList = cards;
        this->m_model->removedKeys << removed;
        this->rebuildLater();
    });
    co_await showScaffoldDialog(sheet, o);
}

#include "moc_goods_mall_widget.cpp"
