#pragma once
// The nine paper types a bill print template can name, and the page format each gives the PDF
// layout. The rows are shared and mutable: the printing screens copy a template's page
// settings into its paper's row, the PDF layout writes the measured content height.
#include <QList>
#include <QString>
#include <array>

struct PrintPageFormat {
    double width = 0;
    double height = 0; // infinite for receipt rolls
    double marginTop = 0;
    double marginBottom = 0;
    double marginLeft = 0;
    double marginRight = 0;
};

struct PrintPageType {
    int maxChars = 0;
    int widthMm = 0;
    QString name;
    int printType = 0;
    bool isReceipt = false;
    double dotWidth = 0;
    double pageHeight = 0; // points
    double pageWidth = 0;  // points
    double mBottom = 0;
    double mLeft = 0;
    double mRight = 0;
    double mTop = 0;
    int pageDiv = 1;
    bool landscape = false;
    int pageNo = 0;
    double contentHeight = 0;

    QString title() const;
    double marginSumHorz() const { return mLeft + mRight; }
    // Landscape swaps width and height only for paper with a finite height; margins never swap.
    PrintPageFormat getFormat() const;
};

constexpr int kPageTypeCount = 9;

double mmToPoints(double mm);
using PrintPageTypes = std::array<PrintPageType, kPageTypeCount>;
// Built on first use; the rows never move, so a screen or a print may hold one while the
// settings are reset.
PrintPageTypes &PAGE_TYPES();
// The rows as built, written over the same rows.
void resetPageTypes();
// A stored "page_type" that names a row.
inline bool isPageTypeIndex(qint64 index) { return index >= 0 && index < kPageTypeCount; }
