#include "forms/report/stock/stock_class_form.h"
#include "forms/report/report_grid_tools.h"

#include "forms/report/report_class_column.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/report/report_figures.h"
#include "model/stock/stock_model.h"
#include "ui/util/icon_provider.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "json/json_value.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using ScfJson = nlohmann::ordered_json;
constexpr int kStockClassModule = 418;
constexpr int kStockClassPageSize = 1000;
constexpr int kStockClassBackIcon = 59322;
constexpr int kStockClassRowIcon = 0xE6B1;
bool stockClassIsClass(const ScfJson &row) {
    const auto it = row.find("cls");
    return it != row.end() && it->is_boolean() && it->get<bool>();
}
// The row map by hand: class rows come without code or photo, which the record's writer
// would refuse, dropping the row's values.
ScfJson stockClassRowJson(const StockClassData &r) {
    return ScfJson{{"cls", jsonOrNull(r.cls)},         {"code", jsonOrNull(r.code)},   {"count", jsonOrNull(r.count)},
                   {"id", jsonOrNull(r.id)},           {"name", jsonOrNull(r.name)},   {"par_id", jsonOrNull(r.parId)},
                   {"photo", jsonOrNull(r.photo)},     {"price", jsonOrNull(r.price)}, {"qty", jsonOrNull(r.qty)},
                   {"total", jsonOrNull(r.total)},     {"unit_name", jsonOrNull(r.unitName)},
                   {"dual_qty", r.dualQty}};
}
} // namespace

StockTotalClassForm::StockTotalClassForm(QWidget *parent) : ReportToolbarForm(QStringLiteral("StockTotalClassForm"), parent) {
    Tools tools;
    tools.moduleId = kStockClassModule;
    tools.title = tt(QStringLiteral("库存分类统计"));
    tools.before = [this](QHBoxLayout *bar) {
        ExCheckBoxParams zero;
        zero.text = tt(QStringLiteral("零库存"));
        zero.value = m_showZero;
        zero.onChanged = [this](bool on) { setShowZero(on); };
        bar->addWidget(new ExCheckBox(zero, this));
    };
    tools.search = Search{.hint = findHint("货号", "品名"), .onSearch = [this](const QString &s) { setSearch(s); }};
    tools.onWarehouse = [this](qint64 id) { setWarehouse(id); };
    buildTools(std::move(tools));

    using LCT = LatticeColumnType;
    const FirmFormat &f = firmFormat();
    // A press reaching the header after the form ended does nothing.
    auto cls = reportclass::treeColumn(kStockClassBackIcon, kStockClassRowIcon, QStringLiteral("stockClassBack"),
                                       [self = work().alive(), this] {
                                           if (self)
                                               returnParList();
                                       });
    auto name = LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("品名")), LCT::text(), {.width = 300});
    name->formatter = reportclass::codeAndName;
    LCT::DoubleOptions whole;
    whole.decimalPoint = 0;
    auto count = LatticeColumn::create(QStringLiteral("count"), tt(QStringLiteral("款数")), LCT::doubleType(whole), {.width = 100});
    count->showTotal = true;
    auto qty = LatticeColumn::create(QStringLiteral("qty"), tt(QStringLiteral("数量")),
                                     reportNumberType(f.decimalQty), {.width = 100});
    qty->showTotal = true;
    auto dual = LatticeColumn::create(QStringLiteral("dual_qty"), tt(QStringLiteral("副单位")),
                                      reportNumberType(f.decimalQty), {.width = 100});
    dual->showTotal = true;
    auto price = LatticeColumn::create(QStringLiteral("price"), tt(QStringLiteral("单价")),
                                       reportNumberType(f.decimalPrice), {.width = 120});
    ReportCostRule::apply(*price);
    auto total = LatticeColumn::create(QStringLiteral("total"), tt(QStringLiteral("金额")),
                                       reportNumberType(f.decimalTotal), {.width = 120});
    total->showTotal = true;
    // The stock cost price and value: hidden and not summed without the cost right.
    ReportCostRule::apply(*total);

    FormGridParams p = numberedGrid(gridController(), QStringLiteral("stock_class_form"), kStockClassPageSize);
    p.columns = {cls, name, count, qty,
                 LatticeColumn::create(QStringLiteral("unit_name"), tt(QStringLiteral("单位")), LCT::text(), {.width = 120}),
                 dual, price, total};
    p.loadGridData = [this](int page, int size, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<QList<ScfJson>> {
        const QList<StockClassData> rows =
            co_await StockModel::loadStockClassList(m_levels.parentId(), page, size, m_search, m_showZero, m_whseId);
        QList<ScfJson> maps;
        for (const StockClassData &r : rows)
            maps.append(stockClassRowJson(r));
        co_return maps;
    };
    // Every loaded row counts, in exact decimals.
    p.onColumnTotalCallback = [this](const LatticeColumn &c) {
        QList<ScfJson> maps;
        for (const LatticeRowPtr &r : gridController()->rows())
            maps.append(gridRowMap(*r));
        return ReportFigures::footerSum(maps, c.field.toUtf8().constData()).toDouble();
    };
    reportclass::stepThroughRows(
        p, [this](const nlohmann::ordered_json &row) { openRow(row); }, [this] { returnParList(); });
    p.rightMenuBuilder = [this](const LatticeRowPtr &) -> QList<QWidget *> {
        auto *back = new QPushButton(tt(QStringLiteral("返回上一层")));
        back->setObjectName(QStringLiteral("stockClassMenuBack"));
        back->setFlat(true);
        QFont font = back->font();
        font.setPixelSize(13);
        back->setFont(font);
        connect(back, &QPushButton::clicked, this, [this, back] {
            if (QWidget *menu = back->window(); menu && menu != window())
                menu->close();
            returnParList();
        });
        return {back};
    };
    buildGrid(std::move(p));
}

StockTotalClassForm::~StockTotalClassForm() { dropGrid(); }

void StockTotalClassForm::setShowZero(bool on) {
    m_showZero = on;
    gridController()->buildGridData(true);
}

void StockTotalClassForm::setSearch(const QString &text) {
    m_search = text;
    gridController()->buildGridData(true);
}

void StockTotalClassForm::setWarehouse(qint64 whseId) {
    m_whseId = whseId;
    gridController()->buildGridData(true);
}

QCoro::Task<void> StockTotalClassForm::openRow(ScfJson row) {
    if (!stockClassIsClass(row)) {
        StockQueryInfoForm::openGoods(rowWholeNumber(row, "id").value_or(0), m_whseId, jsonString(row, "name"));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    m_levels.enter(rowWholeNumber(row, "id").value_or(0), rowWholeNumber(row, "par_id").value_or(0));
    if (co_await self(gridController()->buildGridData(true)))
        gridController()->setFocus();
}

QCoro::Task<void> StockTotalClassForm::returnParList() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> left = m_levels.back();
    if (!left)
        co_return;
    const qint64 id = *left;
    // Goods rows carry goods ids under the same key: only a class row takes the cursor.
    const auto isLeft = [id](const LatticeRow &r) {
        return r.value(QStringLiteral("cls")).toBool() && r.value(QStringLiteral("id")).toLongLong() == id;
    };
    QCoro::Task<void> refocus = focusAfterLevelUp(self, gridController(), cursorDelay, kCursorDelay, isLeft);
    co_await std::move(refocus);
}

#include "moc_stock_class_form.cpp"
