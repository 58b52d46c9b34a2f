#include "forms/base/tp/customer_list_form.h"

#include "forms/form_routes.h"
#include "model/cust_info_model.h"
#include "model/firm.h"
#include "model/tp_model.h"
#include "pages/base/customer/batch_edit_customer_page.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/customer/customer_list_filter.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"

#include "widgets/button/ex_icon_button.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {
LatticeColumnPtr custListColumn(const char *field, const char *title, double width,
                                std::function<QVariant(const LatticeCell &)> formatter = {}, bool serverSort = true) {
    LatticeColumnOptions o;
    o.width = width;
    o.formatter = std::move(formatter);
    o.enableSorting = serverSort;
    o.trueSort = serverSort; // the service sorts the whole list, not the loaded page
    return LatticeColumn::create(QString::fromUtf8(field), tt(QString::fromUtf8(title)), LatticeColumnType::text(), o);
}

QVariant custListAmount(const LatticeCell &cell) {
    const int digits = int(Firm::config ? Firm::config->decimalTotal.value_or(2) : 2);
    return numToStr(cell.value().toDouble(), {.emptyZero = true, .len = digits});
}

std::optional<CustomerData> custListRecord(const QVariant &result) {
    if (!result.canConvert<CustomerData>())
        return std::nullopt;
    return result.value<CustomerData>();
}
} // namespace

CustomerListForm::SourceIcon CustomerListForm::sourceIcon(const QVariant &source) {
    switch (source.isValid() && !source.isNull() ? source.toLongLong() : 0) {
    case 1: return {0xE799, QColor::fromRgba(0xFF59B21E)}; // mini-program
    case 2: return {0xE77F, QColor::fromRgba(0xFFEEA300)}; // web shop
    case 3: return {0xE7E6, QColor::fromRgba(0xFF59B21E)}; // all channels
    default: return {0xE7AE, QColor::fromRgba(0xFFCCCCCC)}; // offline
    }
}

std::vector<LatticeColumnPtr> CustomerListForm::columns() {
    LatticeColumnOptions img;
    img.width = 30;
    img.readOnly = true;
    img.print = false;
    img.enableSorting = false;
    img.cellPadding = QMarginsF();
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
    // The grid shows the channel's icon; export and print keep its name.
    LatticeColumnOptions source;
    source.width = 40;
    source.trueSort = true;
    source.formatter = [](const LatticeCell &c) {
        switch (c.value().toLongLong()) {
        case 1: return QVariant(tt(QStringLiteral("小程序")));
        case 2: return QVariant(tt(QStringLiteral("网店")));
        case 3: return QVariant(tt(QStringLiteral("全渠道")));
        default: return QVariant(QString());
        }
    };
    source.renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
        const SourceIcon icon = sourceIcon(ctx.cell ? ctx.cell->value() : QVariant());
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto *glyph = new ExIcon(icon.codePoint, icon.color, 20);
        glyph->setObjectName(QStringLiteral("sourceIcon"));
        row->addWidget(glyph, 0, Qt::AlignCenter);
        return box;
    };
    LatticeColumnOptions id;
    id.hide = true;
    id.print = false;
    id.enableSorting = false;
    return {
        LatticeColumn::create(QStringLiteral("img"), tt(QStringLiteral("图")), LatticeColumnType::text(), img),
        LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("客户名称")), LatticeColumnType::text(), name),
        custListColumn("tel", "联系电话", 120),
        custListColumn("email", "电子邮箱", 150),
        LatticeColumn::create(QStringLiteral("source"), tt(QStringLiteral("来源")), LatticeColumnType::text(), source),
        custListColumn("create_time", "创建时间", 130,
                       [](const LatticeCell &c) { return QVariant(timeStrToDateTime(c.value().toString())); }),
        custListColumn("level_name", "报价类型", 120),
        custListColumn("ini_debt", "期初欠款", 100, custListAmount),
        custListColumn("debt", "累计欠款", 100, custListAmount),
        custListColumn("discount", "享受折扣", 80,
                       [](const LatticeCell &c) {
                           if (c.value().isNull() || c.value().toDouble() == 1.0)
                               return QVariant(QString());
                           const int digits = int(Firm::config ? Firm::config->decimalDiscount.value_or(2) : 2);
                           return QVariant(numToStr(c.value().toDouble(), {.len = digits}));
                       }),
        custListColumn("birthday", "生日", 80, [](const LatticeCell &c) { return QVariant(timeStrToDate(c.value().toString())); }),
        custListColumn("labels", "属性", 160, {}, false),
        custListColumn("owner_name", "业务员", 90),
        custListColumn("settle_days", "结算期限", 70,
                       [](const LatticeCell &c) {
                           const qint64 days = c.value().toLongLong();
                           return QVariant(days == 0 ? QString() : QString::number(days) + tt(QStringLiteral("天")));
                       }),
        custListColumn("comment", "备注", 120),
        LatticeColumn::create(QStringLiteral("status"), tt(QStringLiteral("状态")), LatticeColumnType::text(), status),
        LatticeColumn::create(QStringLiteral("id"), QString(), LatticeColumnType::text(), id)};
}

CustomerListForm::CustomerListForm(QWidget *parent) : TpListFormBase(parent), m_model(new CustListModel(this)) {
    setObjectName(QStringLiteral("CustomerListForm"));
    if (auto stored = CustomerListDrawerData::loadStored())
        *m_model->drawerData = *stored;
    Setup s;
    s.moduleId = kModuleId;
    s.printTitle = tt(QStringLiteral("客户资料"));
    s.importTip = tt(QStringLiteral("客户导入"));
    s.importTitle = tt(QStringLiteral("客户"));
    s.filter = true;
    s.layoutKey = QStringLiteral("customer_list_form");
    s.pageSize = kPageSize;
    s.columns = columns();
    s.greyDisabled = true;
    build(std::move(s));
}

QCoro::Task<QList<nlohmann::ordered_json>> CustomerListForm::loadRows(int page, int pageSize, std::optional<QString> field,
                                                                     std::optional<bool> asc) {
    const ScreenWork::Ticket self = work().alive();
    CustListModel::LoadArgs args;
    args.labelId = labelId();
    args.gridSortField = PartnerListRules::customerSortField(field);
    args.gridSortAsc = asc;
    QList<nlohmann::ordered_json> maps;
    const QList<CustomerData> rows = co_await m_model->loadCustomerList(page, pageSize, m_searchText, args);
    if (!self)
        co_return maps;
    pageLoaded(page);
    for (const CustomerData &c : rows)
        if (const auto map = CustomerDataToJson(c))
            maps << *map;
    co_return maps;
}

void CustomerListForm::openFilter() { runFilter(); }

QCoro::Task<void> CustomerListForm::runFilter() {
    const ScreenWork::Ticket self = work().alive();
    const bool applied = co_await showCustomerListFilter(m_model->drawerData, QString::fromLatin1(CustomerListDrawerData::kSpKey));
    if (self && applied)
        reload();
}

QCoro::Task<void> CustomerListForm::addPartner() {
    const ScreenWork::Ticket self = work().alive();
    CustomerPageArgs args;
    args.continueAllowed = true;
    args.label = selectedLabel();
    const QVariant result = co_await Routes::inst().to(new CustomerInfoPage(args));
    if (self && result.isValid() && !result.isNull())
        reloadToTop();
}

QCoro::Task<void> CustomerListForm::modifyRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = rowId(row);
    if (!id)
        co_return;
    // The page shows and saves the stored record, never the row's few cells.
    ScreenWork::Busy busy = m_work.once("open");
    if (!busy)
        co_return;
    bool ok = false;
    const std::optional<CustomerData> record = co_await CustInfoModel::loadCustomerInfo(id, &ok);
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
    CustomerPageArgs args;
    args.record = record;
    args.continueAllowed = true;
    const std::optional<CustomerData> saved = custListRecord(co_await Routes::inst().to(new CustomerInfoPage(args)));
    if (!self || !saved)
        co_return;
    if (const auto map = CustomerDataToJson(*saved))
        m_controller->updateRow(*map, row);
}

QCoro::Task<void> CustomerListForm::deleteRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = rowId(row);
    if (!id)
        co_return;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除【%s】"), {row->value(QStringLiteral("name")).toString()});
    if (!co_await DialogHooks::showConfirm(ask) || !self)
        co_return;
    const QList<qint64> one{id};
    if (co_await m_model->deleteCust(one) && self) {
        m_checked.checkRow(id, false);
        m_controller->deleteRow({row});
    }
}

QCoro::Task<void> CustomerListForm::batchEdit() {
    const ScreenWork::Ticket self = work().alive();
    if (checkedIds().isEmpty()) {
        Toast::show(tt(QStringLiteral("请选择客户后修改")), 2000);
        co_return;
    }
    const QVariant result = co_await Routes::inst().to(new BatchEditCustomerPage(checkedIds(), false));
    if (self && result.toBool()) {
        clearChecked();
        reload();
    }
}

QCoro::Task<void> CustomerListForm::batchDelete() {
    const ScreenWork::Ticket self = work().alive();
    if (checkedIds().isEmpty())
        co_return;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除%s个客户吗?"), {QString::number(checkedIds().size())});
    if (!co_await DialogHooks::showConfirm(ask) || !self)
        co_return;
    if (co_await m_model->deleteCust(checkedIds()) && self) {
        clearChecked();
        reload();
    }
}

QCoro::Task<void> CustomerListForm::merge(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = rowId(row);
    if (!id)
        co_return;
    const QString name = row->value(QStringLiteral("name")).toString();
    const std::optional<Json> chosen = co_await TpModel::mergeTpSelect(name);
    if (!self || !chosen || !chosen->is_object())
        co_return;
    const auto dst = chosen->find("id");
    if (dst == chosen->end() || !dst->is_number_integer())
        co_return;
    if (!co_await TpModel::mergeTp(id, dst->get<qint64>()) || !self)
        co_return;
    const auto dstName = chosen->find("name");
    TipsRequest tips;
    tips.content = ttArgs(QStringLiteral("已将【%s】的资料合并到【%s】！"),
                          {name, dstName != chosen->end() && dstName->is_string()
                                     ? QString::fromStdString(dstName->get<std::string>())
                                     : QString()});
    co_await DialogHooks::showTips(tips);
    if (self)
        reload();
}

QList<std::pair<QString, std::function<void(LatticeRowPtr)>>> CustomerListForm::rowCommands() {
    const ScreenWork::Ticket self = work().alive();
    const auto bill = [](qint64 type) {
        return [type](LatticeRowPtr row) {
            if (const qint64 id = rowId(row))
                FormRoutes::goBillForm(type, {.tpId = id});
        };
    };
    return {{tt(QStringLiteral("去销售")), bill(4)},
            {tt(QStringLiteral("去收款")), bill(14)},
            {tt(QStringLiteral("去对账")), [self, this](LatticeRowPtr row) { if (self) this->openStatement(row, 1); }},
            {tt(QStringLiteral("价格跟踪")), [self, this](LatticeRowPtr row) { if (self) this->openPriceTrack(row); }},
            {tt(QStringLiteral("批量修改")), [self, this](LatticeRowPtr) { if (self) this->batchEdit(); }},
            {tt(QStringLiteral("批量删除")), [self, this](LatticeRowPtr) { if (self) this->batchDelete(); }},
            {tt(QStringLiteral("合并")), [self, this](LatticeRowPtr row) { if (self) this->merge(row); }}};
}

#include "moc_customer_list_form.cpp"
