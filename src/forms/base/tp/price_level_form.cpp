#include "forms/base/tp/price_level_form.h"

#include "forms/base/base_list_form.h"
#include "model/config/firm.h"
#include "model/partner/partner_list_rules.h"
#include "model/goods/price_level_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
std::vector<LatticeColumnPtr> priceLevelColumns() {
    LatticeColumnOptions plain;
    LatticeColumnOptions type;
    type.formatter = [](const LatticeCell &c) { return QVariant(PriceLevelRules::typeText(c.value().toString())); };
    const auto mark = [] {
        LatticeColumnOptions o;
        o.skipCalc = true;
        o.formatter = [](const LatticeCell &c) { return QVariant(c.value().toBool() ? QStringLiteral("√") : QString()); };
        return o;
    };
    return {LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("报价类型")), LatticeColumnType::text(), plain),
            LatticeColumn::create(QStringLiteral("type"), tt(QStringLiteral("类型")), LatticeColumnType::text(), type),
            LatticeColumn::create(QStringLiteral("track"), tt(QStringLiteral("开启价格跟踪")), LatticeColumnType::text(), mark()),
            LatticeColumn::create(QStringLiteral("sys"), tt(QStringLiteral("系统")), LatticeColumnType::text(), mark())};
}
} // namespace

PriceLevelForm::PriceLevelForm(QWidget *parent) : BaseListForm({.id = 302, .pageSize = 50}, parent) {
    setObjectName(QStringLiteral("PriceLevelForm"));
    auto *col = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    addTitle(tools, moduleId(), true);
    addAddButton(tools, QStringLiteral("addLevel"), [this] { addLevel(); });
    col->addLayout(tools);
    m_controller = new FormGridController(this);
    FormGridParams gp = listGrid(m_controller, priceLevelColumns(), QStringLiteral("price_level_form"), pageSize());
    addRowCommands(gp);
    gp.loadGridData = [this](int page, int, std::optional<QString>, std::optional<bool>) { return loadPage(page); };
    m_grid = new FormGrid(std::move(gp));
    col->addWidget(m_grid, 1);
}

QCoro::Task<QList<nlohmann::ordered_json>> PriceLevelForm::loadPage(int page) {
    QList<nlohmann::ordered_json> maps;
    // All levels come at once: page 1 shows them, later pages add nothing.
    if (page > 1)
        co_return maps;
    co_await PriceLevelModel::loadPriceLevel();
    for (const PriceLevelData &l : PriceLevelRules::pageOf(page, Firm::priceLevelList))
        if (const auto map = PriceLevelDataToJson(l))
            maps << *map;
    co_return maps;
}

std::optional<PriceLevelData> PriceLevelForm::levelOfRow(const LatticeRowPtr &row) const {
    if (!row)
        return std::nullopt;
    bool ok = false;
    const qint64 id = row->value(QStringLiteral("id")).toLongLong(&ok);
    if (ok)
        for (const PriceLevelData &l : Firm::priceLevelList)
            if (l.id == id)
                return l;
    PriceLevelData l;
    if (ok)
        l.id = id;
    l.name = row->value(QStringLiteral("name")).toString();
    const QVariant sys = row->value(QStringLiteral("sys"));
    if (sys.isValid() && !sys.isNull())
        l.sys = sys.toBool();
    l.type = row->value(QStringLiteral("type")).toString();
    l.track = row->value(QStringLiteral("track")).toBool();
    return l;
}

QCoro::Task<void> PriceLevelForm::addLevel() {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    const auto saved = co_await busy(PriceLevelModel::postLevel());
    if (!saved)
        co_return;
    if (const auto map = PriceLevelDataToJson(*saved))
        m_controller->insertRows({*map}, int(m_controller->rows().size()));
}

QCoro::Task<void> PriceLevelForm::modifyRow(LatticeRowPtr row) {
    const auto start = startRow(slot::save, levelOfRow(row));
    if (!start)
        co_return;
    const auto saved = co_await start->busy(PriceLevelModel::postLevel(start->record));
    if (!saved)
        co_return;
    if (const auto map = PriceLevelDataToJson(*saved))
        m_controller->updateRow(*map, row);
}

QCoro::Task<void> PriceLevelForm::deleteRow(LatticeRowPtr row) {
    // A second press while this one runs (its question open or its request out) does nothing.
    const auto start = startRow(slot::remove, levelOfRow(row));
    if (!start)
        co_return;
    const PriceLevelData &level = start->record;
    const PriceLevelDeleteDecision d = PriceLevelRules::deleteDecision(level, Firm::defaultPriceLevel);
    if (d.kind != PriceLevelDeleteDecision::confirmWarning) {
        TipsRequest tips;
        tips.content = d.text;
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    ConfirmRequest ask;
    ask.content = d.text;
    ask.defOk = false;
    if (!(co_await start->busy(DialogHooks::showConfirm(ask))).yes())
        co_return;
    if ((co_await start->busy(PriceLevelModel::deleteLevel(level.id.value_or(0)))).yes())
        co_await m_controller->buildGridData(true);
}

#include "moc_price_level_form.cpp"
