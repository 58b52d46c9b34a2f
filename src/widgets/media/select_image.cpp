#include "widgets/media/select_image.h"

#include "util/device_utils.h"
#include "util/env.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/image/load_image.h"
#include "widgets/list/list_sheet.h"
#include "widgets/widget_theme.h"

#include <algorithm>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUuid>
#include <QVBoxLayout>

namespace {
QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

constexpr int kImageAddIcon = 0xE6A9;

void clearBody(QWidget *body) {
    for (QWidget *c : body->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        c->hide();
        c->deleteLater();
    }
    delete body->layout();
}

void emptyRecord(ImgData &r) {
    r.path = QString();
    r.bytes.reset();
}

ExIconButton *addImageButton(double size, std::function<void()> onPressed) {
    ExIconButtonParams b;
    b.icon = kImageAddIcon;
    b.iconSize = size;
    b.iconColor = WidgetTheme::grey();
    b.padding = EdgeInsets();
    b.iconPadding = EdgeInsets();
    b.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(b);
    button->setObjectName(QStringLiteral("addImage"));
    return button;
}

LoadImage *pictureOf(const ImgData &r, std::optional<double> w, std::optional<double> h, BoxFit fit,
                     const QString &suffix, std::optional<double> radius) {
    LoadImageParams p;
    p.path = r.path;
    p.source = r.source;
    p.bytes = r.bytes;
    p.width = w;
    p.height = h;
    p.fit = fit;
    p.cosStyle = suffix;
    p.radius = radius;
    return new LoadImage(p);
}

// A picture with a badge over its top-right corner, `outside` beyond it; the badge follows
// the corner when the picture's width changes.
class BadgeBox : public QWidget {
public:
    BadgeBox(QWidget *picture, DeleteBadge *badge, double outside, bool fullWidth) : m_badge(badge) {
        const int out = qRound(outside);
        setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, out, out, 0);
        lay->addWidget(picture);
        badge->setParent(this);
        place();
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void place() {
        m_badge->move(width() - m_badge->width(), 0);
        m_badge->raise();
    }
    DeleteBadge *m_badge;
};

QWidget *withBadge(QWidget *picture, DeleteBadge *badge, double outside, bool fullWidth = false) {
    return badge ? new BadgeBox(picture, badge, outside, fullWidth) : picture;
}

// The sheet of the compact layout: "拍照" (0) or "从相册选择照片" (1).
QCoro::Task<std::optional<int>> imageMenu(QWidget *context) {
    ListSheetOptions o;
    o.itemCount = 2;
    o.builder = [](QWidget *, int i) -> QWidget * {
        auto *l = new QLabel(tt(i == 0 ? QStringLiteral("拍照") : QStringLiteral("从相册选择照片")));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(textStyle(14, QColor(), true).font());
        return l;
    };
    co_return co_await showListSheet(SheetPosition::bottom, o, context);
}

// Tiles in rows, wrapping at the width; tiles of a row keep a horizontal gap.
class TileWrapLayout : public QLayout {
public:
    explicit TileWrapLayout(int hGap) : m_hGap(hGap) { setContentsMargins(0, 0, 0, 0); }
    ~TileWrapLayout() override {
        while (QLayoutItem *i = takeAt(0))
            delete i;
    }
    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return place(QRect(0, 0, w, 0), false); }
    void setGeometry(const QRect &r) override {
        QLayout::setGeometry(r);
        place(r, true);
    }
    QSize sizeHint() const override {
        int w = 0, h = 0;
        for (QLayoutItem *i : m_items) {
            w += i->sizeHint().width() + (w ? m_hGap : 0);
            h = std::max(h, i->sizeHint().height());
        }
        return QSize(w, h);
    }
    QSize minimumSize() const override {
        QSize s;
        for (QLayoutItem *i : m_items)
            s = s.expandedTo(i->minimumSize());
        return s;
    }

private:
    int place(const QRect &r, bool apply) const {
        int x = r.x(), y = r.y(), rowHeight = 0;
        for (QLayoutItem *i : m_items) {
            const QSize s = i->sizeHint();
            if (x > r.x() && x + s.width() > r.right() + 1) {
                x = r.x();
                y += rowHeight;
                rowHeight = 0;
            }
            if (apply)
                i->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + m_hGap;
            rowHeight = std::max(rowHeight, s.height());
        }
        return y + rowHeight - r.y();
    }
    QList<QLayoutItem *> m_items;
    int m_hGap;
};

// A picture fitted to the full width: its height follows the picture, at least 20.
class FullWidthPicture : public QWidget {
public:
    explicit FullWidthPicture(LoadImage *image) : m_image(image) {
        m_image->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(m_image, &LoadImage::loaded, this, [this] { fit(); });
        fit();
    }
    QSize sizeHint() const override { return QSize(width() > 0 ? width() : 300, heightFor(width() > 0 ? width() : 300)); }

protected:
    void resizeEvent(QResizeEvent *) override { fit(); }

private:
    int heightFor(int w) const {
        const QSizeF s = m_image->pixmap().deviceIndependentSize();
        if (s.isEmpty())
            return 20;
        return std::max(20, qRound(w * s.height() / s.width()));
    }
    void fit() {
        const int h = heightFor(width());
        if (height() != h)
            setFixedHeight(h);
        m_image->setGeometry(0, 0, width(), h);
    }
    LoadImage *m_image;
};
} // namespace

// ---- DeleteBadge

DeleteBadge::DeleteBadge(double size, std::function<void()> onPressed, QWidget *parent)
    : QWidget(parent), m_onPressed(std::move(onPressed)) {
    setFixedSize(qCeil(size), qCeil(size));
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("deleteBadge"));
}

void DeleteBadge::paintEvent(QPaintEvent *) {
    static const QPixmap badge(ImageUtils::getAssetImage(QStringLiteral("delete")));
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(rect()), badge, QRectF(badge.rect()));
}

void DeleteBadge::mousePressEvent(QMouseEvent *e) { e->accept(); }

void DeleteBadge::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onPressed)
        m_onPressed();
}

// ---- ImageTap

ImageTap::ImageTap(LoadImage *image, std::function<void()> onTap, QWidget *content, QWidget *parent)
    : QWidget(parent), m_image(image), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("imageTap"));
    setCursor(Qt::PointingHandCursor);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(content ? content : m_image);
}

void ImageTap::mousePressEvent(QMouseEvent *e) { e->accept(); }

void ImageTap::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

// ---- SelectImage

SelectImage::SelectImage(SelectImageParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    m_viewName = m_p.viewName.value_or(newUuid());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_p.label) {
        auto *box = new QWidget;
        box->setFixedWidth(qRound(m_p.labelWidth));
        auto *bl = new QHBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->addWidget(m_p.label);
        row->addWidget(box);
    }
    m_body = new QWidget;
    row->addWidget(m_body, m_p.showReplace ? 1 : 0);
    if (!m_p.showReplace)
        row->addStretch();
    rebuild();
}

void SelectImage::rebuild() {
    clearBody(m_body);
    m_picture = nullptr;
    m_add = nullptr;
    m_placeholder = nullptr;
    m_badge = nullptr;
    m_replace = nullptr;
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const ScreenWork::Ticket self = work().alive();
    const ImgData &img = *m_p.image;
    const bool pathSet = !img.path.value_or(QString()).isEmpty();
    QWidget *area = nullptr;
    if (img.isNotEmpty()) {
        m_picture = new ImageTap(pictureOf(img, m_p.width, m_p.height, BoxFit::cover, m_p.styleSuffix, 6), [self, this] {
            if (self)
                ImageUtils::viewFullImage(this->window(), {*this->m_p.image}, this->m_viewName + QStringLiteral(".png"));
        });
        if (pathSet && m_p.showDelete)
            m_badge = new DeleteBadge(20, [self, this] {
                if (self)
                    this->askDelete();
            });
        area = withBadge(m_picture, m_badge, 10);
    } else {
        const auto pick = [self, this] {
            if (!self || (this->m_p.beforeSelect && !this->m_p.beforeSelect()))
                return;
            this->select();
        };
        if (m_p.placeholder && (m_placeholder = m_p.placeholder())) {
            // The sample stands in for the add tile: a tap on it picks as well.
            ExIconButtonParams b;
            b.child = m_placeholder;
            b.padding = EdgeInsets();
            b.onPressed = pick;
            m_add = new ExIconButton(b);
            m_add->setObjectName(QStringLiteral("addImage"));
        } else {
            m_add = addImageButton(m_p.width, pick);
        }
        area = m_add;
    }
    auto *margin = new QWidget;
    auto *ml = new QHBoxLayout(margin);
    ml->setContentsMargins(5, 5, 5, 5);
    ml->addWidget(area);
    row->addWidget(margin);
    if (m_p.showReplace) {
        row->addStretch(1);
        if (pathSet) {
            ExIconButtonParams b;
            b.text = tt(QStringLiteral("更换"));
            b.textStyle = textStyle(11, WidgetTheme::grey());
            b.icon = 0xE70C;
            b.iconColor = WidgetTheme::grey();
            b.iconSize = 14;
            b.style = ButtonInfoStyle::RTI;
            b.onPressed = [self, this] {
                if (self)
                    this->select();
            };
            m_replace = new ExIconButton(b);
            m_replace->setObjectName(QStringLiteral("replaceImage"));
            row->addWidget(m_replace);
        }
    }
}

QCoro::Task<void> SelectImage::select() {
    if (DeviceUtils::isDesktop()) {
        co_await pick();
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const auto chosen = co_await self(imageMenu(window()));
    if (chosen)
        co_await pick();
}

QCoro::Task<void> SelectImage::pick() {
    const ScreenWork::Ticket self = work().alive();
    // Into a copy: the page may be gone when the picker returns.
    ImgData record = *m_p.image;
    if (const auto go = co_await self(ImageUtils::selectImage(record)); !go.yes())
        co_return;
    *m_p.image = record;
    if (m_p.onSelected)
        m_p.onSelected(*m_p.image);
    rebuild();
}

QCoro::Task<void> SelectImage::askDelete() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> yes = co_await self(showConfirmDialog(tt(QStringLiteral("确认删除图片吗？"))));
    if (!yes.yes())
        co_return;
    emptyRecord(*m_p.image);
    rebuild();
    if (m_p.onDelete)
        m_p.onDelete();
}

// ---- SelectFullWidthImage

SelectFullWidthImage::SelectFullWidthImage(ImgData *image, QWidget *parent) : QWidget(parent), m_image(image) {
    m_body = new QWidget;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_body);
    rebuild();
}

void SelectFullWidthImage::rebuild() {
    clearBody(m_body);
    m_picture = nullptr;
    m_add = nullptr;
    m_badge = nullptr;
    auto *lay = new QVBoxLayout(m_body);
    lay->setContentsMargins(0, 0, 0, 0);
    const ScreenWork::Ticket self = work().alive();
    if (m_image->isNotEmpty()) {
        auto *image = pictureOf(*m_image, std::nullopt, std::nullopt, BoxFit::fitWidth, CosStyle::webp, std::nullopt);
        m_picture = new ImageTap(image, [self, this] {
            if (self)
                this->select();
        }, new FullWidthPicture(image));
        m_badge = new DeleteBadge(24, [self, this] {
            if (!self)
                return;
            emptyRecord(*this->m_image);
            // Not inside the badge's own click.
            QMetaObject::invokeMethod(this, [self, this] {
                if (self)
                    this->rebuild();
            }, Qt::QueuedConnection);
        });
        lay->addWidget(withBadge(m_picture, m_badge, 12, true));
    } else {
        m_add = addImageButton(80, [self, this] {
            if (self)
                this->select();
        });
        lay->addWidget(m_add, 0, Qt::AlignLeft);
    }
}

QCoro::Task<void> SelectFullWidthImage::select() {
    const ScreenWork::Ticket self = work().alive();
    ImgData record = *m_image;
    const ScreenWork::Answer<bool> picked = co_await self(ImageUtils::selectImage(record));
    if (!picked.held())
        co_return;
    if (picked.answer())
        *m_image = record;
    rebuild();
}

// ---- SelectImageList

SelectImageList::SelectImageList(SelectImageListParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    m_body = new QWidget;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_body);
    rebuild();
}

void SelectImageList::rebuild() {
    clearBody(m_body);
    m_tiles.clear();
    m_badges.clear();
    m_add = nullptr;
    m_shown.clear();
    m_shownAt.clear();
    for (int i = 0; i < m_p.images->size(); ++i)
        if (m_p.images->at(i).isNotEmpty()) {
            m_shown.append(m_p.images->at(i));
            m_shownAt.append(i);
        }
    auto *wrap = new TileWrapLayout(qRound(m_p.tileSize / 10));
    m_body->setLayout(wrap);
    const ScreenWork::Ticket self = work().alive();
    const QString downloadName = newUuid();
    for (int i = 0; i < m_shown.size(); ++i) {
        auto *tile = new QWidget;
        auto *col = new QVBoxLayout(tile);
        col->setContentsMargins(m_p.tileMargin.margins());
        col->setSpacing(0);
        auto *thumb = new ImageTap(pictureOf(m_shown.at(i), m_p.tileSize, m_p.tileSize, BoxFit::cover, CosStyle::crop200, 6),
                                   [self, this, i, downloadName] {
                                       if (self)
                                           ImageUtils::viewFullImage(this->window(), this->m_shown, downloadName, i);
                                   });
        m_tiles.append(thumb);
        DeleteBadge *badge = nullptr;
        if (!m_p.readOnly) {
            badge = new DeleteBadge(16, [self, this, i] {
                if (self)
                    this->askDelete(i);
            });
            m_badges.append(badge);
        }
        auto *pic = new QWidget;
        auto *pl = new QHBoxLayout(pic);
        pl->setContentsMargins(0, 3, 3, 0);
        pl->addWidget(withBadge(thumb, badge, 10));
        col->addWidget(pic);
        if (!m_shown.at(i).caption.isEmpty()) {
            auto *cap = new QLabel(m_shown.at(i).caption);
            cap->setObjectName(QStringLiteral("imageCaption"));
            cap->setTextFormat(Qt::PlainText);
            cap->setFont(textStyle(11).font());
            cap->setAlignment(Qt::AlignCenter);
            col->addWidget(cap);
        }
        wrap->addWidget(tile);
    }
    if (m_shown.size() < m_p.maxCount && !m_p.readOnly) {
        auto *tile = new QWidget;
        auto *tl = new QHBoxLayout(tile);
        tl->setContentsMargins(m_p.tileMargin.margins());
        m_add = addImageButton(m_p.tileSize, [self, this] {
            if (self)
                this->add();
        });
        tl->addWidget(m_add);
        wrap->addWidget(tile);
    }
    updateGeometry();
}

QCoro::Task<void> SelectImageList::add() {
    if (ENV::isDesktop) {
        co_await addSeveral();
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const auto chosen = co_await self(imageMenu(window()));
    if (!chosen)
        co_return;
    if (*chosen == 0)
        co_await takeOne();
    else
        co_await addSeveral();
}

QCoro::Task<void> SelectImageList::takeOne() {
    const ScreenWork::Ticket self = work().alive();
    ImgData record;
    record.source = ImgSource::file;
    if (const auto go = co_await self(ImageUtils::selectImage(record)); !go.yes())
        co_return;
    if (!record.path.value_or(QString()).isEmpty()) {
        record.fileKey = ImageUtils::newFileName(QFileInfo(*record.path).suffix());
        m_p.images->append(record);
    }
    rebuild();
}

QCoro::Task<void> SelectImageList::addSeveral() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<ImgData>> picked = co_await self(ImageUtils::selectMultiImage());
    if (!picked)
        co_return;
    // The first ones are kept, up to the limit of shown pictures. Emptied records stay in the
    // page's list (hidden), so that the save still deletes their stored objects.
    const qsizetype room = std::max<qsizetype>(0, m_p.maxCount - m_shown.size());
    m_p.images->append(picked->mid(0, room));
    rebuild();
}

QCoro::Task<void> SelectImageList::askDelete(int shownIndex) {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> yes = co_await self(showConfirmDialog(QStringLiteral("确认删除图片吗？")));
    if (!yes.yes() || shownIndex < 0 || shownIndex >= m_shownAt.size())
        co_return;
    const int at = m_shownAt.at(shownIndex);
    if (at < m_p.images->size())
        emptyRecord((*m_p.images)[at]);
    rebuild();
}

#include "moc_select_image.cpp"
