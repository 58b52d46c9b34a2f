#include "pages/print/print_report_form.h"

#include "forms/form_routes.h"
#include "model/firm.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "widgets/print/pdf_preview_custom.h"
#include "widgets/print/print_widgets.h"
#include "widgets/widget_theme.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString kReportPrinterKey = QStringLiteral("desktopReportPrinter");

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

// The preview's page: a receipt roll as high as the PDF's page.
PrintPageFormat reportFormPreviewFormat(const PrintPageType &paper) {
    PrintPageFormat f = paper.getFormat();
    f.height = PrintReportPdf::pageSize(paper).height();
    return f;
}
} // namespace

PrintTableModel printTableOfGrid(const FormGridController &controller,
                                 const std::optional<std::vector<std::shared_ptr<LatticeRow>>> &printRows) {
    const std::vector<LatticeColumnPtr> gridColumns = controller.columns();
    QList<PrintTableColumn> columns;
    for (const LatticeColumnPtr &c : gridColumns) {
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
        columns << p;
    }
    QList<PrintTableGroup> groups;
    bool sumFooter = false;
    if (LatticeGridStateManager *state = controller.stateManager()) {
        for (const LatticeColumnGroupPtr &g : state->columnGroups())
            groups << PrintTableGroup{g->title, g->fields};
        sumFooter = state->configuration().showSumFooter;
    }
    const std::vector<LatticeRowPtr> source = printRows ? *printRows : controller.rows();
    QList<PrintTableSourceRow> rows;
    rows.reserve(qsizetype(source.size()));
    for (const LatticeRowPtr &row : source) {
        PrintTableSourceRow values;
        if (row)
            for (const LatticeColumnPtr &c : gridColumns) {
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
    return buildPrintTable(columns, groups, rows, sumFooter);
}

PrintReportForm::PrintReportForm(const PrintReportRequest &request, QWidget *parent)
    : WindowState(parent), m_request(request), m_controller(request.controller), m_currPageType(&PAGE_TYPES()[4]) {
    if (const auto stored = SpUtil::getObject(kReportPrinterKey); stored && !stored->empty())
        m_printer = PrinterDescription::fromJson(*stored);
    _initTableList();
    _loadData();
}

PrintReportForm::~PrintReportForm() = default;

void PrintReportForm::onWindowClose() { close(); }

void PrintReportForm::close() {
    for (WindowFrame *w : FormRoutes::windows())
        if (w->page() == this && w->route()) {
            w->route()->pop();
            return;
        }
    Routes::inst().back();
}

void PrintReportForm::_initTableList() {
    m_table = m_controller ? printTableOfGrid(*m_controller, m_request.printRows) : PrintTableModel{};
}

std::optional<PrintDocument> PrintReportForm::_generatePdf() {
    PrintReportInput input;
    input.title = m_request.title;
    input.subtitles = m_request.subtitles.value_or(QStringList());
    input.table = m_table;
    input.userName = Firm::data.userName;
    return PrintReportPdf::buildDocument(input, *m_currPageType);
}

QCoro::Task<void> PrintReportForm::_loadData() {
    QPointer<PrintReportForm> self(this);
    ++m_generations;
    // A turn of the event loop first, so that the screen is drawn before a long table.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        co_return;
    const std::optional<PrintDocument> doc = _generatePdf();
    m_pdf = doc ? doc->toPdf() : std::nullopt;
    showPdf();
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
        QPointer<PrintReportForm> self(this);
        m_preview = new PdfPreviewCustom(1.0, format, *m_pdf, [self] {
            if (self)
                self->editColumns();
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

void PrintReportForm::onPrinterChanged(const PrinterDescription &printer) {
    m_printer = printer;
    SpUtil::putObject(kReportPrinterKey, printer.toJson());
    if (m_printerPanel)
        m_printerPanel->setPrinterName(printer.name);
}

QCoro::Task<void> PrintReportForm::editColumns() {
    if (!m_controller)
        co_return;
    QPointer<PrintReportForm> self(this);
    const int saved = co_await m_controller->configGridColumnData(true);
    if (!self || saved <= 0)
        co_return;
    _initTableList();
    co_await _loadData();
}

QWidget *PrintReportForm::title() {
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    ExIconButtonParams back;
    back.text = QStringLiteral("‹  ") + tt(QStringLiteral("打印预览"));
    back.textStyle = textStyle(15, {}, true);
    back.skipTraversal = false;
    back.onPressed = [this] { close(); };
    l->addWidget(new ExIconButton(back));
    l->addStretch(1);
    return row;
}

QWidget *PrintReportForm::body() {
    auto *root = new QWidget;
    auto *row = new QHBoxLayout(root);
    row->setContentsMargins(0, WindowState::kTitleHeight, 0, 0);
    row->setSpacing(0);

    auto *left = new QWidget;
    left->setFixedWidth(320);
    auto *leftCol = new QVBoxLayout(left);
    leftCol->setContentsMargins(10, 40, 10, 10);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *settings = new QWidget;
    auto *col = new QVBoxLayout(settings);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    m_paperPanel = new SelectPrintPaper(
        m_currPageType, [this](PrintPageType *paper) { onPageChanged(paper); }, false);
    col->addSpacing(5);
    col->addWidget(m_paperPanel);
    m_printerPanel = new SelectDeskTopPrinter(
        m_printer ? std::optional<QString>(m_printer->name) : std::nullopt,
        [this](const PrinterDescription &printer) { onPrinterChanged(printer); });
    col->addWidget(m_printerPanel);
    m_otherPanel = new DesktopOtherPrintSet([this] { _loadData(); }, false);
    col->addWidget(m_otherPanel);
    col->addStretch(1);
    scroll->setWidget(settings);
    leftCol->addWidget(scroll, 1);

    QPointer<PrintReportForm> self(this);
    DesktopPrintButtonParams p;
    p.printer = [self] { return self ? self->m_printer : std::nullopt; };
    p.buildPdf = [self]() -> QCoro::Task<std::optional<PrintDocument>> {
        co_return self ? self->_generatePdf() : std::nullopt;
    };
    p.landscape = [self] { return self && self->m_currPageType->landscape; };
    p.pageFormat = [self] { return self ? self->m_currPageType->getFormat() : PrintPageFormat{}; };
    p.docName = [self] { return self ? self->m_request.title : QString(); };
    p.email = [self] { return self ? self->m_request.email : std::nullopt; };
    m_printButtons = new DesktopPrintButton(p);
    leftCol->addWidget(m_printButtons);
    row->addWidget(left);

    m_previewHost = new QWidget;
    m_previewLayout = new QVBoxLayout(m_previewHost);
    m_previewLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_previewHost, 1);
    showPdf();
    return root;
}
