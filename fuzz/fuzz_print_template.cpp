// A print template or a label template as the service stores one (the answer of its detail or
// list), through the print engine as the printing screens drive it: a bill template is made
// current on its paper, its rows are built over the example data, its pages laid out and
// painted, and its rows encoded as receipt printer bytes; a label template's fields become a
// label job and the label printer's bytes. The first byte chooses which.
#include "entity/other/label_template_entity.h"
#include "entity/other/prt_template_entity.h"
#include "fuzz_support.h"
#include "model/bill/bill_model.h"
#include "model/print/print_bill_page_model.h"
#include "model/print/print_bill_pdf.h"
#include "model/print/print_job_lines.h"
#include "model/print/print_model.h"
#include "model/print/print_page_type.h"
#include "entity/other/receipt_config_entity.h"
#include "model/print/printer_bytes.h"
#include "network/base_entity.h"
#include "util/image_utils.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstring>

namespace {

template <class T> BaseEntity<T> answerOf(const uint8_t *data, size_t size) {
    QByteArray body(qsizetype(size) + kJsonAnswerRoom, Qt::Uninitialized);
    if (size)
        std::memcpy(body.data(), data, size);
    std::memset(body.data() + size, 0, std::size_t(kJsonAnswerRoom));
    body.resize(qsizetype(size));
    return BaseEntity<T>::decode(body);
}

// The paper table is the program's own: each input starts from it as shipped, and leaves it so.
const PrintPageTypes &shippedPapers() {
    static const PrintPageTypes shipped = PAGE_TYPES();
    return shipped;
}

// The pictures a template names come from the program's picture cache, as a picture seen
// before does: a small picture of the target's own, so the layout draws a picture and never
// waits on a network the target cannot reach.
QByteArray &picture() {
    static QByteArray png;
    return png;
}

void cachePictures() {
    auto &cache = ImageUtils::cachedGoodsImageBytes();
    for (const auto &[bill, rows] : PrintModel::instance().billRowMap)
        for (const PrintRowPtr &row : rows) {
            for (const auto &cell : row->cells)
                if (cell->field().type.value_or(QString()) == QStringLiteral("image") && !cell->field().exValue.isEmpty())
                    cache.insert(cell->field().exValue + CosStyle::webp, picture());
            if (row->templateRow && row->templateRow->rowImage && !row->templateRow->rowImage->isEmpty())
                cache.insert(*row->templateRow->rowImage + CosStyle::webp, picture());
        }
}

void billTemplate(const PrtTemplateData &t) {
    PAGE_TYPES() = shippedPapers();
    PrintModel::reset();
    if (!isPageTypeIndex(t.pageType))
        return;
    PrintPageType &paper = PAGE_TYPES()[int(t.pageType)];
    PrintBillPageModel::writePageType(t, paper);
    PrintModel &model = PrintModel::instance();
    if (!model.initTemplate(t))
        return;
    fuzz::wait(model.buildPrintData(nullptr));
    cachePictures();
    const std::optional<PrintDocument> doc =
        fuzz::wait(PrintBillPdf::buildDocument(model.currentTemplate(), &paper, std::nullopt));
    if (doc) {
        // A few pages, small: the painter's code is the same at any size.
        for (int i = 0; i < doc->pageCount() && i < 3; ++i) {
            const QSizeF size = doc->pageSizes[i];
            QImage image(96, 128, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            if (size.width() > 0 && size.height() > 0)
                p.scale(96.0 / size.width(), 128.0 / qMin(size.height(), 4.0 * size.width()));
            doc->paintPage(p, i);
        }
    }
    QList<Json> maps;
    for (const PrintLineData &line : printjob::receiptBillLines(model.printRowList))
        maps << line.toJson();
    (void)encodeReceiptJob(printjob::receiptConfig(std::nullopt, true, t.marginLeft), maps);
}

void labelTemplate(const LabelTemplateData &t) {
    printjob::LabelJobEntry entry{2, t.fields};
    for (LabelTemplateDataFields &f : entry.fields)
        if (f.value.isEmpty())
            f.value = QStringLiteral("G2001 矿泉水 550ml");
    for (const int dpi : {8, 12}) {
        const printjob::LabelLines built = printjob::labelCommandJob(t, {entry}, dpi, true);
        if (!built.error.isEmpty())
            continue;
        QList<Json> maps;
        for (const PrintLineData &line : built.lines)
            maps << line.toJson();
        (void)encodeLabelJob(printjob::labelConfig(t), maps, QStringLiteral("TSS24.BF2"));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::start(argc, argv);
    PrintFontSource::loaded = [] { return true; };
    PrintFontSource::families = [] { return QStringList{QStringLiteral("Noto Sans CJK SC")}; };
    (void)shippedPapers();
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer out(&picture());
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    if (data[0] & 1) {
        const BaseEntity<LabelTemplateEntity> answer = answerOf<LabelTemplateEntity>(data + 1, size - 1);
        if (answer.isSuccess() && answer.data && answer.data->data)
            for (const LabelTemplateData &t : *answer.data->data)
                labelTemplate(t);
    } else {
        const BaseEntity<PrtTemplateEntity> answer = answerOf<PrtTemplateEntity>(data + 1, size - 1);
        if (answer.isSuccess() && answer.data && answer.data->data)
            billTemplate(*answer.data->data);
        // What the run built is let go within the input.
        PrintModel::reset();
        PAGE_TYPES() = shippedPapers();
        ImageUtils::cachedGoodsImageBytes().clear();
    }
    fuzz::settle();
    return 0;
}
