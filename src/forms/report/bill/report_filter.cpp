#include "forms/report/bill/report_filter.h"

#include "nav/form_routes.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "model/config/owner_model.h"
#include "model/report/report_filter_state.h"
#include "model/report/report_model.h"
#include "model/config/shop_model.h"
#include "model/stock/warehouse_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_value.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/dialog/catalogue_dialogs.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/date_selector.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/loading_animation_widget/staggered_dots_wave.h"
#include "widgets/widget_theme.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/common_widget/filter_bar_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
using Json = nlohmann::ordered_json;

QLabel *rowLabel(const QString &text) {
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(textStyle(13).font());
    return l;
}

QWidget *wrapOf(const QList<ExButton *> &buttons) {
    auto *box = new QWidget;
    auto *wrap = new WrapLayout(box, 8, 8);
    wrap->setContentsMargins(10, 0, 10, 4);
    for (ExButton *b : buttons)
        wrap->addWidget(b);
    return box;
}

ExButton *choiceButton(const QString &caption, bool selected, std::function<void()> onPressed) {
    SelectButtonParams p;
    p.caption = caption;
    p.selected = selected;
    p.height = 32;
    p.onPressed = std::move(onPressed);
    ExButton *b = selectButton(p);
    b->setProperty("selected", selected);
    return b;
}

using RowText = QString (*)(const Json &row, const QString &search);

// What a search list hands back once it closes: the picked rows (an array for a multiple pick),
// none when it closed without one.
QCoro::Task<std::optional<Json>> searchPick(SuperSelectorParams p, QString title, RowText rowText) {
    p.title = rowLabel(tt(title));
    p.itemBuilder = [rowText](QWidget *, const Json &row, const QString &search) {
        return pickRowWidget(rowText(row, search), QString());
    };
    const QVariant v = co_await Routes::inst().to(new SuperSelector(std::move(p)));
    co_return SuperSelector::resultOf(v);
}

// The records of a multiple pick; rows that read as no record are left out.
template <class T>
QList<T> pickedRecords(const Json &rows) {
    QList<T> out;
    for (const Json &row : rows)
        if (auto r = recordFromJson<T>(row))
            out << *r;
    return out;
}

} // namespace

ReportFilter::ReportFilter(std::shared_ptr<ReportDrawerData> data, QString spKey, QWidget *parent)
    : QWidget(parent), m_state(std::make_shared<ReportFilterState>(std::move(data), std::move(spKey))) {
    setObjectName(QStringLiteral("ReportFilter"));
    m_choices.resize(4);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *bar = new QWidget;
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *barLay = new QHBoxLayout(bar);
    barLay->setContentsMargins(0, 0, 0, 0);
    m_close = filterBarButton(kCloseIcon, std::nullopt, QString(), [this] { closePanel(); });
    m_reset = filterBarButton(kResetIcon, tt(QStringLiteral("重置")), tt(QStringLiteral("清除筛选条件到默认情况")),
                        [this] { reset(); });
    m_remember = filterBarButton(kRememberIcon, std::nullopt, tt(QStringLiteral("使用并记住筛选条件，下次自动使用")),
                           [this] { remember(); });
    m_query = filterBarButton(kQueryIcon, std::nullopt, tt(QStringLiteral("使用筛选条件进行查询")), [this] { query(); });
    barLay->addWidget(m_close);
    barLay->addStretch(1);
    barLay->addWidget(m_reset);
    barLay->addWidget(m_remember);
    barLay->addWidget(m_query);
    // Until both loads end the record's values are not taken over: nothing may be written.
    for (ExIconButton *b : {m_reset, m_remember, m_query})
        b->setEnabled(false);
    lay->addWidget(new MouseMovedTitle(bar, Qt::AlignCenter, EdgeInsets::symmetric(10, 5)));

    auto *content = new QWidget;
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 10);
    body->setSpacing(0);
    m_loading = new StaggeredDotsWave(40);
    body->addWidget(m_loading, 0, Qt::AlignHCenter);
    auto section = [body] {
        auto *box = new QWidget;
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        box->hide();
        body->addWidget(box);
        return box;
    };
    m_rowsBox = section();
    m_choicesBox = section();

    m_datesRow = new QWidget;
    auto *datesLay = new QHBoxLayout(m_datesRow);
    datesLay->setContentsMargins(10, 5, 10, 5);
    auto *datesLabel = rowLabel(tt(QStringLiteral("业务日期")));
    datesLabel->setFixedWidth(95);
    datesLay->addWidget(datesLabel);
    TwoDateSelectorParams dp;
    dp.onChanged = [this](std::optional<QDateTime> start, std::optional<QDateTime> end) {
        if (start)
            m_state->setStartDay(start->date());
        if (end)
            m_state->setEndDay(end->date());
        m_dates->setStart(m_state->startTime);
        m_dates->setEnd(m_state->endTime);
        Q_EMIT changed();
    };
    dp.onClear = [this] {
        m_state->clearDates();
        m_dates->setStart(std::nullopt);
        m_dates->setEnd(std::nullopt);
        Q_EMIT changed();
    };
    m_dates = new TwoDateSelector(dp);
    datesLay->addWidget(m_dates, 1);
    m_datesRow->hide();
    body->addWidget(m_datesRow);

    auto controller = [this](QString ReportFilterState::*field) {
        auto *c = new TextEditingController(QString(), this);
        connect(c, &TextEditingController::textChanged, this, [this, field](const QString &t) { (*m_state).*field = t; });
        return c;
    };
    m_minQty = controller(&ReportFilterState::minQty);
    m_maxQty = controller(&ReportFilterState::maxQty);
    m_minTotal = controller(&ReportFilterState::minTotal);
    m_maxTotal = controller(&ReportFilterState::maxTotal);
    m_qtyScope = new ScopeEditor(rowLabel(tt(QStringLiteral("数量范围"))), m_minQty, m_maxQty);
    m_totalScope = new ScopeEditor(rowLabel(tt(QStringLiteral("金额范围"))), m_minTotal, m_maxTotal);
    for (QWidget *w : {static_cast<QWidget *>(m_qtyScope), static_cast<QWidget *>(m_totalScope)}) {
        w->hide();
        body->addWidget(w);
    }
    m_typesBox = section();
    body->addStretch(1);
    lay->addWidget(new MousePanScrollView(content), 1);

    [](ScreenWork::Ticket self, ReportFilter *owner, std::shared_ptr<ReportFilterState> state) -> QCoro::Task<void> {
        if (co_await self(state->initFilter()))
            owner->onReady();
    }(work().alive(), this, m_state);
}

ReportFilter::~ReportFilter() = default;

QCoro::Task<bool> ReportFilter::open(std::shared_ptr<ReportDrawerData> data, QString spKey, std::optional<double> width) {
    ToOptions options;
    options.width = width;
    const QVariant v = co_await Routes::inst().to(new ReportFilter(std::move(data), std::move(spKey)), options);
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

QCoro::Task<bool> ReportFilter::openDrawer(std::shared_ptr<ReportDrawerData> data, QString spKey) {
    const QVariant v = co_await showDrawerDialog(new ReportFilter(std::move(data), std::move(spKey)));
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

bool ReportFilter::isReady() const { return m_state->ready(); }

void ReportFilter::onReady() {
    const ReportFilterState &s = *m_state;
    m_minQty->setText(s.minQty);
    m_maxQty->setText(s.maxQty);
    m_minTotal->setText(s.minTotal);
    m_maxTotal->setText(s.maxTotal);
    m_dates->setStart(s.startTime);
    m_dates->setEnd(s.endTime);
    m_loading->hide();
    for (QWidget *w : {m_rowsBox, m_choicesBox, m_datesRow, static_cast<QWidget *>(m_qtyScope),
                       static_cast<QWidget *>(m_totalScope), m_typesBox})
        w->show();
    for (ExIconButton *b : {m_reset, m_remember, m_query})
        b->setEnabled(true);
    redraw();
    Q_EMIT ready();
}

void ReportFilter::redraw() {
    fillRows();
    fillChoices();
    fillTypes();
    Q_EMIT changed();
}

void ReportFilter::fillRows() {
    selector::clearLayout(m_rowsBox->layout());
    m_rows.clear();
    const ReportFilterState &s = *m_state;
    struct Entry {
        Row row;
        const char *title;
        QString value;
        bool typed;
    };
    const QList<Entry> entries{
        {Row::goods, "货品", s.goodsNames(), false},
        {Row::tp, "客户/供应商", s.tpNames(), false},
        {Row::goodsClass, "货品分类", filterRecordName(s.goodsClass), false},
        {Row::owner, "业务员", filterRecordName(s.owner), false},
        {Row::warehouse, "仓库", filterRecordName(s.warehouse), false},
        {Row::shop, "机构", filterRecordName(s.shop), false},
        {Row::comment, "整单备注", s.comment, true},
        {Row::delivery, "物流公司", s.deliveryName, true},
    };
    for (const Entry &e : entries) {
        ClickItemParams p;
        p.label = tt(QString::fromUtf8(e.title));
        p.value = e.value;
        if (e.typed)
            p.hint = tt(QStringLiteral("请输入"));
        p.clearable = !e.value.isEmpty();
        const Row row = e.row;
        p.onTap = [this, row] { tapRow(row); };
        p.onClear = [this, row] { clearRow(row); };
        p.padding = EdgeInsets::symmetric(10, 0);
        auto *item = new ClickItem(p);
        m_rows << item;
        m_rowsBox->layout()->addWidget(item);
    }
}

QWidget *ReportFilter::choiceBlock(const QString &title, const QStringList &captions, std::optional<int> selected,
                                   Choice choice, std::function<void(int)> onTap) {
    auto *box = new QWidget;
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    QLabel *h = filterHeading(title);
    m_choiceHeadings << h;
    lay->addWidget(h);
    QList<ExButton *> buttons;
    for (int i = 0; i < captions.size(); ++i)
        buttons << choiceButton(captions[i], selected == i, [onTap, i] { onTap(i); });
    m_choices[int(choice)] = buttons;
    lay->addWidget(wrapOf(buttons));
    return box;
}

void ReportFilter::fillChoices() {
    selector::clearLayout(m_choicesBox->layout());
    m_choiceHeadings.clear();
    m_attrButtons.clear();
    m_labelButtons.clear();
    QLayout *lay = m_choicesBox->layout();
    const ReportFilterState &s = *m_state;
    for (const AttrPackageData &type : s.attrTypes) {
        if (!type.typeId)
            continue;
        const qint64 typeId = *type.typeId;
        QLabel *h = filterHeading(tt(QStringLiteral("货品")) + u' ' + type.typeName.value_or(QString()));
        m_choiceHeadings << h;
        lay->addWidget(h);
        QList<ExButton *> buttons;
        for (const AttrPackageDataAttrList &value : type.attrList) {
            if (!value.id)
                continue;
            const qint64 id = *value.id;
            buttons << choiceButton(value.name.value_or(QString()), s.attrChosen(typeId, id), [this, typeId, id] {
                if (m_state->toggleAttr(typeId, id))
                    redraw();
            });
        }
        m_attrButtons.append({typeId, buttons});
        lay->addWidget(wrapOf(buttons));
    }
    for (const LabelGroupData &group : s.labelGroups) {
        QLabel *h = filterHeading(tt(QStringLiteral("客户")) + u' ' + group.typeName);
        m_choiceHeadings << h;
        lay->addWidget(h);
        QList<ExButton *> buttons;
        for (const LabelGroupDataLabelList &label : group.labelList) {
            if (!label.id)
                continue;
            const qint64 id = *label.id;
            buttons << choiceButton(label.name, s.chosenLabels.contains(id), [this, id] {
                if (m_state->toggleLabel(id))
                    redraw();
            });
        }
        m_labelButtons << buttons;
        lay->addWidget(wrapOf(buttons));
    }
    lay->addWidget(choiceBlock(tt(QStringLiteral("单据状态")), BS::stateList(), s.status, Choice::status, [this](int i) {
        m_state->chooseStatus(i);
        redraw();
    }));
    lay->addWidget(choiceBlock(tt(QStringLiteral("单据结算")), SETT_LIST(), s.settle, Choice::settle, [this](int i) {
        m_state->chooseSettle(i);
        redraw();
    }));
    lay->addWidget(choiceBlock(tt(QStringLiteral("单据来源")), SRC_LIST(), s.source, Choice::source, [this](int i) {
        m_state->chooseSource(i);
        redraw();
    }));
}

void ReportFilter::fillTypes() {
    selector::clearLayout(m_typesBox->layout());
    QLayout *lay = m_typesBox->layout();
    m_typesHeading = filterHeading(tt(QStringLiteral("单据类型")));
    lay->addWidget(m_typesHeading);
    QList<ExButton *> buttons;
    for (const auto &[id, config] : Firm::billConfigList) {
        if (id == 0)
            continue;
        const bool chosen = m_state->typeIdList.contains(std::optional<qint64>(id));
        const qint64 typeId = id;
        buttons << choiceButton(config.typeName.value_or(QString()), chosen, [this, typeId] {
            m_state->toggleBillType(typeId);
            redraw();
        });
    }
    m_choices[int(Choice::billType)] = buttons;
    lay->addWidget(wrapOf(buttons));
}

ClickItem *ReportFilter::valueRow(Row row) const { return m_rows.value(int(row)); }

QList<ExButton *> ReportFilter::choiceButtons(Choice choice) const { return m_choices.value(int(choice)); }

QList<ExButton *> ReportFilter::attrButtons(qint64 typeId) const {
    for (const auto &[id, buttons] : m_attrButtons)
        if (id == typeId)
            return buttons;
    return {};
}

QStringList ReportFilter::headings() const {
    QStringList out;
    for (const QLabel *h : m_choiceHeadings)
        out << h->text();
    if (m_typesHeading)
        out << m_typesHeading->text();
    return out;
}

void ReportFilter::clearRow(Row row) {
    ReportFilterState &s = *m_state;
    switch (row) {
    case Row::goods: s.goodsList.clear(); break;
    case Row::tp: s.tpList.clear(); break;
    case Row::goodsClass: s.goodsClass.reset(); break;
    case Row::owner: s.owner.reset(); break;
    case Row::warehouse: s.warehouse.reset(); break;
    case Row::shop: s.shop.reset(); break;
    case Row::comment: s.comment.clear(); break;
    case Row::delivery: s.deliveryName.clear(); break;
    }
    redraw();
}

QCoro::Task<void> ReportFilter::tapRow(Row row) {
    switch (row) {
    case Row::goods: co_await pickGoods(); break;
    case Row::tp: co_await pickTp(); break;
    case Row::goodsClass: co_await pickGoodsClass(); break;
    case Row::owner: pickOwner(); break;
    case Row::warehouse: pickWarehouse(); break;
    case Row::shop: pickShop(); break;
    case Row::comment:
    case Row::delivery: co_await editText(row); break;
    }
}

QCoro::Task<void> ReportFilter::pickGoods() {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<ReportFilterState> state = m_state;
    // The picker edits this list in place until it closes.
    QList<Json> selected;
    for (const GoodsListData &g : state->goodsList)
        selected << ReportDrawerData::goodsEntry(g);
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/goods/list");
    p.pageSize = 50;
    p.recentKey = QStringLiteral("SearchGoods");
    if (Firm::config && Firm::config->defaultPriceLevelId)
        p.params = Json{{"default_lvl_id", *Firm::config->defaultPriceLevelId}};
    p.subKey = QStringLiteral("code");
    p.multiSelect = true;
    p.selectedList = &selected;
    QCoro::Task<std::optional<Json>> pick =
        searchPick(std::move(p), QStringLiteral("货品列表"), &ReportFilterState::goodsRowText);
    const std::optional<Json> picked = co_await self(std::move(pick));
    if (!picked || !picked->is_array())
        co_return;
    state->goodsList = pickedRecords<GoodsListData>(*picked);
    redraw();
}

QCoro::Task<void> ReportFilter::pickTp() {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<ReportFilterState> state = m_state;
    QList<Json> selected;
    for (const TpData &tp : state->tpList)
        if (const auto row = TpDataToJson(tp))
            selected << *row;
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/tp/list");
    p.pageSize = 30;
    p.recentKey = QStringLiteral("SearchTp");
    p.hintText = tt(QStringLiteral("输入电话，名称查找"));
    p.subKey = QStringLiteral("tel");
    p.multiSelect = true;
    p.selectedList = &selected;
    QCoro::Task<std::optional<Json>> pick =
        searchPick(std::move(p), QStringLiteral("客户/供应商"), &ReportFilterState::tpRowText);
    const std::optional<Json> picked = co_await self(std::move(pick));
    if (!picked || !picked->is_array())
        co_return;
    state->tpList = pickedRecords<TpData>(*picked);
    redraw();
}

QCoro::Task<void> ReportFilter::pickGoodsClass() {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<ReportFilterState> state = m_state;
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/goods_class/list");
    p.pageSize = 30;
    p.recentKey = QStringLiteral("SearchGoodsClass");
    p.subKey = QStringLiteral("code");
    QCoro::Task<std::optional<Json>> pick =
        searchPick(std::move(p), QStringLiteral("货品分类"), &ReportFilterState::classRowText);
    const std::optional<Json> picked = co_await self(std::move(pick));
    if (!picked || !picked->is_object())
        co_return;
    if (auto goodsClass = GoodsClassDataFromJson(*picked)) {
        state->goodsClass = goodsClass;
        redraw();
    }
}

template <typename T>
void ReportFilter::pickOne(std::function<QCoro::Task<QList<T>>(int, int, QString)> loader,
                           std::optional<T> ReportFilterState::*field, const QString &title) {
    const ScreenWork::Ticket self = work().alive();
    std::function<void(const T &)> picked = [self, this, field](const T &record) {
        if (!self)
            return;
        (*this->m_state).*field = record;
        this->redraw();
    };
    selectBottomList<T>(loader, picked, (*m_state).*field, title, {.isAdd = false, .isEdit = false});
}

void ReportFilter::pickOwner() {
    pickOne<OwnerData>(OwnerModel::loadPage, &ReportFilterState::owner, tt(QStringLiteral("请选择员工")));
}

void ReportFilter::pickWarehouse() {
    pickOne<WhseData>(filterPageLoader<WarehouseListQuery>([](WarehouseListQuery q) { return WarehouseModel::loadList(q); }),
                      &ReportFilterState::warehouse, tt(QStringLiteral("请选择仓库")));
}

void ReportFilter::pickShop() {
    pickOne<ShopListData>(filterPageLoader<ShopListQuery>([](ShopListQuery q) { return ShopModel::loadList(q); }),
                          &ReportFilterState::shop, tt(QStringLiteral("请选择机构")));
}

QCoro::Task<void> ReportFilter::editText(Row row) {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<ReportFilterState> state = m_state;
    const bool comment = row == Row::comment;
    InputRequest ask;
    ask.title = tt(comment ? QStringLiteral("输入整单备注") : QStringLiteral("输入公司名称"));
    ask.initial = comment ? state->comment : state->deliveryName;
    ask.maxLength = 50;
    const std::optional<QString> text = co_await self(DialogHooks::showInput(ask));
    if (!text)
        co_return;
    (comment ? state->comment : state->deliveryName) = text->left(50);
    redraw();
}

void ReportFilter::finish(bool result) {
    if (m_finished)
        return;
    m_finished = true;
    closeDialog(this, result ? QVariant(true) : QVariant());
}

void ReportFilter::query() {
    if (m_state->doFilter())
        finish(true);
}

void ReportFilter::remember() {
    if (m_state->remember())
        finish(true);
}

void ReportFilter::reset() {
    if (m_state->reset())
        finish(true);
}

void ReportFilter::closePanel() { finish(false); }

#include "moc_report_filter.cpp"
