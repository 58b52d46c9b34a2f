#include "widgets/print/print_preview_sheets.h"

#include <QPainter>
#include <QPen>
#include <QVBoxLayout>
#include <cmath>

PrintPreviewSheet::PrintPreviewSheet(PrintPageEntry page, PrintPagePaint opt, bool last, QWidget *parent)
    : QWidget(parent), m_page(std::move(page)), m_opt(std::move(opt)), m_last(last),
      m_controller(std::make_unique<WidgetsToImageController>()) {
    const QSizeF size(m_opt.pageWidth, m_opt.pageHeight);
    setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    m_controller->attach(QSizeF(width(), height()), [this](QPainter &p) { paintSheet(p); });
}

PrintPreviewSheet::~PrintPreviewSheet() { m_controller->detach(); }

void PrintPreviewSheet::paintSheet(QPainter &p) const {
    // The sheet is whole pixels wide; its white reaches the last one.
    p.fillRect(QRectF(0, 0, width(), height()), Qt::white);
    PrintBillPdf::paintPage(p, m_page, m_opt);
    if (!m_last) {
        p.save();
        QPen pen(QColor::fromRgba(0xFFA5A5A5));
        pen.setWidthF(0.6);
        p.setPen(pen);
        const double y = m_opt.pageHeight - 0.3;
        p.drawLine(QPointF(0, y), QPointF(m_opt.pageWidth, y));
        p.restore();
    }
}

void PrintPreviewSheet::paintEvent(QPaintEvent *) {
    QPainter p(this);
    paintSheet(p);
}

PrintPreviewColumn::PrintPreviewColumn(QWidget *parent) : QWidget(parent) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setAlignment(Qt::AlignTop | Qt::AlignLeft);
}

void PrintPreviewColumn::addSheet(PrintPreviewSheet *sheet) {
    sheet->setParent(this);
    layout()->addWidget(sheet);
    m_sheets << sheet;
}

QCoro::Task<PrintPreviewColumn *> PrintBillPreview::buildPreviewWidgets(PrtTemplateData tmpl, PrintPageType *paper,
                                                                        std::optional<qint64> billId) {
    const QList<PrintPageEntry> pages = co_await PrintBillPdf::_buildPageContent(tmpl, paper, billId, false);
    auto *column = new PrintPreviewColumn;
    if (!paper)
        co_return column;
    PrintPagePaint opt = PrintBillPdf::paintOptions(*paper, tmpl, int(pages.size()), false);
    for (int i = 0; i < pages.size(); ++i) {
        const QSizeF size = PrintBillPdf::pageSize(*paper, pages[i]);
        opt.pageIndex = i;
        opt.pageWidth = size.width();
        opt.pageHeight = size.height();
        column->addSheet(new PrintPreviewSheet(pages[i], opt, i == pages.size() - 1));
    }
    co_return column;
}

#include "moc_print_preview_sheets.cpp"
