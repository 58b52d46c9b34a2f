#include "pages/report/statement/statement_filter.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/config/owner_model.h"
#include "model/config/shop_model.h"
#include "model/stock/warehouse_model.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/common_widget/filter_bar_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QWidget *stmtFilterSection(const QString &text) {
    GreyDividerParams p;
    p.text = text;
    return new GreyDivider(p);
}

ExButton *stmtFilterToggle(const QString &caption, bool selected, std::function<void()> onPressed) {
    SelectButtonParams p;
    p.caption = caption;
    p.selected = selected;
    p.width = 90;
    p.height = 40;
    p.onPressed = std::move(onPressed);
    ExButton *b = selectButton(p);
    b->setProperty("selected", selected);
    return b;
}

QWidget *stmtFilterDates(const QString &title, TwoDateSelector *selector) {
    auto *row = new QWidget;
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(10, 5, 10, 5);
    auto *label = new QLabel(title);
    label->setFont(textStyle(13).font());
    label->setFixedWidth(95);
    lay->addWidget(label);
    lay->addWidget(selector, 1);
    return row;
}
} // namespace

StatementFilter::StatementFilter(std::shared_ptr<StatementListModel> model, QString spKey, QWidget *parent)
    : QWidget(parent), m_model(std::move(model)), m_spKey(std::move(spKey)) {
    setObjectName(QStringLiteral("StatementFilter"));
    m_stateLabels = {tt(QStringLiteral("停用")), tt(QStringLiteral("启用")), tt(QStringLiteral("全部"))};
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *bar = new QWidget;
    auto *barLay = new QHBoxLayout(bar);
    barLay->setContentsMargins(0, 0, 0, 0);
    m_close = filterBarButton(kCloseIcon, std::nullopt, QString(), [this] { closePanel(); });
    m_reset = filterBarButton(kResetIcon, tt(QStringLiteral("重置")), tt(QStringLiteral("清除筛选条件到默认情况")),
                                  [this] { reset(); });
    barLay->addWidget(m_close);
    barLay->addStretch(1);
    barLay->addWidget(m_reset);
    if (!m_spKey.isEmpty()) {
        m_remember = filterBarButton(kRememberIcon, std::nullopt, tt(QStringLiteral("使用并记住筛选条件，下次自动使用")),
                                         [this] { remember(); });
        barLay->addWidget(m_remember);
    }
    m_query = filterBarButton(kQueryIcon, std::nullopt, tt(QStringLiteral("使用筛选条件进行查询")), [this] { query(); });
    barLay->addWidget(m_query);
    lay->addWidget(new MouseMovedTitle(bar, Qt::AlignCenter, EdgeInsets::symmetric(10, 5)));

    auto *content = new QWidget;
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    const auto box = [] {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        return w;
    };
    body->addWidget(stmtFilterSection(tt(QStringLiteral("往来单位"))));
    m_minDebt = new TextEditingController(QString(), this);
    m_maxDebt = new TextEditingController(QString(), this);
    auto *scopeLabel = new QLabel(tt(QStringLiteral("欠款范围")));
    scopeLabel->setFont(textStyle(13).font());
    m_scope = new ScopeEditor(scopeLabel, m_minDebt, m_maxDebt);
    body->addWidget(m_scope);
    body->addWidget(filterHeading(tt(QStringLiteral("状态"))));
    m_stateBox = box();
    body->addWidget(m_stateBox);
    body->addWidget(filterHeading(tt(QStringLiteral("报价类型"))));
    m_levelBox = box();
    body->addWidget(m_levelBox);

    TwoDateSelectorParams created;
    created.onChanged = [this](std::optional<QDateTime> from, std::optional<QDateTime> until) {
        setCreatedDates(from ? from : begDate, until ? until : endDate);
    };
    created.onClear = [this] { setCreatedDates(std::nullopt, std::nullopt); };
    m_created = new TwoDateSelector(created);
    body->addWidget(stmtFilterDates(tt(QStringLiteral("创建时间")), m_created));
    body->addWidget(stmtFilterSection(tt(QStringLiteral("单据"))));
    TwoDateSelectorParams bills;
    bills.onChanged = [this](std::optional<QDateTime> from, std::optional<QDateTime> until) {
        setBillDates(from ? from : billBegDate, until ? until : billEndDate);
    };
    bills.onClear = [this] { setBillDates(std::nullopt, std::nullopt); };
    m_bills = new TwoDateSelector(bills);
    body->addWidget(stmtFilterDates(tt(QStringLiteral("日期")), m_bills));
    m_rowsBox = box();
    body->addWidget(m_rowsBox);
    body->addSpacing(50);
    body->addStretch(1);
    lay->addWidget(new MousePanScrollView(content), 1);
    initFilter();
}

QCoro::Task<bool> StatementFilter::open(std::shared_ptr<StatementListModel> model, QString spKey) {
    const QVariant v = co_await Routes::inst().to(new StatementFilter(std::move(model), std::move(spKey)));
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

QCoro::Task<bool> StatementFilter::openDrawer(std::shared_ptr<StatementListModel> model, QString spKey) {
    const QVariant v = co_await showDrawerDialog(new StatementFilter(std::move(model), std::move(spKey)));
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

void StatementFilter::initFilter() {
    const TpDrawerData &f = *m_model->filter;
    m_minDebt->setText(f.minDebt);
    m_maxDebt->setText(f.maxDebt);
    m_state = f.status;
    m_levels = f.levelList;
    begDate = f.begDate;
    endDate = f.endDate;
    billBegDate = f.billBegDate;
    billEndDate = f.billEndDate;
    warehouse = f.warehouse;
    owner = f.owner;
    shop = f.shop;
    redraw();
}

void StatementFilter::doFilter() {
    TpDrawerData &f = *m_model->filter;
    f.minDebt = m_minDebt->text();
    f.maxDebt = m_maxDebt->text();
    f.status = m_state;
    f.levelList = m_levels;
    f.begDate = begDate;
    f.endDate = endDate;
    f.billBegDate = billBegDate;
    f.billEndDate = billEndDate;
    f.shop = shop;
    f.warehouse = warehouse;
    f.owner = owner;
}

void StatementFilter::clearFilter() {
    m_minDebt->clear();
    m_maxDebt->clear();
    m_state = TpDrawerData::kAllStates;
    m_levels.clear();
    begDate.reset();
    endDate.reset();
    billBegDate.reset();
    billEndDate.reset();
    warehouse.reset();
    owner.reset();
    shop.reset();
}

void StatementFilter::redraw() {
    m_created->setStart(begDate);
    m_created->setEnd(endDate);
    m_bills->setStart(billBegDate);
    m_bills->setEnd(billEndDate);
    fillChoices();
    fillRows();
    Q_EMIT changed();
}

void StatementFilter::fillChoices() {
    selector::clearLayout(m_stateBox->layout());
    selector::clearLayout(m_levelBox->layout());
    m_stateButtons.clear();
    m_levelButtons.clear();
    const auto wrapped = [](QWidget *box, const QList<ExButton *> &buttons) {
        auto *holder = new QWidget;
        auto *wrap = new WrapLayout(holder, 8, 8);
        wrap->setContentsMargins(10, 0, 10, 4);
        for (ExButton *b : buttons)
            wrap->addWidget(b);
        box->layout()->addWidget(holder);
    };
    for (int i = 0; i < m_stateLabels.size(); ++i)
        m_stateButtons << stmtFilterToggle(m_stateLabels[i], m_state == i, [this, i] { chooseState(i); });
    wrapped(m_stateBox, m_stateButtons);
    for (const PriceLevelData &level : Firm::priceLevelList) {
        if (!level.id)
            continue;
        const qint64 id = *level.id;
        m_levelButtons << stmtFilterToggle(level.name.value_or(QString()), m_levels.contains(id), [this, id] {
            toggleLevel(id);
        });
    }
    wrapped(m_levelBox, m_levelButtons);
}

void StatementFilter::fillRows() {
    selector::clearLayout(m_rowsBox->layout());
    m_rows.clear();
    const QList<std::pair<Row, std::pair<const char *, QString>>> entries{
        {Row::owner, {"业务员", filterRecordName(owner)}},
        {Row::warehouse, {"仓库", filterRecordName(warehouse)}},
        {Row::shop, {"机构", filterRecordName(shop)}},
    };
    for (const auto &[which, entry] : entries) {
        ClickItemParams p;
        p.label = tt(QString::fromUtf8(entry.first));
        p.labelWidth = 100;
        p.height = 50;
        p.value = entry.second;
        p.clearable = !entry.second.isEmpty();
        const Row r = which;
        p.onTap = [this, r] { tapRow(r); };
        p.onClear = [this, r] { clearRow(r); };
        p.padding = EdgeInsets::symmetric(10, 0);
        auto *item = new ClickItem(p);
        m_rows << item;
        m_rowsBox->layout()->addWidget(item);
    }
}

void StatementFilter::chooseState(int index) {
    if (index < 0 || index >= m_stateLabels.size())
        return;
    m_state = index;
    redraw();
}

bool StatementFilter::toggleLevel(qint64 id) {
    if (m_levels.contains(id)) {
        m_levels.removeAll(id);
    } else {
        if (m_levels.size() >= TpDrawerData::kMaxLevels) {
            Toast::show(tt(QStringLiteral("最多选择10个")));
            return false;
        }
        m_levels.append(id);
    }
    redraw();
    return true;
}

void StatementFilter::setCreatedDates(std::optional<QDateTime> from, std::optional<QDateTime> until) {
    begDate = from ? std::optional<QDateTime>(QDateTime(from->date(), QTime(0, 0))) : std::nullopt;
    endDate = until ? std::optional<QDateTime>(QDateTime(until->date(), QTime(23, 59, 59))) : std::nullopt;
    redraw();
}

void StatementFilter::setBillDates(std::optional<QDateTime> from, std::optional<QDateTime> until) {
    billBegDate = from ? std::optional<QDateTime>(QDateTime(from->date(), QTime(0, 0))) : std::nullopt;
    billEndDate = until ? std::optional<QDateTime>(QDateTime(until->date(), QTime(23, 59, 59))) : std::nullopt;
    redraw();
}

void StatementFilter::clearRow(Row row) {
    switch (row) {
    case Row::owner: owner.reset(); break;
    case Row::warehouse: warehouse.reset(); break;
    case Row::shop: shop.reset(); break;
    }
    redraw();
}

void StatementFilter::tapRow(Row row) {
    const ScreenWork::Ticket self = work().alive();
    const SelectBottomListOptions flags{.isAdd = false, .isEdit = false};
    switch (row) {
    case Row::owner: {
        std::function<QCoro::Task<QList<OwnerData>>(int, int, QString)> loader = OwnerModel::loadPage;
        std::function<void(const OwnerData &)> picked = [self, this](const OwnerData &o) {
            if (self) {
                this->owner = o;
                this->redraw();
            }
        };
        selectBottomList<OwnerData>(loader, picked, owner, tt(QStringLiteral("请选择员工")), flags);
        break;
    }
    case Row::warehouse: {
        std::function<QCoro::Task<QList<WhseData>>(int, int, QString)> loader =
            filterPageLoader<WarehouseListQuery>([](WarehouseListQuery q) { return WarehouseModel::loadList(q); });
        std::function<void(const WhseData &)> picked = [self, this](const WhseData &w) {
            if (self) {
                this->warehouse = w;
                this->redraw();
            }
        };
        selectBottomList<WhseData>(loader, picked, warehouse, tt(QStringLiteral("请选择仓库")), flags);
        break;
    }
    case Row::shop: {
        std::function<QCoro::Task<QList<ShopListData>>(int, int, QString)> loader =
            filterPageLoader<ShopListQuery>([](ShopListQuery q) { return ShopModel::loadList(q); });
        std::function<void(const ShopListData &)> picked = [self, this](const ShopListData &s) {
            if (self) {
                this->shop = s;
                this->redraw();
            }
        };
        selectBottomList<ShopListData>(loader, picked, shop, tt(QStringLiteral("请选择机构")), flags);
        break;
    }
    }
}

void StatementFilter::finish(bool result) {
    if (m_finished)
        return;
    m_finished = true;
    closeDialog(this, result ? QVariant(true) : QVariant());
}

void StatementFilter::query() {
    doFilter();
    finish(true);
}

void StatementFilter::remember() {
    doFilter();
    SpUtil::putObject(m_spKey, m_model->filter->toJson());
    finish(true);
}

void StatementFilter::reset() {
    clearFilter();
    doFilter();
    // Removed even when nothing was stored: the next start reads the default filter.
    if (!m_spKey.isEmpty())
        SpUtil::remove(m_spKey);
    finish(true);
}

void StatementFilter::closePanel() { finish(false); }

#include "moc_statement_filter.cpp"
