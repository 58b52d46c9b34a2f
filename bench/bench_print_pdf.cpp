// Bills on paper. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_print_pdf
//   QT_QPA_PLATFORM=offscreen build/release/bin/bench_print_pdf
// 1. Build the rows, lay out and write the PDF of a bill of 50 and of 500 goods lines (detail
//    style, full borders, totals, A4 with page subtotals): ms each and the ratio 500 / 50
//    (limit 12).
// 2. The same for a 500-line bill on the 80 mm roll drawn for the printer in picture mode (at
//    its dots, in bands), and the rows a 2,000-line one comes to.
// 3. "分享图片" of an A4 bill of 50 and of 500 lines, painted into the shared picture.
// 4. Rasterising 50 pages at the width of a window 800 wide, as the PDF preview does.
// Exits 1 when a ratio is above its limit.
#include "bench_verdict.h"
#include "model/print/print_bill_pdf.h"
#include "model/print/print_jobs.h"
#include "model/print/print_model.h"
#include "util/firm_format.h"
#include "util/image_utils.h"
#include "util/widgets_to_image.h"
#include "widgets/print/pdf_preview_custom.h"
#include "widgets/print/print_font_wiring.h"
#include "widgets/print/print_preview_sheets.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdio>

namespace {
using Json = nlohmann::ordered_json;

PrtTemplateDataRowField benchCol(const char *key, const char *title, const char *format, bool sku) {
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("field");
    f.key = QString::fromUtf8(key);
    f.title = QString::fromUtf8(title);
    f.style = sku ? QStringLiteral("二级明细") : QStringLiteral("一级明细");
    f.entity = QStringLiteral("goods");
    if (sku)
        f.subEntity = QStringLiteral("item_list");
    f.formatType = QString::fromUtf8(format);
    f.align = 0;
    return f;
}

PrtTemplateData benchTemplate(qint64 pageType) {
    PrtTemplateData t;
    t.id = 1;
    t.pageType = pageType;
    t.printType = pageType == 4 ? 3 : 2;
    t.pageDiv = 1;
    t.pageNo = 4;
    t.pageWidth = PAGE_TYPES()[int(pageType)].widthMm;
    PrtTemplateDataRow table;
    table.rowType = QStringLiteral("table");
    table.rowTableStyle = 1;
    table.rowTableBorder = 3;
    table.rowTableHideTitle = false;
    table.firstRowHeight = 0;
    table.field = {benchCol("name", "货品", "", false), benchCol("color_name", "颜色", "", true),
                   benchCol("size_name", "尺码", "", true), benchCol("qty", "数量", "qty", true),
                   benchCol("total", "金额", "total", true)};
    table.field[4].pivotKey = QStringLiteral("sum");
    for (int i = 0; i < table.field.size(); ++i)
        table.field[i].colOrder = i;
    TmpDataRowTotal amount;
    amount.cols = QStringLiteral("4");
    amount.entity = QStringLiteral("goods");
    amount.key = QStringLiteral("total");
    amount.formatType = QStringLiteral("total");
    table.total = QList<TmpDataRowTotal>{amount};
    t.row = {table};
    return t;
}

Json benchGoods(int lines) {
    Json list = Json::array();
    for (int l = 0; l < lines; ++l) {
        Json items = Json::array();
        for (int s = 0; s < 2; ++s)
            items.push_back(Json{{"color_id", s + 1}, {"size_id", 1}, {"spec_id", 0},
                                 {"color_name", s ? "白色" : "红色"}, {"size_name", "M"}, {"qty", 1 + s},
                                 {"price", 10.5}, {"total", (1 + s) * 10.5}});
        list.push_back(Json{{"name", "货品" + std::to_string(l)}, {"qty", 3}, {"total", 31.5}, {"item_list", items}});
    }
    return list;
}

PrintPageType *benchBuildRows(qint64 pageType, int lines) {
    PrintModel &m = PrintModel::instance();
    PrtTemplateData t = benchTemplate(pageType);
    PrintPageType &paper = PAGE_TYPES()[int(pageType)];
    paper.printType = int(t.printType);
    paper.pageNo = int(t.pageNo);
    m.initTemplate(t);
    m.moduleData = Json{{"bill", {{"code", "XS-1"}}}, {"goods", benchGoods(lines)}};
    QCoro::waitFor(m.buildPrintRowList());
    m.billRowMap[1] = m.printRowList;
    return &paper;
}

double pdfMs(int lines, int *pages) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        PrintPageType *paper = benchBuildRows(4, lines);
        const auto pdf = QCoro::waitFor(PrintBillPdf::buildPdfBytes(PrintModel::instance().currentTemplate(), paper, 1));
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        if (pages && pdf) {
            auto r = makeQtPdfRasteriser();
            QString why;
            *pages = r->open(*pdf, &why) ? r->pageCount() : 0;
        }
    }
    return best;
}

double receiptMs(int lines, int *dots = nullptr) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        PrintPageType *paper = benchBuildRows(1, lines);
        auto *column = QCoro::waitFor(PrintBillPreview::buildPreviewWidgets(PrintModel::instance().currentTemplate(), paper, 1));
        if (!column->sheets().isEmpty()) {
            // the print job's road: the printer's picture at 576 dots, "清晰度" 10, painted in bands
            const std::shared_ptr<WidgetsToImageController> region(std::shared_ptr<void>(),
                                                                   &column->sheets().first()->controller());
            const auto picture = QCoro::waitFor(printjob::printerPicture(region, 576, 128, 10));
            // the size alone, as the job's line reads it
            int drawn = 0;
            for (QByteArray png : picture.value_or(QList<QByteArray>())) {
                QBuffer buffer(&png);
                drawn += QImageReader(&buffer).size().height();
            }
            if (dots)
                *dots = drawn;
        }
        delete column;
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}
// "分享图片" of an A4 bill: its page sheets painted straight into the one picture at ratio 6
// (lowered within the pixel bound), encoded on a worker; ms and the picture's size.
double shareMs(int lines, QSize *size) {
    PrintPageType *paper = benchBuildRows(4, lines);
    auto *column = QCoro::waitFor(PrintBillPreview::buildPreviewWidgets(PrintModel::instance().currentTemplate(), paper, 1));
    QList<std::shared_ptr<WidgetsToImageController>> regions;
    for (auto *sheet : column->sheets())
        regions << std::shared_ptr<WidgetsToImageController>(std::shared_ptr<void>(), &sheet->controller());
    QElapsedTimer t;
    t.start();
    const ImageUtils::SharePicture picture = QCoro::waitFor(ImageUtils::paintRegionsVertically(regions, 6));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *size = picture.png ? QImage::fromData(*picture.png).size() : QSize();
    delete column;
    return ms;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // runs without a display, as the other benchmarks do
    QApplication app(argc, argv);
    installPrintFontSource();
    PrintSettings::printFontSize = 10;
    firmFormat().decimalTotal = 2;
    firmFormat().decimalQty = 2;
    int pages = 0;
    const double small = pdfMs(50, nullptr);
    const double large = pdfMs(500, &pages);
    const double ratio = small > 0 ? large / small : 0;
    std::printf("A4, detail, full borders, totals: 50 lines %.1f ms, 500 lines %.1f ms (%d pages), ratio %.2f (limit 12)\n",
                small, large, pages, ratio);
    int longDots = 0;
    const double rSmall = receiptMs(50), rLarge = receiptMs(500), rLong = receiptMs(2000, &longDots);
    const double rRatio = rSmall > 0 ? rLarge / rSmall : 0;
    std::printf("80 mm receipt, one picture at 576 dots, \"清晰度\" 10: 50 lines %.1f ms, 500 lines %.1f ms, ratio %.2f "
                "(limit 12); 2,000 lines %.1f ms, %d rows\n",
                rSmall, rLarge, rRatio, rLong, longDots);

    QSize shareSmall, shareLarge;
    const double sSmall = shareMs(50, &shareSmall), sLarge = shareMs(500, &shareLarge);
    std::printf("\"分享图片\", A4 at ratio 6, painted straight: 50 lines %.1f ms, %dx%d; 500 lines %.1f ms, %dx%d "
                "(at most %lld pixels, the reader takes it: %s)\n",
                sSmall, shareSmall.width(), shareSmall.height(), sLarge, shareLarge.width(), shareLarge.height(),
                static_cast<long long>(ImageUtils::kSharePixels), shareLarge.isEmpty() ? "no" : "yes");

    // 50 pages rasterised at window width.
    int lines = 50;
    std::optional<QByteArray> pdf;
    for (int n = 0; n < 6; ++n) {
        PrintPageType *paper = benchBuildRows(4, lines);
        pdf = QCoro::waitFor(PrintBillPdf::buildPdfBytes(PrintModel::instance().currentTemplate(), paper, 1));
        auto r = makeQtPdfRasteriser();
        QString why;
        if (pdf && r->open(*pdf, &why) && r->pageCount() >= 50)
            break;
        lines *= 2;
    }
    auto r = makeQtPdfRasteriser();
    QString why;
    BenchVerdict verdict;
    verdict.within("A4 bill ratio", BenchVerdict::ratio(large, small), 12);
    verdict.within("80 mm receipt ratio", BenchVerdict::ratio(rLarge, rSmall), 12);
    verdict.step("the 500-line share picture comes out", !shareLarge.isEmpty());
    if (verdict.step("the preview's PDF opens", pdf && r->open(*pdf, &why))) {
        const double dpi = (800 - 16) / mmToPoints(210) * 72;
        const int count = std::min(50, r->pageCount());
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < count; ++i)
            r->render(i, dpi, &why);
        std::printf("rasterised %d pages at %.0f dpi: %.1f ms (%.1f ms a page)\n", count, dpi,
                    double(t.nsecsElapsed()) / 1e6, double(t.nsecsElapsed()) / 1e6 / std::max(1, count));
    }
    return verdict.exitCode();
}
