#include "forms/base/subject/subject_list_form.h"

#include "forms/base/base_list_form.h"
#include "nav/form_routes.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_grid_tools.h"
#include "model/config/firm.h"
#include "model/config/shop_model.h"
#include "model/config/subject_model.h"
#include "pages/base/subject/subject_info_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

int amountDecimals() { return Firm::config ? int(Firm::config->decimalTotal.value_or(2)) : 2; }

std::vector<LatticeColumnPtr> subjectColumns(const QString &parCode) {
    const auto T = [](const char *s) { return tt(QString::fromUtf8(s)); };
    auto shop = LatticeColumn::create(QStringLiteral("shop_name"), T("机构"), LatticeColumnType::text(), {.width = 160});
    auto code = LatticeColumn::create(QStringLiteral("code"), T("科目代码"), LatticeColumnType::text(),
                                      {.width = 120, .skipCalc = true});
    auto name = LatticeColumn::create(QStringLiteral("name"), T("科目名称"), LatticeColumnType::text(), {.width = 160});
    auto total = LatticeColumn::create(
        QStringLiteral("total"), SubjectFamily::of(parCode).amountTitle,
        LatticeColumnType::doubleType({.decimalPoint = amountDecimals(), .emptyZero = true, .negative = true}),
        {.width = 120, .textAlign = LatticeColumnTextAlign::end, .showTotal = true});
    // Drawn bold in orange, with the amount digits.
    total->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        const QString text = c.column && c.cell ? c.column->formattedValueForDisplay(c.cell) : QString();
        auto *label = plainLabel(text, textStyle(13, QColor::fromRgba(0xFFEEA300), true));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    auto sys = LatticeColumn::create(QStringLiteral("sys"), T("系统"), LatticeColumnType::text(),
                                     {.width = 60,
                                      .formatter = [](const LatticeCell &c) -> QVariant {
                                          return c.value().toBool() ? QStringLiteral("√") : QString();
                                      },
                                      .skipCalc = true});
    auto sort = LatticeColumn::create(QStringLiteral("sort_id"), T("序号"), LatticeColumnType::intType(false),
                                      {.width = 60});
    return {shop, code, name, total, sys, sort};
}

} // namespace

SubjectListForm::SubjectListForm(QString parCode, QWidget *parent) : QWidget(parent), m_parCode(std::move(parCode)) {
    setObjectName(QStringLiteral("SubjectListForm"));
    ShopListData all;
    all.id = 0;
    all.name = tt(QStringLiteral("全部机构"));
    m_shops << all;

    auto *col = new QVBoxLayout(this);
    m_bar = BaseListForm::addToolRow(col, SubjectFamily::of(m_parCode).module);
    rebuildShopMenu();
    SearchEditor *searchField = addToolSearch(m_bar, 260, std::nullopt, [this](const QString &text) { search(text); });
    searchField->setObjectName(QStringLiteral("search"));
    BaseListForm::addAddButton(m_bar, QStringLiteral("add"), [this] { addSubject(); });

    m_controller = new FormGridController(this);
    FormGridParams gp = BaseListForm::listGrid(m_controller, subjectColumns(m_parCode), QStringLiteral("subject_list_form"), kPageSize);
    gp.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify};
    gp.showSumFooter = true;
    const ScreenWork::Ticket self = work().alive();
    gp.loadGridData = [self, this](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
        if (!self)
            co_return QList<Json>{};
        AccountListQuery q;
        q.page = page;
        q.pageSize = size;
        q.searchStr = this->m_search;
        q.shopId = this->m_shops.value(this->m_shopIndex).id.value_or(0);
        const QList<SubjectAccountData> rows = co_await SubjectModel::loadAccountList(this->m_parCode, q);
        QList<Json> out;
        for (const SubjectAccountData &r : rows)
            out << recordToJson(r).value_or(Json::object());
        co_return out;
    };
    gp.onDeleteRow = [self, this](const LatticeRowPtr &row) {
        if (self && row)
            this->deleteRow(gridRowMap(*row));
    };
    gp.onOpenRow = [self, this](const LatticeRowPtr &row, int, LatticeColumn *column) {
        if (self && row)
            this->openRow(gridRowMap(*row), column ? column->field : QString());
    };
    m_grid = new FormGrid(std::move(gp), this);
    col->addWidget(m_grid, 1);
    loadShops();
}

SubjectListForm::~SubjectListForm() = default;

QStringList SubjectListForm::shopNames() const {
    QStringList out;
    for (const ShopListData &s : m_shops)
        out << s.name;
    return out;
}

void SubjectListForm::rebuildShopMenu() {
    MenuButtonParams mp;
    mp.texts = shopNames();
    mp.selectedIndex = m_shopIndex;
    const ScreenWork::Ticket self = work().alive();
    mp.onSelected = [self, this](int i) {
        if (self)
            this->chooseShop(i);
    };
    auto *menu = new MenuButton(mp);
    menu->setObjectName(QStringLiteral("shopMenu"));
    if (m_shopMenu) {
        delete m_bar->replaceWidget(m_shopMenu, menu);
        m_shopMenu->deleteLater();
    } else {
        m_bar->addWidget(menu);
    }
    m_shopMenu = menu;
}

QCoro::Task<void> SubjectListForm::loadShops() {
    const ScreenWork::Ticket self = work().alive();
    ShopListQuery q;
    const auto shops = co_await self(ShopModel::loadList(q));
    if (!shops)
        co_return;
    m_shops.append(*shops);
    rebuildShopMenu();
}

void SubjectListForm::reload() { m_controller->buildGridData(true); }

void SubjectListForm::chooseShop(int index) {
    if (index < 0 || index >= m_shops.size())
        return;
    m_shopIndex = index;
    rebuildShopMenu();
    reload();
}

void SubjectListForm::search(const QString &text) {
    m_search = text;
    reload();
}

QCoro::Task<void> SubjectListForm::addSubject() {
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(Routes::inst().to(new SubjectInfoPage(std::nullopt, m_parCode, true)))).held())
        reload();
}

QCoro::Task<void> SubjectListForm::deleteRow(Json row) {
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const QString name = QString::fromStdString(row.value("name", std::string()));
    const QString code = QString::fromStdString(row.value("code", std::string()));
    if (!DialogHooks::showConfirm)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除【%s】"), {name});
    if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return;
    const ScreenWork::Answer<bool> deleted = co_await self(SubjectModel::deleteSubject(code));
    if (deleted.yes())
        reload();
}

QCoro::Task<void> SubjectListForm::openRow(Json row, QString field) {
    const std::optional<SubjectAccountData> record = recordFromJson<SubjectAccountData>(row);
    if (!record)
        co_return;
    if (field == QLatin1String("total")) {
        financerules::LedgerRequest ledger;
        ledger.subject.shopId = record->shopId.value_or(0);
        ledger.subject.subjectCode = record->code;
        ledger.subject.subjectName = record->name;
        ledger.subject.total = record->total.value_or(0);
        ledger.shopId = record->shopId.value_or(0);
        ledger.title = record->name + tt(QStringLiteral("明细账"));
        FormRoutes::newTab(new FinanceDetailForm(ledger), route::FinanceDetailForm, ledger.title);
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    const auto result = co_await self(Routes::inst().to(new SubjectInfoPage(record, m_parCode, false)));
    if (result.held() && result.answer().isValid())
        reload();
}

#include "moc_subject_list_form.cpp"
