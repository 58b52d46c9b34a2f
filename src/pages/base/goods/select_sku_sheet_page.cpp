#include "pages/base/goods/select_sku_sheet_page.h"

#include "nav/form_routes.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/select_sku_sheet_state.h"
#include "pages/base/goods/goods_sheet_parts.h"
#include "pages/base/sku/sku_info_page.h"
#include "util/language.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

SelectSkuSheetPage::SelectSkuSheetPage(SkuType type, QList<SkuGroupDataSkuList> current, GoodsInfoModel *model,
                                       QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<SelectSkuSheetState>(std::move(type), std::move(current), model)) {
    setObjectName(QStringLiteral("selectSkuSheetPage"));
    auto *col = new QVBoxLayout(this);
    m_head = new QVBoxLayout;
    col->addLayout(m_head);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    m_body = new QVBoxLayout(body);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
    setMinimumHeight(420);
    rebuild();
    // Side by side; each shows what it has when it ends.
    loadSkuGroupList();
    loadStdSku();
}

SelectSkuSheetPage::~SelectSkuSheetPage() = default;

std::optional<QList<SkuGroupDataSkuList>> SelectSkuSheetPage::listFromResult(const QVariant &result) {
    return goodsSheetListFrom<SkuGroupDataSkuList>(result, [](const Json &e) { return SkuGroupDataSkuListFromJson(e); });
}

QCoro::Task<void> SelectSkuSheetPage::loadSkuGroupList() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_state->loadSkuGroupList()))
        rebuild();
}

QCoro::Task<void> SelectSkuSheetPage::loadStdSku() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_state->loadStdSku()))
        rebuild();
}

QWidget *SelectSkuSheetPage::buildGroupItemWidget(int group, bool standard) {
    const SkuGroupData &g = (standard ? m_state->stdGroups : m_state->ownGroups)[group];
    auto *block = new QWidget;
    block->setObjectName(standard ? QStringLiteral("stdGroup%1").arg(group) : QStringLiteral("ownGroup%1").arg(group));
    auto *col = new QVBoxLayout(block);
    auto *allRow = new QHBoxLayout;
    const QString allText =
        tt(QStringLiteral("全选")) + QStringLiteral("（") + g.groupName.value_or(QString()) + QStringLiteral("）");
    allRow->addWidget(goodsTextButton(allText, QStringLiteral("selectAll"), [this, group, standard] {
        m_state->selectAll(standard, group);
        rebuild();
    }));
    allRow->addStretch(1);
    col->addLayout(allRow);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    constexpr int perRow = 6;
    int at = 0;
    for (int i = 0; i < g.skuList.size(); ++i, ++at) {
        const SkuGroupDataSkuList &e = g.skuList[i];
        GoodsSectionButton chip = goodsSheetChip(e.name, QStringLiteral("skuChip"), 90, 36, e.select);
        chip.onPressed = [this, group, standard, i] {
            m_state->toggle(standard, group, i);
            rebuild();
        };
        grid->addWidget(goodsSectionButton(chip), at / perRow, at % perRow);
    }
    if (!standard) {
        GoodsSectionButton add = goodsSheetAddChip(QStringLiteral("addSkuChip"), 90, 36);
        add.onPressed = [this, group] { _addSkuGroup(group); };
        grid->addWidget(goodsSectionButton(add), at / perRow, at % perRow);
    }
    col->addLayout(grid);
    return block;
}

void SelectSkuSheetPage::rebuild() {
    goodsSectionClear(m_head);
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->addWidget(goodsIconButton(0xE7BA, QStringLiteral("closeButton"), [this] { closeDialog(this); }));
    row->addWidget(goodsTextButton(tt(QStringLiteral("全清")), QStringLiteral("clearAll"), [this] {
        m_state->clearAll();
        rebuild();
    }));
    auto *titles = new QVBoxLayout;
    auto *title = plainLabel(tt(QStringLiteral("请选择")) + m_state->type.name, textStyle(15, {}, true));
    title->setAlignment(Qt::AlignCenter);
    titles->addWidget(title);
    auto *sub = plainLabel(tt(QStringLiteral("可选择一个或多个")), textStyle(12, WidgetTheme::grey()));
    sub->setAlignment(Qt::AlignCenter);
    titles->addWidget(sub);
    row->addLayout(titles, 1);
    row->addWidget(goodsIconButton(0xE61A, QStringLiteral("confirmButton"), [this] { confirm(); }));
    m_head->addWidget(bar);

    goodsSectionClear(m_body);
    for (int g = 0; g < m_state->ownGroups.size(); ++g)
        m_body->addWidget(buildGroupItemWidget(g, false));
    GoodsSectionButton group;
    group.text = m_state->newGroupText();
    group.name = QStringLiteral("newGroup");
    group.border = WidgetTheme::grey();
    group.onPressed = [this] { addGroup(); };
    m_body->addWidget(goodsSectionButton(group));
    if (m_state->showsStd()) {
        m_body->addWidget(plainLabel(tt(QStringLiteral("从行业标准库中选择")), textStyle(14, {}, true), QStringLiteral("stdHeader")));
        for (int g = 0; g < m_state->stdGroups.size(); ++g)
            m_body->addWidget(buildGroupItemWidget(g, true));
    }
    m_body->addStretch(1);
}

QCoro::Task<void> SelectSkuSheetPage::_addSkuGroup(int group) {
    if (group < 0 || group >= m_state->ownGroups.size())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputDialogOptions o;
    o.maxLength = 50;
    o.continueInput = true;
    o.onOk = [self, this, group](const QString &text) {
        if (!self || text.isEmpty())
            return;
        [](ScreenWork::Ticket alive, SelectSkuSheetPage *page, int at, QString name) -> QCoro::Task<void> {
            if ((co_await alive(page->m_state->addSkuGroup(at, name))).yes())
                page->rebuild();
        }(self, this, group, text);
    };
    const QStringList groupName{m_state->ownGroups[group].groupName.value_or(QString())};
    QWidget *heading = plainLabel(ttArgs(QStringLiteral("请输入%s名称"), groupName), textStyle(15, {}, true));
    co_await showInputDialog(heading, o);
}

QCoro::Task<void> SelectSkuSheetPage::addGroup() {
    const ScreenWork::Ticket self = work().alive();
    SkuGroupData fresh;
    fresh.groupName = tt(QStringLiteral("未命名"));
    if ((co_await self(Routes::inst().to(new SkuInfoPage(fresh, InfoAction::ADD, m_state->type.kind, m_state->type.name)))).held())
        co_await loadSkuGroupList();
}

QCoro::Task<void> SelectSkuSheetPage::confirm() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<SkuGroupDataSkuList>> result = co_await self(m_state->confirm());
    if (!result)
        co_return;
    closeDialog(this, goodsSheetListText(*result, [](const SkuGroupDataSkuList &e) { return SkuGroupDataSkuListToJson(e); }));
}

#include "moc_select_sku_sheet_page.cpp"
