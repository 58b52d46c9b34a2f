#include "widgets/print/pdf_preview_custom.h"

#include "util/dialog_hooks.h"
#include "util/language.h"
#include "forms/form_routes.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_pan_scroll.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QEvent>
#include <QLabel>
#include <QPdfDocument>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

class QtPdfRasteriser : public PdfPageRasteriser {
public:
    bool open(const QByteArray &pdf, QString *error) override {
        close();
        m_bytes = pdf;
        m_buffer.setData(m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_doc.load(&m_buffer);
        if (m_doc.status() != QPdfDocument::Status::Ready || m_doc.pageCount() <= 0) {
            if (error)
                *error = QStringLiteral("the PDF cannot be read (error %1)").arg(int(m_doc.error()));
            return false;
        }
        return true;
    }
    int pageCount() const override { return m_doc.pageCount(); }
    QImage render(int page, double dpi, QString *error) override {
        const QSizeF points = m_doc.pagePointSize(page);
        const QSize pixels(qMax(1, int(std::lround(points.width() * dpi / 72))),
                           qMax(1, int(std::lround(points.height() * dpi / 72))));
        QImage img = m_doc.render(page, pixels);
        if (img.isNull() && error)
            *error = QStringLiteral("page %1 cannot be rendered").arg(page + 1);
        return img;
    }
    void close() override {
        m_doc.close();
        m_buffer.close();
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_doc;
};

class QtPreviewTimer : public PdfPreviewTimer {
public:
    QtPreviewTimer() { m_timer.setSingleShot(true); }
    void start(int ms, std::function<void()> fire) override {
        QObject::disconnect(m_conn);
        m_conn = QObject::connect(&m_timer, &QTimer::timeout, std::move(fire));
        m_timer.start(ms);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    QMetaObject::Connection m_conn;
};

// One page image: a white card, the bitmap at its own aspect ratio filling it.
class PdfPreviewPage : public QLabel {
public:
    PdfPreviewPage(const QImage &img, QWidget *parent) : QLabel(parent), m_img(img) {
        setStyleSheet(QStringLiteral("background: white;"));
        setScaledContents(true);
        setPixmap(QPixmap::fromImage(img));
    }
    void setPageWidth(int w) {
        const double ratio = m_img.height() > 0 ? double(m_img.width()) / m_img.height() : 1;
        setFixedSize(w, qMax(1, int(std::lround(w / ratio))));
    }

private:
    QImage m_img;
};

} // namespace

std::unique_ptr<PdfPageRasteriser> makeQtPdfRasteriser() { return std::make_unique<QtPdfRasteriser>(); }

// ---- PdfPreviewRaster ----

PdfPreviewRaster::PdfPreviewRaster(QObject *parent)
    : QObject(parent), m_rasteriser(makeQtPdfRasteriser()), m_timer(std::make_unique<QtPreviewTimer>()) {}

PdfPreviewRaster::~PdfPreviewRaster() {
    if (m_timer)
        m_timer->stop();
}

void PdfPreviewRaster::setRasteriser(std::unique_ptr<PdfPageRasteriser> r) { m_rasteriser = std::move(r); }
void PdfPreviewRaster::setTimer(std::unique_ptr<PdfPreviewTimer> t) { m_timer = std::move(t); }

void PdfPreviewRaster::raster() {
    m_timer->stop();
    const ScreenWork::Ticket self = work().alive();
    m_timer->start(kStartDelayMs, [self, this] {
        if (!self || this->m_detached)
            return;
        const double window = this->windowWidth ? this->windowWidth() : 800;
        const double ratio = this->pixelRatio ? this->pixelRatio() : 1;
        // As many physical pixels wide as the window less 16 logical pixels.
        if (this->formatWidth > 0)
            this->m_resolution = (window - 16) * ratio / this->formatWidth * 72;
        this->_raster();
    });
}

QCoro::Task<void> PdfPreviewRaster::_raster() {
    if (m_rastering)
        co_return;
    m_rastering = true;
    ++m_passes;
    DialogHooks::showProgress(tt("正在渲染打印数据..."));
    const std::optional<QByteArray> pdf = pdfSource ? pdfSource() : std::nullopt;
    if (m_error) {
        m_error.reset();
        Q_EMIT rebuilt();
    }
    const ScreenWork::Ticket self = work().alive();
    const auto finish = [this] {
        Q_EMIT rebuilt();
        Toast::dismissAll();
        DialogHooks::hideProgress();
        m_rastering = false;
    };
    if (!pdf) {
        qWarning("while generating a PDF: no document");
        m_error = QStringLiteral("no document");
        finish();
        co_return;
    }
    QString why;
    if (!m_rasteriser || !m_rasteriser->open(*pdf, &why)) {
        qWarning("while rastering a PDF: %s", qPrintable(why));
        m_error = why;
        finish();
        co_return;
    }
    const int count = m_rasteriser->pageCount();
    int i = 0;
    for (; i < count; ++i) {
        // One page at a time on a worker, so the window stays live; the rasteriser is not
        // touched here meanwhile and lives until the page is drawn.
        const std::shared_ptr<PdfPageRasteriser> rasteriser = m_rasteriser;
        const double dpi = m_resolution;
        const QFuture<std::pair<QImage, QString>> drawing = QtConcurrent::run([rasteriser, i, dpi] {
            QString error;
            QImage page = rasteriser->render(i, dpi, &error);
            return std::make_pair(std::move(page), std::move(error));
        });
        const std::pair<QImage, QString> drawn = co_await drawing;
        if (!self)
            co_return; // gone with its control: nothing is touched any more
        const QImage &img = drawn.first;
        why = drawn.second;
        if (img.isNull()) {
            m_rasteriser->close();
            qWarning("while rastering a PDF: %s", qPrintable(why));
            m_error = why;
            finish();
            co_return;
        }
        DialogHooks::showProgress(QStringLiteral("正在渲染第 ") + QString::number(i + 1) + QStringLiteral(" 页数据..."));
        if (m_detached) {
            m_rastering = false;
            m_rasteriser->close();
            DialogHooks::hideProgress();
            co_return;
        }
        if (i < m_pages.size())
            m_pages[i] = img;
        else
            m_pages << img;
    }
    m_rasteriser->close();
    // Pages of a longer earlier document go.
    while (m_pages.size() > i)
        m_pages.removeLast();
    finish();
}

// ---- PdfPreviewCustom ----

PdfPreviewCustom::PdfPreviewCustom(double initialZoom, PrintPageFormat format, QByteArray pdf,
                                   std::function<void()> onEdit, QWidget *parent)
    : QWidget(parent), m_initialZoom(initialZoom), m_scale(initialZoom), m_format(format), m_pdf(std::move(pdf)),
      m_onEdit(std::move(onEdit)), m_state(new PdfPreviewRaster(this)) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x52, 0x56, 0x59));
    setPalette(pal);

    m_state->formatWidth = format.width;
    m_state->pdfSource = [this]() -> std::optional<QByteArray> {
        if (m_pdf.isEmpty())
            return std::nullopt;
        return m_pdf;
    };
    m_state->windowWidth = [this] { return window() ? double(window()->width()) : double(width()); };
    m_state->pixelRatio = [this] { return devicePixelRatioF(); };
    connect(m_state, &PdfPreviewRaster::rebuilt, this, &PdfPreviewCustom::rebuild);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_column = new QWidget;
    m_column->setAttribute(Qt::WA_TranslucentBackground);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 20, 0, 20);
    m_columnLayout->setSpacing(0);
    m_columnLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message = new QLabel(tt("正在加载..."), m_column);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: white; font-size: 14.2px;"));
    m_columnLayout->addWidget(m_message, 1);
    m_scroll->setWidget(m_column);
    auto *pan = new MousePanScroll(m_scroll, {KeyType::Home, KeyType::Arrow, KeyType::Page}, Qt::Vertical, this);
    outer->addWidget(pan);

    struct ButtonSpec {
        int top, w, h;
        std::optional<int> icon;
        double iconSize;
        QString tip;
        std::function<void()> act;
    };
    const QList<ButtonSpec> specs{
        {15, 45, 45, 0xE6F3, 20, tt("关闭"), [] { Routes::inst().back(); }},
        {75, 45, 45, 0xE622, 20, tt("放大打印预览"), [this] { zoomIn(); }},
        {135, 45, 45, 0xE603, 28, tt("缩小打印预览"), [this] { zoomOut(); }},
        {195, 45, 60, std::nullopt, 0, tt("编辑打印模板"), [this] {
             if (m_onEdit)
                 m_onEdit();
         }},
    };
    for (const auto &sp : specs) {
        ExIconButtonParams p;
        p.icon = sp.icon;
        p.iconSize = sp.iconSize;
        p.iconColor = QColor(Qt::white);
        p.onPressed = sp.act;
        p.width = sp.w;
        p.height = sp.h;
        p.borderRadius = BorderRadius::circular(sp.w / 2.0);
        p.tooltip = sp.tip;
        if (sp.icon) {
            p.fillColor = QColor(0, 0, 0, 0x80);
        } else {
            p.text = tt("修改\n模板");
            TextStyle ts;
            ts.color = QColor(Qt::white);
            ts.size = 13.6;
            ts.weight = 700;
            p.textStyle = ts;
            p.fillColor = QColor::fromRgba(0xFFEEA300);
        }
        auto *b = new ExIconButton(p, this);
        b->setGeometry(0, sp.top, sp.w, sp.h);
        b->setProperty("buttonTop", sp.top);
        b->raise();
        m_buttons << b;
    }
    m_state->raster();
}

PdfPreviewCustom::~PdfPreviewCustom() {
    m_state->detachControl();
    // The state is a child: it goes with the control, and a pass under way stops at its next page.
}

void PdfPreviewCustom::zoomIn() {
    if (m_scale <= 1.3) {
        m_scale *= 1.2;
        layoutPages();
    }
}

void PdfPreviewCustom::zoomOut() {
    if (m_scale >= 0.3) {
        m_scale /= 1.2;
        layoutPages();
    }
}

void PdfPreviewCustom::doubleTapPage() {
    m_scale = m_scale == 1.5 ? 0.3 : 1.5;
    layoutPages();
}

void PdfPreviewCustom::resetZoom() {
    if (m_scale != m_initialZoom) {
        m_scale = m_initialZoom;
        layoutPages();
    }
}

QString PdfPreviewCustom::shownMessage() const { return m_message->isVisible() || m_pageWidgets.isEmpty() ? m_message->text() : QString(); }

void PdfPreviewCustom::rebuild() {
    // The scroll position is kept: the page cards are replaced below it.
    const int pos = m_scroll->verticalScrollBar()->value();
    for (QWidget *w : m_pageWidgets)
        w->deleteLater();
    m_pageWidgets.clear();
    if (m_state->error()) {
        m_message->setText(*m_state->error());
        m_message->show();
    } else if (!m_state->pages().isEmpty()) {
        m_message->hide();
        for (const QImage &img : m_state->pages()) {
            auto *card = new PdfPreviewPage(img, m_column);
            card->installEventFilter(this);
            m_columnLayout->addWidget(card, 0, Qt::AlignHCenter);
            m_pageWidgets << card;
        }
    } else {
        m_message->setText(tt("正在加载..."));
        m_message->show();
    }
    layoutPages();
    m_scroll->verticalScrollBar()->setValue(pos);
}

void PdfPreviewCustom::layoutPages() {
    int bar = style() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 12;
    if (bar <= 0)
        bar = 12;
    const int side = 10 + bar;
    const int w = qMax(1, int(std::lround(height() * m_scale)) - 2 * side);
    for (QWidget *page : m_pageWidgets) {
        static_cast<PdfPreviewPage *>(page)->setPageWidth(w);
        page->setContentsMargins(0, 0, 0, 0);
    }
    m_columnLayout->setSpacing(40);
    for (QWidget *b : m_buttons)
        b->move(width() - b->width() - 10, b->property("buttonTop").toInt());
}

void PdfPreviewCustom::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    layoutPages();
}

bool PdfPreviewCustom::eventFilter(QObject *o, QEvent *e) {
    if (e->type() == QEvent::MouseButtonDblClick && m_pageWidgets.contains(qobject_cast<QWidget *>(o))) {
        doubleTapPage();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
