#pragma once
// The desktop window that prints what a list or report grid holds: one table with the grid's
// printable columns (and its total row), the title, extra header lines and a footer on every
// page, previewed beside the page, printer and font panels and the print buttons.
#include "model/print/print_document.h"
#include "model/print/print_page_type.h"
#include "model/print/print_report_pdf.h"
#include "platform/print_service.h"
#include "util/screen_work.h"
#include "widgets/button/print_report_button.h"
#include "pages/print/desktop_print_form.h"

#include <QCoroTask>
#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class FormGridController;
class LatticeColumn;
class PdfPreviewCustom;
class SelectPrintPaper;
class SelectDeskTopPrinter;
class DesktopOtherPrintSet;
class DesktopPrintButton;
class QLabel;
class QVBoxLayout;

// The grid's columns, groups and rows as the report table takes them.
PrintTableModel printTableOfGrid(const FormGridController &controller,
                                 const std::optional<std::vector<std::shared_ptr<LatticeRow>>> &printRows);

// The same table made in steps: the rows are taken when it is made, their texts a batch a step.
class GridPrintTable {
public:
    GridPrintTable(const FormGridController &controller,
                   const std::optional<std::vector<std::shared_ptr<LatticeRow>>> &printRows);
    // The texts of the next `count` rows; true when every row has its texts.
    bool step(int count);
    // Rows a few at a time until `budgetMs` have passed (a turn of the window's loop); true
    // when every row has its texts.
    bool stepFor(qint64 budgetMs);
    // The table, with its total row when the grid shows its sums.
    PrintTableModel finish();

private:
    static constexpr int kRowsBetweenLooks = 25;
    std::vector<std::shared_ptr<LatticeColumn>> m_gridColumns;
    std::vector<std::shared_ptr<LatticeRow>> m_source;
    QList<PrintTableColumn> m_columns;
    QList<PrintTableGroup> m_groups;
    bool m_sumFooter = false;
    size_t m_next = 0;
    PrintTableModel m_table;
};

class PrintReportForm : public PaperPrintForm {
    Q_OBJECT
public:
    explicit PrintReportForm(const PrintReportRequest &request, QWidget *parent = nullptr);
    ~PrintReportForm() override;

    void _initTableList();
    QCoro::Task<void> _loadData();
    // The document as it prints now; none without a print font.
    std::optional<PrintDocument> _generatePdf();
    // The document of the finished layout, waiting for a layout that runs; none without a print font.
    QCoro::Task<std::optional<PrintDocument>> finishedDocument();
    void onPageChanged(PrintPageType *paper) override;
    QCoro::Task<void> editColumns();

    const PrintTableModel &table() const { return m_table; }
    const std::optional<QByteArray> &pdf() const { return m_pdf; }
    int generations() const { return m_generations; }
    // Pages laid out by the running or last layout, and whether it has finished.
    int laidOutPages() const { return m_laidOut; }
    bool layoutFinished() const { return m_layoutDone; }
    // Pages in the preview's PDF: the first alone while the layout runs, then all.
    int pdfPages() const { return m_pdf ? m_pdfPages : 0; }
    QLabel *pageCountLabel() const { return m_pageCount; }
    PdfPreviewCustom *preview() const { return m_preview; }

protected:
    QWidget *title() override;
    QWidget *body() override;

private:
    void showPdf();
    void showPageCount();
    QCoro::Task<void> buildPanels(QPointer<QVBoxLayout> col);
    // `run` is the ticket of the layout the page is of.
    QCoro::Task<void> showFirstPage(std::shared_ptr<const PrintReportLayout> first, QString title, QString user,
                                    ScreenWork::Ticket run);
    PrintReportInput reportInput() const;

    // The share of a turn of the window's loop that the table's texts or a run may take.
    static constexpr qint64 kTurnBudgetMs = 20;

    PrintReportRequest m_request;
    std::unique_ptr<GridPrintTable> m_tableRun; // a long grid's texts still being made
    QPointer<FormGridController> m_controller;
    PrintTableModel m_table;
    std::optional<QByteArray> m_pdf;
    int m_generations = 0;
    // The running layout: stopped by the next start or the window's end.
    std::shared_ptr<std::atomic_bool> m_cancelLayout;
    std::optional<PrintReportRun> m_layoutRun;
    std::optional<PrintDocument> m_document;
    std::shared_ptr<const PrintReportLayout> m_layout; // the document's, let go in turns
    int m_laidOut = 0;
    int m_pdfPages = 0;
    bool m_layoutDone = false;
    QLabel *m_pageCount = nullptr;
    QWidget *m_previewHost = nullptr;
    QVBoxLayout *m_previewLayout = nullptr;
    PdfPreviewCustom *m_preview = nullptr;
};
