#pragma once
// The print preview of one bill: a column with one paper sheet per page of the layout run.
// Each sheet paints its page with the page painter and can be captured at any pixel ratio.
#include "model/print/print_bill_pdf.h"
#include "util/widgets_to_image.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>

class PrintPreviewSheet : public QWidget {
    Q_OBJECT
public:
    PrintPreviewSheet(PrintPageEntry page, PrintPagePaint opt, bool last, QWidget *parent = nullptr);
    ~PrintPreviewSheet() override;
    WidgetsToImageController &controller() { return *m_controller; }
    const PrintPageEntry &page() const { return m_page; }
    bool last() const { return m_last; }
    // Draws the sheet as it shows: the page, and the separator rule under all but the last.
    void paintSheet(QPainter &p) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    PrintPageEntry m_page;
    PrintPagePaint m_opt;
    bool m_last;
    std::unique_ptr<WidgetsToImageController> m_controller;
};

class PrintPreviewColumn : public QWidget {
    Q_OBJECT
public:
    explicit PrintPreviewColumn(QWidget *parent = nullptr);
    QList<PrintPreviewSheet *> sheets() const { return m_sheets; }
    void addSheet(PrintPreviewSheet *sheet);

private:
    QList<PrintPreviewSheet *> m_sheets;
};

namespace PrintBillPreview {
// The layout run drawn on screen: one sheet per page; an empty column without pages.
QCoro::Task<PrintPreviewColumn *> buildPreviewWidgets(PrtTemplateData tmpl, PrintPageType *paper,
                                                      std::optional<qint64> billId);
} // namespace PrintBillPreview
