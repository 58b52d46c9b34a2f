#include "widgets/print/pdf_preview_custom.h"

#include "model/print/print_document.h"

#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/loaded_module.h"
#include "widgets/print/pdf_module.h"
#include "nav/form_routes.h"
#include "util/toast.h"
#include "util/worker.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_pan_scroll.h"

#include <QBuffer>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {
// Preview work on a worker; what it throws comes back through `failed`, with its message.
template <class T, class F>
QCoro::Task<T> pdfPreviewOnWorker(QThreadPool *pool, F work, std::function<T(const QString &)> failed) {
    QCoro::Task<WorkOutcome<T>> running = runOnWorker(std::move(work), {.pool = pool});
    WorkOutcome<T> out = co_await std::move(running);
    T answer = out ? std::move(*out) : failed(out.error);
    co_return answer;
}

// Without the module every document reads as unreadable, with the reason.
class MissingPdfRasteriser : public PdfPageRasteriser {
public:
    bool open(const QByteArray &, QString *error) override {
        if (error)
            *error = QStringLiteral("the PDF module is missing (%1)").arg(LoadedModule::path(PdfModule::kModule));
        return false;
    }
    int pageCount() const override { return 0; }
    QImage render(int, double, QString *error) override {
        open({}, error);
        return {};
    }
    void close() override {}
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

// One page: a white card as high as the page's shape makes it, its image drawn over it when
// the page is near the one shown. The smooth copy at the card's size is made on a worker; until
// it comes the image is drawn plainly scaled.
class PdfPreviewPage : public QWidget {
public:
    explicit PdfPreviewPage(QWidget *parent) : QWidget(parent) {}
    void setPage(const QImage &img, QSizeF points) {
        if (img.cacheKey() != m_img.cacheKey()) {
            m_img = img;
            m_scaled = QImage();
            m_scaling = QSize();
        }
        if (!points.isEmpty())
            m_ratio = points.width() / points.height();
        else if (!img.isNull() && img.height() > 0)
            m_ratio = double(img.width()) / img.height();
        update();
    }
    void setPageWidth(int w) { setFixedSize(w, qMax(1, int(std::lround(w / (m_ratio > 0 ? m_ratio : 1))))); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (m_img.isNull())
            return;
        const qreal dpr = devicePixelRatioF();
        const QSize want = (QSizeF(size()) * dpr).toSize();
        if (m_scaled.size() == want) {
            p.drawImage(QPointF(0, 0), m_scaled);
            return;
        }
        p.drawImage(QRectF(rect()), m_img);
        if (want == m_scaling)
            return;
        m_scaling = want;
        const QImage source = m_img;
        const ScreenWork::Ticket self = m_work.alive();
        [](ScreenWork::Ticket self, PdfPreviewPage *card, QImage source, QSize want, qreal dpr) -> QCoro::Task<void> {
            // On the print pool, not Qt's global one: the window's own painting hands parts of
            // its big fills to the global pool and waits for them, behind a copy of tens of ms.
            QCoro::Task<QImage> scaling = pdfPreviewOnWorker<QImage>(
                printWorkPool(),
                [source, want] { return source.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); },
                [](const QString &) { return QImage(); });
            // The card may have gone, or have another page or size by now.
            std::optional<QImage> scaled = co_await self(std::move(scaling));
            if (!scaled)
                co_return;
            if (scaled->isNull())
                co_return; // no copy could be made: the page stays unscaled, and this size is not tried again
            if (card->m_img.cacheKey() != source.cacheKey() || card->m_scaling != want)
                co_return;
            scaled->setDevicePixelRatio(dpr);
            card->m_scaled = std::move(*scaled);
            card->m_scaling = QSize();
            card->update();
        }(self, this, source, want, dpr);
    }

private:
    QImage m_img;
    QImage m_scaled;
    QSize m_scaling; // the size a smooth copy is being made for
    double m_ratio = 595.28 / 841.89;
    ScreenWork m_work;
};

} // namespace

std::unique_ptr<PdfPageRasteriser> makeQtPdfRasteriser() {
    static const PdfModule::Create create = LoadedModule::function<PdfModule::Create>(PdfModule::kModule, PdfModule::kCreate);
    if (!create)
        return std::make_unique<MissingPdfRasteriser>();
    return std::unique_ptr<PdfPageRasteriser>(create());
}

// ---- PdfPreviewRaster ----

PdfPreviewRaster::PdfPreviewRaster(QObject *parent)
    : QObject(parent), m_rasteriser(makeQtPdfRasteriser()), m_timer(std::make_unique<QtPreviewTimer>()) {}

PdfPreviewRaster::~PdfPreviewRaster() {
    if (m_timer)
        m_timer->stop();
    if (m_open && m_rasteriser && !m_rastering && !m_filling)
        m_rasteriser->close();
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
    if (m_filling) {
        // The pages near the shown one are being drawn: the pass follows them.
        m_passWanted = true;
        co_return;
    }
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
        release();
        finish();
        co_return;
    }
    // A long document takes a while to read: that too is done on a worker, which alone
    // touches the rasteriser until it is through.
    struct Opened {
        bool ok = false;
        QString why;
        QList<QSizeF> points;
    };
    const std::shared_ptr<PdfPageRasteriser> rasteriser = m_rasteriser;
    m_open = false;
    const QByteArray bytes = *pdf;
    QCoro::Task<Opened> opening = pdfPreviewOnWorker<Opened>(
        printWorkPool(),
        [rasteriser, bytes] {
            Opened o;
            o.ok = rasteriser && rasteriser->open(bytes, &o.why);
            if (o.ok)
                for (int i = 0; i < rasteriser->pageCount(); ++i)
                    o.points << rasteriser->pagePoints(i);
            return o;
        },
        [](const QString &why) { return Opened{false, why, {}}; });
    const std::optional<Opened> opened = co_await self(std::move(opening));
    if (!opened)
        co_return;
    if (m_detached) {
        m_rastering = false;
        DialogHooks::hideProgress();
        co_return;
    }
    if (!opened->ok) {
        qWarning("while rastering a PDF: %s", qPrintable(opened->why));
        m_error = opened->why;
        release();
        finish();
        co_return;
    }
    m_open = true;
    // Every page of the new document starts without its image; the control shows the former
    // ones until the pass ends.
    m_points = opened->points;
    m_pages = QList<QImage>(opened->points.size());
    m_shown = std::clamp(m_shown, 0, int(qMax<qsizetype>(1, m_pages.size())) - 1);
    const ScreenWork::Answer<bool> drawn = co_await self(fill());
    if (!drawn.held())
        co_return;
    if (!drawn.answer() && m_detached) {
        m_rastering = false;
        DialogHooks::hideProgress();
        co_return;
    }
    if (!drawn.answer())
        release();
    finish();
}

QCoro::Task<bool> PdfPreviewRaster::fill() {
    const ScreenWork::Ticket self = m_work.alive();
    for (;;) {
        if (m_detached || !m_open)
            co_return false;
        int next = -1;
        for (int d = 0; d <= kKeptAround && next < 0; ++d)
            for (const int page : {m_shown - d, m_shown + d})
                if (page >= 0 && page < m_pages.size() && m_pages[page].isNull()) {
                    next = page;
                    break;
                }
        if (next < 0)
            co_return true;
        // One page at a time on a worker, so the window stays live; the rasteriser is not
        // touched here meanwhile and lives until the page is drawn.
        const std::shared_ptr<PdfPageRasteriser> rasteriser = m_rasteriser;
        const double dpi = m_resolution;
        QCoro::Task<std::pair<QImage, QString>> drawing = pdfPreviewOnWorker<std::pair<QImage, QString>>(
            printWorkPool(),
            [rasteriser, next, dpi] {
                QString error;
                QImage page = rasteriser->render(next, dpi, &error);
                return std::make_pair(std::move(page), std::move(error));
            },
            [](const QString &why) { return std::make_pair(QImage(), why); });
        const std::optional<std::pair<QImage, QString>> drawn = co_await self(std::move(drawing));
        if (!drawn)
            co_return false; // gone with its control: nothing is touched any more
        if (drawn->first.isNull()) {
            qWarning("while rastering a PDF: %s", qPrintable(drawn->second));
            m_error = drawn->second;
            co_return false;
        }
        if (m_detached)
            co_return false;
        if (m_rastering)
            DialogHooks::showProgress(QStringLiteral("正在渲染第 ") + QString::number(next + 1) +
                                      QStringLiteral(" 页数据..."));
        if (next < m_pages.size() && kept(next)) {
            m_pages[next] = drawn->first;
            if (!m_rastering)
                Q_EMIT pageChanged(next);
        }
    }
}

void PdfPreviewRaster::setShownPage(int page) {
    if (page == m_shown || page < 0)
        return;
    m_shown = page;
    // Pages far from the one shown let their images go.
    for (int i = 0; i < m_pages.size(); ++i)
        if (!kept(i) && !m_pages[i].isNull()) {
            m_pages[i] = QImage();
            if (!m_rastering)
                Q_EMIT pageChanged(i);
        }
    if (m_rastering || m_filling || !m_open)
        return; // a running pass or fill takes the new page next
    m_filling = true;
    [](PdfPreviewRaster *raster, ScreenWork::Ticket self) -> QCoro::Task<void> {
        const ScreenWork::Answer<bool> drawn = co_await self(raster->fill());
        if (!drawn.held())
            co_return;
        raster->m_filling = false;
        if (!drawn.answer() && raster->m_error) {
            raster->release();
            Q_EMIT raster->rebuilt();
        }
        if (raster->m_passWanted) {
            raster->m_passWanted = false;
            raster->_raster();
        }
    }(this, m_work.alive());
}

void PdfPreviewRaster::release() {
    m_pages.clear();
    m_points.clear();
    if (m_open && m_rasteriser)
        m_rasteriser->close();
    m_open = false;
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
    connect(m_state, &PdfPreviewRaster::pageChanged, this, &PdfPreviewCustom::showPage);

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
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followScroll(); });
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
    // The scroll position is kept; cards are reused, so a long document's rebuild stays light.
    const int pos = m_scroll->verticalScrollBar()->value();
    const qsizetype count = m_state->error() ? 0 : m_state->pages().size();
    while (m_pageWidgets.size() > count)
        m_pageWidgets.takeLast()->deleteLater();
    for (int i = 0; i < m_pageWidgets.size(); ++i)
        showPage(i);
    growCards();
    if (m_state->error()) {
        // The reason is for the log; the user reads that the preview failed.
        qWarning("PDF preview: %s", qPrintable(*m_state->error()));
        m_message->setText(tt("预览加载失败"));
        m_message->show();
    } else if (count > 0) {
        m_message->hide();
    } else {
        m_message->setText(tt("正在加载..."));
        m_message->show();
    }
    layoutPages();
    m_scroll->verticalScrollBar()->setValue(pos);
}

void PdfPreviewCustom::growCards() {
    // A long document's cards come a hundred a turn of the event loop.
    const qsizetype count = m_state->error() ? 0 : m_state->pages().size();
    for (int made = 0; m_pageWidgets.size() < count && made < kCardsPerTurn; ++made) {
        auto *card = new PdfPreviewPage(m_column);
        card->installEventFilter(this);
        card->setPageWidth(pageWidth());
        m_columnLayout->addWidget(card, 0, Qt::AlignHCenter);
        m_pageWidgets << card;
        showPage(int(m_pageWidgets.size()) - 1);
    }
    if (m_pageWidgets.size() < count)
        QTimer::singleShot(0, this, [this] { growCards(); });
}

void PdfPreviewCustom::showPage(int page) {
    if (page < 0 || page >= m_pageWidgets.size() || page >= m_state->pages().size())
        return;
    static_cast<PdfPreviewPage *>(m_pageWidgets[page])->setPage(m_state->pages()[page], m_state->pagePoints(page));
}

void PdfPreviewCustom::followScroll() {
    // The shown page: the card under the middle of the view.
    if (m_pageWidgets.isEmpty())
        return;
    const int middle = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 2;
    int shown = 0;
    for (int i = 0; i < m_pageWidgets.size(); ++i) {
        if (m_pageWidgets[i]->geometry().top() > middle)
            break;
        shown = i;
    }
    m_state->setShownPage(shown);
}

int PdfPreviewCustom::pageWidth() const {
    int bar = style() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 12;
    if (bar <= 0)
        bar = 12;
    const int side = 10 + bar;
    return qMax(1, int(std::lround(height() * m_scale)) - 2 * side);
}

void PdfPreviewCustom::layoutPages() {
    const int w = pageWidth();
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
    followScroll();
}

bool PdfPreviewCustom::eventFilter(QObject *o, QEvent *e) {
    if (e->type() == QEvent::MouseButtonDblClick && m_pageWidgets.contains(qobject_cast<QWidget *>(o))) {
        doubleTapPage();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

#include "moc_pdf_preview_custom.cpp"
