#include "pages/mall/view/selection_class_page.h"

#include "nav/form_routes.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"
#include "pages/mall/widgets/goods_column_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SelectionClassPage::SelectionClassPage(QList<MallSelectionDataL> entries, bool multi, int kind,
                                       SelectionClassTree::Loaders loaders, QWidget *parent)
    : InfoPageState(parent), m_tree(entries, multi, kind, std::move(loaders)) {
    setObjectName(QStringLiteral("SelectionClassPage"));
}

QWidget *SelectionClassPage::title() { return plainLabel(tt("分类选择"), textStyle(16, {}, true)); }

QList<QWidget *> SelectionClassPage::buildHeaderActions() {
    auto *clear = new QPushButton(tt("清空"));
    clear->setObjectName(QStringLiteral("clearChoices"));
    connect(clear, &QPushButton::clicked, this, [this] { clearAll(); });
    return {clear, buildSaveButton([this] { save(); })};
}

QCoro::Task<void> SelectionClassPage::loadData() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_tree.open()))
        rebuildBody();
}

QWidget *SelectionClassPage::buildBody() {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    TextTabBarParams tp;
    tp.tabs = {tt("货品分类"), tt("系统分类"), tt("货品属性")};
    tp.initialIndex = m_tree.kind();
    tp.onChanged = [this](int i) { showTab(i); };
    auto *tabs = new TextTabBar(tp);
    tabs->setObjectName(QStringLiteral("classTabs"));
    col->addWidget(tabs);
    const QList<SelectionClassItem> &rows = m_tree.rows();
    for (int i = 0; i < rows.size(); ++i) {
        const SelectionClassItem &item = rows[i];
        const bool chosen = m_tree.isChosen(item);
        auto *row = new QPushButton();
        row->setFlat(true);
        row->setObjectName(QStringLiteral("classRow%1").arg(i));
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(5, 5, 5, 5);
        rl->addSpacing(int(item.indent.size()) * 3);
        if (item.childCount > 0) {
            QLabel *icon = mallIconLabel(item.expanded ? 59281 : 58979, 20, WidgetTheme::grey());
            icon->setFixedWidth(30);
            rl->addWidget(icon);
        } else {
            rl->addSpacing(10);
        }
        SuperRichTextParams sp;
        sp.style = chosen ? textStyle(13, WidgetTheme::primary(), true) : textStyle(13);
        sp.maxLines = 2;
        sp.overflow = TextOverflow::ellipsis;
        auto *name = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(11, WidgetTheme::grey()))},
                                       item.name + item.note, sp);
        name->setObjectName(QStringLiteral("className"));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        rl->addWidget(name, 1);
        auto *check = new QCheckBox();
        check->setObjectName(QStringLiteral("classCheck"));
        check->setChecked(chosen);
        connect(check, &QCheckBox::clicked, this, [this, i] { checkRow(i); });
        rl->addWidget(check);
        row->setMinimumHeight(40);
        connect(row, &QPushButton::clicked, this, [this, i] { pressRow(i); });
        col->addWidget(row);
    }
    col->addStretch(1);
    return body;
}

QCoro::Task<void> SelectionClassPage::pressRow(int row) {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_tree.onExpand(row)))
        rebuildBody();
}

QCoro::Task<void> SelectionClassPage::checkRow(int row) {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_tree.onCheck(row)))
        rebuildBody();
}

QCoro::Task<void> SelectionClassPage::showTab(int kind) {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_tree.switchTab(kind)))
        rebuildBody();
}

QCoro::Task<void> SelectionClassPage::clearAll() {
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest ask;
    ask.content = QStringLiteral("确认清除当前所有选择的分类?");
    if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
        co_return;
    m_tree.clearChoices();
    rebuildBody();
}

QCoro::Task<void> SelectionClassPage::onSaveInfo() {
    Routes::inst().back(QVariant::fromValue(m_tree.result()));
    co_return;
}

std::optional<QList<MallSelectionDataL>> SelectionClassPage::resultOf(const QVariant &answer) {
    if (answer.metaType() != QMetaType::fromType<QList<MallSelectionDataL>>())
        return std::nullopt;
    return answer.value<QList<MallSelectionDataL>>();
}

QCoro::Task<QList<MallSelectionDataL>> SelectionClassPage::pickOne(MallSelectionDataL current, int tab) {
    QList<MallSelectionDataL> entries;
    entries.append(current);
    auto *page = new SelectionClassPage(entries, false, tab);
    const QVariant answer = co_await Routes::inst().to(page);
    QList<MallSelectionDataL> chosen;
    if (const auto list = resultOf(answer))
        chosen = *list;
    co_return chosen;
}

#include "moc_selection_class_page.cpp"
