#pragma once
// A report's table laid out as PDF pages: the title and extra header lines on the first page,
// one table whose header row repeats on every page, rows never split across pages, and the
// footer "制单人：… 打印时间：… 页码：n/N" on every page. The layout is data (blocks per page);
// one painter draws a page on the PDF writer or on a printer.
#include "model/print/print_document.h"
#include "model/print/print_page_type.h"
#include "model/print/print_report_table.h"
#include "util/worker.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

struct PrintReportInput {
    QString title;
    QStringList subtitles;
    PrintTableModel table;
    QString userName;
};

struct PrintReportBlock {
    enum class Kind { Title, Subtitle, HeadCell, Cell };
    Kind kind = Kind::Cell;
    QRectF rect;       // the cell, borders on its edges
    QStringList lines; // the text as wrapped
    double fontSize = 10;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    int row = -1;      // the table row (cells only)
    bool clipped = false; // taller than a page: cut at the page's foot
};

struct PrintReportPage {
    QList<PrintReportBlock> blocks;
};

struct PrintReportLayout {
    QSizeF pageSize;
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    double fontSize = 10;
    QStringList families;
    QList<PrintReportPage> pages;
};

// A layout run on a worker: `cancelled` stops it at its next page; `onPages` is told on the
// caller's thread how many pages are laid out, and once, with the count 1, the first page as a
// layout of its own.
struct PrintReportRunControl {
    std::shared_ptr<std::atomic_bool> cancelled;
    std::function<void(int pages, std::shared_ptr<const PrintReportLayout> firstPage)> onPages;
};
// Its answer is null when it was cancelled.
using PrintReportRun = WorkerJob<std::shared_ptr<const PrintReportLayout>>;

class PrintReportPdf {
public:
    // Told of each finished page (the layout's sizes, the page to keep, how many so far);
    // false stops the layout.
    using PageSink = std::function<bool(const PrintReportLayout &frame, PrintReportPage &page, int count)>;

    static constexpr double kCellPadding = 3;
    static constexpr double kGap = 5;

    // The footer's time; unset: now.
    static inline std::function<QDateTime()> clock;

    // Screen widths scaled to fill the printable width, keeping their proportions.
    static QList<double> columnWidths(const QList<double> &screen, double printable);
    // The paper's page: its format, a receipt roll 3 × its width high.
    static QSizeF pageSize(const PrintPageType &paper);
    static PrintReportLayout layout(const PrintReportInput &input, const PrintPageType &paper, double fontSize,
                                    const QStringList &families);
    // The same layout handing each finished page to `pageDone` instead of keeping it.
    static PrintReportLayout layout(const PrintReportInput &input, const PrintPageType &paper, double fontSize,
                                    const QStringList &families, const PageSink &pageDone);
    // The footer's words and the firm's date-time pattern, taken on the window's thread: the
    // pages may be painted on a worker while that thread switches language or saves settings.
    struct Footer {
        QString userName;
        QString makerWord;
        QString timeWord;
        QString pageWord;
        QString dateTimeFormat;
        // The words and the pattern as they are now.
        static Footer now(const QString &userName);
    };
    static void paintPage(QPainter &painter, const PrintReportLayout &layout, int page, const Footer &footer);
    static QString footerPageText(int page, int count);
    // No print font: the toast and none.
    static std::optional<PrintDocument> buildDocument(const PrintReportInput &input, const PrintPageType &paper);
    // The document that paints a finished layout.
    static PrintDocument documentOf(std::shared_ptr<const PrintReportLayout> layout, const QString &title,
                                    const QString &userName);
    // The layout started off the caller's thread with the print font settings of now; no run
    // without a print font (the toast). The run's layout is null when it was cancelled.
    static std::optional<PrintReportRun> startLayout(PrintReportInput input, const PrintPageType &paper,
                                                     PrintReportRunControl control);
};
