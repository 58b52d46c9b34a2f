// The layout run: which rows go on which page, what every page repeats, where bordered tables
// are closed and reopened, page subtotals and the blank lines that fill the last page.
#include "model/print/print_bill_pdf.h"
#include "model/print/print_model.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <cmath>
#include <limits>

namespace {

const QString kLayoutGridStyle = QStringLiteral("网格线");

bool layoutIsTable(const PrintRow &r) { return r.templateRow && r.templateRow->rowType == QStringLiteral("table"); }
bool layoutIsImage(const PrintRow &r) { return r.templateRow && r.templateRow->rowType == QStringLiteral("image"); }
qint64 layoutBorder(const PrintRow &r) { return r.templateRow ? r.templateRow->rowTableBorder : 0; }
bool layoutHeadShown(const PrintRow &r) {
    return r.templateRow && r.templateRow->rowTableHideTitle.has_value() && !*r.templateRow->rowTableHideTitle;
}
bool layoutHasTotal(const PrintRow &r) { return r.templateRow && r.templateRow->total.has_value(); }
bool layoutIsGridLine(const PrintRow &r) {
    return !r.cells.isEmpty() && r.cells.first()->field().style.value_or(QString()) == kLayoutGridStyle;
}
QString layoutFirstText(const PrintRow &r) { return r.cells.isEmpty() ? QString() : r.cells.first()->text; }
QString layoutBoxText(const PrintPageBox &b) { return b.drawn ? layoutFirstText(*b.drawn) : QString(); }

// A row of one line cell made for `row` (a separator, an opening or a closing line).
PrintRowPtr layoutLineRow(const PrintRow &row, const QString &line) {
    auto out = std::make_shared<PrintRow>(row.templateRow);
    out->rowIndex = row.rowIndex;
    if (!line.isEmpty())
        out->cells << PrintModel::tabCharCell(line);
    return out;
}

QCoro::Task<void> layoutFetchPictures(PrintRowPtr row) {
    bool picture = false;
    for (const auto &cell : row->cells) {
        const QString type = cell->field().type.value_or(QString());
        if (type == QStringLiteral("image") && !cell->field().exValue.isEmpty()) {
            if (!cell->imageData) {
                if (auto bytes = co_await ImageUtils::getNetImageBytes(cell->field().exValue, CosStyle::webp))
                    cell->imageData = *bytes;
            }
            picture = picture || cell->imageData.has_value();
        } else if (type == QStringLiteral("qrcode") && !cell->field().value.isEmpty()) {
            picture = true;
        } else if (!cell->imageUrl.isEmpty() && cell->imageBytes) {
            cell->imageData = cell->imageBytes;
            picture = true;
        }
    }
    if (!picture && layoutIsImage(*row) && row->templateRow->rowImage && !row->templateRow->rowImage->isEmpty()
        && !row->rowImageBytes) {
        if (auto bytes = co_await ImageUtils::getNetImageBytes(*row->templateRow->rowImage, CosStyle::webp))
            row->rowImageBytes = *bytes;
    }
}

// The state of one run.
struct LayoutRun {
    PrtTemplateData tmpl;
    PrintPageType *paper = nullptr;
    double s = 10;
    double ph = 0;
    double used = 0;
    double h = 0;
    double reserved = 0;
    int pageIndex = 0;
    QList<PrintRowPtr> headRows, bodyRows, footRows, placed;
    QList<PrintPageBox> tableHead;
    PrintRowPtr tableRow;
    bool toastShown = false;

    qint64 mode() const { return tmpl.printType; }
    double rowHeight(const PrintRow &r) const { return PrintBillPdf::_calcRowHeight(r, *paper); }
    double reserve(const PrintRow &r, bool last) const {
        return PrintBillPdf::_calcAddHeight(r, last, h, mode(), pageIndex);
    }
    PrintPageBox box(PrintRowPtr r, PrintPageBox::Kind kind) {
        h = rowHeight(*r);
        return PrintPageBox{kind, r, r, h, 1};
    }
    std::optional<PrintPageBox> gridCenterLine(const PrintRowPtr &row) const {
        const auto &model = PrintModel::instance();
        QString line;
        switch (layoutBorder(*row)) {
        case 1: line = QStringLiteral("━").repeated(qMax(0, model.maxCharLength.value_or(0) / 2)); break;
        case 2:
        case 3:
            line = PrintModel::getHorzTableChar(model.tableHeadCells, {QStringLiteral("┣"), QStringLiteral("━"),
                                                                       QStringLiteral("┫"), QStringLiteral("╋")});
            break;
        default: return std::nullopt;
        }
        return PrintPageBox{PrintPageBox::Kind::GridLine, row, layoutLineRow(*row, line), h, 1};
    }
    PrintPageBox edgeLine(const PrintRowPtr &row, const QString &line) const {
        return PrintPageBox{PrintPageBox::Kind::GridLine, row, layoutLineRow(*row, line), s, 1};
    }
    QString horzLine(const QStringList &chars) const {
        return PrintModel::getHorzTableChar(PrintModel::instance().tableHeadCells, chars);
    }
    QString dashLine() const {
        return QStringLiteral("━").repeated(qMax(0, PrintModel::instance().maxCharLength.value_or(0) / 2));
    }

    void packageGridLine(QList<PrintPageBox> &part, bool before, bool after) const;
    PrintRowPtr subtotalRow() const;
    QCoro::Task<PrintPageEntry> buildPrintPage(bool last);
};

void LayoutRun::packageGridLine(QList<PrintPageBox> &part, bool before, bool after) const {
    if (mode() == 0 || part.isEmpty())
        return;
    const PrintRowPtr first = part.first().row;
    if (!first || first->cells.isEmpty() || (layoutIsTable(*first) && layoutBorder(*first) == 0))
        return;
    if (before && layoutIsTable(*first) && !layoutFirstText(*first).startsWith(QStringLiteral("┏"))) {
        const QString text = layoutBoxText(part.first());
        if (layoutBorder(*first) == 1) {
            if (text.startsWith(QStringLiteral("━")))
                part.removeFirst();
            part.prepend(edgeLine(first, dashLine()));
        } else {
            const QString open = horzLine({QStringLiteral("┏"), QStringLiteral("━"), QStringLiteral("┓"),
                                           QStringLiteral("┳")});
            if (text.startsWith(QStringLiteral("┗"))) {
                part.removeFirst();
                part.prepend(edgeLine(first, QString()));
            } else {
                if (text.startsWith(QStringLiteral("┣")))
                    part.removeFirst();
                part.prepend(edgeLine(first, open));
            }
        }
    }
    if (part.isEmpty())
        return;
    const PrintRowPtr last = part.last().row;
    if (!last || last->cells.isEmpty() || (layoutIsTable(*last) && layoutBorder(*last) == 0))
        return;
    if (after && layoutIsTable(*last) && !layoutFirstText(*last).startsWith(QStringLiteral("┗"))) {
        const QString text = layoutBoxText(part.last());
        if (layoutBorder(*last) == 1) {
            if (text.startsWith(QStringLiteral("━")))
                part.removeLast();
            part.append(edgeLine(last, dashLine()));
        } else {
            if (text.startsWith(QStringLiteral("┣")))
                part.removeLast();
            part.append(edgeLine(last, horzLine({QStringLiteral("┗"), QStringLiteral("━"), QStringLiteral("┛"),
                                                 QStringLiteral("┻")})));
        }
    }
}

// The page subtotal: "小计" and, under a total of exactly one column, that column's sum over
// the page, added exactly and rounded half away from zero to the firm's amount decimals.
PrintRowPtr LayoutRun::subtotalRow() const {
    auto &model = PrintModel::instance();
    const QList<TmpDataRowTotal> totals = tableRow->templateRow->total.value_or(QList<TmpDataRowTotal>());
    QList<PrintCellPtr> cells;
    const QList<PrintCellPtr> heads = tableRow->tableHeadCells;
    for (int i = 0; i < heads.size(); ++i) {
        const auto &head = heads[i];
        auto cell = std::make_shared<PrintCell>(i == 0 ? tt("小计") : QString(), head->sharedField());
        cell->width = head->width;
        for (const auto &t : totals) {
            const QStringList cols = t.cols.split(u',', Qt::SkipEmptyParts);
            if (cols.size() != 1 || cols.first().trimmed().toInt() != i || cols.first().trimmed().isEmpty())
                continue;
            Decimal sum;
            for (const auto &r : placed) {
                if (i >= r->cells.size() || r->cells[i]->field().pivotKey != QStringLiteral("sum"))
                    continue;
                // The cell shows the amount in the firm's money format: group marks and
                // decimal mark by its currency style.
                const Decimal v = TypedNumber::parse(r->cells[i]->fullText.trimmed(), true);
                if (v.isValid())
                    sum += v;
            }
            const int places = int(firmFormat().decimalTotal.value_or(2));
            const Decimal rounded = sum.rounded(places);
            cell->text = numToStr(rounded.toDouble(), NumToStrOptions{.emptyZero = true, .len = places});
            break;
        }
        cells << cell;
    }
    // addTableRow remembers the cells of a field row; the subtotal is no template row.
    const QList<PrintCellPtr> keep = model.fieldRowCells;
    auto row = model.addTableRow(cells, *tableRow, PrintTableRowArgs{.rowIndex = tableRow->rowIndex});
    model.fieldRowCells = keep;
    return row;
}

QCoro::Task<PrintPageEntry> LayoutRun::buildPrintPage(bool last) {
    PrintPageEntry page{paper->mLeft, paper->mTop, paper->mRight, paper->mBottom, {}};
    for (const auto &r : headRows) {
        co_await layoutFetchPictures(r);
        auto b = box(r, PrintPageBox::Kind::Head);
        b.scaleY = r->rowHeight + 1;
        page.boxes << b;
    }
    QList<PrintPageBox> part = tableHead;
    if (placed.isEmpty() && !toastShown) {
        toastShown = true;
        Toast::show(bodyRows.isEmpty()
                        ? tt("打印数据为空")
                        : tt("上下页边距太大或表头表尾显示内容过多，无空间显示部分内容，请减少上下页边距或调整纸张方向为纵向"));
    }
    for (const auto &r : placed) {
        co_await layoutFetchPictures(r);
        part << box(r, PrintPageBox::Kind::Row);
    }
    if (!last && mode() == 3 && !paper->isReceipt && tableRow && layoutHasTotal(*tableRow)) {
        if (!placed.isEmpty() && !layoutIsGridLine(*placed.last()))
            if (auto sep = gridCenterLine(tableRow))
                part << *sep;
        part << box(subtotalRow(), PrintPageBox::Kind::Subtotal);
    }
    if (last && (mode() == 2 || mode() == 3) && !paper->isReceipt && !placed.isEmpty() && tableRow) {
        const PrintRowPtr lastRow = placed.last();
        const qint64 border = layoutBorder(*lastRow);
        qsizetype d = border == 0 ? part.size() : part.size() - 1;
        if (layoutHasTotal(*lastRow) && border != 0)
            d -= 2;
        if (d >= 0) {
            const QList<PrintCellPtr> keep = PrintModel::instance().fieldRowCells;
            const PrintRowPtr empty = PrintModel::instance().addTableRow(
                PrintModel::copyEmptyCellList(lastRow->tableHeadCells), *lastRow,
                PrintTableRowArgs{.rowIndex = lastRow->rowIndex});
            PrintModel::instance().fieldRowCells = keep;
            const double r = reserve(*lastRow, true);
            // Each pass adds 2h, so the page fills; a row without height would never do so. The
            // first pass steps by the row before the fill, the others by a blank line. A template's
            // negative margins (or rows of negative height) would let it run far past the page,
            // so no more passes are made than the page's own height holds.
            const double blankHeight = rowHeight(*empty);
            const double least = h > 0 && blankHeight > 0 ? qMin(h, blankHeight) : h;
            const double most = least > 0 && std::isfinite(ph) ? std::floor(qMax(ph, 0.0) / (2 * least) + 0.5) : 0;
            qsizetype passes = 0;
            for (double step = h; step > 0 && passes < most && !(used + step + reserved + r + paper->mTop + paper->mBottom > ph);
                 step = blankHeight) {
                used += 2 * step;
                ++passes;
            }
            if (passes > 0) {
                const PrintPageBox blank = box(empty, PrintPageBox::Kind::Filler);
                const std::optional<PrintPageBox> sep = border == 3 ? gridCenterLine(lastRow) : std::nullopt;
                QList<PrintPageBox> filled = part.first(d);
                filled.reserve(part.size() + 2 * passes);
                for (qsizetype i = 0; i < passes; ++i)
                    filled << (sep ? *sep : blank) << blank;
                filled << part.sliced(d);
                part = std::move(filled);
            }
        }
    }
    packageGridLine(part, pageIndex > 0, !last);
    page.boxes << part;
    for (const auto &r : footRows) {
        co_await layoutFetchPictures(r);
        auto b = box(r, PrintPageBox::Kind::Foot);
        b.scaleY = r->rowHeight + 1;
        page.boxes << b;
    }
    co_return page;
}

} // namespace

void PrintFontSource::reset() {
    loaded = nullptr;
    loadBuiltin = nullptr;
    families = nullptr;
}

double PrintPageEntry::contentHeight() const {
    double sum = 0;
    for (const auto &b : boxes)
        sum += b.height;
    return sum;
}

double PrintBillPdf::_calcRowHeight(const PrintRow &row, const PrintPageType &paper) {
    if (layoutIsImage(row) && !row.templateRow->field.isEmpty()) {
        const bool finite = std::isfinite(paper.pageHeight);
        const double usable = (paper.landscape && finite ? paper.pageHeight : paper.pageWidth) - paper.marginSumHorz();
        return row.getRowImageHeight(usable);
    }
    bool dbl = row.rowHeight == 1;
    double m = 1;
    for (const auto &c : row.cells) {
        dbl = dbl || c->field().height > 0;
        m = qMax(m, c->field().heightScale);
    }
    const double h = PrintSettings::printFontSize * (dbl ? 2 : 1) * m;
    return layoutIsTable(row) ? h : h + 2;
}

double PrintBillPdf::_calcAddHeight(const PrintRow &row, bool lastPage, double h, qint64 mode, int pageIndex) {
    if (!layoutIsTable(row))
        return 0;
    if (row.cells.isEmpty())
        return h;
    const bool border = layoutBorder(row) != 0;
    double add = 0;
    if (!layoutHeadShown(row))
        add = border ? (pageIndex == 0 ? 2 * h : 3 * h) : h;
    else if (border)
        add = mode == 0 ? h : mode == 1 ? 2 * h : 5 * h;
    else
        add = 2 * h;
    if (layoutHasTotal(row)) {
        if (!lastPage && mode == 3)
            add += 2 * h;
        if (lastPage && pageIndex > 0)
            add += h;
    }
    return add;
}

QCoro::Task<QList<PrintPageEntry>> PrintBillPdf::_buildPageContent(PrtTemplateData tmpl, PrintPageType *paper,
                                                                   std::optional<qint64> billId, bool pdf) {
    if (!tmpl.id || !paper) {
        Toast::show(tt("没有选择打印模板！"));
        co_return {};
    }
    const auto fontLoaded = [] { return PrintFontSource::loaded && PrintFontSource::loaded(); };
    if (!fontLoaded() && PrintFontSource::loadBuiltin)
        co_await PrintFontSource::loadBuiltin();
    if (!fontLoaded()) {
        Toast::show(tt("打印字体加载失败！请选择正确的ttf字体文件"));
        co_return {};
    }
    auto &model = PrintModel::instance();
    QList<PrintRowPtr> rows;
    if (const auto it = model.billRowMap.find(billId); it != model.billRowMap.end())
        rows = it->second;

    LayoutRun run;
    run.tmpl = tmpl;
    run.paper = paper;
    run.s = PrintSettings::printFontSize;
    run.ph = (paper->landscape ? paper->pageWidth : paper->pageHeight) / qMax(1, paper->pageDiv);
    if (paper->isReceipt)
        run.ph = std::numeric_limits<double>::infinity();
    paper->contentHeight = 0;

    if (tmpl.printType < 2 || paper->isReceipt) {
        run.bodyRows = rows;
    } else {
        bool seenTable = false;
        for (const auto &r : rows) {
            if (layoutIsTable(*r)) {
                seenTable = true;
                run.bodyRows << r;
                continue;
            }
            (seenTable ? run.footRows : run.headRows) << r;
            run.reserved += run.rowHeight(*r);
        }
        if (seenTable)
            run.reserved += run.s;
    }
    if (!run.bodyRows.isEmpty())
        run.tableRow = run.bodyRows.first();

    if (run.tableRow && layoutHeadShown(*run.tableRow) && tmpl.printType > 1) {
        const int repeat = layoutBorder(*run.tableRow) == 0 ? 1 : 3;
        if (run.bodyRows.size() >= repeat) {
            for (int i = 0; i < repeat; ++i) {
                const PrintRowPtr r = run.bodyRows.takeFirst();
                co_await layoutFetchPictures(r);
                run.tableHead << run.box(r, PrintPageBox::Kind::TableHead);
            }
        }
    }

    QList<PrintPageEntry> pages;
    const QList<PrintRowPtr> body = run.bodyRows;
    for (const auto &row : body) {
        run.h = run.rowHeight(*row);
        const double r = run.reserve(*row, false);
        const bool full = run.used + run.h + run.reserved + r + paper->mTop + paper->mBottom >= run.ph;
        // A page that holds no row yet is only given up on the first page: head and foot rows
        // taller than the page then still take one body row per page, and the run ends.
        if (paper->printType > 0 && full && (!run.placed.isEmpty() || run.pageIndex == 0)) {
            pages << co_await run.buildPrintPage(false);
            ++run.pageIndex;
            run.placed.clear();
            run.used = 0;
            run.h = run.rowHeight(*row);
            if (layoutIsGridLine(*row))
                continue;
        }
        run.placed << row;
        run.used += run.h;
    }
    pages << co_await run.buildPrintPage(true);

    if (paper->printType == 0 && !paper->isReceipt && run.ph > 0)
        paper->contentHeight = run.ph * std::ceil((run.used + 2 * run.h + paper->mTop + paper->mBottom) / run.ph);
    co_return pages;
}

QString PrintBillPdf::pageLabel(int pageIndex, int pageCount) {
    return tt("页") + u':' + QString::number(pageIndex + 1) + u'/' + QString::number(pageCount);
}
