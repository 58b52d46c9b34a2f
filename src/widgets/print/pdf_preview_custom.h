#pragma once
// The PDF preview: a finished document as a scrolling column of page images on a dark ground,
// with close, zoom and edit buttons. Pages are rasterised one per event-loop turn at the
// resolution that makes them as wide as the window, each drawn (and the document read) off the
// window's thread; requests within 300 ms make one pass. Only the pages near the one shown are
// kept as images, so a long document costs the memory of a few pages.
#include "model/print/print_page_type.h"
#include "util/screen_work.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QTimer;

// What the preview asks of a rasteriser (Qt PDF by default; tests give their own).
class PdfPageRasteriser {
public:
    virtual ~PdfPageRasteriser() = default;
    // False, with the reason, when the bytes are no readable document.
    virtual bool open(const QByteArray &pdf, QString *error) = 0;
    virtual int pageCount() const = 0;
    // A page's size in points; empty when unknown (the preview takes its format's).
    virtual QSizeF pagePoints(int page) const {
        Q_UNUSED(page);
        return {};
    }
    // One page at `dpi` dots per inch; a null image, with the reason, on failure.
    virtual QImage render(int page, double dpi, QString *error) = 0;
    virtual void close() = 0;
};
std::unique_ptr<PdfPageRasteriser> makeQtPdfRasteriser();

// The start timer of a pass (a QTimer by default; tests drive their own clock).
class PdfPreviewTimer {
public:
    virtual ~PdfPreviewTimer() = default;
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class PdfPreviewRaster : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 300;
    // Pages kept as images on each side of the one shown.
    static constexpr int kKeptAround = 2;

    explicit PdfPreviewRaster(QObject *parent = nullptr);
    ~PdfPreviewRaster() override;

    void setRasteriser(std::unique_ptr<PdfPageRasteriser> r);
    void setTimer(std::unique_ptr<PdfPreviewTimer> t);
    // The document of the next pass; none when it could not be made.
    std::function<std::optional<QByteArray>()> pdfSource;
    // Width of the window (logical pixels), its pixel ratio and the page format's width.
    std::function<double()> windowWidth;
    std::function<double()> pixelRatio;
    double formatWidth = 595.28;

    // Asks for a new pass in 300 ms; a request during that time starts the wait again.
    void raster();
    // One pass now; dropped while one runs.
    QCoro::Task<void> _raster();

    // One entry a page of the document; a page far from the shown one is a null image.
    const QList<QImage> &pages() const { return m_pages; }
    QSizeF pagePoints(int page) const { return page >= 0 && page < m_points.size() ? m_points[page] : QSizeF(); }
    // The page the user looks at: the pages near it are drawn, those further away let go.
    void setShownPage(int page);
    int shownPage() const { return m_shown; }
    const std::optional<QString> &error() const { return m_error; }
    bool rastering() const { return m_rastering; }
    double resolution() const { return m_resolution; }
    int passCount() const { return m_passes; }
    // The control is gone: a pass stops at its next page.
    void detachControl() { m_detached = true; }

Q_SIGNALS:
    void rebuilt();
    // A page's image came or went.
    void pageChanged(int page);

private:
    bool kept(int page) const { return std::abs(page - m_shown) <= kKeptAround; }
    // Draws the missing pages near the shown one, the nearest first; false when the pass ended.
    QCoro::Task<bool> fill();
    void release();

    std::shared_ptr<PdfPageRasteriser> m_rasteriser; // shared with the worker drawing a page
    std::unique_ptr<PdfPreviewTimer> m_timer;
    QList<QImage> m_pages;
    QList<QSizeF> m_points;
    std::optional<QString> m_error;
    int m_shown = 0;
    bool m_open = false;
    bool m_filling = false;
    bool m_passWanted = false;
    double m_resolution = 72;
    bool m_rastering = false;
    bool m_detached = false;
    int m_passes = 0;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

class PdfPreviewCustom : public QWidget {
    Q_OBJECT
public:
    PdfPreviewCustom(double initialZoom, PrintPageFormat format, QByteArray pdf, std::function<void()> onEdit,
                     QWidget *parent = nullptr);
    ~PdfPreviewCustom() override;

    // A new document from the owner; it then calls raster() (the zoom stays).
    void setPdf(QByteArray pdf) { m_pdf = std::move(pdf); }
    void raster() { m_state->raster(); }
    PdfPreviewRaster &state() { return *m_state; }

    double scale() const { return m_scale; }
    void zoomIn();
    void zoomOut();
    // A double tap on a page: 1.5, or 0.3 when at 1.5 already.
    void doubleTapPage();
    // The owner's new control of the same kind: the zoom returns to the initial zoom.
    void resetZoom();
    // What the central area shows: an error's text, the pages, or "正在加载...".
    QString shownMessage() const;
    QList<QWidget *> pageWidgets() const { return m_pageWidgets; }
    QList<QWidget *> buttons() const { return m_buttons; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void rebuild();
    void layoutPages();
    void showPage(int page);
    void followScroll();
    void growCards();
    int pageWidth() const;

    static constexpr int kCardsPerTurn = 100;

    double m_initialZoom;
    double m_scale;
    PrintPageFormat m_format;
    QByteArray m_pdf;
    std::function<void()> m_onEdit;
    PdfPreviewRaster *m_state;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QLabel *m_message = nullptr;
    QList<QWidget *> m_pageWidgets;
    QList<QWidget *> m_buttons;
};
