#include "forms/report/report_grid_tools.h"
#include "nav/form_routes.h"

#include "widgets/button/export_excel_button.h"
#include "util/language.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QBoxLayout>
#include <QCoroTimer>
#include <nlohmann/json.hpp>

void addPrintAndExport(QBoxLayout *bar, FormGridController *controller, const QString &title, QWidget *between) {
    PrintReportButtonParams pp;
    pp.controller = controller;
    pp.title = title;
    bar->addWidget(new PrintReportButton(pp));
    bar->addWidget(between);
    ExportExcelButtonParams ep;
    ep.controller = controller;
    ep.title = title;
    bar->addWidget(exportExcelButton(ep));
}

SearchEditor *addToolSearch(QBoxLayout *bar, int width, std::optional<QString> hint,
                            std::function<void(const QString &)> onSearch, QWidget *parent) {
    SearchEditorParams sp;
    sp.width = width;
    sp.height = 32;
    sp.hint = std::move(hint);
    sp.onSearch = std::move(onSearch);
    auto *search = new SearchEditor(sp, parent);
    bar->addWidget(search);
    return search;
}

QString findHint(const char *first, const char *second) {
    return ttArgs(QStringLiteral("输入%s%s等找"), {tt(QString::fromUtf8(first)), tt(QString::fromUtf8(second))});
}

QHBoxLayout *moduleTitleRow(qint64 moduleId, QWidget *parent, int stretch) {
    auto *bar = new QHBoxLayout();
    ModuleTitleBarParams title;
    title.moduleId = moduleId;
    bar->addWidget(new ModuleTitleBar(title, parent), stretch);
    return bar;
}

std::shared_ptr<LatticeColumnType> reportNumberType(std::optional<int> decimals, bool emptyZero, bool showSign) {
    LatticeColumnType::DoubleOptions o;
    o.decimalPoint = decimals.value_or(2);
    o.emptyZero = emptyZero;
    o.showSign = showSign;
    o.negative = true;
    return LatticeColumnType::doubleType(o);
}

std::optional<qint64> rowWholeNumber(const nlohmann::ordered_json &row, const char *key) {
    if (!row.is_object())
        return std::nullopt;
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number())
        return std::nullopt;
    return it->is_number_integer() ? it->get<qint64>() : qint64(it->get<double>());
}

nlohmann::ordered_json gridBillList(const FormGridController *grid, const char *idKey, const char *typeKey) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (!grid)
        return list;
    for (const LatticeRowPtr &row : grid->rows()) {
        const nlohmann::ordered_json map = gridRowMap(*row);
        if (const auto id = rowWholeNumber(map, idKey))
            list.push_back({{"id", *id}, {"typeId", rowWholeNumber(map, typeKey).value_or(0)}});
    }
    return list;
}

bool openGridBill(const FormGridController *grid, const nlohmann::ordered_json &row, const char *idKey,
                  const char *typeKey) {
    const auto id = rowWholeNumber(row, idKey);
    if (!id)
        return false;
    BillFormOptions options;
    options.billId = *id;
    options.nextBillList = gridBillList(grid, idKey, typeKey);
    FormRoutes::goBillForm(billTypeKept(rowWholeNumber(row, typeKey).value_or(0)), options);
    return true;
}

QCoro::Task<void> focusAfterLevelUp(ScreenWork::Ticket self, FormGridController *controller,
                                    std::function<QCoro::Task<void>(std::chrono::milliseconds)> delayHook,
                                    std::chrono::milliseconds delay, std::function<bool(const LatticeRow &)> isLeft) {
    if (!co_await self(controller->buildGridData(true)))
        co_return;
    bool held = false;
    if (delayHook)
        held = co_await self(delayHook(delay));
    else
        held = co_await self(QCoro::sleepFor(delay));
    if (!held)
        co_return;
    for (const LatticeRowPtr &r : controller->rows())
        if (isLeft(*r)) {
            controller->setFocusCell(QStringLiteral("name"), r);
            break;
        }
}

ExportPrintButtons addExportAndPrint(QBoxLayout *bar, FormGridController *controller, const QString &title, int gap) {
    ExportExcelButtonParams ep;
    ep.controller = controller;
    ep.title = title;
    QWidget *exportButton = exportExcelButton(ep);
    bar->addWidget(exportButton);
    if (gap > 0)
        bar->addSpacing(gap);
    PrintReportButtonParams pp;
    pp.controller = controller;
    pp.title = title;
    QWidget *print = new PrintReportButton(pp);
    bar->addWidget(print);
    return {exportButton, print};
}

FormGridParams numberedGrid(FormGridController *controller, const QString &layoutKey, int pageSize, bool sums) {
    FormGridParams gp;
    gp.controller = controller;
    gp.pageSize = pageSize;
    gp.saveConfigKey = layoutKey;
    gp.actionColumns = {ActionColumn::number};
    gp.mode = LatticeGridMode::select;
    gp.showSumFooter = sums;
    return gp;
}

LatticeTextStyle cellText13() {
    LatticeTextStyle style;
    style.font.setPixelSize(13);
    return style;
}

void openRowsOnDoubleTap(FormGridParams &gp, std::function<void(const nlohmann::ordered_json &)> open) {
    gp.onRowDoubleTap = [open = std::move(open)](const LatticeRowPtr &row, int) {
        if (row)
            open(gridRowMap(*row));
    };
}
