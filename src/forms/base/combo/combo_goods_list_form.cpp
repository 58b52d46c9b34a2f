#include "forms/base/combo/combo_goods_list_form.h"

#include "forms/base/base_list_form.h"
#include "nav/form_routes.h"
#include "model/goods/combo_goods_rules.h"
#include "model/goods/goods_list_model.h"
#include "pages/base/combo/combo_goods_info_page.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
LatticeColumnPtr cglfColumn(const char *field, const char *title, double width, LatticeColumnTypePtr type,
                            LatticeColumnOptions o = {}) {
    o.width = width;
    o.readOnly = true;
    return LatticeColumn::create(QString::fromLatin1(field), tt(QString::fromUtf8(title)), std::move(type), std::move(o));
}
} // namespace

std::vector<LatticeColumnPtr> ComboGoodsListForm::columns() {
    LatticeColumnOptions photo;
    photo.cellPadding = QMarginsF();
    photo.enableSorting = false;
    photo.enableDropToResize = false;
    photo.print = false;
    LatticeColumnType::DoubleOptions qty;
    qty.decimalPoint = firmFormat().decimalQty.value_or(2);
    qty.emptyZero = false;
    LatticeColumnOptions status;
    status.print = false;
    status.trueSort = true;
    status.formatter = [](const LatticeCell &c) {
        return QVariant(c.value().toLongLong() == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用")));
    };
    LatticeColumnOptions created;
    created.trueSort = true;
    created.formatter = [](const LatticeCell &c) { return QVariant(timeStrToDateTime(c.value().toString())); };
    LatticeColumnOptions right;
    right.textAlign = LatticeColumnTextAlign::end;
    return {cglfColumn("photo", "图", 35, LatticeColumnType::image(), photo),
            cglfColumn("code", "套件编号", 80, LatticeColumnType::text()),
            cglfColumn("name", "套件名称", 160, LatticeColumnType::text()),
            cglfColumn("combo_names", "包含货品", 260, LatticeColumnType::text()),
            cglfColumn("combo_count", "合计款数", 80, LatticeColumnType::intType(true), right),
            cglfColumn("qty", "合计数量", 80, LatticeColumnType::doubleType(qty), right),
            cglfColumn("comment", "备注", 100, LatticeColumnType::text()),
            cglfColumn("status", "状态", 80, LatticeColumnType::text(), status),
            cglfColumn("create_time", "创建时间", 130, LatticeColumnType::text(), created)};
}

ComboGoodsListForm::ComboGoodsListForm(QWidget *parent)
    : BaseListForm({.id = combogoods::kModuleId, .pageSize = combogoods::kListPageSize}, parent) {
    setObjectName(QStringLiteral("ComboGoodsListForm"));
    auto *root = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    addTitle(tools, moduleId(), true);
    m_controller = new FormGridController(this);
    addExportPrint(tools, m_controller, tt(QStringLiteral("套件管理")));
    addAddButton(tools, QStringLiteral("comboAdd"), [this] { addCombo(); });
    root->addLayout(tools);

    FormGridParams gp = pagedGrid(columns(), QString::fromLatin1(combogoods::kLayoutKey));
    gp.mode = LatticeGridMode::select;
    gp.loadGridData = [](int page, int size, std::optional<QString>,
                         std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const QList<GoodsComboData> combos = co_await GoodsListModel::loadComboGoodsList(page, size);
        QList<nlohmann::ordered_json> maps;
        for (const GoodsComboData &c : combos)
            if (const auto map = GoodsComboDataToJson(c))
                maps << *map;
        co_return maps;
    };
    m_grid = new FormGrid(std::move(gp), this);
    root->addWidget(m_grid, 1);
}

ComboGoodsListForm::~ComboGoodsListForm() { delete m_grid; }

QCoro::Task<void> ComboGoodsListForm::addCombo() {
    const ScreenWork::Ticket self = work().alive();
    ToOptions options;
    options.width = 600;
    const auto result = co_await self(Routes::inst().to(new ComboGoodsInfoPage(std::nullopt), options));
    if (result.held() && result.answer().canConvert<GoodsComboData>())
        reload();
}

QCoro::Task<void> ComboGoodsListForm::modifyRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    if (!row)
        co_return;
    const std::optional<GoodsComboData> combo = GoodsComboDataFromJson(gridRowMap(*row));
    if (!combo)
        co_return;
    const auto result = co_await self(Routes::inst().to(new ComboGoodsInfoPage(combo)));
    if (result.held() && result.answer().canConvert<GoodsComboData>())
        reload();
}

QCoro::Task<void> ComboGoodsListForm::deleteRow(LatticeRowPtr row) {
    // A second press while this one runs (its question open or its request out) does nothing.
    const auto start = startRow(slot::remove, namedRow(row));
    if (!start)
        co_return;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除【%s】及其所有的明细"), {start->record.name});
    if (!(co_await start->busy(DialogHooks::showConfirm(ask))).yes())
        co_return;
    if ((co_await start->busy(GoodsListModel::deleteComboGoods(start->record.id))).yes())
        reload();
}

#include "moc_combo_goods_list_form.cpp"
