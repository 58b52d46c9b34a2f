#include "forms/base/owner/owner_list_form.h"

#include "nav/form_routes.h"
#include "model/config/owner_edit_state.h"
#include "model/config/owner_model.h"
#include "pages/base/owner/owner_info_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const char *const kOwnerListTitle = "员工资料";

std::vector<LatticeColumnPtr> ownerListColumns() {
    struct Col {
        const char *key;
        const char *title;
        double width;
        bool flag;
    };
    static const Col cols[] = {
        {"name", "姓名", 80, false},          {"code", "账号", 100, false},
        {"type", "类型", 120, false},         {"shop_name", "所属机构", 100, false},
        {"tel", "电话", 100, false},          {"admin", "管理员", 100, true},
        {"login", "登录系统", 80, true},      {"view_cost_price", "查看成本", 80, true},
        {"modify_goods", "删改商品", 80, true}, {"modify_tp", "删改往来单位", 100, true},
        {"modify_template", "删改打印模板", 100, true}, {"excel_import", "excel导入", 100, true},
        {"excel_export", "excel导出", 100, true}, {"modify_sale_price", "改价格", 80, true},
        {"place_bill", "下单入账", 80, true}, {"receipt_bill", "单据收款", 80, true},
        {"delete_bill", "删除单据", 80, true}, {"modify_bill", "回溯单据", 80, true},
        {"view_other_bill", "查看他人单据", 100, true},
    };
    std::vector<LatticeColumnPtr> out;
    for (const Col &c : cols) {
        LatticeColumnOptions o;
        o.width = c.width;
        if (c.flag) {
            o.formatter = [](const LatticeCell &cell) -> QVariant {
                return cell.value().toBool() ? QStringLiteral("√") : QString();
            };
            o.skipCalc = true;
        }
        out.push_back(LatticeColumn::create(QString::fromLatin1(c.key), tt(QString::fromUtf8(c.title)),
                                            LatticeColumnType::text(), o));
    }
    return out;
}
} // namespace

OwnerListForm::OwnerListForm(QWidget *parent) : BaseListForm({.id = 602, .pageSize = 40}, parent) {
    setObjectName(QStringLiteral("OwnerListForm"));
    auto *col = new QVBoxLayout(this);
    QHBoxLayout *bar = addToolRow(col, moduleId());
    addSearchBox(bar, 160, "姓名", "账号");
    m_controller = new FormGridController(this);
    addExportPrint(bar, m_controller, QString::fromUtf8(kOwnerListTitle));
    addAddButton(bar, QStringLiteral("add"), [this] { addOwner(); });

    addGrid(col, ownerListColumns(), QStringLiteral("owner_list_form"), pageSize(),
            [this](int page, int size) -> QCoro::Task<QList<Json>> {
                const auto q = this->pageQuery<OwnerListQuery>(page, size);
                const QList<OwnerData> rows = co_await OwnerModel::loadList(q);
                co_return gridRows(rows, ownerGridRow);
            });
}

QCoro::Task<void> OwnerListForm::addOwner() {
    const ScreenWork::Ticket self = work().alive();
    const auto r = co_await self(Routes::inst().to(new OwnerInfoPage()));
    if (r.held() && r.answer().typeId() == QMetaType::Bool && r.answer().toBool())
        reload();
}

QCoro::Task<void> OwnerListForm::modifyRow(LatticeRowPtr row) {
    const std::optional<OwnerData> record = rowRecord<OwnerData>(row);
    if (!record)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const auto r = co_await self(Routes::inst().to(new OwnerInfoPage(record)));
    if (r.held() && r.answer().typeId() == QMetaType::Bool && r.answer().toBool())
        reload();
}

QCoro::Task<void> OwnerListForm::deleteRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    RowDelete how;
    how.question = [](const QString &name) { return ttArgs(QStringLiteral("确认删除员工【%s】"), {name}); };
    how.remove = [](qint64 id) { return OwnerModel::deleteData(id); };
    if ((co_await self(deleteNamedRow(std::move(row), std::move(how)))).yes())
        reload();
}

#include "moc_owner_list_form.cpp"
