#include "widgets/print/print_font_wiring.h"

#include "model/print/print_bill_pdf.h"
#include "ui/util/font_util.h"

#include <QFontDatabase>
#include <QHash>

namespace {
// The families of the extra fonts, registered once per font.
QStringList printWiringExtraFamilies() {
    static QHash<QByteArray, QStringList> registered;
    QStringList out;
    for (const QByteArray &bytes : FontUtil::appendBytes()) {
        auto it = registered.find(bytes);
        if (it == registered.end()) {
            const int id = QFontDatabase::addApplicationFontFromData(bytes);
            it = registered.insert(bytes, id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList());
        }
        out << *it;
    }
    return out;
}
} // namespace

void installPrintFontSource() {
    PrintFontSource::loaded = [] { return FontUtil::printFontData().has_value(); };
    PrintFontSource::loadBuiltin = [] { return FontUtil::setFontPath(); };
    PrintFontSource::families = [] {
        QStringList families{FontUtil::previewFamily()};
        families << printWiringExtraFamilies();
        return families;
    };
}
