#include "pages/base/goods/select_attr_sheet_page.h"

#include "model/goods/select_attr_sheet_state.h"
#include "pages/base/goods/goods_sheet_parts.h"
#include "util/language.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

SelectAttrSheetPage::SelectAttrSheetPage(AttrTypeData type, QList<AttrData> chosen, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<SelectAttrSheetState>(std::move(type), std::move(chosen))),
      m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("selectAttrSheetPage"));
    setMinimumHeight(360);
    rebuild();
    loadAttrList();
}

SelectAttrSheetPage::~SelectAttrSheetPage() = default;

std::optional<QList<AttrData>> SelectAttrSheetPage::listFromResult(const QVariant &result) {
    return goodsSheetListFrom<AttrData>(result, [](const Json &e) { return AttrDataFromJson(e); });
}

void SelectAttrSheetPage::closeWith(const QList<AttrData> &list) {
    closeDialog(this, goodsSheetListText(list, [](const AttrData &a) { return AttrDataToJson(a); }));
}

QCoro::Task<void> SelectAttrSheetPage::loadAttrList() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_state->loadAttrList()))
        rebuild();
}

void SelectAttrSheetPage::rebuild() {
    goodsSectionClear(m_layout);
    const AttrTypeData &type = m_state->type;
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->addWidget(goodsIconButton(0xE7BA, QStringLiteral("closeButton"), [this] { closeDialog(this); }));
    QString titleLine = type.multi ? tt(QStringLiteral("1个或多个")) : QString();
    titleLine += type.name.value_or(QString()) + QStringLiteral("（") + tt(QStringLiteral("长按修改")) + QStringLiteral("）");
    auto *titles = new QVBoxLayout;
    titles->addWidget(plainLabel(tt(QStringLiteral("选择")), textStyle(15, {}, true)));
    titles->addWidget(plainLabel(titleLine, textStyle(12, WidgetTheme::grey()), QStringLiteral("attrTitleLine")));
    row->addLayout(titles, 1);
    if (type.multi) {
        row->addWidget(goodsTextButton(tt(QStringLiteral("全选")), QStringLiteral("invertAll"), [this] {
            m_state->invertAll();
            rebuild();
        }));
    }
    row->addWidget(goodsIconButton(0xE680, QStringLiteral("searchButton"), [this] { search(); }));
    row->addWidget(goodsIconButton(0xE6AB, QStringLiteral("clearButton"), [this] {
        m_state->clear();
        rebuild();
    }));
    row->addWidget(goodsIconButton(0xE61A, QStringLiteral("saveButton"), [this] { save(); }));
    m_layout->addWidget(bar);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    grid->setSpacing(8);
    constexpr int perRow = 4;
    int at = 0;
    for (int i = 0; i < m_state->attrList.size(); ++i, ++at) {
        const AttrData &a = m_state->attrList[i];
        GoodsSectionButton cell = goodsSheetChip(a.name.value_or(QString()), QStringLiteral("attrCell"), 120, 40, a.select);
        cell.onPressed = [this, i] { tap(i); };
        cell.onLongPress = [this, i] { rename(i); };
        grid->addWidget(goodsSectionButton(cell), at / perRow, at % perRow);
    }
    GoodsSectionButton addCell = goodsSheetAddChip(QStringLiteral("addAttrCell"), 120, 40);
    addCell.onPressed = [this] { add(); };
    grid->addWidget(goodsSectionButton(addCell), at / perRow, at % perRow);
    grid->setRowStretch(at / perRow + 1, 1);
    scroll->setWidget(body);
    m_layout->addWidget(scroll, 1);
}

void SelectAttrSheetPage::tap(int index) {
    if (const std::optional<QList<AttrData>> one = m_state->tap(index)) {
        closeWith(*one);
        return;
    }
    rebuild();
}

QCoro::Task<void> SelectAttrSheetPage::rename(int index) {
    if (index < 0 || index >= m_state->attrList.size())
        co_return;
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    InputDialogOptions o;
    o.iniValue = m_state->attrList[index].name.value_or(QString());
    o.maxLength = 50;
    QWidget *heading = plainLabel(tt(QStringLiteral("请输入")), textStyle(15, {}, true));
    const std::optional<QString> name = co_await busy(showInputDialog(heading, o));
    if (!name)
        co_return;
    if ((co_await busy(m_state->renameDetail(index, *name))).yes())
        rebuild();
}

QCoro::Task<void> SelectAttrSheetPage::add() {
    // A second press while a name is asked for or stored asks nothing.
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    InputDialogOptions o;
    o.maxLength = 50;
    const QStringList typeName{m_state->type.name.value_or(QString())};
    QWidget *heading = plainLabel(ttArgs(QStringLiteral("请输入%s名称"), typeName), textStyle(15, {}, true));
    const std::optional<QString> name = co_await busy(showInputDialog(heading, o));
    if (!name)
        co_return;
    const std::optional<QList<AttrData>> one = co_await busy(m_state->addDetail(*name));
    if (!busy)
        co_return;
    if (one)
        closeWith(*one);
    else
        rebuild();
}

QCoro::Task<void> SelectAttrSheetPage::search() {
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o;
    o.iniValue = m_state->searchText;
    o.maxLength = 20;
    QWidget *heading = plainLabel(tt(QStringLiteral("请输入要查询的")) + QLatin1Char(' ') + m_state->type.name.value_or(QString()),
                                  textStyle(15, {}, true));
    const std::optional<QString> text = co_await self(showInputDialog(heading, o));
    if (!text)
        co_return;
    if (co_await self(m_state->search(*text)))
        rebuild();
}

void SelectAttrSheetPage::save() {
    if (const std::optional<QList<AttrData>> chosen = m_state->save())
        closeWith(*chosen);
}

#include "moc_select_attr_sheet_page.cpp"
