#include "forms/report/stock/batch_exp_query_form.h"
#include "forms/report/report_grid_tools.h"

#include "forms/report/stock/stock_query_info_form.h"
#include "json/json_value.h"
#include "model/base_field.h"
#include "model/bill/batch_exp_rules.h"
#include "model/stock/stock_model.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "forms/report/stock/stock_form_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using BeqfJson = nlohmann::ordered_json;
constexpr int kBatchExpModule = 409;
constexpr int kBatchExpPageSize = 40;

BeqfJson batchExpRowJson(const StockBatchExpData &r) {
    return BeqfJson{{"batch_code", jsonOrNull(r.batchCode)}, {"exp_days", jsonOrNull(r.expDays)},
                    {"goods_code", jsonOrNull(r.goodsCode)}, {"goods_id", jsonOrNull(r.goodsId)},
                    {"goods_name", jsonOrNull(r.goodsName)}, {"goods_photo", jsonOrNull(r.goodsPhoto)},
                    {"price", jsonOrNull(r.price)},          {"prod_date", jsonOrNull(r.prodDate)},
                    {"exp_date", jsonOrNull(r.expDate)},     {"qty", jsonOrNull(r.qty)},
                    {"sum_qty", jsonOrNull(r.sumQty)},       {"sum_total", jsonOrNull(r.sumTotal)},
                    {"total", jsonOrNull(r.total)},          {"warn_days", r.warnDays},
                    {"whse_id", jsonOrNull(r.whseId)},       {"whse_name", jsonOrNull(r.whseName)},
                    {"valid_days", r.validDays}};
}
} // namespace

BatchExpQueryForm::BatchExpQueryForm(int expState, QWidget *parent)
    : ReportToolbarForm(QStringLiteral("BatchExpQueryForm"), parent), m_expState(expState) {
    Tools tools;
    tools.moduleId = kBatchExpModule;
    tools.title = tt(QStringLiteral("批次保质期"));
    tools.before = [this](QHBoxLayout *bar) {
        bar->addWidget(batchExpStateBoxes(m_expState, [this](int state) { setExpState(state); }, this));
    };
    tools.search = Search{.hint = findHint("货号", "品名"), .onSearch = [this](const QString &s) { setSearch(s); }};
    tools.onWarehouse = [this](qint64 id) { setWarehouse(id); };
    buildTools(std::move(tools));

    using LCT = LatticeColumnType;
    const FirmFormat &f = firmFormat();
    std::vector<LatticeColumnPtr> cols;
    const auto serverText = [](const char *key, const char *t, double width) {
        auto c = LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(t)), LCT::text(), {.width = width});
        c->trueSort = true;
        return c;
    };
    for (const BaseFieldConfigData &field : BaseField::goodsFieldList()) {
        if (field.state != 1)
            continue;
        if (field.fieldKey == QStringLiteral("主图")) {
            auto photo = LatticeColumn::create(QStringLiteral("goods_photo"), tt(QStringLiteral("图")), LCT::image(),
                                               {.width = 35, .cellPadding = QMarginsF(), .enableSorting = false,
                                                .enableColumnDrag = false});
            photo->print = false;
            cols.push_back(photo);
        } else if (field.fieldKey == QStringLiteral("货号")) {
            cols.push_back(serverText("goods_code", "货号", 80));
        } else if (field.fieldKey == QStringLiteral("品名")) {
            cols.push_back(serverText("goods_name", "品名", 200));
        }
    }
    cols.push_back(serverText("whse_name", "仓库", 120));
    cols.push_back(serverText("batch_code", "批号", 120));
    auto prod = LatticeColumn::create(QStringLiteral("prod_date"), tt(QStringLiteral("生产日期")), LCT::date(), {.width = 110});
    prod->trueSort = true;
    cols.push_back(prod);
    auto days = LatticeColumn::create(QStringLiteral("exp_days"), tt(QStringLiteral("保质期天数")), LCT::intType(), {.width = 100});
    days->trueSort = true;
    cols.push_back(days);
    auto expDate = LatticeColumn::create(QStringLiteral("exp_date"), tt(QStringLiteral("到期日期")), LCT::date(), {.width = 110});
    expDate->trueSort = true;
    cols.push_back(expDate);
    auto state = LatticeColumn::create(QStringLiteral("valid_days"), tt(QStringLiteral("状态")), LCT::intType(true), {.width = 150});
    state->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        const QVariant v = c.row->value(QStringLiteral("valid_days"));
        if (!v.isValid() || v.isNull())
            return nullptr;
        const qint64 valid = v.toLongLong();
        const std::optional<unsigned> colour =
            BatchExpRules::formStateColour(valid, c.row->value(QStringLiteral("warn_days")).toLongLong());
        return plainLabel(BatchExpRules::formStateText(valid),
                          textStyle(13, colour ? QColor::fromRgba(*colour) : QColor()));
    };
    cols.push_back(state);
    const auto number = [](const char *key, const char *t, std::optional<int> decimals) {
        auto c = LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(t)),
                                       reportNumberType(decimals), {.width = 80});
        c->trueSort = true;
        return c;
    };
    cols.push_back(number("qty", "数量", f.decimalQty));
    // The batch's cost price and amount: hidden without the cost right, as in the stock detail.
    auto price = number("price", "单价", f.decimalPrice);
    ReportCostRule::apply(*price);
    cols.push_back(price);
    auto total = number("total", "金额", f.decimalTotal);
    ReportCostRule::apply(*total);
    cols.push_back(total);

    FormGridParams p = numberedGrid(gridController(), QStringLiteral("batch_exp_query_form"), kBatchExpPageSize, false);
    p.cellTextStyle = cellText13();
    p.columns = std::move(cols);
    p.loadGridData = [this](int page, int size, std::optional<QString> sortField,
                            std::optional<bool> asc) -> QCoro::Task<QList<BeqfJson>> {
        const std::optional<QString> key = sortField && asc ? sortField : std::nullopt;
        QList<StockBatchExpData> rows = co_await StockModel::getBatchExpList(QString(), m_expState, m_search, page, size,
                                                                             m_whseId, asc.value_or(true), key);
        const QDateTime today = TimeUtils::dayStart();
        QList<BeqfJson> maps;
        for (StockBatchExpData &r : rows) {
            BatchExpRules::applyDaysLeft(r, today);
            maps.append(batchExpRowJson(r));
        }
        co_return maps;
    };
    openRowsOnDoubleTap(p, [this](const nlohmann::ordered_json &row) { openRow(row); });
    buildGrid(std::move(p));
}

BatchExpQueryForm::~BatchExpQueryForm() { dropGrid(); }

void BatchExpQueryForm::setExpState(int index) {
    m_expState = index;
    gridController()->buildGridData(true);
}

void BatchExpQueryForm::setSearch(const QString &text) {
    m_search = text;
    gridController()->buildGridData(true);
}

void BatchExpQueryForm::setWarehouse(qint64 whseId) {
    m_whseId = whseId;
    gridController()->buildGridData(true);
}

void BatchExpQueryForm::openRow(const BeqfJson &row) {
    StockQueryInfoForm::openGoods(jsonInt(row, "goods_id").value_or(0), jsonInt(row, "whse_id").value_or(0),
                                  jsonString(row, "goods_name"));
}

#include "moc_batch_exp_query_form.cpp"
