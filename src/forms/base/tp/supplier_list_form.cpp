#include "forms/base/tp/supplier_list_form.h"

#include "forms/base/tp/tp_list_form_steps.h"
#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/partner/supplier_info_model.h"
#include "pages/base/supplier/batch_edit_supplier_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"

#include <QPointer>

namespace {
struct SupplierListSide {
    using Record = SupplierData;
    using Model = SupplierListModel;
    using PageArgs = SupplierPageArgs;
    using Page = SupplierInfoPage;
    using BatchPage = BatchEditSupplierPage;
    static constexpr const char *deleteAsk = "确认删除供应商【%s】";
    static constexpr const char *deleteCheckedAsk = "确认删除%s个供应商吗?";
    static constexpr const char *saleText = "去进货";
    static constexpr BillType saleBill = BillType::Purchase;
    static constexpr const char *moneyText = "去付款";
    static constexpr BillType moneyBill = BillType::Payment;
    static constexpr qint64 statementType = 0;
    static constexpr const char *pickFirst = "请选择供应商后修改";
    static QCoro::Task<std::optional<SupplierData>> load(qint64 id, bool *ok) { return SupplierInfoModel::loadSupplier(id, ok); }
    static std::optional<nlohmann::ordered_json> toJson(const SupplierData &s) { return SupplierDataToJson(s); }
    static QCoro::Task<bool> remove(SupplierListModel *model, QList<qint64> ids) { return model->deleteSupplier(std::move(ids)); }
    // The firm's default supplier stays until the settings name another.
    static std::optional<QString> refusal(qint64 id, const QString &name) {
        if (!Firm::defaultSupplier || Firm::defaultSupplier->id != id)
            return std::nullopt;
        return ttArgs(QStringLiteral("系统设置模块中，指定了【%s】为默认供应商，不能删除，你可以先调整系统设置中的默认供应商，再删除"),
                      {name});
    }
};
} // namespace

std::vector<LatticeColumnPtr> SupplierListForm::columns() {
    LatticeColumnOptions def;
    def.width = 140;
    def.print = false;
    def.enableSorting = false;
    def.skipCalc = true;
    def.formatter = [](const LatticeCell &c) {
        const qint64 defId = Firm::config ? Firm::config->defaultSplId.value_or(0) : 0;
        return QVariant(defId != 0 && c.value().toLongLong() == defId ? QStringLiteral("√") : QString());
    };
    return {nameColumn("供应商名称"),
            listColumn("tel", "联系电话", 120),
            listColumn("email", "电子邮箱", 150),
            listColumn("comment", "备注", 120),
            listColumn("create_time", "创建时间", 130,
                          [](const LatticeCell &c) { return QVariant(timeStrToDateTime(c.value().toString())); }),
            listColumn("ini_debt", "期初应付", 120, amountCell),
            listColumn("debt", "累计应付", 120, amountCell),
            listColumn("labels", "属性", 160, {}, false),
            statusColumn(),
            LatticeColumn::create(QStringLiteral("id"), tt(QStringLiteral("系统默认供应商")), LatticeColumnType::text(), def)};
}

SupplierListForm::SupplierListForm(QWidget *parent) : TpListFormBase({.id = 201, .pageSize = 50}, parent), m_model(new SupplierListModel(this)) {
    setObjectName(QStringLiteral("SupplierListForm"));
    Setup s;
    s.printTitle = tt(QStringLiteral("供应商资料"));
    s.importTip = tt(QStringLiteral("供应商导入"));
    s.importTitle = tt(QStringLiteral("供应商"));
    s.layoutKey = QStringLiteral("supplier_list_form");
    s.columns = columns();
    build(std::move(s));
}

QCoro::Task<QList<nlohmann::ordered_json>> SupplierListForm::loadRows(int page, int pageSize, std::optional<QString> field,
                                                                     std::optional<bool> asc) {
    const ScreenWork::Ticket self = work().alive();
    SupplierListModel::LoadArgs args;
    args.pageSize = pageSize;
    args.searchStr = m_searchText;
    args.labelId = labelId();
    args.gridSortField = field;
    args.gridSortAsc = asc;
    const auto rows = co_await self(m_model->loadList(page, args));
    if (!rows)
        co_return {};
    co_return pageRows<SupplierListSide>(page, *rows);
}

QCoro::Task<void> SupplierListForm::addPartner() {
    const ScreenWork::Ticket self = work().alive();
    SupplierPageArgs args;
    args.continueAllowed = true;
    args.label = selectedLabel();
    auto *page = new SupplierInfoPage(args);
    auto saves = std::make_shared<int>(0);
    connect(page, &SupplierInfoPage::recordSaved, page, [saves] { ++*saves; });
    const auto result = co_await self(Routes::inst().to(page));
    if (!result.held())
        co_return;
    const std::optional<SupplierData> saved = pageRecord<SupplierListSide>(result.answer());
    if (!saved)
        co_return;
    if (*saves > 1) {
        // Continue mode saved several: the list shows them from the service, at its top.
        reloadToTop();
        co_return;
    }
    if (const auto map = SupplierDataToJson(*saved))
        m_controller->insertRows({*map}, 0);
    scrollToTop();
}

QCoro::Task<void> SupplierListForm::modifyRow(LatticeRowPtr row) { return editRow<SupplierListSide>(std::move(row)); }

QCoro::Task<void> SupplierListForm::deleteRow(LatticeRowPtr row) { return deleteOne<SupplierListSide>(std::move(row), m_model); }

QCoro::Task<void> SupplierListForm::batchEdit() { return editChecked<SupplierListSide>(); }

QCoro::Task<void> SupplierListForm::batchDelete() { return deleteChecked<SupplierListSide>(m_model); }

QList<std::pair<QString, std::function<void(LatticeRowPtr)>>> SupplierListForm::rowCommands() {
    return partnerCommands<SupplierListSide>(m_model);
}

#include "moc_supplier_list_form.cpp"
