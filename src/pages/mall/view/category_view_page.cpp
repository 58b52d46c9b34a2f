#include "pages/mall/view/category_view_page.h"

#include "nav/form_routes.h"
#include "pages/mall/view/button_view_page.h"
#include "pages/mall/widgets/goods_column_widget.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/widget_theme.h"
#include "ui/util/icon_provider.h"

#include <algorithm>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace categoryviewpage {
QtyEditor *stepper(int value, std::function<void(qint64)> onChanged, const char *name) {
    QtyEditorParams p;
    p.qty = value;
    p.showZero = true;
    p.onMinus = [onChanged, value] { onChanged(value - 1); };
    p.onPlus = [onChanged, value] { onChanged(value + 1); };
    p.onInput = [onChanged](const QString &typed) { onChanged(MallCategoryEdit::typedCount(typed)); };
    auto *e = new QtyEditor(p);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QHBoxLayout *line(QWidget *parent, const QString &label) {
    auto *row = new QHBoxLayout();
    QLabel *l = plainLabel(label, textStyle(13));
    l->setFixedWidth(120);
    row->addWidget(l);
    if (auto *lay = qobject_cast<QVBoxLayout *>(parent->layout()))
        lay->addLayout(row);
    return row;
}
} // namespace categoryviewpage

// ---- CategoryViewPage

CategoryViewPage::CategoryViewPage(MallCategoryEntity record, std::optional<MallHomeData> home, QWidget *parent)
    : InfoPageState(parent), m_record(std::move(record)), m_isNew(!m_record.id), m_home(std::move(home)),
      m_goodsCols(MallCategoryEdit::initialCols(m_home)), m_goodsRows(MallCategoryEdit::initialRows(m_home)) {
    setObjectName(QStringLiteral("CategoryViewPage"));
}

QWidget *CategoryViewPage::title() { return mallEditorTitle(tt("分类栏目")); }

void CategoryViewPage::setCounts(qint64 cols, qint64 rows) {
    m_goodsCols = MallCategoryEdit::clampCols(cols);
    m_goodsRows = MallCategoryEdit::clampRows(rows);
    rebuildBody();
}

QWidget *CategoryViewPage::buildBody() {
    using categoryviewpage::line;
    using categoryviewpage::stepper;
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    auto *card = new QWidget();
    card->setLayout(new QVBoxLayout());
    col->addWidget(card);

    QHBoxLayout *pick = line(card, tt("选择展示的分类"));
    auto *name = new QPushButton(fontMetrics().elidedText(m_record.name, Qt::ElideRight, 120));
    name->setObjectName(QStringLiteral("categoryName"));
    name->setFlat(true);
    name->setMaximumWidth(120);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    setTextColor(name, WidgetTheme::primary());
    connect(name, &QPushButton::clicked, this, [this] { rename(); });
    pick->addWidget(name);
    auto *choose = new QPushButton();
    choose->setIcon(IconProvider::icon(char32_t(0xE70C), WidgetTheme::grey(), 20));
    choose->setObjectName(QStringLiteral("chooseCategory"));
    choose->setFlat(true);
    connect(choose, &QPushButton::clicked, this, [this] { chooseCategory(); });
    pick->addWidget(choose, 1);

    line(card, tt("显示列数"))->addWidget(stepper(m_goodsCols, [this](qint64 v) { setCounts(v, m_goodsRows); }, "goodsCols"));
    line(card, tt("显示最大行数"))->addWidget(stepper(m_goodsRows, [this](qint64 v) { setCounts(m_goodsCols, v); }, "goodsRows"));

    col->addWidget(plainLabel(tt("样式"), textStyle(13)));
    auto *grid = new QWidget();
    grid->setObjectName(QStringLiteral("preview"));
    auto *gl = new QGridLayout(grid);
    gl->setContentsMargins(10, 10, 10, 10);
    gl->setSpacing(10);
    const double w = std::max(width(), 375);
    const double tile = (w - 20 - (m_goodsCols * 10 - 10)) / m_goodsCols;
    for (int r = 0; r < m_goodsRows; ++r)
        for (int c = 0; c < m_goodsCols; ++c)
            gl->addWidget(new EmptyColumnGoodsWidget(tile), r, c);
    auto *scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setWidget(grid);
    col->addWidget(scroll, 1);
    return body;
}

QCoro::Task<void> CategoryViewPage::rename() {
    const ScreenWork::Ticket self = work().alive();
    if (!MallCategoryEdit::hasCategory(m_record) || !DialogHooks::showInput)
        co_return;
    InputRequest ask;
    ask.title = tt("请输入新的分类名称");
    ask.initial = m_record.name;
    ask.maxLength = 50;
    const std::optional<QString> typed = co_await self(DialogHooks::showInput(std::move(ask)));
    if (!typed)
        co_return;
    m_record.name = *typed;
    rebuildBody();
}

QCoro::Task<void> CategoryViewPage::chooseCategory() {
    const ScreenWork::Ticket self = work().alive();
    // The picker changed the record in place, also when it was closed without saving.
    if ((co_await self(Routes::inst().to(new SelectCateGoryPage(&m_record)))).held())
        rebuildBody();
}

QCoro::Task<void> CategoryViewPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (!MallCategoryEdit::hasCategory(m_record)) {
        Toast::show(tt("请选择一个分类"));
        co_return;
    }
    const bool saved = (co_await self(MallCategoryEdit::save(m_record, m_isNew, m_home, m_goodsCols, m_goodsRows))).yes();
    if (!saved)
        co_return;
    Toast::show(tt("保存成功！"));
    Routes::inst().back(true);
}

// ---- SelectCateGoryPage

SelectCateGoryPage::SelectCateGoryPage(MallCategoryEntity *record, QWidget *parent)
    : InfoPageState(parent), m_picker(record) {
    setObjectName(QStringLiteral("SelectCateGoryPage"));
}

QWidget *SelectCateGoryPage::title() { return mallEditorTitle(tt("分类选择")); }

QCoro::Task<void> SelectCateGoryPage::loadData() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_picker.load()))
        rebuildBody();
}

QCoro::Task<void> SelectCateGoryPage::switchTab(int index) {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_picker.switchTab(index)))
        rebuildBody();
}

QCoro::Task<void> SelectCateGoryPage::selectRow(int index) {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(m_picker.select(index)))
        rebuildBody();
}

QWidget *SelectCateGoryPage::buildBody() {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    auto *tabs = new QTabBar();
    tabs->setObjectName(QStringLiteral("tabs"));
    for (const char *t : {"货品分类", "系统分类", "货品属性"})
        tabs->addTab(tt(QString::fromUtf8(t)));
    tabs->setCurrentIndex(int(std::clamp<qint64>(m_picker.record()->categoryType, 0, 2)));
    // Any tap on the bar, also on the current tab, starts that kind afresh.
    connect(tabs, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0)
            switchTab(i);
    });
    col->addWidget(tabs);
    auto *list = new QWidget();
    list->setObjectName(QStringLiteral("rows"));
    auto *ll = new QVBoxLayout(list);
    const QList<MallCategoryEdit::CategoryItem> &rows = m_picker.rows();
    for (int i = 0; i < rows.size(); ++i) {
        const bool chosen = m_picker.isChosen(rows[i]);
        auto *row = new QPushButton(rows[i].space + rows[i].name);
        row->setObjectName(QStringLiteral("row%1").arg(i));
        row->setFlat(true);
        row->setStyleSheet(QStringLiteral("text-align:left"));
        if (chosen) {
            QFont f = row->font();
            f.setBold(true);
            row->setFont(f);
            setTextColor(row, WidgetTheme::primary());
        }
        auto *line = new QHBoxLayout();
        line->addWidget(row, 1);
        auto *tick = new QCheckBox();
        tick->setChecked(chosen);
        tick->setAttribute(Qt::WA_TransparentForMouseEvents);
        tick->setFocusPolicy(Qt::NoFocus);
        line->addWidget(tick);
        ll->addLayout(line);
        connect(row, &QPushButton::clicked, this, [this, i] { selectRow(i); });
    }
    ll->addStretch(1);
    auto *scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    col->addWidget(scroll, 1);
    return body;
}

QCoro::Task<void> SelectCateGoryPage::onSaveInfo() {
    if (const QString problem = m_picker.saveProblem(); !problem.isEmpty()) {
        Toast::show(problem);
        co_return;
    }
    Routes::inst().back(QVariant::fromValue(true));
}

#include "moc_category_view_page.cpp"
