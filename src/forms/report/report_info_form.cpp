#include "forms/report/report_info_form.h"
#include "forms/report/report_grid_tools.h"

#include "nav/form_routes.h"
#include "model/report/cust_report_rules.h"
#include "pages/report/report_body_parts.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ReportInfoForm::ReportInfoForm(QWidget *parent) : QWidget(parent) {
    reportbody::startOnFirstShow(this, [this] { loadData(); });
}

ReportInfoForm::~ReportInfoForm() { dropGrid(); }

void ReportInfoForm::dropGrid() {
    delete m_grid;
    m_grid = nullptr;
}

void ReportInfoForm::build(Head h, FormGridParams gp) {
    auto *root = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(h.picture);
    auto *names = new QVBoxLayout;
    if (!h.code.isEmpty())
        names->addWidget(plainLabel(h.code, textStyle(13, WidgetTheme::grey()), h.codeName));
    names->addWidget(plainLabel(h.name, textStyle(14, {}, true), h.nameName));
    head->addLayout(names);
    if (h.beside)
        head->addWidget(h.beside);
    head->addStretch(1);
    m_figures = new QWidget(this);
    auto *figures = new QHBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(h.figureSpacing);
    head->addWidget(m_figures);
    root->addLayout(head);

    m_gridCtrl = new FormGridController(this);
    gp.controller = m_gridCtrl;
    gp.actionColumns = {ActionColumn::number};
    gp.mode = LatticeGridMode::select;
    gp.showSumFooter = true;
    openRowsOnDoubleTap(gp, [this](const nlohmann::ordered_json &row) { openBill(row); });
    m_grid = new FormGrid(std::move(gp), this);
    root->addWidget(m_grid, 1);
}

void ReportInfoForm::showFigures(const QStringList &texts) {
    auto *row = static_cast<QHBoxLayout *>(m_figures->layout());
    for (SuperRichText *t : m_figureTexts)
        t->deleteLater();
    m_figureTexts.clear();
    for (const QString &text : texts) {
        SuperRichTextParams p;
        p.style = textStyle(12);
        p.style->height = 1.5;
        p.textAlign = Qt::AlignCenter;
        auto *t = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, {}, true))}, text, p, m_figures);
        row->addWidget(t);
        m_figureTexts.append(t);
    }
}

QStringList ReportInfoForm::figureTexts() const {
    QStringList out;
    for (SuperRichText *t : m_figureTexts)
        out << t->plainText();
    return out;
}


QCoro::Task<void> ReportInfoForm::loadData() { co_return; }

QList<BillListItem> ReportInfoForm::loadedBills() const {
    QList<nlohmann::ordered_json> rows;
    for (const LatticeRowPtr &r : m_gridCtrl->rows())
        rows.append(gridRowMap(*r));
    return custreport::billListItems(rows);
}

QList<BillListItem> ReportInfoForm::openBill(const nlohmann::ordered_json &row) {
    const auto id = row.find("id");
    const auto type = row.find("type_id");
    if (id == row.end() || !id->is_number_integer())
        return {};
    const QList<BillListItem> bills = loadedBills();
    BillFormOptions options;
    options.billId = id->get<qint64>();
    options.nextBillList = custreport::billListJson(bills);
    FormRoutes::goBillForm(billTypeKept(type != row.end() && type->is_number_integer() ? type->get<qint64>() : 0), options);
    return bills;
}

#include "moc_report_info_form.cpp"
