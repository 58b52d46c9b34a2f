#include "forms/base/tp/customer_list_form.h"

#include "forms/base/tp/tp_list_form_steps.h"
#include "nav/form_routes.h"
#include "model/partner/cust_info_model.h"
#include "model/config/firm.h"
#include "model/config/tp_model.h"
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
struct CustomerListSide {
    using Record = CustomerData;
    using Model = CustListModel;
    using PageArgs = CustomerPageArgs;
    using Page = CustomerInfoPage;
    using BatchPage = BatchEditCustomerPage;
    static constexpr const char *deleteAsk = "确认删除【%s】";
    static constexpr const char *deleteCheckedAsk = "确认删除%s个客户吗?";
    static constexpr const char *saleText = "去销售";
    static constexpr BillType saleBill = BillType::Sale;
    static constexpr const char *moneyText = "去收款";
    static constexpr BillType moneyBill = BillType::Receipt;
    static constexpr qint64 statementType = 1;
    static constexpr const char *pickFirst = "请选择客户后修改";
    static QCoro::Task<std::optional<CustomerData>> load(qint64 id, bool *ok) { return CustInfoModel::loadCustomerInfo(id, ok); }
    static std::optional<nlohmann::ordered_json> toJson(const CustomerData &c) { return CustomerDataToJson(c); }
    static QCoro::Task<bool> remove(CustListModel *model, QList<qint64> ids) { return model->deleteCust(std::move(ids)); }
    static std::optional<QString> refusal(qint64, const QString &) { return std::nullopt; }
};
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
        nameColumn("客户名称"),
        listColumn("tel", "联系电话", 120),
        listColumn("email", "电子邮箱", 150),
        LatticeColumn::create(QStringLiteral("source"), tt(QStringLiteral("来源")), LatticeColumnType::text(), source),
        listColumn("create_time", "创建时间", 130,
                       [](const LatticeCell &c) { return QVariant(timeStrToDateTime(c.value().toString())); }),
        listColumn("level_name", "报价类型", 120),
        listColumn("ini_debt", "期初欠款", 100, amountCell),
        listColumn("debt", "累计欠款", 100, amountCell),
        listColumn("discount", "享受折扣", 80,
                       [](const LatticeCell &c) {
                           if (c.value().isNull() || c.value().toDouble() == 1.0)
                               return QVariant(QString());
                           const int digits = int(Firm::config ? Firm::config->decimalDiscount.value_or(2) : 2);
                           return QVariant(numToStr(c.value().toDouble(), {.len = digits}));
                       }),
        listColumn("birthday", "生日", 80, [](const LatticeCell &c) { return QVariant(timeStrToDate(c.value().toString())); }),
        listColumn("labels", "属性", 160, {}, false),
        listColumn("owner_name", "业务员", 90),
        listColumn("settle_days", "结算期限", 70,
                       [](const LatticeCell &c) {
                           const qint64 days = c.value().toLongLong();
                           return QVariant(days == 0 ? QString() : QString::number(days) + tt(QStringLiteral("天")));
                       }),
        listColumn("comment", "备注", 120),
        statusColumn(),
        LatticeColumn::create(QStringLiteral("id"), QString(), LatticeColumnType::text(), id)};
}

CustomerListForm::CustomerListForm(QWidget *parent) : TpListFormBase({.id = 301, .pageSize = 40}, parent), m_model(new CustListModel(this)) {
    setObjectName(QStringLiteral("CustomerListForm"));
    if (auto stored = CustomerListDrawerData::loadStored())
        *m_model->drawerData = *stored;
    Setup s;
    s.printTitle = tt(QStringLiteral("客户资料"));
    s.importTip = tt(QStringLiteral("客户导入"));
    s.importTitle = tt(QStringLiteral("客户"));
    s.filter = true;
    s.layoutKey = QStringLiteral("customer_list_form");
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
    const auto rows = co_await self(m_model->loadCustomerList(page, pageSize, m_searchText, args));
    if (!rows)
        co_return {};
    co_return pageRows<CustomerListSide>(page, *rows);
}

void CustomerListForm::openFilter() { runFilter(); }

QCoro::Task<void> CustomerListForm::runFilter() {
    const ScreenWork::Ticket self = work().alive();
    const auto applied = co_await self(showCustomerListFilter(m_model->drawerData, QString::fromLatin1(CustomerListDrawerData::kSpKey)));
    if (applied.yes())
        reload();
}

QCoro::Task<void> CustomerListForm::addPartner() {
    const ScreenWork::Ticket self = work().alive();
    CustomerPageArgs args;
    args.continueAllowed = true;
    args.label = selectedLabel();
    const auto result = co_await self(Routes::inst().to(new CustomerInfoPage(args)));
    if (result.held() && result.answer().isValid() && !result.answer().isNull())
        reloadToTop();
}

QCoro::Task<void> CustomerListForm::modifyRow(LatticeRowPtr row) { return editRow<CustomerListSide>(std::move(row)); }

QCoro::Task<void> CustomerListForm::deleteRow(LatticeRowPtr row) { return deleteOne<CustomerListSide>(std::move(row), m_model); }

QCoro::Task<void> CustomerListForm::batchEdit() { return editChecked<CustomerListSide>(); }

QCoro::Task<void> CustomerListForm::batchDelete() { return deleteChecked<CustomerListSide>(m_model); }

QCoro::Task<void> CustomerListForm::merge(LatticeRowPtr row) {
    // A second press while this one runs (its question open or its request out) does nothing.
    const auto start = startRow(slot::merge, namedRow(row));
    if (!start)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const auto &[id, name] = start->record;
    const auto picked = co_await self(TpModel::mergeTpSelect(name));
    if (!picked || !picked->is_object())
        co_return;
    const std::optional<Json> &chosen = picked;
    const auto dst = chosen->find("id");
    if (dst == chosen->end() || !dst->is_number_integer())
        co_return;
    if (!(co_await self(TpModel::mergeTp(id, dst->get<qint64>()))).yes())
        co_return;
    const auto dstName = chosen->find("name");
    TipsRequest tips;
    tips.content = ttArgs(QStringLiteral("已将【%s】的资料合并到【%s】！"),
                          {name, dstName != chosen->end() && dstName->is_string()
                                     ? QString::fromStdString(dstName->get<std::string>())
                                     : QString()});
    if (co_await self(DialogHooks::showTips(tips)))
        reload();
}

QList<std::pair<QString, std::function<void(LatticeRowPtr)>>> CustomerListForm::rowCommands() {
    const ScreenWork::Ticket self = work().alive();
    auto commands = partnerCommands<CustomerListSide>(m_model);
    commands.append({tt(QStringLiteral("合并")), [self, this](LatticeRowPtr row) { if (self) this->merge(row); }});
    return commands;
}

#include "moc_customer_list_form.cpp"
