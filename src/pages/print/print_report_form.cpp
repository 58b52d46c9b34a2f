#include "pages/print/print_report_form.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/print/print_form_parts.h"
#include "ui/util/font_util.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "util/worker.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "widgets/print/pdf_preview_custom.h"
#include "widgets/print/print_widgets.h"
#include "widgets/widget_theme.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

PrintTableTextAlign reportFormAlign(LatticeColumnTextAlign a) {
    switch (a) {
    case LatticeColumnTextAlign::left:
        return PrintTableTextAlign::left;
    case LatticeColumnTextAlign::center:
        return PrintTableTextAlign::center;
    case LatticeColumnTextAlign::right:
        return PrintTableTextAlign::right;
    case LatticeColumnTextAlign::end:
        return PrintTableTextAlign::end;
    case LatticeColumnTextAlign::start:
        break;
    }
    return PrintTableTextAlign::start;
}

// A long report's pages and texts, let go a few at a time, a turn of the window's loop each.
// Freed on a worker, its small blocks went back to the window's heap all at once, and the
// window's next large allocation paid for sorting them in: 80-170 ms at 10,000 rows on one core.
class ReportLeftovers : public QObject {
public:
    ReportLeftovers(std::shared_ptr<PrintReportLayout> layout, QList<QStringList> rows)
        : QObject(QCoreApplication::instance()), m_layout(std::move(layout)), m_rows(std::move(rows)) {
        inTurns(this, m_work.alive(), [this] { return step(); });
    }

private:
    static constexpr qint64 kTurnBudgetMs = 8;
    static constexpr int kPerLook = 50;

    bool step() {
        // Lists shared with someone else are only let go: popping them would copy them first.
        if (!m_rows.isDetached())
            m_rows = {};
        if (m_layout && !m_layout->pages.isDetached())
            m_layout.reset();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kTurnBudgetMs) {
            if (!m_rows.isEmpty()) {
                m_rows.resize(qMax<qsizetype>(0, m_rows.size() - kPerLook));
            } else if (m_layout && !m_layout->pages.isEmpty()) {
                m_layout->pages.resize(qMax<qsizetype>(0, m_layout->pages.size() - kPerLook / 10));
            } else {
                m_layout.reset();
                deleteLater();
                return false;
            }
        }
        return true;
    }

    std::shared_ptr<PrintReportLayout> m_layout;
    QList<QStringList> m_rows;
    ScreenWork m_work;
};

// What a window lets go of: the pages in turns when nothing else holds them (a print or a PDF
// still being written keeps its own copy, which frees them where it ends).
void reportLetGo(std::optional<PrintDocument> &document, std::shared_ptr<const PrintReportLayout> &layout,
                 QList<QStringList> rows) {
    document.reset();
    std::shared_ptr<PrintReportLayout> own;
    // Made by the layout run as a mutable object; const only for its readers.
    if (layout && layout.use_count() == 1)
        own = std::const_pointer_cast<PrintReportLayout>(layout);
    layout.reset();
    if (own || !rows.isEmpty())
        new ReportLeftovers(std::move(own), std::move(rows));
}

// The preview's page: a receipt roll as high as the PDF's page.
PrintPageFormat reportFormPreviewFormat(const PrintPageType &paper) {
    PrintPageFormat f = paper.getFormat();
    f.height = PrintReportPdf::pageSize(paper).height();
    return f;
}
} // namespace

GridPrintTable::GridPrintTable(const FormGridController &controller,
                               const std::optional<std::vector<std::shared_ptr<LatticeRow>>> &printRows)
    : m_gridColumns(controller.columns()), m_source(printRows ? *printRows : controller.rows()) {
    for (const LatticeColumnPtr &c : m_gridColumns) {
        PrintTableColumn p;
        p.field = c->field;
        p.title = c->title;
        p.hide = c->hide;
        p.print = c->print;
        p.image = c->type && c->type->kind() == LatticeColumnKind::image;
        p.masked = c->hideCost;
        p.showTotal = c->showTotal;
        p.width = c->width;
        p.textAlign = reportFormAlign(c->textAlign);
        p.total = c->total;
        LatticeColumnPtr column = c;
        p.formatValue = [column](const QVariant &v) { return column->formattedValueForType(v); };
        p.formatTotal = [column](double total) { return LatticeSumFooter::textOfTotal(*column, total); };
        m_columns << p;
    }
    if (LatticeGridStateManager *state = controller.stateManager()) {
        for (const LatticeColumnGroupPtr &g : state->columnGroups())
            m_groups << PrintTableGroup{g->title, g->fields};
        m_sumFooter = state->configuration().showSumFooter;
    }
    m_table = buildPrintTable(m_columns, m_groups, {}, false);
}

bool GridPrintTable::step(int count) {
    const size_t end = std::min(m_source.size(), m_next + size_t(qMax(1, count)));
    QList<PrintTableSourceRow> rows;
    rows.reserve(qsizetype(end - m_next));
    for (; m_next < end; ++m_next) {
        const LatticeRowPtr &row = m_source[m_next];
        PrintTableSourceRow values;
        if (row)
            for (const LatticeColumnPtr &c : m_gridColumns) {
                const LatticeCell *cell = row->cell(c->field);
                if (!cell)
                    continue;
                if (c->hideCost)
                    values.insert(c->field, QStringLiteral("***"));
                else
                    values.insert(c->field, c->formatter ? c->formatter(*cell) : cell->value());
            }
        rows << values;
    }
    if (!rows.isEmpty()) {
        const PrintTableModel part = buildPrintTable(m_columns, m_groups, rows, false);
        m_table.rows << part.rows;
        m_table.aligns.insert(part.aligns);
    }
    return m_next >= m_source.size();
}

bool GridPrintTable::stepFor(qint64 budgetMs) {
    // Rows differ in cost (long texts, many columns): the clock, not a row count, ends a turn.
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    do
        done = step(kRowsBetweenLooks);
    while (!done && clock.elapsed() < budgetMs);
    return done;
}

PrintTableModel GridPrintTable::finish() {
    if (m_sumFooter) {
        const PrintTableModel total = buildPrintTable(m_columns, m_groups, {}, true);
        m_table.rows << total.rows;
        m_table.hasTotalRow = true;
    }
    return m_table;
}

PrintTableModel printTableOfGrid(const FormGridController &controller,
                                 const std::optional<std::vector<std::shared_ptr<LatticeRow>>> &printRows) {
    GridPrintTable table(controller, printRows);
    table.step(std::numeric_limits<int>::max());
    return table.finish();
}

PrintReportForm::PrintReportForm(const PrintReportRequest &request, QWidget *parent)
    : PaperPrintForm(&PAGE_TYPES()[4], QStringLiteral("desktopReportPrinter"), parent), m_request(request),
      m_controller(request.controller) {
    _initTableList();
    _loadData();
}

PrintReportForm::~PrintReportForm() {
    if (m_cancelLayout)
        m_cancelLayout->store(true);
    // A long report's pages and texts are let go in turns: freed here at once they held the
    // closing window for a tenth of a second at 10,000 rows. They are plain data; the columns
    // (which refer to the grid's) stay here.
    m_layoutRun.reset();
    reportLetGo(m_document, m_layout, std::move(m_table.rows));
}

void PrintReportForm::_initTableList() {
    m_tableRun.reset();
    if (!m_controller) {
        m_table = PrintTableModel{};
        return;
    }
    // The rows are taken now; a long grid's texts are made a batch per turn of the event loop.
    auto run = std::make_unique<GridPrintTable>(*m_controller, m_request.printRows);
    if (run->stepFor(kTurnBudgetMs))
        m_table = run->finish();
    else
        m_tableRun = std::move(run);
}

PrintReportInput PrintReportForm::reportInput() const {
    PrintReportInput input;
    input.title = m_request.title;
    input.subtitles = m_request.subtitles.value_or(QStringList());
    input.table = m_table;
    input.userName = Firm::data.userName;
    return input;
}

std::optional<PrintDocument> PrintReportForm::_generatePdf() {
    return PrintReportPdf::buildDocument(reportInput(), *m_currPageType);
}

QCoro::Task<std::optional<PrintDocument>> PrintReportForm::finishedDocument() {
    const ScreenWork::Ticket self = work().alive();
    // A paper or font change while waiting starts a newer layout: that one is the document.
    while (!m_layoutDone) {
        if (m_layoutRun) {
            const PrintReportRun run = *m_layoutRun;
            QCoro::Task<void> ending = run.ended();
            if (!co_await self(std::move(ending)))
                co_return std::nullopt;
        } else if (!co_await self(QCoro::sleepFor(std::chrono::milliseconds(0)))) { // the run starts in this turn
            co_return std::nullopt;
        }
        // The layout's owner takes it first.
        if (!m_layoutDone && !co_await self(QCoro::sleepFor(std::chrono::milliseconds(0))))
            co_return std::nullopt;
    }
    if (m_document) {
        // A copy: g++ 12 moves from a member named in co_return, which left the next press
        // an empty document.
        std::optional<PrintDocument> doc = m_document;
        co_return doc;
    }
    co_return _generatePdf(); // no layout could run: the font toast again
}

QCoro::Task<void> PrintReportForm::_loadData() {
    ++m_generations;
    const ScreenWork::Ticket self = work().latest(slot::layout);
    // A running layout of the former paper or font is stopped at its next page.
    if (m_cancelLayout)
        m_cancelLayout->store(true);
    const auto cancelled = std::make_shared<std::atomic_bool>(false);
    m_cancelLayout = cancelled;
    m_layoutRun.reset();
    m_layoutDone = false;
    m_laidOut = 0;
    showPageCount();
    // A turn of the event loop first, so that the screen is drawn before a long table.
    if (!co_await self(QCoro::sleepFor(std::chrono::milliseconds(0))))
        co_return;
    while (m_tableRun) {
        if (m_tableRun->stepFor(kTurnBudgetMs)) {
            m_table = m_tableRun->finish();
            m_tableRun.reset();
            break;
        }
        if (!co_await self(QCoro::sleepFor(std::chrono::milliseconds(0))))
            co_return;
    }
    // The print font is read from disk off this thread the first time.
    if (!co_await self(FontUtil::preparePrintFont()))
        co_return;
    const PrintReportInput input = reportInput();
    PrintReportRunControl control;
    control.cancelled = cancelled;
    const QString title = input.title;
    const QString user = input.userName;
    control.onPages = [this, self, title, user](int pages, std::shared_ptr<const PrintReportLayout> first) {
        if (!self || m_layoutDone)
            return;
        m_laidOut = pages;
        showPageCount();
        // The first page is shown as soon as it is laid out; the rest follow with the whole document.
        if (first)
            showFirstPage(std::move(first), title, user, self);
    };
    m_layoutRun = PrintReportPdf::startLayout(input, *m_currPageType, std::move(control));
    std::shared_ptr<const PrintReportLayout> layout;
    if (m_layoutRun) {
        const PrintReportRun run = *m_layoutRun;
        QCoro::Task<WorkOutcome<std::shared_ptr<const PrintReportLayout>>> laying = run.outcome();
        const std::optional<WorkOutcome<std::shared_ptr<const PrintReportLayout>>> laid =
            co_await self(std::move(laying));
        if (!laid)
            co_return;
        if (laid->value)
            layout = *laid->value;
    }
    if (!layout) {
        reportLetGo(m_document, m_layout, {});
        m_pdf.reset();
        m_layoutDone = true;
        showPageCount();
        showPdf();
        co_return;
    }
    // The former paper's or font's document goes in turns too.
    reportLetGo(m_document, m_layout, {});
    m_layout = layout;
    m_document = PrintReportPdf::documentOf(layout, input.title, input.userName);
    m_laidOut = m_document->pageCount();
    m_layoutDone = true;
    showPageCount();
    // The preview's bytes are written off this thread too; print, PDF and e-mail take the document.
    const PrintDocument doc = *m_document;
    QCoro::Task<std::optional<QByteArray>> writing = doc.toPdfInBackground();
    // No bytes is a failed preview, shown as such.
    const std::optional<QByteArray> bytes = co_await self(std::move(writing));
    if (!self)
        co_return;
    m_pdf = bytes;
    m_pdfPages = doc.pageCount();
    showPdf();
}

QCoro::Task<void> PrintReportForm::showFirstPage(std::shared_ptr<const PrintReportLayout> first, QString title,
                                                 QString user, ScreenWork::Ticket run) {
    // Its bytes are written off this thread too (the fonts' subsets take a while).
    const PrintDocument doc = PrintReportPdf::documentOf(std::move(first), title, user);
    QCoro::Task<std::optional<QByteArray>> writing = doc.toPdfInBackground();
    const std::optional<QByteArray> bytes = co_await run(std::move(writing));
    // A newer layout, or the whole document already shown, wins over this page.
    if (!run || m_layoutDone)
        co_return;
    m_pdf = bytes;
    m_pdfPages = 1;
    showPdf();
}

QCoro::Task<void> PrintReportForm::buildPanels(QPointer<QVBoxLayout> col) {
    const ScreenWork::Ticket self = work().alive();
    col->addSpacing(5);
    for (int panel = 0; panel < 3; ++panel) {
        if (!co_await self(QCoro::sleepFor(std::chrono::milliseconds(0))) || !col)
            co_return;
        if (panel == 0) {
            col->addWidget(newPaperPanel(false));
        } else if (panel == 1) {
            col->addWidget(newPrinterPanel());
        } else {
            m_otherPanel = new DesktopOtherPrintSet([this] { _loadData(); }, false);
            col->addWidget(m_otherPanel);
        }
    }
    col->addStretch(1);
}

void PrintReportForm::showPageCount() {
    if (!m_pageCount)
        return;
    if (m_layoutDone)
        m_pageCount->setText(m_document ? ttArgs(QStringLiteral("共%s页"), {QString::number(m_laidOut)}) : QString());
    else
        m_pageCount->setText(ttArgs(QStringLiteral("正在排版，已排%s页..."), {QString::number(m_laidOut)}));
}

void PrintReportForm::showPdf() {
    if (!m_previewLayout)
        return;
    if (!m_pdf) {
        // No document: the area is empty.
        if (m_preview)
            m_preview->hide();
        return;
    }
    const PrintPageFormat format = reportFormPreviewFormat(*m_currPageType);
    if (!m_preview) {
        const ScreenWork::Ticket self = work().alive();
        m_preview = new PdfPreviewCustom(1.0, format, *m_pdf, [self, this] {
            if (self)
                this->editColumns();
        });
        m_previewLayout->addWidget(m_preview);
        m_preview->raster();
    } else {
        m_preview->setPdf(*m_pdf);
        m_preview->state().formatWidth = format.width;
        m_preview->show();
        m_preview->raster();
    }
}

void PrintReportForm::onPageChanged(PrintPageType *paper) {
    if (!paper)
        return;
    m_currPageType = paper;
    if (m_paperPanel)
        m_paperPanel->setPageType(paper);
    _loadData();
}

QCoro::Task<void> PrintReportForm::editColumns() {
    if (!m_controller)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<int> saved = co_await self(m_controller->configGridColumnData(true));
    if (!saved || *saved <= 0)
        co_return;
    _initTableList();
    co_await _loadData();
}

QWidget *PrintReportForm::title() {
    return printform::backTitleRow(tt(QStringLiteral("打印预览")), [this] { close(); });
}

QWidget *PrintReportForm::body() {
    auto *root = new QWidget;
    QHBoxLayout *row = printform::bodyRow(root);

    auto *settings = new QWidget;
    QVBoxLayout *col = printform::settingsColumn(settings);
    col->setSpacing(10);
    // The panels come a turn of the event loop each, so the window shows before they are all made.
    buildPanels(col);
    QVBoxLayout *leftCol = printform::settingsPane(row, 320, 40, settings);

    newPrintButtons([this] { return finishedDocument(); }, [this] { return m_request.title; },
                    [this] { return m_request.email; });
    m_pageCount = new QLabel;
    m_pageCount->setObjectName(QStringLiteral("reportPageCount"));
    leftCol->addWidget(m_pageCount);
    showPageCount();
    leftCol->addWidget(m_printButtons);

    m_previewHost = new QWidget;
    m_previewLayout = new QVBoxLayout(m_previewHost);
    m_previewLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_previewHost, 1);
    showPdf();
    return root;
}

#include "moc_print_report_form.cpp"
