#include "pages/base/goods/select_unit_page.h"

#include "model/goods/goods_info_model.h"
#include "model/goods/select_unit_page_state.h"
#include "pages/base/goods/goods_section_util.h"
#include "pages/base/goods/goods_spec_action.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/pub_item.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

SelectUnitPage::SelectUnitPage(const UnitData &present, GoodsInfoModel *model, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<SelectUnitPageState>(present, model)), m_model(model) {
    setObjectName(QStringLiteral("selectUnitPage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_titleHost = new QVBoxLayout;
    col->addLayout(m_titleHost);
    auto *heads = new QWidget;
    auto *headRow = new QHBoxLayout(heads);
    headRow->setContentsMargins(10, 4, 10, 4);
    headRow->addWidget(plainLabel(tt(QStringLiteral("改")), textStyle(13, WidgetTheme::grey())), 3);
    headRow->addWidget(plainLabel(tt(QStringLiteral("单位名称")), textStyle(13, WidgetTheme::grey())), 5);
    headRow->addWidget(plainLabel(tt(QStringLiteral("规格明细")), textStyle(13, WidgetTheme::grey())), 14);
    col->addWidget(heads);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("unitList"));
    m_scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(10, 0, 10, 10);
    m_scroll->setWidget(body);
    m_scroll->verticalScrollBar()->setSingleStep(50);
    m_scroll->verticalScrollBar()->setPageStep(50);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { _listenScroll(v); });
    col->addWidget(m_scroll, 1);
    setMinimumHeight(500);
    rebuild();
    loadData(true);
}

SelectUnitPage::~SelectUnitPage() = default;

std::optional<UnitData> SelectUnitPage::unitFromResult(const QVariant &result) {
    if (result.typeId() != QMetaType::QString)
        return std::nullopt;
    const Json map = Json::parse(result.toString().toStdString(), nullptr, false);
    return map.is_object() ? UnitDataFromJson(map) : std::nullopt;
}

void SelectUnitPage::closeWith(const UnitData &unit) {
    const std::optional<Json> json = UnitDataToJson(unit);
    closeDialog(this, QString::fromStdString(json ? json->dump() : std::string("null")));
}

void SelectUnitPage::_listenScroll(int value) {
    if (m_state->wantsMore(value, m_scroll->verticalScrollBar()->maximum()))
        loadData(false);
}

QCoro::Task<void> SelectUnitPage::loadData(bool refresh) {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_state->loadData(refresh)))
        rebuild();
}

QWidget *SelectUnitPage::buildTitle() {
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(5, 5, 10, 5);
    row->addWidget(goodsIconButton(0xE7BA, QStringLiteral("closeButton"), [this] { closeDialog(this); }));
    row->addWidget(plainLabel(tt(QStringLiteral("单位规格")), textStyle(16, {}, true)));
    if (!m_state->searchText.isEmpty()) {
        row->addWidget(plainLabel(m_state->searchText, textStyle(13, QColor(0xFF, 0x98, 0x00)), QStringLiteral("searchText")));
        row->addWidget(goodsIconButton(0xE701, QStringLiteral("clearSearch"), [this] {
            m_state->setSearch(QString());
            loadData(true);
        }));
    }
    row->addStretch(1);
    row->addWidget(goodsIconButton(0xE77C, QStringLiteral("searchButton"), [this] { search(); }));
    row->addWidget(goodsIconButton(0xE6E0, QStringLiteral("addButton"), [this] { addUnit(); }));
    GoodsSectionButton keep;
    keep.icon = 0xE61A;
    keep.text = tt(QStringLiteral("保存"));
    keep.style = textStyle(14, WidgetTheme::primary());
    keep.name = QStringLiteral("saveButton");
    keep.onPressed = [this] { save(); };
    row->addWidget(goodsSectionButton(keep));
    return bar;
}

QWidget *SelectUnitPage::buildRow(int index) {
    const UnitData &u = m_state->units[index];
    const bool chosen = m_state->isSelected(u);
    auto *rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("unitRow%1").arg(index));
    if (chosen) {
        rowWidget->setAutoFillBackground(true);
        QPalette pal = rowWidget->palette();
        QColor tint = WidgetTheme::primary();
        tint.setAlpha(30);
        pal.setColor(QPalette::Window, tint);
        rowWidget->setPalette(pal);
    }
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 4, 0, 4);
    auto *editCell = new QWidget;
    auto *editRow = new QHBoxLayout(editCell);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->addWidget(goodsIconButton(0xE641, QStringLiteral("editUnit"), [this, index] { editUnit(index); }));
    editRow->addStretch(1);
    row->addWidget(editCell, 3);
    QString name = u.name.value_or(QString());
    if (!u.dualName.value_or(QString()).isEmpty())
        name += QLatin1Char(',') + *u.dualName;
    GoodsSectionButton nameButton;
    nameButton.text = name + QLatin1Char('\n') + UnitType::getTypeName(u.unitType.value_or(0));
    nameButton.style = chosen ? textStyle(14, WidgetTheme::primary(), true) : textStyle(14);
    nameButton.name = QStringLiteral("unitName");
    nameButton.onPressed = [this, index] { pressRow(index); };
    row->addWidget(goodsSectionButton(nameButton), 5);
    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < u.specList.size(); ++i) {
        const UnitDataSpecList &s = u.specList[i];
        GoodsSectionButton chip;
        chip.text = s.unitRate != 1.0 ? s.name + QLatin1Char(':') + numToStr(s.unitRate) : s.name;
        chip.name = QStringLiteral("specChip");
        chip.height = 30;
        if (chosen && s.select) {
            chip.fill = WidgetTheme::primary();
            chip.style = textStyle(13, Qt::white);
        } else {
            chip.border = chosen ? WidgetTheme::primary() : WidgetTheme::grey();
            chip.style = textStyle(13, chosen ? WidgetTheme::primary() : WidgetTheme::grey());
        }
        chip.onPressed = [this, index, i] { pressChip(index, i); };
        chipRow->addWidget(goodsSectionButton(chip));
    }
    chipRow->addStretch(1);
    row->addWidget(chips, 14);
    return rowWidget;
}

void SelectUnitPage::rebuild() {
    goodsSectionClear(m_titleHost);
    m_titleHost->addWidget(buildTitle());
    goodsSectionClear(m_rows);
    for (int i = 0; i < m_state->units.size(); ++i)
        m_rows->addWidget(buildRow(i));
    m_rows->addWidget(plainLabel(m_state->countText(), textStyle(12, WidgetTheme::grey()), QStringLiteral("unitCount")));
    m_rows->addStretch(1);
}

void SelectUnitPage::follow(SelectUnitPageState::Press press) {
    if (press == SelectUnitPageState::Press::Close)
        closeWith(m_state->selectUnit);
    else if (press == SelectUnitPageState::Press::Rebuild)
        rebuild();
}

QCoro::Task<void> SelectUnitPage::pressRow(int index) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<SelectUnitPageState::Press> press = co_await self(m_state->pressRow(index));
    if (press)
        follow(*press);
}

QCoro::Task<void> SelectUnitPage::pressChip(int index, int spec) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<SelectUnitPageState::Press> press = co_await self(m_state->pressChip(index, spec));
    if (press)
        follow(*press);
}

QCoro::Task<void> SelectUnitPage::save() {
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(m_state->save())).yes())
        closeWith(m_state->selectUnit);
}

QCoro::Task<void> SelectUnitPage::search() {
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o;
    o.iniValue = m_state->searchText;
    QWidget *heading = plainLabel(tt(QStringLiteral("请输入查找内容")), textStyle(15, {}, true));
    const std::optional<QString> text = co_await self(showInputDialog(heading, o));
    if (!text)
        co_return;
    m_state->setSearch(*text);
    co_await loadData(true);
}

QCoro::Task<void> SelectUnitPage::addUnit() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<UnitData>> made = co_await self(GoodsSpecAction::specAction(this, std::nullopt, InfoAction::ADD));
    if (!made || made->isEmpty())
        co_return;
    m_state->unitAdded(made->first());
    closeWith(m_state->selectUnit);
}

QCoro::Task<void> SelectUnitPage::editUnit(int index) {
    if (index < 0 || index >= m_state->units.size())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> id = m_state->units[index].id;
    const std::optional<QList<UnitData>> answer = co_await self(GoodsSpecAction::specAction(this, m_state->units[index], InfoAction::EDIT));
    if (!answer || answer->isEmpty())
        co_return;
    const QList<UnitData> &edited = *answer;
    // The list may have been reloaded meanwhile: the row of that unit takes it.
    for (int i = 0; i < m_state->units.size(); ++i)
        if (m_state->units[i].id == id)
            m_state->unitEdited(i, edited.first());
    rebuild();
}

#include "moc_select_unit_page.cpp"
