#include "forms/report/stock/sn_track_form.h"

#include "entity/bill/bill_type.h"
#include "nav/form_routes.h"
#include "forms/report/report_grid_tools.h"
#include "model/config/firm.h"
#include "model/report/report_rows.h"
#include "model/stock/stock_model.h"
#include "util/language.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
using SntJson = nlohmann::ordered_json;
constexpr int kSnTrackModule = 410;
constexpr int kSnTrackPageSize = 40;
} // namespace

SnTrackForm::SnTrackForm(QWidget *parent) : ReportToolbarForm(QStringLiteral("SnTrackForm"), parent) {
    Tools tools;
    tools.moduleId = kSnTrackModule;
    tools.title = tt(QStringLiteral("序列号跟踪"));
    tools.search = Search{.width = 260,
                          .hint = tt(QStringLiteral("此处输入或扫码序列号查询")),
                          .onSearch = [this](const QString &s) { search(s); },
                          .name = QStringLiteral("snTrackSearch")};
    buildTools(std::move(tools));

    using LCT = LatticeColumnType;
    auto text = [](const char *key, const char *t, double width) {
        return LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(t)), LCT::text(), {.width = width});
    };
    auto type = text("type_id", "单据类型", 100);
    // Export and print carry the type's name, not its id.
    type->formatter = [](const LatticeCell &cell) { return QVariant(Firm::billTypeName(cell.value().toLongLong())); };
    type->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        BillTypeIconParams bp;
        bp.typeId = billTypeKept(c.row->value(QStringLiteral("type_id")).toLongLong());
        bp.showName = true;
        return new BillTypeIcon(bp);
    };
    FormGridParams p = numberedGrid(gridController(), QStringLiteral("sn_track_form"), kSnTrackPageSize, false);
    p.cellTextStyle = cellText13();
    p.columns = {text("sn_code", "序列号", 100),
                 text("goods_name", "货品名称", 120),
                 LatticeColumn::create(QStringLiteral("date"), tt(QStringLiteral("业务日期")), LCT::date(), {.width = 80}),
                 LatticeColumn::create(QStringLiteral("create_time"), tt(QStringLiteral("创建时间")), LCT::dateTime(), {.width = 120}),
                 LatticeColumn::create(QStringLiteral("account_time"), tt(QStringLiteral("下单时间")), LCT::dateTime(), {.width = 120}),
                 type,
                 text("code", "单据编号", 100),
                 text("whse_name", "仓库", 80),
                 text("whse_ex_name", "扩展仓库", 80),
                 text("tp_name", "往来单位", 140),
                 text("comment", "备注", 200),
                 text("summary", "摘要", 200)};
    p.loadGridData = [this](int page, int size, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<QList<SntJson>> {
        const QList<SnTrackData> rows = co_await StockModel::snTrackList(page, size, m_search);
        QList<SntJson> maps;
        int leftOut = 0;
        for (SnTrackData r : rows) {
            // The writer needs both ids; a row without them opens nothing.
            r.id = r.id.value_or(0);
            r.typeId = r.typeId.value_or(BillType::Opening);
            if (std::optional<SntJson> map = ReportRows::row(r, leftOut))
                maps.append(std::move(*map));
        }
        ReportRows::tellLeftOut(leftOut);
        co_return maps;
    };
    openRowsOnDoubleTap(p, [this](const nlohmann::ordered_json &row) { openRow(row); });
    buildGrid(std::move(p));
}

void SnTrackForm::search(const QString &text) {
    m_search = text;
    gridController()->buildGridData(true);
}

SntJson SnTrackForm::gridBills() const {
    SntJson list = SntJson::array();
    for (const LatticeRowPtr &r : gridController()->rows()) {
        const SntJson map = gridRowMap(*r);
        list.push_back({{"id", rowWholeNumber(map, "id").value_or(0)}, {"typeId", rowWholeNumber(map, "type_id").value_or(0)}});
    }
    return list;
}

void SnTrackForm::openRow(const SntJson &row) {
    const BillType type = billTypeKept(rowWholeNumber(row, "type_id").value_or(0));
    if (type == BillType::Opening)
        return;
    BillFormOptions options;
    options.billId = rowWholeNumber(row, "id").value_or(0);
    options.nextBillList = gridBills();
    FormRoutes::goBillForm(type, options);
}

#include "moc_sn_track_form.cpp"
