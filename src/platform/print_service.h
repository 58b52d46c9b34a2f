#pragma once
// The system print service: the printers installed on this computer and one print job per
// document. The job carries the document's painter, so the printer gets the same pages as the
// PDF. Reached through platform<PrintService>(); tests register a recording fake.
#include "model/print/print_document.h"
#include "model/print/print_page_type.h"
#include "platform/platform_services.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

// A printer as the system describes it; stored by the print screens as a JSON object with
// exactly the keys "url", "name", "model", "location", "comment", "default", "available".
struct PrinterDescription {
    QString url;
    QString name; // the address when the system gives none
    std::optional<QString> model;
    std::optional<QString> location;
    std::optional<QString> comment;
    bool isDefault = false;
    bool available = true;

    nlohmann::ordered_json toJson() const;
    // None for anything but an object with an address or a name.
    static std::optional<PrinterDescription> fromJson(const nlohmann::ordered_json &json);
};

struct PrintJob {
    PrintDocument document;
    QString name;            // the job's name in the system queue
    PrintPageFormat format;  // taken when the job was asked for; landscape already applied
    bool dynamicLayout = true;
    bool usePrinterSettings = false; // the dialog's paper choice does not replace the format
    bool landscape = false;
    std::optional<PrinterDescription> printer; // preselected in the print dialog
    // When set, a long job tells it the pages painted and in all before each page, in place of
    // the busy bar; false stops the job there: the engine is asked to drop it, a file being
    // written is removed, and the job ends as cancelled.
    std::function<bool(int done, int total)> progress;
};

struct PrintJobResult {
    enum class Kind { Printed, Cancelled, Failed };
    Kind kind = Kind::Failed;
    QString error; // why a job failed
};

class PrintService : public PlatformService {
public:
    QString key() const override { return QStringLiteral("PrintingPlugin"); }
    // The installed printers; empty when there is none.
    virtual QList<PrinterDescription> printers() = 0;
    // Asks the user in the system print dialog, then prints the document.
    virtual QCoro::Task<PrintJobResult> print(PrintJob job) = 0;
};
