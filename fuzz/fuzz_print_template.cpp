// A print template or a label template as the service stores one (the answer of its detail or
// list), through the print engine as the printing screens drive it: a bill template is made
// current on its paper, its rows are built over the example data, its pages laid out and
// painted, and its rows encoded as receipt printer bytes; a label template's fields become a
// label job and the label printer's bytes. The first byte chooses which.
#include "entity/other/label_template_entity.h"
#include "entity/other/prt_template_entity.h"
#include "fuzz_support.h"
#include "model/bill_model.h"
#include "model/print_bill_page_model.h"
#include "model/print_bill_pdf.h"
#include "model/print_job_lines.h"
#include "model/print_model.h"
#include "model/print_page_type.h"
#include "entity/other/receipt_config_entity.h"
#include "model/printer_bytes.h"
#include "network/base_entity.h"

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

void billTemplate(const PrtTemplateData &t) {
    // The paper table is the program's own: each input starts from it as shipped.
    static const PrintPageTypes shipped = PAGE_TYPES();
    PAGE_TYPES() = shipped;
    PrintModel::reset();
    if (!isPageTypeIndex(t.pageType))
        return;
    PrintPageType &paper = PAGE_TYPES()[int(t.pageType)];
    PrintBillPageModel::writePageType(t, paper);
    PrintModel &model = PrintModel::instance();
    if (!model.initTemplate(t))
        return;
    fuzz::wait(model.buildPrintData(nullptr));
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
    }
    return 0;
}
