#include "forms/base/base_list_form.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

BaseListForm::BaseListForm(QWidget *parent) : QWidget(parent) {}

BaseListForm::~BaseListForm() = default;

qint64 BaseListForm::rowId(const LatticeRowPtr &row, const QString &key) {
    bool ok = false;
    const qint64 id = row ? row->value(key).toLongLong(&ok) : 0;
    return ok ? id : 0;
}

void BaseListForm::addTitle(QHBoxLayout *tools, qint64 moduleId, bool wide) {
    ModuleTitleBarParams tp;
    tp.moduleId = moduleId;
    if (wide) {
        tools->addWidget(new ModuleTitleBar(tp), 1);
        return;
    }
    tools->addWidget(new ModuleTitleBar(tp));
    tools->addStretch(1);
}

void BaseListForm::addExportPrint(QHBoxLayout *tools, FormGridController *controller, const QString &title) {
    ExportExcelButtonParams ep;
    ep.controller = controller;
    ep.title = title;
    tools->addWidget(exportExcelButton(ep));
    PrintReportButtonParams pp;
    pp.controller = controller;
    pp.title = title;
    tools->addWidget(printReportButton(pp));
}

ExIconButton *BaseListForm::addAddButton(QHBoxLayout *tools, const QString &objectName, std::function<void()> onAdd) {
    ExIconButton *add = addBaseButton(std::move(onAdd));
    add->setObjectName(objectName);
    tools->addWidget(add);
    return add;
}

void BaseListForm::addRowCommands(FormGridParams &params) {
    params.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify};
    params.onDeleteRow = [this](const LatticeRowPtr &row) { deleteRow(row); };
    params.onModifyRow = [this](const LatticeRowPtr &row, int) { modifyRow(row); };
    params.onRowDoubleTap = [this](const LatticeRowPtr &row, int) { modifyRow(row); };
}

void BaseListForm::addGrid(QVBoxLayout *col, std::vector<LatticeColumnPtr> columns, const QString &configKey, int pageSize,
                           PageRows rows) {
    if (!m_controller)
        m_controller = new FormGridController(this);
    FormGridParams gp;
    gp.columns = std::move(columns);
    gp.controller = m_controller;
    gp.pageSize = pageSize;
    gp.saveConfigKey = configKey;
    addRowCommands(gp);
    selectLook(gp);
    const ScreenWork::Ticket self = work().alive();
    gp.loadGridData = [self, rows = std::move(rows)](int page, int size, std::optional<QString>,
                                                      std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        if (!self)
            co_return QList<nlohmann::ordered_json>{};
        auto task = rows(page, size);
        co_return co_await std::move(task);
    };
    m_grid = new FormGrid(std::move(gp), this);
    col->addWidget(m_grid, 1);
}

void BaseListForm::selectLook(FormGridParams &params) {
    params.mode = LatticeGridMode::select;
    LatticeTextStyle cellStyle;
    cellStyle.font.setPixelSize(13);
    params.cellTextStyle = cellStyle;
}

#include "moc_base_list_form.cpp"
