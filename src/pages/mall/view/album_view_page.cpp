#include "pages/mall/view/album_view_page.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/mall/mall_album_edit.h"
#include "model/mall/mall_goods_pick.h"
#include "pages/mall/multi_select_goods_page.h"
#include "pages/mall/view/button_view_page.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "pages/mall/mall_icon_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/image/load_image.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/editor/text_input_tile.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace albumviewpage {
QWidget *marked(const QString &text, const QString &name) {
    SuperRichTextParams p;
    p.style = textStyle(12, WidgetTheme::grey());
    auto *label = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, {}, true))}, text, p);
    label->setObjectName(name);
    return label;
}

ExIconButton *iconButton(int icon, std::function<void()> onPressed, const QString &name,
                         std::optional<QColor> color = std::nullopt) {
    ExIconButtonParams p;
    p.icon = icon;
    p.iconColor = color;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    return b;
}

QPushButton *menuEntry(const QString &text, int value, const QString &name) {
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setFlat(true);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QObject::connect(b, &QPushButton::clicked, b, [b, value] { closeDialog(b, value); });
    return b;
}
} // namespace albumviewpage

AlbumViewPage::AlbumViewPage(MallAlbumEntity record, std::optional<MallHomeData> home, QWidget *parent)
    : ListPageState<RawGoodsData>(parent), m_record(std::move(record)), m_home(std::move(home)),
      m_isNew(!m_record.id), m_title(new TextEditingController(m_record.name, this)),
      m_remark(new TextEditingController(m_record.caption.value_or(QString()), this)) {
    setObjectName(QStringLiteral("AlbumViewPage"));
    // An empty brochure shows its form and no placeholder.
    emptyText = nullptr;
}

QWidget *AlbumViewPage::title() { return mallEditorTitle(m_isNew ? tt("新增宣传册") : tt("修改宣传册")); }

QList<QWidget *> AlbumViewPage::buildHeaderActions() {
    return {mallTaskButton(kSaveIcon, tt("保存"), [this] { return save(); }, QStringLiteral("albumSave"))};
}

QCoro::Task<void> AlbumViewPage::initialData() {
    if (!m_record.id)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    m_image = MallAlbumEdit::storedImage(m_record);
    m_idsLoaded = false;
    bool ok = false;
    std::optional<QList<qint64>> ids = co_await self(MallAlbumEdit::loadIdList(*m_record.id, &ok));
    if (!ids)
        co_return;
    // A save without the stored goods would empty the brochure.
    m_idsLoaded = ok;
    if (ok)
        m_goodsIds = std::move(*ids);
    if (auto *b = findChild<QWidget *>(QStringLiteral("albumSave")))
        b->setEnabled(ok);
}

QCoro::Task<std::optional<QList<RawGoodsData>>> AlbumViewPage::loadPageData(int page) {
    // A page of an older load must not move m_consumed.
    const ScreenWork::Ticket self = work().latest(slot::goods);
    if (page == 1)
        m_consumed = 0;
    // Slices follow the ids already covered, so a removed row does not hide the next goods.
    const int from = m_consumed;
    std::optional<MallAlbumEdit::GoodsPage> got = co_await self(MallAlbumEdit::loadGoodsPage(m_goodsIds, from, pageSize));
    if (!got)
        co_return std::nullopt;
    m_consumed = from + got->taken;
    skippedCount = got->skipped;
    co_return got->rows;
}

void AlbumViewPage::redraw() {
    paging().count = int(rows.size());
    Q_EMIT paging().listChanged(0);
}

void AlbumViewPage::setStyle(int style) {
    m_record.style = style;
    redraw();
}

QWidget *AlbumViewPage::buildImageSection() {
    using albumviewpage::iconButton;
    auto *box = new QWidget();
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout();
    head->addWidget(albumviewpage::marked(tt("┋背景图┋（选填）"), QStringLiteral("backgroundLabel")));
    // Shown while a picture is stored, so that a removal can be made even after a new pick.
    if (!m_record.image.isEmpty())
        head->addWidget(iconButton(kDeleteImageIcon, [this] { removeImage(); }, QStringLiteral("removeBackground"),
                                   WidgetTheme::grey()));
    head->addStretch();
    col->addLayout(head);
    ExIconButtonParams tile;
    if (m_image.isNotEmpty()) {
        LoadImageParams ip;
        ip.path = m_image.path;
        ip.bytes = m_image.bytes;
        ip.source = m_image.source;
        ip.cosStyle = CosStyle::webp;
        ip.fit = BoxFit::cover;
        ip.width = 200;
        ip.height = 100;
        ip.radius = 5;
        auto *picture = new LoadImage(ip);
        picture->setObjectName(QStringLiteral("backgroundImage"));
        tile.child = picture;
    } else {
        auto *placeholder = new ExIcon(kImagePlaceholderIcon, WidgetTheme::grey(), 55);
        placeholder->setObjectName(QStringLiteral("backgroundPlaceholder"));
        tile.child = placeholder;
    }
    tile.onPressedTask = [this] { return chooseImage(); };
    tile.alignment = Qt::AlignLeft;
    auto *t = new ExIconButton(tile);
    t->setObjectName(QStringLiteral("backgroundTile"));
    col->addWidget(t, 0, Qt::AlignLeft);
    return box;
}

QWidget *AlbumViewPage::buildListFirstWidget() {
    using albumviewpage::iconButton;
    auto *form = new QWidget();
    form->setObjectName(QStringLiteral("albumForm"));
    auto *col = new QVBoxLayout(form);
    const qint64 style = m_record.style.value_or(0);

    auto *styles = new QHBoxLayout();
    styles->addWidget(plainLabel(tt("样式"), textStyle(13)));
    for (int n = 0; n < 3; ++n) {
        auto *b = new QPushButton();
        b->setObjectName(QStringLiteral("style%1").arg(n));
        const QPixmap picture(ImageUtils::getAssetImage(MallAlbumEdit::stylePicture(n)));
        b->setIcon(picture);
        b->setIconSize(QSize(picture.isNull() ? 30 : picture.width() * 30 / qMax(1, picture.height()), 30));
        b->setFlat(true);
        b->setCheckable(true);
        b->setChecked(n == style);
        b->setStyleSheet(n == style ? QStringLiteral("border:1px solid %1;border-radius:3px").arg(WidgetTheme::primary().name())
                                    : QStringLiteral("border:1px solid transparent"));
        connect(b, &QPushButton::clicked, this, [this, n] { setStyle(n); });
        styles->addWidget(b);
    }
    styles->addStretch();
    col->addLayout(styles);

    if (MallAlbumEdit::showsCounts(style)) {
        // A new element has no row: the steps only show and the save sends 2 and 1.
        col->addWidget(mallStepper(tt("货品显示列数"), MallAlbumEdit::cols(m_home), 1, MallAlbumEdit::kMaxCols, 0,
                                   [this](int v) {
                                       if (m_home)
                                           m_home->goodsCols = v;
                                   },
                                   "goodsCols"));
        col->addWidget(mallStepper(tt("货品显示行数"), MallAlbumEdit::rows(m_home), 1, MallAlbumEdit::kMaxRows, 0,
                                   [this](int v) {
                                       if (m_home)
                                           m_home->goodsRows = v;
                                   },
                                   "goodsRows"));
    }
    if (MallAlbumEdit::showsBackground(style))
        col->addWidget(buildImageSection());

    auto *titleTile = new TextInputTile(tt("宣传册标题"), tt("（选填）"), m_title->text(), m_title);
    titleTile->setObjectName(QStringLiteral("albumTitle"));
    col->addWidget(titleTile);
    auto *remarkTile = new TextInputTile(tt("备注说明"), tt("（选填）"), m_remark->text(), m_remark);
    remarkTile->setObjectName(QStringLiteral("albumRemark"));
    col->addWidget(remarkTile);

    auto *goodsHead = new QHBoxLayout();
    goodsHead->addWidget(albumviewpage::marked(tt("┋添加商品┋（0~999）\n长按商品可置顶或删除"), QStringLiteral("goodsLabel")), 1);
    if (!m_goodsIds.isEmpty()) {
        goodsHead->addWidget(iconButton(kClearIcon, [this] { clearGoods(); }, QStringLiteral("clearGoods"), WidgetTheme::grey()));
        goodsHead->addWidget(iconButton(kAddIcon, [this] { addGoods(); }, QStringLiteral("addGoods"), WidgetTheme::primary()));
    }
    col->addLayout(goodsHead);
    if (m_goodsIds.isEmpty()) {
        ExIconButtonParams p;
        p.child = new DottedAddWidget(55);
        p.onPressedTask = [this] { return addGoods(); };
        p.alignment = Qt::AlignLeft;
        auto *add = new ExIconButton(p);
        add->setObjectName(QStringLiteral("addGoodsTile"));
        col->addWidget(add, 0, Qt::AlignLeft);
    }
    return form;
}

QWidget *AlbumViewPage::buildListItem(int index, const RawGoodsData &row) {
    auto *item = new QWidget();
    item->setObjectName(QStringLiteral("albumRow"));
    // The desktop's long press: the right button or the menu key on the focused row.
    item->setFocusPolicy(Qt::StrongFocus);
    item->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(item, &QWidget::customContextMenuRequested, this, [this, index] { rowMenu(index); });
    auto *line = new QHBoxLayout(item);
    GoodsImageParams img;
    img.photo = row.photo.value_or(QString());
    img.size = 60;
    img.styleSuffix = CosStyle::crop200;
    line->addWidget(new GoodsImageWidget(img));
    auto *text = new QVBoxLayout();
    QLabel *name = plainLabel(row.code.value_or(QString()) + QLatin1Char('\n') + row.name.value_or(QString()),
                              textStyle(14, {}, true), QStringLiteral("albumGoodsName"));
    name->setWordWrap(true);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    text->addWidget(name);
    PriceTextParams price;
    price.label = (Firm::defaultPriceLevel ? Firm::defaultPriceLevel->name.value_or(QString()) : QString()) +
                  QStringLiteral("：");
    price.price = row.price;
    price.emptyText = tt("未定价");
    auto *priceText = new PriceText(price);
    priceText->setObjectName(QStringLiteral("albumGoodsPrice"));
    text->addWidget(priceText);
    line->addLayout(text, 1);
    return item;
}

QCoro::Task<void> AlbumViewPage::onLongPressItem(const RawGoodsData &row) {
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].id == row.id) {
            co_await rowMenu(int(i));
            co_return;
        }
}

QCoro::Task<void> AlbumViewPage::rowMenu(int index) {
    if (index < 0 || index >= rows.size())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> id = rows[index].id;
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    auto *caption = plainLabel(tt("你选择了") + QStringLiteral("：") + rows[index].name.value_or(QString()),
                               textStyle(13, WidgetTheme::grey()), QStringLiteral("albumRowCaption"));
    caption->setAlignment(Qt::AlignCenter);
    col->addWidget(caption);
    col->addWidget(albumviewpage::menuEntry(tt("删除"), rowDelete, QStringLiteral("albumRowDelete")));
    col->addWidget(albumviewpage::menuEntry(tt("置顶"), rowTop, QStringLiteral("albumRowTop")));
    const auto picked = co_await self(showBottomScrollSheet(content));
    if (!picked.held())
        co_return;
    const QVariant &chosen = picked.answer();
    // The rows may have changed while the menu was open: find the goods again.
    int at = -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            at = int(i);
    if (at < 0)
        co_return;
    if (chosen.toInt() == rowDelete)
        removeRow(at);
    else if (chosen.toInt() == rowTop)
        topRow(at);
}

void AlbumViewPage::removeRow(int index) {
    if (index < 0 || index >= rows.size())
        return;
    const qint64 id = rows[index].id.value_or(0);
    const qsizetype at = m_goodsIds.indexOf(id);
    if (at >= 0) {
        m_goodsIds.removeAt(at);
        if (at < m_consumed)
            --m_consumed;
    }
    rows.removeAt(index);
    redraw();
}

void AlbumViewPage::topRow(int index) {
    if (index < 0 || index >= rows.size())
        return;
    MallAlbumEdit::moveIdToTop(m_goodsIds, rows[index].id.value_or(0));
    MallAlbumEdit::moveToTop(rows, index);
    redraw();
}

void AlbumViewPage::appendGoodsList(const QList<qint64> &ids) {
    m_goodsIds = MallAlbumEdit::appendGoods(m_goodsIds, ids);
    loadListData(true);
}

QCoro::Task<void> AlbumViewPage::addGoods() {
    return MultiSelectGoodsPage::pickInto(work(), [this](const QList<qint64> &ids) { appendGoodsList(ids); });
}

QCoro::Task<void> AlbumViewPage::clearGoods() {
    return MultiSelectGoodsPage::confirmClear(work(), [this] {
        m_goodsIds.clear();
        rows.clear();
        loadListData(true);
    });
}

QCoro::Task<void> AlbumViewPage::chooseImage() {
    const ScreenWork::Ticket self = work().alive();
    ImgData picked = m_image;
    if (!(co_await self(ImageUtils::selectImage(picked))).yes())
        co_return;
    // The stored key stays with the picture, so the old object is deleted once it is replaced.
    picked.bytes.reset();
    m_image = picked;
    redraw();
}

void AlbumViewPage::removeImage() {
    m_image.path = QString();
    m_image.bytes.reset();
    redraw();
}

QCoro::Task<void> AlbumViewPage::save() {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    if (!m_idsLoaded) {
        if (DialogHooks::showTips) {
            TipsRequest tips;
            tips.content = ttArgs(QStringLiteral("%s未能加载，请重新加载后再保存"), {tt(QStringLiteral("宣传册货品"))});
            co_await DialogHooks::showTips(tips);
        }
        co_return;
    }
    if (const auto problem = MallAlbumEdit::saveProblem(m_goodsIds)) {
        Toast::show(*problem);
        co_return;
    }
    m_record.name = m_title->text();
    m_record.caption = m_remark->text();
    const std::optional<QString> stored = co_await busy(MallAlbumEdit::save(m_record, m_home, m_image, m_goodsIds));
    if (!stored)
        co_return;
    m_record.image = *stored;
    Toast::show(tt("保存成功！"));
    Routes::inst().back(true);
}

#include "moc_album_view_page.cpp"
