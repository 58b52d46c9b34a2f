#include "pages/base/goods/select_unit_widget.h"

#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "model/stock/init_goods_stock_rules.h"
#include "model/goods/price_level_model.h"
#include "model/goods/select_unit_rules.h"
#include "pages/base/goods/goods_section_util.h"
#include "pages/base/goods/select_spec_page.h"
#include "pages/base/goods/select_unit_page.h"
#include "util/language.h"
#include "util/pub_item.h"
#include "util/state_notify.h"
#include "widgets/common_widget/painted_marks.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/grid/grid_editor.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace {
std::optional<PriceLevelData> selectUnitLevelOf(const GridEditorController &c, int column) {
    if (column < 0 || column >= c.columns.size())
        return std::nullopt;
    for (const PriceLevelData &l : Firm::priceLevelList)
        if (QString::number(l.id.value_or(0)) == c.columns[column].key)
            return l;
    return std::nullopt;
}
} // namespace

SelectUnitWidget::SelectUnitWidget(GoodsInfoModel *model, GridEditorController *controller, QWidget *parent)
    : QWidget(parent), m_model(model), m_controller(controller), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void SelectUnitWidget::rebuild() {
    goodsSectionClear(m_layout);
    const UnitData &unit = m_model->selectUnit;
    ClickItemParams p;
    p.label = tt(QStringLiteral("单位")) + QLatin1Char('\n') + tt(QStringLiteral("规格"));
    p.labelWidth = 80;
    p.value = QStringLiteral("┋%1┋\n%2[%3]")
                  .arg(unit.name.value_or(QString()), UnitType::getTypeName(unit.unitType.value_or(0)),
                       unit.specNames.value_or(GoodsInfoModel::specNamesText(unit)));
    p.onTap = [this] { _selectUnitDialog(); };
    m_unitRow = new ClickItem(p);
    m_unitRow->setObjectName(QStringLiteral("unitRow"));
    m_layout->addWidget(m_unitRow);

    GridEditorStyle style;
    style.valueFont = textStyle(14, WidgetTheme::primary(), true).font();
    style.valueColor = WidgetTheme::primary();
    style.lineColor = WidgetTheme::outline();
    style.decimals = int(Firm::config ? Firm::config->decimalPrice.value_or(2) : 2);
    CornerSlashParams corner;
    corner.lineColor = WidgetTheme::outline();
    corner.onAddQuoteType = [this] { addLevel(); };
    corner.onAddSpec = [this] { addSpecs(); };
    m_grid = new GridEditor(m_controller, style, new CornerSlash(corner));
    m_grid->setObjectName(QStringLiteral("priceGrid"));
    connect(m_grid, &GridEditor::cellChanged, this,
            [this](const QString &column, const QString &, int row, const QString &text) { priceChanged(column, row, text); });
    connect(m_grid, &GridEditor::rowTapped, this, [this](int row) { editSpec(row); });
    connect(m_grid, &GridEditor::titleTapped, this, [this](int column) { editLevel(column); });
    connect(m_grid, &GridEditor::deleteColumnTapped, this, [this](int column) { deleteLevel(column); });
    m_layout->addWidget(m_grid);
}

void SelectUnitWidget::priceChanged(const QString &columnKey, int row, const QString &text) {
    if (SelectUnitRules::fillMultiPackage(*m_model, *m_controller, columnKey, row, text))
        m_grid->refresh();
}

void SelectUnitWidget::afterUnitChange() {
    m_controller->buildPriceData(*m_model);
    InitGoodsStock::publishUpdate(*m_model);
    rebuild();
}

QCoro::Task<void> SelectUnitWidget::_selectUnitDialog() {
    const ScreenWork::Ticket self = work().alive();
    ScaffoldDialogOptions o;
    o.width = 800;
    o.barrierDismissible = false;
    const ScreenWork::Answer<QVariant> answer = co_await self(showScaffoldDialog(new SelectUnitPage(m_model->selectUnit, m_model), o));
    if (!answer.held() || !answer.answer().isValid())
        co_return;
    const std::optional<UnitData> unit = SelectUnitPage::unitFromResult(answer.answer());
    if (!unit)
        co_return;
    m_model->selectUnit = *unit;
    afterUnitChange();
}

QCoro::Task<void> SelectUnitWidget::editSpec(int row) {
    if (row < 1 || row >= m_controller->rows.size())
        co_return;
    const qint64 specId = m_controller->rows[row].key.toLongLong();
    const UnitData &unit = m_model->selectUnit;
    const UnitDataSpecList *spec = nullptr;
    for (const UnitDataSpecList &s : unit.specList)
        if (s.id == specId)
            spec = &s;
    if (!spec)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<Json> answer =
        co_await self(showSpecInputDialog(unit.name.value_or(QString()), spec->name, unit.unitType.value_or(0), spec->unitRate,
                                          spec->id == unit.defaultSpecId));
    if (!self || !SelectUnitRules::applySpecAnswer(*m_model, specId, answer))
        co_return;
    m_controller->buildPriceData(*m_model);
    rebuild();
    InitGoodsStock::publishUpdate(*m_model);
}

QCoro::Task<void> SelectUnitWidget::addLevel() {
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    if (!co_await busy(PriceLevelModel::postLevel()))
        co_return;
    m_controller->buildPriceData(*m_model);
    rebuild();
}

QCoro::Task<void> SelectUnitWidget::addSpecs() {
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    const ScreenWork::Ticket self = work().alive();
    if (!(co_await self(SelectUnitRules::mayAddSpec(m_model->selectUnit.unitType.value_or(0)))).yes())
        co_return;
    ScaffoldDialogOptions o;
    o.width = 600;
    // The picker works on the model itself; "放弃" puts the choice back as it was when opened.
    const UnitData opened = m_model->selectUnit;
    const ScreenWork::Answer<QVariant> answer = co_await self(showScaffoldDialog(new SelectSpecPage(m_model), o));
    if (!answer.held())
        co_return;
    if (answer.answer().toBool() != true) {
        UnitData &unit = m_model->selectUnit;
        bool added = false;
        for (UnitDataSpecList &s : unit.specList) {
            const UnitDataSpecList *before = nullptr;
            for (const UnitDataSpecList &was : opened.specList)
                if (was.id == s.id)
                    before = &was;
            // A spec stored meanwhile stays in the unit, not chosen.
            s.select = before ? before->select : false;
            added = added || !before;
        }
        // The type a stored spec needed stays; otherwise it is put back too.
        if (!added)
            unit.unitType = opened.unitType;
        if (unit.specNames)
            unit.specNames = GoodsInfoModel::specNamesText(unit);
        if (!added)
            co_return; // as opened: the grids still show it
    }
    // The grids follow the unit whenever its spec list changed, so they and the save agree.
    afterUnitChange();
}

QCoro::Task<void> SelectUnitWidget::editLevel(int column) {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    const std::optional<PriceLevelData> level = selectUnitLevelOf(*m_controller, column);
    if (!level)
        co_return;
    const std::optional<PriceLevelData> saved = co_await busy(PriceLevelModel::postLevel(level));
    if (!saved)
        co_return;
    m_controller->buildPriceData(*m_model);
    rebuild();
}

QCoro::Task<void> SelectUnitWidget::deleteLevel(int column) {
    // A second press while the delete is asked for or sent sends nothing.
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const std::optional<PriceLevelData> level = selectUnitLevelOf(*m_controller, column);
    if (!level)
        co_return;
    if (!(co_await busy(SelectUnitRules::deleteLevel(*level))).yes())
        co_return;
    m_controller->buildPriceData(*m_model);
    rebuild();
}

#include "moc_select_unit_widget.cpp"
