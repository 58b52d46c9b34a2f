#include "model/print/print_report_pdf.h"

#include "model/print/print_bill_pdf.h"
#include "model/print/print_cell.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/toast.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <limits>
#include <memory>

namespace {
constexpr double kReportFooterGap = 4;
const QColor kReportHeadGround(0xEE, 0xEE, 0xEE);

// The font of `size` painter units on a device, whatever its resolution.
QFont reportPdfFont(const QStringList &families, double size, const QPaintDevice *device) {
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    const int dpi = device ? device->logicalDpiY() : 72;
    font.setPointSizeF(qMax(0.1, size * 72.0 / (dpi > 0 ? dpi : 72)));
    font.setKerning(false);
    return font;
}

// Measures text in points: a device of 72 dots per inch.
QImage &reportMeasureDevice() {
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return image;
}

struct ReportMeasure {
    QFont font;
    QFontMetricsF fm;
    double lineHeight;
    ReportMeasure(const QStringList &families, double size)
        : font(reportPdfFont(families, size, &reportMeasureDevice())), fm(font, &reportMeasureDevice()),
          lineHeight(fm.height()) {}

    // The lines of a text wrapped to a width (at word boundaries, else anywhere); 0: no limit.
    QStringList wrap(const QString &text, double width, int maxLines = 0) const {
        QStringList out;
        if (text.isEmpty())
            return out;
        const double w = qMax(1.0, width);
        for (const QString &para : text.split(u'\n')) {
            if (fm.horizontalAdvance(para) <= w) {
                out << para;
            } else {
                QTextLayout tl(para, font, &reportMeasureDevice());
                QTextOption opt;
                opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                tl.setTextOption(opt);
                tl.beginLayout();
                for (;;) {
                    QTextLine line = tl.createLine();
                    if (!line.isValid())
                        break;
                    line.setLineWidth(w);
                    out << para.mid(line.textStart(), line.textLength());
                }
                tl.endLayout();
            }
            if (maxLines > 0 && out.size() >= maxLines)
                return out.mid(0, maxLines);
        }
        return out;
    }
};

QString reportPageText(const QString &word, int page, int count) {
    return word + QStringLiteral("：") + QString::number(page + 1) + QStringLiteral("/") + QString::number(count);
}

Qt::Alignment reportCellFlag(PrintTableCellAlign a) {
    switch (a) {
    case PrintTableCellAlign::center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case PrintTableCellAlign::right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

QList<double> PrintReportPdf::columnWidths(const QList<double> &screen, double printable) {
    QList<double> out;
    double sum = 0;
    for (double w : screen)
        sum += qMax(0.0, w);
    for (double w : screen)
        out << (sum > 0 ? qMax(0.0, w) * printable / sum : printable / double(screen.size()));
    return out;
}

QSizeF PrintReportPdf::pageSize(const PrintPageType &paper) {
    const PrintPageFormat f = paper.getFormat();
    const double h = std::isfinite(f.height) ? f.height : 3 * f.width;
    return QSizeF(f.width, h);
}

QString PrintReportPdf::footerPageText(int page, int count) {
    return reportPageText(tt(QStringLiteral("页码")), page, count);
}

PrintReportPdf::Footer PrintReportPdf::Footer::now(const QString &userName) {
    return {userName, tt(QStringLiteral("制单人")), tt(QStringLiteral("打印时间")), tt(QStringLiteral("页码")),
            TimeUtils::dateTimeFormat()};
}

PrintReportLayout PrintReportPdf::layout(const PrintReportInput &input, const PrintPageType &paper, double fontSize,
                                         const QStringList &families) {
    return layout(input, paper, fontSize, families, {});
}

PrintReportLayout PrintReportPdf::layout(const PrintReportInput &input, const PrintPageType &paper, double fontSize,
                                         const QStringList &families, const PageSink &pageDone) {
    PrintReportLayout L;
    const PrintPageFormat f = paper.getFormat();
    L.pageSize = pageSize(paper);
    L.marginLeft = f.marginLeft;
    L.marginTop = f.marginTop;
    L.marginRight = f.marginRight;
    L.marginBottom = f.marginBottom;
    L.fontSize = fontSize;
    L.families = families;

    const ReportMeasure body(families, fontSize);
    const double left = L.marginLeft;
    const double width = L.pageSize.width() - L.marginLeft - L.marginRight;
    const double top = L.marginTop;
    const double bottom = L.pageSize.height() - L.marginBottom - body.lineHeight - kReportFooterGap;

    // With a sink each finished page leaves at once and only the page being laid out is held.
    PrintReportPage current;
    int done = 0;
    bool stopped = false;
    const auto flush = [&] {
        ++done;
        if (!pageDone)
            L.pages << std::move(current);
        else if (!pageDone(L, current, done))
            stopped = true;
        current = PrintReportPage{};
    };
    double y = top;
    const auto newPage = [&] {
        flush();
        y = top;
    };
    const auto place = [&](PrintReportBlock b) { current.blocks << std::move(b); };

    if (!input.title.isEmpty()) {
        const ReportMeasure big(families, 2 * fontSize);
        PrintReportBlock b;
        b.kind = PrintReportBlock::Kind::Title;
        b.rect = QRectF(left, y, width, big.lineHeight);
        b.lines = {input.title};
        b.fontSize = 2 * fontSize;
        b.align = Qt::AlignHCenter | Qt::AlignVCenter;
        place(b);
        y += big.lineHeight;
    }
    y += kGap;
    if (!input.subtitles.isEmpty()) {
        const ReportMeasure sub(families, 1.2 * fontSize);
        for (const QString &text : input.subtitles) {
            PrintReportBlock b;
            b.kind = PrintReportBlock::Kind::Subtitle;
            b.lines = sub.wrap(text, width - 4, 2);
            b.rect = QRectF(left, y, width, double(b.lines.size()) * sub.lineHeight + 4);
            b.fontSize = 1.2 * fontSize;
            b.align = Qt::AlignHCenter | Qt::AlignVCenter;
            y += b.rect.height();
            place(b);
        }
    }
    y += kGap;

    const PrintTableModel &t = input.table;
    if (t.columns.isEmpty()) {
        flush();
        return L;
    }
    const QList<double> widths = columnWidths(t.widths, width);
    QList<double> xs;
    double x = left;
    for (double w : widths) {
        xs << x;
        x += w;
    }
    const int n = int(widths.size());
    const auto cellLines = [&](const QStringList &texts, double *height) {
        QList<QStringList> lines;
        double h = 0;
        for (int i = 0; i < n; ++i) {
            lines << body.wrap(texts.value(i), widths[i] - 2 * kCellPadding);
            h = qMax(h, double(lines.last().size()) * body.lineHeight);
        }
        *height = h + 2 * kCellPadding;
        return lines;
    };
    double headHeight = 0;
    const QList<QStringList> headLines = cellLines(t.headers, &headHeight);
    const auto placeHead = [&] {
        for (int i = 0; i < n; ++i) {
            PrintReportBlock b;
            b.kind = PrintReportBlock::Kind::HeadCell;
            b.rect = QRectF(xs[i], y, widths[i], headHeight);
            b.lines = headLines[i];
            b.fontSize = fontSize;
            b.align = t.aligns.contains(i) ? reportCellFlag(t.aligns.value(i)) : (Qt::AlignHCenter | Qt::AlignVCenter);
            place(b);
        }
        y += headHeight;
    };
    if (y + headHeight > bottom && y > top)
        newPage();
    placeHead();
    const double freshRoom = bottom - top - headHeight;
    bool rowsOnPage = false;
    bool full = false;
    for (int r = 0; r < t.rows.size() && !stopped; ++r) {
        double rowHeight = 0;
        const QList<QStringList> lines = cellLines(t.rows[r], &rowHeight);
        bool clipped = false;
        if (rowHeight > freshRoom) {
            // Taller than any page: alone on a page, cut at its foot.
            if (rowsOnPage || full) {
                newPage();
                placeHead();
            }
            clipped = y + rowHeight > bottom;
        } else if (full || y + rowHeight > bottom) {
            newPage();
            placeHead();
        }
        full = false;
        const double h = clipped ? bottom - y : rowHeight;
        for (int i = 0; i < n; ++i) {
            PrintReportBlock b;
            b.kind = PrintReportBlock::Kind::Cell;
            b.rect = QRectF(xs[i], y, widths[i], h);
            b.lines = lines[i];
            b.fontSize = fontSize;
            b.row = r;
            b.clipped = clipped;
            if (t.aligns.contains(i))
                b.align = clipped ? (reportCellFlag(t.aligns.value(i)) & Qt::AlignHorizontal_Mask) | Qt::AlignTop
                                  : reportCellFlag(t.aligns.value(i));
            place(b);
        }
        y += h;
        rowsOnPage = true;
        if (clipped)
            full = true; // the next row starts a page
    }
    if (!stopped)
        flush();
    return L;
}

void PrintReportPdf::paintPage(QPainter &p, const PrintReportLayout &L, int page, const Footer &footer) {
    p.save();
    p.fillRect(QRectF(QPointF(0, 0), L.pageSize), Qt::white);
    QFont current;
    double currentSize = -1;
    double lineHeight = 0;
    const auto useSize = [&](double size) {
        if (size == currentSize)
            return;
        currentSize = size;
        current = reportPdfFont(L.families, size, p.device());
        p.setFont(current);
        lineHeight = QFontMetricsF(reportPdfFont(L.families, size, &reportMeasureDevice()), &reportMeasureDevice())
                         .height();
    };
    const QPen border(Qt::black, 1);
    for (const PrintReportBlock &b : L.pages.value(page).blocks) {
        useSize(b.fontSize);
        const bool cell = b.kind == PrintReportBlock::Kind::HeadCell || b.kind == PrintReportBlock::Kind::Cell;
        if (b.kind == PrintReportBlock::Kind::HeadCell)
            p.fillRect(b.rect, kReportHeadGround);
        const double pad = cell ? kCellPadding : (b.kind == PrintReportBlock::Kind::Subtitle ? 2 : 0);
        const QRectF inner = b.rect.adjusted(pad, pad, -pad, -pad);
        const double textHeight = double(b.lines.size()) * lineHeight;
        double ty = inner.top();
        if (b.align & Qt::AlignVCenter)
            ty += (inner.height() - textHeight) / 2;
        p.save();
        p.setClipRect(b.kind == PrintReportBlock::Kind::Title ? QRectF(QPointF(0, 0), L.pageSize) : b.rect);
        p.setPen(Qt::black);
        for (const QString &line : b.lines) {
            p.setFont(PrintFontSource::forText(current, line));
            p.drawText(QRectF(inner.left(), ty, inner.width(), lineHeight),
                       int(b.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine |
                           Qt::TextDontClip,
                       line);
            ty += lineHeight;
        }
        p.restore();
        if (cell) {
            p.setPen(border);
            p.setBrush(Qt::NoBrush);
            p.drawRect(b.rect);
        }
    }
    // The footer, its time taken as the page is drawn.
    useSize(L.fontSize);
    p.setPen(Qt::black);
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    const QRectF foot(L.marginLeft, L.pageSize.height() - L.marginBottom - lineHeight,
                      L.pageSize.width() - L.marginLeft - L.marginRight, lineHeight);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    const auto footText = [&](int align, const QString &text) {
        p.setFont(PrintFontSource::forText(current, text));
        p.drawText(foot, flags | align, text);
    };
    footText(Qt::AlignLeft, footer.makerWord + QStringLiteral("：") + footer.userName);
    footText(Qt::AlignHCenter, footer.timeWord + QStringLiteral("：") + formatDate(now, footer.dateTimeFormat));
    footText(Qt::AlignRight, reportPageText(footer.pageWord, page, int(L.pages.size())));
    p.restore();
}

std::optional<PrintDocument> PrintReportPdf::buildDocument(const PrintReportInput &input, const PrintPageType &paper) {
    if (!PrintFontSource::loaded || !PrintFontSource::loaded()) {
        Toast::show(tt(QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件")));
        return std::nullopt;
    }
    const QStringList families = PrintFontSource::families ? PrintFontSource::families() : QStringList();
    return documentOf(
        std::make_shared<const PrintReportLayout>(layout(input, paper, PrintSettings::printFontSize, families)),
        input.title, input.userName);
}

PrintDocument PrintReportPdf::documentOf(std::shared_ptr<const PrintReportLayout> L, const QString &title,
                                         const QString &userName) {
    PrintDocument doc;
    doc.title = title;
    for (int i = 0; i < L->pages.size(); ++i)
        doc.pageSizes << L->pageSize;
    doc.paintPage = [L, footer = Footer::now(userName)](QPainter &p, int page) { paintPage(p, *L, page, footer); };
    doc.paintsOnAnyThread = true;
    return doc;
}

namespace {
// The pages laid out so far, and with the first one that page as a layout of its own.
struct ReportPagesTold {
    int count = 0;
    std::shared_ptr<const PrintReportLayout> first;
};
} // namespace

std::optional<PrintReportRun> PrintReportPdf::startLayout(PrintReportInput input, const PrintPageType &paper,
                                                          PrintReportRunControl control) {
    if (!PrintFontSource::loaded || !PrintFontSource::loaded()) {
        Toast::show(tt(QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件")));
        return std::nullopt;
    }
    // Fonts and settings are read here, on the caller's thread; the worker only measures.
    const QStringList families = PrintFontSource::families ? PrintFontSource::families() : QStringList();
    const double fontSize = PrintSettings::printFontSize;
    // The worker takes texts only: the columns' formatters hold the grid's own columns.
    for (PrintTableColumn &c : input.table.columns) {
        c.formatValue = nullptr;
        c.formatTotal = nullptr;
    }
    std::function<void(ReportPagesTold)> told;
    if (const auto onPages = control.onPages)
        told = [onPages](const ReportPagesTold &pages) { onPages(pages.count, pages.first); };
    const bool tells = bool(told);
    return startOnWorker<ReportPagesTold>(
        [input = std::move(input), paper, fontSize, families, tells](const WorkerSide<ReportPagesTold> &side) {
            QList<PrintReportPage> pages;
            const auto sink = [&](const PrintReportLayout &frame, PrintReportPage &page, int count) {
                if (side.stopped())
                    return false;
                pages << std::move(page);
                if (tells) {
                    // The first page travels once, as a layout of its own, so the caller can show it.
                    std::shared_ptr<const PrintReportLayout> first;
                    if (count == 1) {
                        auto one = std::make_shared<PrintReportLayout>(frame);
                        one->pages = pages;
                        first = std::move(one);
                    }
                    side.progress({count, std::move(first)});
                }
                return true;
            };
            PrintReportLayout sized = layout(input, paper, fontSize, families, sink);
            if (side.stopped())
                return std::shared_ptr<const PrintReportLayout>();
            sized.pages = std::move(pages);
            return std::shared_ptr<const PrintReportLayout>(std::make_shared<PrintReportLayout>(std::move(sized)));
        },
        std::move(told), {.pool = printWorkPool(), .cancel = std::move(control.cancelled)});
}
