#pragma once
// The print rows of one bill laid out as pages. The layout run is pure data: page entries
// with their row boxes (repeated head rows, the table's opening and closing lines, page
// subtotals, filler lines). One page painter draws an entry on any QPainter: the PDF writer,
// an image for the preview sheets and captures, or a printer. What is previewed is what prints.
//
// Every length is in PDF points; on screen one point is one logical pixel.
#include "entity/other/prt_template_entity.h"
#include "model/print/print_document.h"
#include "model/print/print_page_type.h"
#include "model/print/print_row.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFont;
class QPainter;

// The print fonts as the layout needs them. The screen side installs FontUtil's answers
// (wireApplication); unset, no print font is loaded and nothing prints.
struct PrintFontSource {
    // Whether a print font is loaded (the chosen file, else the built-in font).
    static inline std::function<bool()> loaded;
    // Loads the built-in font (the font step's "no path").
    static inline std::function<QCoro::Task<void>()> loadBuiltin;
    // The families text is drawn in: the print font first, the extra fonts as fallbacks.
    static inline std::function<QStringList()> families;
    // `font` as `text` is drawn in. Text of the scripts that read right unshaped takes its
    // glyphs from the font's character map: shaped forms outside it (the CJK font's digits
    // after Latin letters, in a locale that is not CJK) have no character in a PDF's text layer.
    static QFont forText(QFont font, const QString &text);
    static void reset();
};

// One row box of a page, recorded with the row it belongs to.
struct PrintPageBox {
    enum class Kind { Row, Head, Foot, TableHead, GridLine, Subtotal, Filler };
    Kind kind = Kind::Row;
    PrintRowPtr row;   // the row it is recorded with
    PrintRowPtr drawn; // what is drawn: the row itself, or a line or subtotal row made for it
    double height = 0; // layout height
    double scaleY = 1; // head and foot rows: (rowHeight + 1) about the centre
};

struct PrintPageEntry {
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    QList<PrintPageBox> boxes;
    double contentHeight() const;
};

// What the page painter needs besides the entry.
struct PrintPagePaint {
    bool pdf = false;          // PDF strokes and long down arms; screen otherwise
    int pageIndex = 0;         // from 0
    int pageCount = 1;
    qint64 pageNo = 0;         // label corner: 0 none, 1 top left, 2 top right, 3 bottom left, 4 bottom right
    double pageWidth = 0;      // points
    double pageHeight = 0;     // points, finite
    double lineWidth = 0;      // W: maxCharLength x s / 2
    qint64 templatePageWidth = 0; // the template's "page_width" (chooses the PDF stroke)
    QStringList families;
    // Taken where the options are made, so that a painter on a worker reads no settings: the
    // print font's size (absent: the setting as it is now) and the page label's word.
    std::optional<double> fontSize;
    QString pageWord;
};

// Drawing of one text cell (PDF and screen), and of a whole row box.
class PdfCellText {
public:
    // Draws the cell's pieces from `left` in a row `height` high at `top`; returns the
    // width the cell took. `selected` colours the text orange (screen only).
    static double paint(QPainter &p, double left, double top, double height, const PrintCell &cell,
                        const PrintRow &row, const PrintPagePaint &opt, bool selected = false);
    // The width the cell takes (its pieces side by side).
    static double cellWidth(const PrintCell &cell);
};

class PrintBillPdf {
public:
    // The layout run. No template "id" or no print font: the toast and no pages.
    static QCoro::Task<QList<PrintPageEntry>> _buildPageContent(PrtTemplateData tmpl, PrintPageType *paper,
                                                                std::optional<qint64> billId, bool pdf);
    // The pages with their painter (for the PDF and for a printer); none (after the layout's
    // toast) without pages.
    static QCoro::Task<std::optional<PrintDocument>> buildDocument(PrtTemplateData tmpl, PrintPageType *paper,
                                                                   std::optional<qint64> billId);
    // The PDF document, one page per entry; none (after the layout's toast) without pages.
    static QCoro::Task<std::optional<QByteArray>> buildPdfBytes(PrtTemplateData tmpl, PrintPageType *paper,
                                                                std::optional<qint64> billId);
    // One page: white ground, the rows inside the content area (cut at its edge), the label.
    static void paintPage(QPainter &p, const PrintPageEntry &page, const PrintPagePaint &opt);
    // Options for painting the pages of a run on `paper` with the current template.
    static PrintPagePaint paintOptions(const PrintPageType &paper, const PrtTemplateData &tmpl, int pageCount,
                                       bool pdf);
    // The size a page is drawn at: the paper's format, a receipt as tall as its content.
    static QSizeF pageSize(const PrintPageType &paper, const PrintPageEntry &page);
    // Row heights from the font size and the field settings, never from measuring text.
    static double _calcRowHeight(const PrintRow &row, const PrintPageType &paper);
    static double _calcAddHeight(const PrintRow &row, bool lastPage, double h, qint64 mode, int pageIndex);
    // The page label: tt("页") + ":" + n + "/" + count.
    static QString pageLabel(int pageIndex, int pageCount);
    // The content rectangle of a page of that size.
    static QRectF contentRect(const PrintPageEntry &page, const QSizeF &size);
};
