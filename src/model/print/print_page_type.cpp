#include "model/print/print_page_type.h"

#include "util/language.h"

#include <algorithm>
#include <limits>

namespace {
PrintPageTypes builtPageTypes() {
    const double inf = std::numeric_limits<double>::infinity();
    const auto row = [](int maxChars, int widthMm, const char *name, int printType, bool receipt, double dots,
                        double height, double widthPt, double left, double right, double top, double bottom) {
        PrintPageType t;
        t.maxChars = maxChars;
        t.widthMm = widthMm;
        t.name = QString::fromUtf8(name);
        t.printType = printType;
        t.isReceipt = receipt;
        t.dotWidth = dots;
        t.pageHeight = height;
        t.pageWidth = widthPt;
        t.mLeft = left;
        t.mRight = right;
        t.mTop = top;
        t.mBottom = bottom;
        return t;
    };
    const auto mm = mmToPoints;
    return {{
        row(32, 58, "58mm热敏小票打印纸", 0, true, 384, inf, mm(48), 0, 0, 0, 0),
        row(48, 80, "80mm热敏小票打印纸", 0, true, 576, inf, mm(72), 0, 0, 0, 0),
        row(70, 110, "110mm宽幅热敏打印纸", 0, true, 832, inf, mm(104), 0, 0, 0, 0),
        row(88, 148, "148mm×210mm（A5单页)", 1, false, 1024, mm(210), mm(148), 10, 10, 10, 10),
        row(126, 210, "210mm×297mm（A4单页）", 2, false, 1440, mm(297), mm(210), 20, 20, 20, 20),
        row(128, 241, "241mm针式多联单连续打印纸", 0, false, 1440, mm(279), mm(210), 20, 20, 20, 20),
        row(100, 190, "190mm针式多联单连续打印纸", 0, false, 1280, mm(279), mm(170), 20, 20, 20, 20),
        row(64, 120, "120mm针式多联单连续打印纸", 0, false, 860, mm(279), mm(100), 10, 10, 20, 20),
        row(252, 297, "297mm×420mm（A3)单页", 2, false, 1920, mm(420), mm(297), 30, 30, 30, 30),
    }};
}
} // namespace

double mmToPoints(double mm) { return mm * 72.0 / 25.4; }

QString PrintPageType::title() const { return Language::trans(name); }

PrintPageFormat PrintPageType::getFormat() const {
    const bool finite = pageHeight != std::numeric_limits<double>::infinity();
    PrintPageFormat f;
    f.width = landscape && finite ? pageHeight : pageWidth;
    if (isReceipt) {
        f.height = std::numeric_limits<double>::infinity();
    } else if (printType > 0) {
        f.height = (landscape ? pageWidth : pageHeight) / (pageDiv > 0 ? pageDiv : 1);
    } else {
        f.height = contentHeight > 0 ? contentHeight : pageHeight;
    }
    f.marginTop = mTop;
    f.marginBottom = mBottom;
    f.marginLeft = mLeft;
    f.marginRight = mRight;
    return f;
}

PrintPageTypes &PAGE_TYPES() {
    static PrintPageTypes types = builtPageTypes();
    return types;
}

void resetPageTypes() {
    const PrintPageTypes built = builtPageTypes();
    std::copy(built.cbegin(), built.cend(), PAGE_TYPES().begin());
}
