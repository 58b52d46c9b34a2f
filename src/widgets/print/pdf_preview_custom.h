#pragma once
// The PDF preview: a finished document as a scrolling column of page images on a dark ground,
// with close, zoom and edit buttons. Pages are rasterised one per event-loop turn at the
// resolution that makes them as wide as the window, each drawn off the window's thread;
// requests within 300 ms make one pass.
#include "model/print_page_type.h"
#include "util/screen_work.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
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

    const QList<QImage> &pages() const { return m_pages; }
    const std::optional<QString> &error() const { return m_error; }
    bool rastering() const { return m_rastering; }
    double resolution() const { return m_resolution; }
    int passCount() const { return m_passes; }
    // The control is gone: a pass stops at its next page.
    void detachControl() { m_detached = true; }

Q_SIGNALS:
    void rebuilt();

private:
    std::shared_ptr<PdfPageRasteriser> m_rasteriser; // shared with the worker drawing a page
    std::unique_ptr<PdfPreviewTimer> m_timer;
    QList<QImage> m_pages;
    std::optional<QString> m_error;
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
