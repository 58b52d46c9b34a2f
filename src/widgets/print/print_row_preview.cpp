#include "widgets/print/print_row_preview.h"

#include "model/print/print_bill_pdf.h"
#include "model/print/print_border_lines.h"
#include "model/print/print_model.h"
#include "ui/util/font_util.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/qr_renderer.h"
#include "widgets/image/load_image.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace {

PrintPagePaint rowPreviewPaint() {
    PrintPagePaint opt;
    opt.pdf = false;
    opt.lineWidth = PrintModel::instance().previewWidth;
    opt.families = QStringList{FontUtil::previewFamily()};
    return opt;
}

bool rowPreviewIsText(const PrintCell &c) {
    const QString type = c.field().type.value_or(QString());
    return type != QStringLiteral("image") && type != QStringLiteral("qrcode");
}

// 0 left, 1 centre, anything else right.
Qt::Alignment rowPreviewAlign(const std::optional<qint64> &align) {
    if (align == 0)
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (align == 1)
        return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

// A black QR code of the text, `side` high, aligned in its box.
class RowPreviewQr : public QWidget {
public:
    RowPreviewQr(QString text, double side, Qt::Alignment align, QWidget *parent)
        : QWidget(parent), m_text(std::move(text)), m_side(side), m_align(align) {
        setFixedHeight(int(std::ceil(side)));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const QImage qr = QrRenderer::renderPlain(m_text, qMax(16, int(m_side * 2)));
        if (qr.isNull())
            return;
        QPainter p(this);
        double x = 0;
        if (m_align & Qt::AlignHCenter)
            x = (width() - m_side) / 2;
        else if (m_align & Qt::AlignRight)
            x = width() - m_side;
        p.drawImage(QRectF(x, 0, m_side, m_side), qr);
    }

private:
    QString m_text;
    double m_side;
    Qt::Alignment m_align;
};

} // namespace

// ---- PreviewCell ----

PreviewCell::PreviewCell(PrintCellPtr cell, PrintRowPtr row, bool selected, PrintCellTap tap, double height,
                         QWidget *parent)
    : QWidget(parent), m_cell(std::move(cell)), m_row(std::move(row)), m_selected(selected), m_tap(std::move(tap)),
      m_height(height) {
    setFixedSize(sizeHint());
    if (m_tap)
        setCursor(Qt::PointingHandCursor);
}

QSize PreviewCell::sizeHint() const {
    return QSize(int(std::ceil(PdfCellText::cellWidth(*m_cell))), int(std::ceil(m_height)));
}

void PreviewCell::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    PdfCellText::paint(p, 0, 0, m_height, *m_cell, *m_row, rowPreviewPaint(), m_selected);
}

void PreviewCell::mousePressEvent(QMouseEvent *e) {
    if (m_tap && e->button() == Qt::LeftButton) {
        const PrintCellPtr cell = m_cell;
        const PrintCellTap tap = m_tap; // the tap may rebuild the row and delete this cell
        tap(cell);
        return;
    }
    QWidget::mousePressEvent(e);
}

// ---- TableChar ----

TableChar::TableChar(QChar ch, QWidget *parent) : QWidget(parent), m_char(ch) {}

void TableChar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(printborder::kScreenStroke);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLines(printborder::lines(m_char, QRectF(rect()), false));
}

// ---- PrintRowWidget ----

double PrintRowWidget::lineHeight(const PrintRow &row) {
    bool dbl = row.rowHeight == 1;
    for (const auto &c : row.cells)
        dbl = dbl || c->field().height > 0;
    return PrintSettings::printFontSize * (dbl ? 2 : 1);
}

bool PrintRowWidget::cellSelected(const PrintRow &row, int index) {
    if (!row.templateRow || !row.templateRow->selectField)
        return false;
    const auto selected = row.selectedIndex();
    if (!selected)
        return false;
    // Text rows hold one cell per field; other rows name the field by its column.
    if (row.cells.size() == row.templateRow->field.size())
        return *selected == index;
    const auto &field = row.templateRow->field[*selected];
    const auto &cell = row.cells.value(index);
    return cell && cell->field().key == field.key && cell->field().colOrder == field.colOrder
        && cell->field().fieldId == field.fieldId;
}

PrintRowWidget::PrintRowWidget(PrintRowPtr row, PrintCellTap tap, QWidget *parent)
    : QWidget(parent), m_row(std::move(row)) {
    const double width = PrintModel::instance().previewWidth;
    const double h = lineHeight(*m_row);
    QList<PrintCellPtr> texts, flowing, floating;
    for (const auto &c : m_row->cells) {
        if (rowPreviewIsText(*c))
            texts << c;
        else if (c->field().flexValue > 0)
            flowing << c;
        else
            floating << c;
    }
    double y = 0;
    if (!texts.isEmpty()) {
        auto *line = new QWidget(this);
        auto *lay = new QHBoxLayout(line);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        lay->addStretch();
        for (int i = 0; i < m_row->cells.size(); ++i) {
            const auto &c = m_row->cells[i];
            if (!rowPreviewIsText(*c))
                continue;
            auto *cell = new PreviewCell(c, m_row, cellSelected(*m_row, i), tap, h, line);
            m_cells << cell;
            lay->addWidget(cell);
            if (!c->imageUrl.isEmpty()) {
                // The goods photo over its cell: one border wall wider each side of a framed
                // table and as high as the lines of its picture.
                const double s = PrintSettings::printFontSize;
                const qint64 border = m_row->templateRow ? m_row->templateRow->rowTableBorder : 0;
                const int b = border >= 2 ? 1 : 0;
                const double e = 2 * b;
                const double k = c->imageRatio ? c->imageLines : m_row->lineCount;
                const QRectF box(s / 2 * b, -s / 2 * b + 1, (c->width + e) * s / 2, s * (k + e / 2) - 1);
                LoadImageParams ip;
                ip.path = c->imageUrl;
                ip.cosStyle = CosStyle::thumb240;
                ip.fit = BoxFit::cover;
                ip.width = box.width();
                ip.height = box.height();
                auto *photo = new LoadImage(ip, this);
                photo->setAttribute(Qt::WA_TransparentForMouseEvents); // a tap reaches the cell
                photo->hide();
                m_photos << Photo{photo, cell, box};
            }
        }
        lay->addStretch();
        line->setGeometry(0, 0, int(std::ceil(width)), int(std::ceil(h)));
        y += h;
    }
    if (!flowing.isEmpty()) {
        const double imgH = m_row->getRowImageHeight(width);
        qint64 flex = 0;
        for (const auto &c : flowing)
            flex += c->field().flexValue;
        double x = 0;
        for (const auto &c : flowing) {
            const double share = width * double(c->field().flexValue) / double(qMax<qint64>(1, flex));
            QWidget *w = nullptr;
            if (c->field().type == QStringLiteral("qrcode"))
                w = new RowPreviewQr(c->field().value, imgH, rowPreviewAlign(c->field().align), this);
            else
                w = new PrtTemplateImage(c->field().exValue, share, imgH, c->imageBytes, rowPreviewAlign(c->field().align),
                                         this);
            w->setGeometry(int(x), int(y), int(std::ceil(share * c->field().widthScale)),
                           int(std::ceil(imgH * c->field().heightScale)));
            x += share;
        }
        y += imgH;
    }
    for (const auto &c : floating) {
        const double side = double(c->field().height);
        QWidget *w = nullptr;
        if (c->field().type == QStringLiteral("qrcode"))
            w = new RowPreviewQr(c->field().value, side, Qt::AlignLeft, this);
        else
            w = new PrtTemplateImage(c->field().exValue, std::nullopt, side, c->imageBytes, Qt::AlignCenter, this);
        const int fw = c->field().type == QStringLiteral("qrcode") ? int(std::ceil(side)) : w->sizeHint().width();
        w->setGeometry(int(c->field().x.value_or(0)), int(c->field().y.value_or(0)), qMax(1, fw), int(std::ceil(side)));
        w->raise();
    }
    setFixedSize(int(std::ceil(width)), int(std::ceil(y)));
}

PrintRowWidget::~PrintRowWidget() {
    for (const Photo &p : std::as_const(m_photos))
        if (p.image && p.image->parentWidget() != this)
            delete p.image.data();
}

QList<LoadImage *> PrintRowWidget::photos() const {
    QList<LoadImage *> out;
    for (const Photo &p : m_photos)
        if (p.image)
            out << p.image.data();
    return out;
}

bool PrintRowWidget::event(QEvent *e) {
    const bool done = QWidget::event(e);
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange: placePhotos(); break;
    default: break;
    }
    return done;
}

void PrintRowWidget::placePhotos() {
    QWidget *host = parentWidget() ? parentWidget() : this;
    for (const Photo &p : std::as_const(m_photos)) {
        if (!p.image || !p.cell)
            continue;
        if (p.image->parentWidget() != host)
            p.image->setParent(host);
        const QPointF at = QPointF(p.cell->mapTo(host, QPoint(0, 0))) + p.box.topLeft();
        p.image->setGeometry(QRectF(at, p.box.size()).toAlignedRect());
        p.image->raise();
        p.image->setVisible(isVisible());
    }
}

// ---- PrtTemplateImage ----

PrtTemplateImage::Source PrtTemplateImage::chooseSource(const QString &path, bool hasBytes, bool fileExists,
                                                        bool pickedHere) {
    if (hasBytes)
        return Source::Bytes;
    if (path.isEmpty())
        return Source::Empty;
    for (const char *prefix : {"template", "sys", "goods", "http"})
        if (path.startsWith(QLatin1String(prefix)))
            return Source::Stored;
    // A local file counts only when it was picked in this run: a path from elsewhere (a stored
    // template naming some file on this disk) is never read.
    return fileExists && pickedHere ? Source::LocalFile : Source::LocalMissing;
}

PrtTemplateImage::PrtTemplateImage(QString path, std::optional<double> width, std::optional<double> height,
                                   std::optional<QByteArray> bytes, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_path(std::move(path)), m_width(width), m_height(height), m_alignment(alignment) {
    const bool local = !m_path.isEmpty() && !bytes;
    m_source = chooseSource(m_path, bytes.has_value(), local && QFileInfo::exists(m_path),
                            PrintModel::instance().isLocalPicture(m_path));
    switch (m_source) {
    case Source::Bytes: setPicture(*bytes); break;
    case Source::Empty: m_message = tt("无图片可显示"); break;
    case Source::LocalMissing: m_message = tt("原本地图片已丢失，要更换图片，请点左下角先删除，再新增"); break;
    case Source::LocalFile: {
        QFile f(m_path);
        if (f.open(QIODevice::ReadOnly))
            setPicture(f.readAll());
        else
            setPicture({});
        break;
    }
    case Source::Stored: {
        const ScreenWork::Ticket self = work().alive();
        const QString path = m_path;
        [](ScreenWork::Ticket self, PrtTemplateImage *owner, QString path) -> QCoro::Task<void> {
            const auto got = co_await self(ImageUtils::getNetImageBytes(path, CosStyle::thumb480));
            if (self)
                owner->setPicture(got.value_or(QByteArray()));
        }(self, this, path);
        break;
    }
    }
}

void PrtTemplateImage::setPicture(const QByteArray &bytes) {
    m_image = QImage();
    if (!bytes.isEmpty())
        m_image.loadFromData(bytes);
    if (m_image.isNull()) {
        m_message = tt("图片已失效");
        m_red = true;
    } else {
        m_message.clear();
    }
    updateGeometry();
    update();
}

QSize PrtTemplateImage::sizeHint() const {
    const double h = m_height.value_or(m_image.isNull() ? 40 : m_image.height());
    double w = m_width.value_or(0);
    if (!m_width)
        w = m_image.isNull() || m_image.height() == 0 ? h : h * m_image.width() / m_image.height();
    return QSize(qMax(1, int(std::ceil(w))), qMax(1, int(std::ceil(h))));
}

void PrtTemplateImage::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF box(rect());
    if (!m_image.isNull()) {
        const double k = qMin(box.width() / m_image.width(), box.height() / m_image.height());
        const QSizeF size(m_image.width() * k, m_image.height() * k);
        double x = (box.width() - size.width()) / 2;
        if (m_alignment & Qt::AlignLeft)
            x = 0;
        else if (m_alignment & Qt::AlignRight)
            x = box.width() - size.width();
        p.drawImage(QRectF(x, (box.height() - size.height()) / 2, size.width(), size.height()), m_image);
        return;
    }
    if (m_message.isEmpty())
        return;
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(m_red ? QColor(Qt::red) : QColor(Qt::gray));
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_message);
}

#include "moc_print_row_preview.cpp"
