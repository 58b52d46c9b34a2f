#include "pages/mall/mall_selection_design_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_model.h"
#include "pages/mall/mall_page_title.h"
#include "pages/mall/view/selection_class_page.h"
#include "pages/mall/widgets/goods_column_widget.h"
#include "ui/util/icon_provider.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/list/list_sheet.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

MallSelectionDesignPage::MallSelectionDesignPage(QWidget *parent) : InfoPageState(parent) {
    setObjectName(QStringLiteral("MallSelectionDesignPage"));
    m_selection.style = 0;
}

QWidget *MallSelectionDesignPage::title() {
    return mallPageTitle(plainLabel(tt("分类页设计"), textStyle(16, {}, true)), kModule);
}

QString MallSelectionDesignPage::styleText(std::optional<qint64> style) {
    if (style == 0)
        return tt("大多数行业默认样式，商品分类在左边，商品列表在右边滚动选择，适合商品分类较多的情况");
    if (style == 1)
        return tt("商品分类显示在顶部，可以左右滑动切换，商品列表为两列");
    return tt("商品分类显示在顶部，左右滑动切换，商品列表为1列大图展示");
}

QCoro::Task<void> MallSelectionDesignPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    // A save without the stored categories would remove them all.
    setPartsLoading();
    bool ok = false;
    const auto answer = co_await self(MallModel::getMallSelectionInfo(&ok));
    if (!self)
        co_return;
    const auto &design = answer;
    if (design) {
        m_selection = *design;
        rebuildBody();
    }
    setPartsLoaded(ok ? QStringList() : QStringList{tt(QStringLiteral("分类页设计"))});
}

void MallSelectionDesignPage::setStyle(int style) {
    m_selection.style = style;
    rebuildBody();
}

QWidget *MallSelectionDesignPage::buildBody() {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    col->addWidget(plainLabel(tt("样式选择"), textStyle(14, {}, true)));
    auto *styles = new QHBoxLayout();
    styles->setSpacing(10);
    const int icons[2] = {59064, 59063};
    for (int s = 0; s < 2; ++s) {
        auto *b = new QPushButton();
        b->setObjectName(QStringLiteral("style%1").arg(s));
        b->setFlat(true);
        b->setCheckable(true);
        const bool on = m_selection.style == s;
        b->setChecked(on);
        b->setFixedHeight(30);
        b->setIcon(IconProvider::icon(char32_t(icons[s]), on ? WidgetTheme::primary() : WidgetTheme::grey(), 30));
        b->setIconSize(QSize(30, 30));
        connect(b, &QPushButton::clicked, this, [this, s] { setStyle(s); });
        styles->addWidget(b);
    }
    styles->addStretch();
    col->addLayout(styles);
    QLabel *explain = plainLabel(styleText(m_selection.style), textStyle(12, WidgetTheme::grey()),
                                 QStringLiteral("styleText"));
    explain->setWordWrap(true);
    col->addWidget(explain);
    auto *add = new QPushButton();
    add->setObjectName(QStringLiteral("addClasses"));
    auto *al = new QHBoxLayout(add);
    al->addWidget(plainLabel(ttArgs(QStringLiteral("已选分类%s个"), {QString::number(m_selection.ls.size())}),
                             textStyle(13), QStringLiteral("chosenCount")));
    al->addStretch();
    al->addWidget(plainLabel(tt("添加分类"), textStyle(13, WidgetTheme::primary())));
    al->addWidget(mallIconLabel(58914, 18, WidgetTheme::primary()));
    add->setMinimumHeight(44);
    connect(add, &QPushButton::clicked, this, [this] { addClasses(); });
    col->addWidget(add);
    for (int i = 0; i < m_selection.ls.size(); ++i) {
        auto *entry = new QPushButton();
        entry->setFlat(true);
        entry->setObjectName(QStringLiteral("entry%1").arg(i));
        auto *el = new QHBoxLayout(entry);
        el->addWidget(plainLabel(m_selection.ls[i].listName.value_or(QString()), textStyle(13),
                                 QStringLiteral("entryName")));
        el->addStretch();
        el->addWidget(mallIconLabel(58916, 18, WidgetTheme::grey()));
        entry->setMinimumHeight(40);
        connect(entry, &QPushButton::clicked, this, [this, i] { openEntryMenu(i); });
        col->addWidget(entry);
    }
    col->addStretch(1);
    return body;
}

QCoro::Task<void> MallSelectionDesignPage::addClasses() {
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await self(Routes::inst().to(new SelectionClassPage(m_selection.ls, true, 0)));
    if (!answer.held())
        co_return;
    if (const auto chosen = SelectionClassPage::resultOf(answer.answer())) {
        m_selection.ls = *chosen;
        rebuildBody();
    }
}

QCoro::Task<void> MallSelectionDesignPage::openEntryMenu(int entry) {
    const ScreenWork::Ticket self = work().alive();
    const QStringList actions{tt("置顶"), tt("删除"), tt("改名")};
    ListSheetOptions o;
    o.itemCount = int(actions.size());
    o.builder = [actions](QWidget *, int i) -> QWidget * {
        QLabel *l = plainLabel(actions[i], textStyle(14));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumHeight(40);
        return l;
    };
    const std::optional<int> chosen = co_await self(showListSheet(SheetPosition::bottom, std::move(o), this));
    if (!chosen)
        co_return;
    co_await entryAction(entry, *chosen);
}

QCoro::Task<void> MallSelectionDesignPage::entryAction(int entry, int action) {
    const ScreenWork::Ticket self = work().alive();
    if (entry < 0 || entry >= m_selection.ls.size())
        co_return;
    if (action == 0) {
        m_selection.ls.move(entry, 0);
    } else if (action == 1) {
        m_selection.ls.removeAt(entry);
    } else if (action == 2) {
        InputRequest ask;
        ask.title = tt("请输入名称");
        ask.initial = m_selection.ls[entry].listName.value_or(QString());
        std::optional<QString> name;
        if (DialogHooks::showInput)
            name = co_await self(DialogHooks::showInput(std::move(ask)));
        if (!name || entry >= m_selection.ls.size())
            co_return;
        m_selection.ls[entry].listName = *name;
    } else {
        co_return;
    }
    rebuildBody();
}

QCoro::Task<void> MallSelectionDesignPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (m_selection.ls.isEmpty()) {
        ConfirmRequest ask;
        ask.content = tt("没有选择任何分类，确认保存吗？");
        if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
            co_return;
    }
    const bool saved = (co_await self(MallModel::saveMallSelectionInfo(m_selection))).yes();
    if (!saved)
        co_return;
    Routes::inst().back();
}

#include "moc_mall_selection_design_page.cpp"
