#include "forms/base/tp/supplier_list_form.h"

#include "forms/form_routes.h"
#include "model/firm.h"
#include "model/supplier_info_model.h"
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
LatticeColumnPtr splListColumn(const char *field, const char *title, double width,
                               std::function<QVariant(const LatticeCell &)> formatter = {}, bool serverSort = true) {
    LatticeColumnOptions o;
    o.width = width;
    o.formatter = std::move(formatter);
    o.enableSorting = serverSort;
    o.trueSort = serverSort; // the service sorts the whole list, not the loaded page
    return LatticeColumn::create(QString::fromUtf8(field), tt(QString::fromUtf8(title)), LatticeColumnType::text(), o);
}

QVariant splListAmount(const LatticeCell &cell) {
    const int digits = int(Firm::config ? Firm::config->decimalTotal.value_or(2) : 2);
    return numToStr(cell.value().toDouble(), {.emptyZero = true, .len = digits});
}

std::optional<SupplierData> splListRecord(const QVariant &result) {
    if (!result.canConvert<SupplierData>())
        return std::nullopt;
    return result.value<SupplierData>();
}
} // namespace

std::vector<LatticeColumnPtr> SupplierListForm::columns() {
    LatticeColumnOptions name;
    name.width = 300;
    name.minWidth = 220;
    name.trueSort = true;
    LatticeColumnOptions status;
    status.width = 80;
    status.trueSort = true;
    status.print = false;
    status.formatter = [](const LatticeCell &c) {
        return QVariant(c.value().toLongLong() == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用")));
    };
    LatticeColumnOptions def;
    def.width = 140;
    def.print = false;
    def.enableSorting = false;
    def.skipCalc = true;
    def.formatter = [](const LatticeCell &c) {
        const qint64 defId = Firm::config ? Firm::config->defaultSplId.value_or(0) : 0;
        return QVariant(defId != 0 && c.value().toLongLong() == defId ? QStringLiteral("√") : QString());
    };
    return {LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("供应商名称")), LatticeColumnType::text(), name),
            splListColumn("tel", "联系电话", 120),
            splListColumn("email", "电子邮箱", 150),
            splListColumn("comment", "备注", 120),
            splListColumn("create_time", "创建时间", 130,
                          [](const LatticeCell &c) { return QVariant(timeStrToDateTime(c.value().toString())); }),
            splListColumn("ini_debt", "期初应付", 120, splListAmount),
            splListColumn("debt", "累计应付", 120, splListAmount),
            splListColumn("labels", "属性", 160, {}, false),
            LatticeColumn::create(QStringLiteral("status"), tt(QStringLiteral("状态")), LatticeColumnType::text(), status),
            LatticeColumn::create(QStringLiteral("id"), tt(QStringLiteral("系统默认供应商")), LatticeColumnType::text(), def)};
}

SupplierListForm::SupplierListForm(QWidget *parent) : TpListFormBase(parent), m_model(new SupplierListModel(this)) {
    setObjectName(QStringLiteral("SupplierListForm"));
    Setup s;
    s.moduleId = kModuleId;
    s.printTitle = tt(QStringLiteral("供应商资料"));
    s.importTip = tt(QStringLiteral("供应商导入"));
    s.importTitle = tt(QStringLiteral("供应商"));
    s.layoutKey = QStringLiteral("supplier_list_form");
    s.pageSize = kPageSize;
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
    QList<nlohmann::ordered_json> maps;
    const QList<SupplierData> rows = co_await m_model->loadList(page, args);
    if (!self)
        co_return maps;
    pageLoaded(page);
    for (const SupplierData &sd : rows)
        if (const auto map = SupplierDataToJson(sd))
            maps << *map;
    co_return maps;
}

QCoro::Task<void> SupplierListForm::addPartner() {
    const ScreenWork::Ticket self = work().alive();
    SupplierPageArgs args;
    args.continueAllowed = true;
    args.label = selectedLabel();
    auto *page = new SupplierInfoPage(args);
    auto saves = std::make_shared<int>(0);
    connect(page, &SupplierInfoPage::recordSaved, page, [saves] { ++*saves; });
    const std::optional<SupplierData> saved = splListRecord(co_await Routes::inst().to(page));
    if (!self || !saved)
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

QCoro::Task<void> SupplierListForm::modifyRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = rowId(row);
    if (!id)
        co_return;
    // The page shows and saves the stored record, never the row's few cells.
    ScreenWork::Busy busy = m_work.once("open");
    if (!busy)
        co_return;
    bool ok = false;
    const std::optional<SupplierData> record = co_await SupplierInfoModel::loadSupplier(id, &ok);
    if (!busy)
        co_return;
    busy.release();
    if (!ok)
        co_return;
    if (!record) {
        Toast::show(tt(QStringLiteral("所选项已删除或权限限制")));
        reload();
        co_return;
    }
    SupplierPageArgs args;
    args.record = record;
    args.continueAllowed = true;
    const std::optional<SupplierData> saved = splListRecord(co_await Routes::inst().to(new SupplierInfoPage(args)));
    if (!self || !saved)
        co_return;
    if (const auto map = SupplierDataToJson(*saved))
        m_controller->updateRow(*map, row);
}

QCoro::Task<void> SupplierListForm::deleteRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = rowId(row);
    if (!id)
        co_return;
    const QString name = row->value(QStringLiteral("name")).toString();
    if (Firm::defaultSupplier && Firm::defaultSupplier->id == id) {
        TipsRequest tips;
        tips.content = ttArgs(QStringLiteral("系统设置模块中，指定了【%s】为默认供应商，不能删除，你可以先调整系统设置中的默认供应商，再删除"),
                              {name});
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除供应商【%s】"), {name});
    if (!co_await DialogHooks::showConfirm(ask) || !self)
        co_return;
    const QList<qint64> one{id};
    if (co_await m_model->deleteSupplier(one) && self) {
        m_checked.checkRow(id, false);
        m_controller->deleteRow({row});
    }
}

QCoro::Task<void> SupplierListForm::batchEdit() {
    const ScreenWork::Ticket self = work().alive();
    if (checkedIds().isEmpty()) {
        Toast::show(tt(QStringLiteral("请选择供应商后修改")), 2000);
        co_return;
    }
    const QVariant result = co_await Routes::inst().to(new BatchEditSupplierPage(checkedIds(), false));
    if (self && result.toBool()) {
        clearChecked();
        reload();
    }
}

QCoro::Task<void> SupplierListForm::batchDelete() {
    const ScreenWork::Ticket self = work().alive();
    if (checkedIds().isEmpty())
        co_return;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除%s个供应商吗?"), {QString::number(checkedIds().size())});
    if (!co_await DialogHooks::showConfirm(ask) || !self)
        co_return;
    if (co_await m_model->deleteSupplier(checkedIds()) && self) {
        clearChecked();
        reload();
    }
}

QList<std::pair<QString, std::function<void(LatticeRowPtr)>>> SupplierListForm::rowCommands() {
    const ScreenWork::Ticket self = work().alive();
    const auto bill = [](qint64 type) {
        return [type](LatticeRowPtr row) {
            if (const qint64 id = rowId(row))
                FormRoutes::goBillForm(type, {.tpId = id});
        };
    };
    return {{tt(QStringLiteral("去进货")), bill(1)},
            {tt(QStringLiteral("去付款")), bill(13)},
            {tt(QStringLiteral("去对账")), [self, this](LatticeRowPtr row) { if (self) this->openStatement(row, 0); }},
            {tt(QStringLiteral("价格跟踪")), [self, this](LatticeRowPtr row) { if (self) this->openPriceTrack(row); }},
            {tt(QStringLiteral("批量修改")), [self, this](LatticeRowPtr) { if (self) this->batchEdit(); }},
            {tt(QStringLiteral("批量删除")), [self, this](LatticeRowPtr) { if (self) this->batchDelete(); }}};
}

#include "moc_supplier_list_form.cpp"
