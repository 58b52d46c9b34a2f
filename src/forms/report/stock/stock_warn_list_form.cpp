#include "forms/report/stock/stock_warn_list_form.h"
#include "forms/report/report_grid_tools.h"

#include "forms/report/stock/stock_query_info_form.h"
#include "json/json_value.h"
#include "model/base_field.h"
#include "model/stock/stock_model.h"
#include "model/stock/stock_warn_rules.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using SwlfJson = nlohmann::ordered_json;
constexpr int kStockWarnModule = 408;
constexpr int kStockWarnPageSize = 40;

// The row as the rules read it, from the grid's cells.
StockWarnListData stockWarnRowRecord(const LatticeRow &row) {
    StockWarnListData r;
    const auto number = [&row](const char *key) -> std::optional<double> {
        const QVariant v = row.value(QString::fromLatin1(key));
        bool ok = false;
        const double d = v.toDouble(&ok);
        return v.isValid() && !v.isNull() && ok ? std::optional<double>(d) : std::nullopt;
    };
    r.qty = number("qty");
    if (const auto o = number("order_qty"))
        r.orderQty = qint64(*o);
    if (const auto u = number("upper_limit"))
        r.upperLimit = qint64(*u);
    if (const auto l = number("lower_limit"))
        r.lowerLimit = qint64(*l);
    r.unitName = row.value(QStringLiteral("unit_name")).toString();
    return r;
}

SwlfJson stockWarnRowJson(const StockWarnListData &r) {
    const StockWarnRules::RowWarning w = StockWarnRules::rowWarning(r);
    SwlfJson m{{"id", jsonOrNull(r.id)},
               {"code", jsonOrNull(r.code)},
               {"name", jsonOrNull(r.name)},
               {"photo", jsonOrNull(r.photo)},
               {"whse_id", jsonOrNull(r.whseId)},
               {"whse_name", jsonOrNull(r.whseName)},
               {"qty", jsonOrNull(r.qty)},
               {"order_qty", jsonOrNull(r.orderQty)},
               {"upper_limit", jsonOrNull(r.upperLimit)},
               {"lower_limit", jsonOrNull(r.lowerLimit)},
               {"unit_name", jsonOrNull(r.unitName)}};
    m["diff_qty"] = w.kind == StockWarnRules::WarnKind::none ? SwlfJson(nullptr) : SwlfJson(w.diff.toDouble());
    m["warn_info"] = w.text.toStdString();
    return m;
}

qint64 stockWarnInt(const SwlfJson &row, const char *key) { return jsonInt(row, key).value_or(0); }
} // namespace

StockWarnListForm::StockWarnListForm(std::optional<QString> warnType, QWidget *parent)
    : ReportToolbarForm(QStringLiteral("StockWarnListForm"), parent), m_warnType(warnType.value_or(QString())) {
    Tools tools;
    tools.moduleId = kStockWarnModule;
    tools.title = tt(QStringLiteral("库存查询"));
    tools.before = [this](QHBoxLayout *bar) {
        CheckBoxListParams kinds;
        kinds.labels = {tt(QStringLiteral("缺货")), tt(QStringLiteral("积压"))};
        kinds.multiple = true;
        kinds.selectedList = QList<int>();
        kinds.onChanged = [this](const QList<int> &checked) { setChecked(checked); };
        auto *boxes = new CheckBoxList(kinds, this);
        boxes->setObjectName(QStringLiteral("stockWarnKinds"));
        bar->addWidget(boxes);
    };
    tools.onWarehouse = [this](qint64 id) { setWarehouse(id); };
    buildTools(std::move(tools));

    using LCT = LatticeColumnType;
    std::vector<LatticeColumnPtr> cols;
    for (const BaseFieldConfigData &field : BaseField::goodsFieldList()) {
        if (field.state != 1)
            continue;
        if (field.fieldKey == QStringLiteral("主图")) {
            auto photo = LatticeColumn::create(QStringLiteral("photo"), tt(QStringLiteral("图")), LCT::image(),
                                               {.width = 35, .cellPadding = QMarginsF(), .enableSorting = false});
            photo->print = false;
            cols.push_back(photo);
        } else if (field.fieldKey == QStringLiteral("货号")) {
            cols.push_back(LatticeColumn::create(QStringLiteral("code"), tt(QStringLiteral("货号")), LCT::text(), {.width = 80}));
        } else if (field.fieldKey == QStringLiteral("品名")) {
            cols.push_back(LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("品名")), LCT::text(), {.width = 200}));
        }
    }
    const auto qtyCol = [](const char *key, const char *t, double width) {
        return LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(t)), reportNumberType(firmFormat().decimalQty),
                                     {.width = width});
    };
    cols.push_back(LatticeColumn::create(QStringLiteral("whse_name"), tt(QStringLiteral("仓库")), LCT::text(), {.width = 120}));
    cols.push_back(qtyCol("lower_limit", "设定下限", 80));
    cols.push_back(qtyCol("upper_limit", "设定上限", 80));
    cols.push_back(qtyCol("qty", "当前库存", 120));
    cols.push_back(qtyCol("order_qty", "订单库存", 120));
    cols.push_back(qtyCol("diff_qty", "差异数量", 120));
    auto info = LatticeColumn::create(QStringLiteral("warn_info"), tt(QStringLiteral("预警信息")), LCT::text(), {.width = 200});
    info->print = false;
    info->fixedConfig = true;
    info->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        const StockWarnRules::RowWarning w = StockWarnRules::rowWarning(stockWarnRowRecord(*c.row));
        if (w.kind == StockWarnRules::WarnKind::none)
            return nullptr;
        const unsigned colour = w.kind == StockWarnRules::WarnKind::over ? StockWarnRules::kOverColour : StockWarnRules::kShortColour;
        return plainLabel(w.text, textStyle(13, QColor::fromRgba(colour), true));
    };
    cols.push_back(info);

    FormGridParams p = numberedGrid(gridController(), QStringLiteral("stock_warn_list_form"), kStockWarnPageSize, false);
    p.columns = std::move(cols);
    p.loadGridData = [this](int page, int size, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<QList<SwlfJson>> {
        QList<SwlfJson> maps;
        if (m_warnType == QLatin1String(StockWarnRules::kNone))
            co_return maps;
        const QList<StockWarnListData> rows = co_await StockModel::getWarnList(page, size, m_warnType, m_whseId);
        for (const StockWarnListData &r : rows)
            maps.append(stockWarnRowJson(r));
        co_return maps;
    };
    openRowsOnDoubleTap(p, [this](const nlohmann::ordered_json &row) { openRow(row); });
    buildGrid(std::move(p));
}

StockWarnListForm::~StockWarnListForm() { dropGrid(); }

void StockWarnListForm::setChecked(const QList<int> &checked) {
    m_warnType = StockWarnRules::warnTypeOf(checked);
    gridController()->buildGridData(true);
}

void StockWarnListForm::setWarehouse(qint64 whseId) {
    m_whseId = whseId;
    gridController()->buildGridData(true);
}

void StockWarnListForm::openRow(const SwlfJson &row) {
    StockQueryInfoForm::openGoods(stockWarnInt(row, "id"), stockWarnInt(row, "whse_id"), jsonString(row, "name"));
}

#include "moc_stock_warn_list_form.cpp"
