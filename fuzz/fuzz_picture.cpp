// Pictures and scanned texts the program decodes, chosen by the first byte: a picture picked or
// downloaded, shrunk to the JPEG that is stored; a picture printed on a receipt, made a receipt
// line and encoded as the printer's bytes; a camera frame read for codes; a scanned text read
// for a cloud printer's box.
#include "fuzz_support.h"
#include "model/print/cloud_print_model.h"
#include "model/print/print_job_lines.h"
#include "entity/other/receipt_config_entity.h"
#include "model/print/printer_bytes.h"
#include "util/barcode_frame_reader.h"
#include "util/image_utils.h"

#include <QImage>

ERP_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        (void)ImageUtils::resizeImageToJpgNow(input);
        break;
    case 1:
        if (const std::optional<PrintLineData> line = printjob::receiptImageLine(input))
            (void)encodeReceiptJob(printjob::receiptConfig(std::nullopt, false, std::nullopt), {line->toJson()});
        break;
    case 2: {
        // Frames come from the camera at its own size; a picture larger than a camera's frame
        // never reaches the reader.
        const QImage frame = QImage::fromData(input);
        if (!frame.isNull() && qint64(frame.width()) * frame.height() <= 1920 * 1080)
            (void)BarcodeFrameReader::read(frame);
        break;
    }
    default:
        (void)CloudPrintModel::boxTextOfCode(QString::fromUtf8(input));
        break;
    }
    return 0;
}
