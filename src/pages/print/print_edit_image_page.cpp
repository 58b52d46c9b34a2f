#include "pages/print/print_edit_image_page.h"

#include "model/print/print_designer.h"
#include "model/print/print_model.h"
#include "pages/print/print_designer_ui.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_theme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kImagePageWholeRow = QStringLiteral("整行图片");

// A picture's bottom text lives in its title (its "ex_value" is its path or key); a QR
// code's in "ex_value".
QString imagePageBottomText(const PrtTemplateDataRowField &f) {
    return f.type == QLatin1String("qrcode") ? f.exValue : f.title.value_or(QString());
}

double imagePageFontSize(const PrtTemplateDataRowField &f) { return f.weight == 0 ? 16.0 : double(f.weight); }

// One item in its share of the line: zoomed about its alignment point, bottom text under it,
// a 2-pixel border (orange when selected, white otherwise).
void imagePagePaintItem(QPainter &p, const QRectF &share, const PrtTemplateDataRowField &f, const QImage &pic,
                        bool selected) {
    p.save();
    p.setClipRect(share);
    const QString bottom = imagePageBottomText(f);
    QFont font = p.font();
    font.setPixelSize(int(imagePageFontSize(f)));
    const double textH = bottom.isEmpty() ? 0 : QFontMetricsF(font).height();
    const double h = std::max(0.0, share.height() - 4 - textH);
    QSizeF size;
    if (f.type == QLatin1String("qrcode"))
        size = QSizeF(h, h);
    else if (!pic.isNull() && pic.height() > 0)
        size = QSizeF(h * pic.width() / pic.height(), h);
    const qint64 a = f.align.value_or(1);
    const double x = a == 0 ? share.left() + 2 : a == 1 ? share.center().x() - size.width() / 2 : share.right() - 2 - size.width();
    const QRectF target(x, share.top() + 2, size.width(), size.height());
    const double ax = a == 0 ? target.left() : a == 1 ? target.center().x() : target.right();
    const double ay = target.center().y();
    p.save();
    p.translate(ax, ay);
    p.scale(f.widthScale, f.heightScale);
    p.translate(-ax, -ay);
    if (f.type == QLatin1String("qrcode")) {
        const QImage qr = printui::qrImage(f.value, std::max(1, int(h)));
        if (!qr.isNull())
            p.drawImage(target, qr);
    } else if (!pic.isNull()) {
        p.drawImage(target, pic);
    }
    p.restore();
    if (!bottom.isEmpty()) {
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(share.left(), share.bottom() - 2 - textH, share.width(), textH), Qt::AlignCenter, bottom);
    }
    p.setPen(QPen(selected ? printui::accent() : QColor(Qt::white), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(share.adjusted(1, 1, -1, -1));
    p.restore();
}

class ImagePageItem : public printui::TapTile {
public:
    ImagePageItem(PrtTemplateDataRowField f, QImage pic, bool selected, std::function<void()> onTap)
        : TapTile(std::move(onTap)), m_f(std::move(f)), m_pic(std::move(pic)), m_selected(selected) {
        setObjectName(QStringLiteral("imageItem"));
        setProperty("selected", selected);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        imagePagePaintItem(p, QRectF(rect()), m_f, m_pic, m_selected);
    }

private:
    PrtTemplateDataRowField m_f;
    QImage m_pic;
    bool m_selected;
};
} // namespace

PrintEditImagePage::PrintEditImagePage(PrintRowPtr row, qint64 rowOrder, QWidget *parent)
    : QWidget(parent), m_row(row ? row : std::make_shared<PrintRow>()), m_isNew(!row) {
    setObjectName(QStringLiteral("PrintEditImagePage"));
    m_row->templateRow->rowOrder = rowOrder;
    m_row->edited = false;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(printui::titleBar(tt(QStringLiteral("打印图片编辑")), QString(), [this] { save(); }));
    auto *saveKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    connect(saveKey, &QShortcut::activated, this, [this] { save(); });
    rebuild();
}

double PrintEditImagePage::previewHeight() const { return m_row->getRowImageHeight(kDesktopWidth); }

qint64 PrintEditImagePage::itemWidth() const {
    const int w = m_content ? m_content->width() : width();
    return w > 0 ? qint64(w) : qint64(kDesktopWidth);
}

QList<ExIconButton *> PrintEditImagePage::tools() const {
    return printui::toolsIn(m_content, QStringLiteral("imageTools"));
}

QImage PrintEditImagePage::pictureOf(int index) const {
    const auto &fields = m_row->templateRow->field;
    if (index < 0 || index >= fields.size() || fields[index].type != QLatin1String("image"))
        return {};
    if (index < m_row->cells.size() && m_row->cells[index]->imageBytes)
        return QImage::fromData(*m_row->cells[index]->imageBytes);
    const QString path = fields[index].value.isEmpty() ? fields[index].exValue : fields[index].value;
    if (path.isEmpty())
        return {};
    if (auto it = m_pictures.find(path); it != m_pictures.end())
        return *it;
    if (PrintModel::instance().isLocalPicture(path)) {
        const QImage img(path);
        m_pictures.insert(path, img);
        return img;
    }
    // A stored picture is fetched once and drawn when it came.
    m_pictures.insert(path, QImage());
    auto *page = const_cast<PrintEditImagePage *>(this);
    const ScreenWork::Ticket self = page->work().alive();
    [](ScreenWork::Ticket alive, PrintEditImagePage *owner, QString path) -> QCoro::Task<void> {
        const auto bytes = co_await alive(ImageUtils::getNetImageBytes(path, QString()));
        if (!bytes)
            co_return;
        owner->m_pictures.insert(path, QImage::fromData(*bytes));
        owner->rebuild();
    }(self, page, path);
    return {};
}

QImage PrintEditImagePage::paintRow(double width, double ratio) const {
    const auto &fields = m_row->templateRow->field;
    const double h = previewHeight();
    if (fields.isEmpty() || width <= 0 || h <= 0)
        return {};
    QImage img(QSize(int(std::ceil(width * ratio)), int(std::ceil(h * ratio))), QImage::Format_ARGB32);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    qint64 flexSum = 0;
    for (const auto &f : fields)
        flexSum += std::max<qint64>(1, f.flexValue);
    double x = 0;
    const auto selected = m_row->selectedIndex();
    for (int i = 0; i < fields.size(); ++i) {
        const double w = width * double(std::max<qint64>(1, fields[i].flexValue)) / double(flexSum);
        imagePagePaintItem(p, QRectF(x, 0, w, h), fields[i], pictureOf(i), selected && *selected == i);
        x += w;
    }
    p.end();
    return img;
}

void PrintEditImagePage::rebuild() {
    printui::dropLater(m_content);
    m_items.clear();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(10, 0, 10, 10);
    auto *card = new QWidget;
    auto *cl = new QHBoxLayout(card);
    cl->addWidget(plainLabel(tt(QStringLiteral("请添加二维码或图片")), textStyle(13, WidgetTheme::grey())), 1);
    ExIconButtonParams ap;
    ap.icon = 0xE6E1;
    ap.iconSize = 36;
    ap.iconColor = WidgetTheme::primary();
    ap.onPressedTask = [this] { return addDialog(); };
    auto *add = new ExIconButton(ap);
    add->setObjectName(QStringLiteral("addItem"));
    cl->addWidget(add);
    col->addWidget(card);
    col->addStretch();
    col->addWidget(buildPreview(), 0, Qt::AlignHCenter);
    col->addStretch();
    col->addWidget(buildTools());
    m_content = content;
    m_layout->addWidget(content, 1);
}

QWidget *PrintEditImagePage::buildPreview() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("imagePreview"));
    m_preview = box;
    const auto &fields = m_row->templateRow->field;
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (fields.isEmpty()) {
        ExIconButtonParams p;
        p.icon = 0xE615;
        p.iconSize = 100;
        p.iconColor = QColor::fromRgba(0xFFCFCFCF);
        p.onPressedTask = [this] { return addDialog(); };
        auto *ph = new ExIconButton(p);
        ph->setObjectName(QStringLiteral("emptyImageRow"));
        lay->addWidget(ph);
        return box;
    }
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Qt::white);
    box->setPalette(pal);
    box->setFixedSize(int(kDesktopWidth) - 20, int(std::ceil(previewHeight())));
    const auto selected = m_row->selectedIndex();
    for (int i = 0; i < fields.size(); ++i) {
        auto *item = new ImagePageItem(fields[i], pictureOf(i), selected && *selected == i, [this, i] { selectItem(i); });
        lay->addWidget(item, int(std::max<qint64>(1, fields[i].flexValue)));
        m_items << item;
    }
    return box;
}

QWidget *PrintEditImagePage::buildTools() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("imageTools"));
    auto *wrap = new WrapLayout(bar, 4, 4);
    const auto t = [wrap](int icon, double size, const char *tip, std::function<void()> f) {
        const QString text = tip ? tt(QString::fromUtf8(tip)) : QString();
        ExIconButton *b = printui::toolButton(icon, text, std::move(f), false, size);
        if (!tip)
            b->setObjectName(QStringLiteral("tool%1").arg(icon, 0, 16));
        wrap->addWidget(b);
    };
    t(0xE70A, 24, "删除选中图片", [this] { deleteItem(); });
    t(0xE62F, 24, "设置图片整行高度", [this] { rowHeightDialog(); });
    t(0xE642, 20, nullptr, [this] { move(true); });
    t(0xE643, 20, nullptr, [this] { move(false); });
    t(0xE796, 20, nullptr, [this] { align(0); });
    t(0xE797, 20, nullptr, [this] { align(1); });
    t(0xE795, 20, nullptr, [this] { align(2); });
    t(0xE608, 26, "减小宽度比", [this] { wider(false); });
    t(0xE607, 26, "增加宽度比", [this] { wider(true); });
    t(0xE644, 24, "放大图片", [this] { zoom(true); });
    t(0xE658, 24, "缩小图片", [this] { zoom(false); });
    t(0xE679, 20, "设置图片底部文字", [this] { bottomTextDialog(); });
    t(0xE63D, 24, "重置大小", [this] { reset(); });
    return bar;
}

void PrintEditImagePage::selectItem(int index) {
    m_row->selectFieldAt(index);
    rebuild();
}

void PrintEditImagePage::move(bool toStart) {
    m_row->moveSelectField(toStart);
    rebuild();
}

void PrintEditImagePage::align(qint64 a) {
    m_row->setSelectFieldAlign(a);
    rebuild();
}

void PrintEditImagePage::wider(bool w) {
    m_row->setSelectFiledWide(w);
    rebuild();
}

void PrintEditImagePage::zoom(bool in) {
    if (m_row->setSelectField()) {
        const PrtTemplateDataRowField &f = m_row->templateRow->field[*m_row->selectedIndex()];
        const double s = in ? printdesign::imageZoomIn(&f) : printdesign::imageZoomOut(&f);
        m_row->setSelectFieldWidthScale(s);
        m_row->setSelectFieldHeightScale(s);
    }
    rebuild();
}

void PrintEditImagePage::reset() {
    printdesign::resetImageItem(*m_row);
    rebuild();
}

QCoro::Task<void> PrintEditImagePage::rowHeightDialog() {
    const ScreenWork::Ticket self = work().alive();
    const auto text = co_await self(printui::askLine(tt(QStringLiteral("输入图片整行高度")), printdesign::rowHeightText(*m_row)));
    if (!text)
        co_return;
    printdesign::setRowHeight(*m_row, *text);
    rebuild();
}

QCoro::Task<void> PrintEditImagePage::deleteItem() {
    const ScreenWork::Ticket self = work().alive();
    if (m_row->templateRow->field.size() < 2) {
        if (!(co_await self(printui::askConfirm(tt(QStringLiteral("确认删除整行图片吗？"))))).yes())
            co_return;
        PrintModel::instance().deletePrintRow(m_row);
        printui::closePage(this);
        co_return;
    }
    const auto sel = m_row->selectedIndex();
    if (!sel) {
        Toast::show(tt(QStringLiteral("请先点选图片!")));
        co_return;
    }
    m_row->removeFieldAt(*sel);
    rebuild();
}

void PrintEditImagePage::addQrCode(const QString &text) {
    if (text.isEmpty())
        return;
    PrintFieldArgs a;
    a.style = kImagePageWholeRow;
    a.value = text;
    a.exValue = QString();
    a.height = 200;
    a.align = 1;
    a.width = itemWidth();
    m_row->addField(QStringLiteral("qrcode"), a);
    rebuild();
}

QCoro::Task<void> PrintEditImagePage::pickRowImage() {
    const ScreenWork::Ticket self = work().alive();
    ImgData picked;
    if (!(co_await self(ImageUtils::selectImage(picked))).yes())
        co_return;
    PrintFieldArgs a;
    a.style = kImagePageWholeRow;
    a.align = 1;
    a.width = itemWidth();
    a.height = m_row->templateRow->field.isEmpty() ? 200 : m_row->templateRow->field.first().height;
    a.fileKey = ImageUtils::newFileName(QStringLiteral("png"));
    if (!picked.path.value_or(QString()).isEmpty()) {
        const auto kept = printui::keepPickedPicture(*picked.path);
        if (!kept)
            co_return;
        a.value = *kept;
        a.exValue = *kept;
    } else if (picked.bytes) {
        a.value = QString();
        a.exValue = QString();
        a.bytes = *picked.bytes;
    } else {
        co_return;
    }
    m_row->addField(QStringLiteral("image"), a);
    rebuild();
}

QCoro::Task<void> PrintEditImagePage::addDialog() {
    const ScreenWork::Ticket self = work().alive();
    printui::PictureOrQrDialog d;
    d.qrText = m_qrText;
    d.editorHeight = 40;
    d.onPick = [self, this](std::shared_ptr<QPointer<DialogRoute>> route) {
        if (*route)
            (*route)->pop();
        if (self)
            this->pickRowImage();
    };
    d.onTextChanged = [self, this](const QString &t) {
        if (self)
            this->m_qrText = t;
    };
    d.onClosed = [self, this](bool ok, const QString &text) {
        if (!self)
            return;
        this->m_qrText = text;
        if (ok)
            this->addQrCode(text);
    };
    const QPointer<DialogRoute> route = printui::pushPictureOrQrDialog(std::move(d));
    if (route) {
        QCoro::Task<QVariant> closing = route->result();
        co_await std::move(closing);
    }
}

QCoro::Task<void> PrintEditImagePage::bottomTextDialog() {
    const auto sel = m_row->selectedIndex();
    if (!sel)
        co_return;
    m_row->edited = true;
    const ScreenWork::Ticket self = work().alive();
    const int index = *sel;
    const PrtTemplateDataRowField f = m_row->templateRow->field[index];
    auto size = std::make_shared<int>(int(imagePageFontSize(f)));
    auto *content = new QWidget;
    content->setMinimumWidth(400);
    auto *col = new QVBoxLayout(content);
    col->addWidget(plainLabel(QStringLiteral("   ") + tt(QStringLiteral("请输入图片底部文字")) + QStringLiteral("："),
                              textStyle(14)));
    auto *controller = new TextEditingController(imagePageBottomText(f), content);
    TextEditorParams ep;
    ep.controller = controller;
    ep.height = 55;
    ep.maxLines = 2;
    ep.textAlign = Qt::AlignHCenter;
    ep.style = textStyle(*size);
    auto *editor = new TextEditor(ep);
    editor->setObjectName(QStringLiteral("bottomText"));
    col->addWidget(editor);
    SliderBarVertParams sp;
    auto *label = plainLabel(tt(QStringLiteral("字体大小")), textStyle(13));
    label->setFixedWidth(80);
    sp.leading = label;
    sp.min = 10;
    sp.max = 30;
    sp.divisions = 24;
    sp.decimals = 0;
    sp.value = *size;
    QPointer<TextEditor> ed = editor;
    sp.onChanged = [size, ed](double v) {
        *size = int(v);
        if (ed)
            ed->setFont(textStyle(*size).font());
    };
    auto *slider = new SliderBarVert(sp);
    slider->setObjectName(QStringLiteral("fontSize"));
    col->addWidget(slider);
    QPointer<TextEditingController> ctl = controller;
    auto *dialog = new ConfirmDialog(content, [self, this, ctl, size, index](bool ok) {
        if (!ok || !self || !ctl || index >= this->m_row->templateRow->field.size())
            return;
        const QString text = ctl->text();
        const qint64 weight = *size == 0 ? 16 : *size;
        const auto apply = [&text, weight](PrtTemplateDataRowField &g) {
            g.weight = weight;
            if (g.type == QLatin1String("qrcode"))
                g.exValue = text;
            else
                g.title = text;
        };
        const auto selected = this->m_row->selectedIndex();
        apply(this->m_row->templateRow->field[index]);
        if (index < this->m_row->cells.size())
            apply(this->m_row->cells[index]->editField());
        this->m_row->selectFieldAt(selected);
        this->m_row->edited = true;
        this->rebuild();
    });
    DialogRouteOptions ro;
    DialogRoute *route = DialogRoute::push(dialog, ro);
    (void)route; // not waited for: the page goes on at once
    co_return;
}

QCoro::Task<void> PrintEditImagePage::save() {
    m_row->selectFieldAt(std::nullopt);
    rebuild();
    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(500, this, [self, this] {
        if (self)
            this->updateRowImage();
    });
    co_return;
}

void PrintEditImagePage::updateRowImage() {
    PrintModel &model = PrintModel::instance();
    if (m_row->edited) {
        const QImage img = paintRow(kDesktopWidth, 2.0);
        QByteArray png;
        if (!img.isNull()) {
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
        }
        const QString key = ImageUtils::newFileName(QStringLiteral("png"));
        const QString path = QDir(ImageUtils::tempImageDir()).filePath(key);
        QFile file(path);
        if (!png.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(png) == png.size()) {
            file.close();
            m_row->imageKey = key;
            m_row->rowImageBytes = png;
            m_row->templateRow->rowImage = path;
            model.addLocalPicture(path);
            printui::storeRow(m_row, m_isNew, QStringLiteral("image"));
        }
    }
    printui::closePage(this, QVariant::fromValue(m_row));
}

#include "moc_print_edit_image_page.cpp"
