#include "forms/report/report_toolbar_form.h"

#include "forms/report/report_grid_tools.h"
#include "widgets/button/menu_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ReportToolbarForm::ReportToolbarForm(const QString &formName, QWidget *parent) : QWidget(parent) {
    setObjectName(formName);
}

ReportToolbarForm::~ReportToolbarForm() { dropGrid(); }

void ReportToolbarForm::dropGrid() {
    // The form's members go next: no answer may reach them any more.
    m_work.end();
    delete m_grid;
    m_grid = nullptr;
}

void ReportToolbarForm::buildTools(Tools t) {
    m_root = new QVBoxLayout(this);
    QHBoxLayout *bar = t.moduleId ? moduleTitleRow(t.moduleId, this, t.titleStretch) : new QHBoxLayout;
    if (t.before)
        t.before(bar);
    if (t.search) {
        m_search = addToolSearch(bar, t.search->width, t.search->hint, t.search->onSearch, this);
        if (!t.search->name.isEmpty())
            m_search->setObjectName(t.search->name);
    }
    if (t.onWarehouse)
        bar->addWidget(new SelectStockMenu(std::move(t.onWarehouse), 140, Qt::AlignLeft | Qt::AlignVCenter, this));
    if (t.after)
        t.after(bar);
    m_gridCtrl = new FormGridController(this);
    addExportAndPrint(bar, m_gridCtrl, t.title);
    m_root->addLayout(bar);
}

FormGrid *ReportToolbarForm::buildGrid(FormGridParams gp, QBoxLayout *into) {
    m_grid = new FormGrid(std::move(gp), this);
    (into ? into : m_root)->addWidget(m_grid, 1);
    return m_grid;
}

#include "moc_report_toolbar_form.cpp"
