#include "pages/bill/list/bill_list_filter.h"

#include "nav/form_routes.h"
#include "model/goods/attr_model.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_status.h"
#include "model/partner/cust_label_model.h"
#include "model/config/firm.h"
#include "model/config/owner_model.h"
#include "model/report/report_filter_state.h"
#include "model/report/report_model.h"
#include "model/config/shop_model.h"
#include "model/stock/warehouse_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_value.h"
#include "util/toast.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/filter_bar_parts.h"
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
#include "widgets/list/selector_pieces.h"
#include "widgets/list/super_selector.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace billlistfilter {
using Json = nlohmann::ordered_json;

QLabel *rowLabel(const QString &text)
{
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(textStyle(13).font());
    return l;
}

QWidget *wrapOf(const QList<ExButton *> &buttons)
{
    auto *box = new QWidget;
    auto *wrap = new WrapLayout(box, 8, 8);
    wrap->setContentsMargins(10, 0, 10, 4);
    for (ExButton *b : buttons)
        wrap->addWidget(b);
    return box;
}

ExButton *toggle(const QString &caption, bool selected, double height, std::function<void()> onPressed)
{
    SelectButtonParams p;
    p.caption = caption;
    p.selected = selected;
    p.width = 90;
    p.height = height;
    p.onPressed = std::move(onPressed);
    ExButton *b = selectButton(p);
    b->setProperty("selected", selected);
    return b;
}

QVBoxLayout *column(QWidget *box)
{
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

bool asBool(const QVariant &v) { return v.typeId() == QMetaType::Bool && v.toBool(); }

// The many-row picker over the rows chosen so far (it edits them in place until it closes): the
// rows chosen when it closes, none when it was given up.
QCoro::Task<std::optional<Json>> pickRows(SuperSelectorParams p, QList<Json> chosen) {
    auto selected = std::make_shared<QList<Json>>(std::move(chosen));
    p.pageSize = 30;
    p.autoLoad = true;
    p.recentCount = 9;
    p.showRecent = true;
    p.multiSelect = true;
    p.selectedList = selected.get();
    const QVariant v = co_await Routes::inst().to(new SuperSelector(std::move(p)));
    std::optional<Json> picked = SuperSelector::resultOf(v);
    if (!picked || !picked->is_array())
        co_return std::nullopt;
    co_return picked;
}
} // namespace billlistfilter

BillListFilter::BillListFilter(BillListModel *model, QString spKey, QWidget *parent)
    : QWidget(parent), m_model(model), m_spKey(std::move(spKey))
{
    using namespace billlistfilter;
    setObjectName(QStringLiteral("BillListFilter"));
    // The record's values at once: an apply before the lists arrive keeps them.
    if (model && model->drawerData)
        m_values = BillListFilterValues::fromRecord(*model->drawerData);
    m_placerLabel = BS::getActionName(BillType::Sale, 1) + u' ' + tt(QStringLiteral("人"));
    m_senderLabel = BS::getActionName(BillType::Sale, 2) + u' ' + tt(QStringLiteral("人"));
    m_choices.resize(5);

    auto *lay = column(this);
    auto *bar = new QWidget;
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *barLay = new QHBoxLayout(bar);
    barLay->setContentsMargins(0, 0, 0, 0);
    m_close = filterBarButton(kCloseIcon, std::nullopt, QString(), [this] { closePanel(); });
    m_close->setObjectName(QStringLiteral("filterClose"));
    m_reset = filterBarButton(kResetIcon, tt(QStringLiteral("重置")), tt(QStringLiteral("清除筛选条件到默认情况")),
                              [this] { clearFilter(); });
    m_reset->setObjectName(QStringLiteral("filterReset"));
    barLay->addWidget(m_close);
    barLay->addStretch(1);
    barLay->addWidget(m_reset);
    if (!m_spKey.isEmpty()) {
        m_remember = filterBarButton(kRememberIcon, std::nullopt,
                                     tt(QStringLiteral("使用并记住筛选条件，下次自动使用")), [this] { remember(); });
        m_remember->setObjectName(QStringLiteral("filterRemember"));
        barLay->addWidget(m_remember);
    }
    m_apply = filterBarButton(kApplyIcon, std::nullopt, tt(QStringLiteral("使用筛选条件进行查询")),
                              [this] { doFilter(); });
    m_apply->setObjectName(QStringLiteral("filterApply"));
    barLay->addWidget(m_apply);
    lay->addWidget(new MouseMovedTitle(bar, Qt::AlignCenter, EdgeInsets::symmetric(10, 5)));

    auto *content = new QWidget;
    auto *body = column(content);
    const auto section = [body] {
        auto *box = new QWidget;
        column(box);
        body->addWidget(box);
        return box;
    };
    m_choicesBox = section();
    m_rowsBox = section();
    m_typesBox = section();

    // Date ranges: a picked from day starts at 00:00:00, a to day ends at 23:59:59.
    using Range = std::pair<std::optional<QDateTime> BillListDrawerData::*, std::optional<QDateTime> BillListDrawerData::*>;
    const QList<std::pair<const char *, Range>> ranges{
        {"业务日期", {&BillListDrawerData::startTime, &BillListDrawerData::endTime}},
        {"下单时间", {&BillListDrawerData::createStart, &BillListDrawerData::createEnd}},
        {"发货时间", {&BillListDrawerData::sendStart, &BillListDrawerData::sendEnd}},
    };
    for (const auto &[title, range] : ranges) {
        auto *row = new QWidget;
        auto *rowLay = new QHBoxLayout(row);
        rowLay->setContentsMargins(10, 5, 10, 5);
        QLabel *label = rowLabel(tt(QString::fromUtf8(title)));
        label->setFixedWidth(95);
        m_fixedHeadings << label;
        rowLay->addWidget(label);
        const auto from = range.first;
        const auto to = range.second;
        TwoDateSelectorParams dp;
        dp.start = m_values.values.*from;
        dp.end = m_values.values.*to;
        const int index = int(m_dates.size());
        dp.onChanged = [this, from, to, index](std::optional<QDateTime> start, std::optional<QDateTime> end) {
            if (start)
                m_values.values.*from = start;
            if (end)
                m_values.values.*to = end;
            m_dates[index]->setStart(m_values.values.*from);
            m_dates[index]->setEnd(m_values.values.*to);
            Q_EMIT changed();
        };
        dp.onClear = [this, from, to, index] {
            (m_values.values.*from).reset();
            (m_values.values.*to).reset();
            m_dates[index]->setStart(std::nullopt);
            m_dates[index]->setEnd(std::nullopt);
            Q_EMIT changed();
        };
        auto *dates = new TwoDateSelector(dp);
        m_dates << dates;
        rowLay->addWidget(dates, 1);
        body->addWidget(row);
    }

    // Range and address texts go to the working values as typed; nothing is checked.
    const auto controller = [this](QString BillListDrawerData::*field) {
        auto *c = new TextEditingController(m_values.values.*field, this);
        connect(c, &TextEditingController::textChanged, this,
                [this, field](const QString &t) { m_values.values.*field = t; });
        return c;
    };
    QLabel *totalLabel = rowLabel(tt(QStringLiteral("金额范围")));
    QLabel *qtyLabel = rowLabel(tt(QStringLiteral("数量范围")));
    m_fixedHeadings << totalLabel << qtyLabel;
    m_totalScope = new ScopeEditor(totalLabel, controller(&BillListDrawerData::minTotal),
                                   controller(&BillListDrawerData::maxTotal));
    m_qtyScope = new ScopeEditor(qtyLabel, controller(&BillListDrawerData::minQty),
                                 controller(&BillListDrawerData::maxQty));
    body->addWidget(m_totalScope);
    body->addWidget(m_qtyScope);

    QLabel *addressHeading = filterHeading(tt(QStringLiteral("客户地址")));
    m_fixedHeadings << addressHeading;
    body->addWidget(addressHeading);
    auto *addressRow = new QWidget;
    auto *addressLay = new QHBoxLayout(addressRow);
    addressLay->setContentsMargins(10, 0, 10, 5);
    const auto addressField = [&](QString BillListDrawerData::*field, const QString &hint) {
        TextEditorParams e;
        e.controller = controller(field);
        e.hintText = hint;
        e.maxLines = 1;
        e.maxLength = 50;
        e.height = 30;
        e.fillColor = WidgetTheme::canvas();
        e.borderRadius = BorderRadius::circular(6);
        return new TextEditor(e);
    };
    m_addressNameEditor = addressField(&BillListDrawerData::addressName, tt(QStringLiteral("收货人")));
    m_addressTelEditor = addressField(&BillListDrawerData::addressTel, tt(QStringLiteral("电话")));
    addressLay->addWidget(m_addressNameEditor, 3);
    addressLay->addWidget(m_addressTelEditor, 2);
    body->addWidget(addressRow);

    m_blocksBox = section();
    body->addSpacing(50);
    body->addStretch(1);
    lay->addWidget(new MousePanScrollView(content), 1);

    redraw();
    loadLists();
}

BillListFilter::~BillListFilter() = default;

QCoro::Task<bool> BillListFilter::open(BillListModel *model, QString spKey)
{
    ToOptions options;
    options.width = kWidth;
    co_return billlistfilter::asBool(co_await Routes::inst().to(new BillListFilter(model, std::move(spKey)), options));
}

QCoro::Task<bool> BillListFilter::openDrawer(BillListModel *model, QString spKey)
{
    co_return billlistfilter::asBool(co_await showDrawerDialog(new BillListFilter(model, std::move(spKey))));
}

QCoro::Task<void> BillListFilter::loadLists()
{
    // One after the other; an answer is drawn only while the drawer is still open.
    const ScreenWork::Ticket self = work().alive();
    std::optional<QList<AttrPackageData>> types = co_await self(AttrModel::getAttrPackage());
    if (!types || m_finished)
        co_return;
    m_attrTypes = std::move(*types);
    m_attrsLoaded = true;
    fillBlocks();
    Q_EMIT loaded();
    std::optional<QList<LabelGroupData>> groups = co_await self(CustLabelModel::loadLabelGroupList());
    if (!groups || m_finished)
        co_return;
    m_labelGroups = std::move(*groups);
    m_labelsLoaded = true;
    fillBlocks();
    Q_EMIT loaded();
}

void BillListFilter::redraw()
{
    fillChoices();
    fillRows();
    fillTypes();
    fillBlocks();
    Q_EMIT changed();
}

QWidget *BillListFilter::choiceRow(const QString &heading, const QStringList &captions, int selected, Choice choice,
                                   std::function<void(int)> onTap)
{
    auto *box = new QWidget;
    auto *lay = billlistfilter::column(box);
    QLabel *h = filterHeading(heading);
    m_choiceHeadings << h;
    lay->addWidget(h);
    QList<ExButton *> buttons;
    for (int i = 0; i < captions.size(); ++i)
        buttons << billlistfilter::toggle(captions[i], selected == i, 32, [this, onTap, i] {
            onTap(i);
            redraw();
        });
    m_choices[int(choice)] = buttons;
    lay->addWidget(billlistfilter::wrapOf(buttons));
    return box;
}

void BillListFilter::fillChoices()
{
    selector::clearLayout(m_choicesBox->layout());
    m_choiceHeadings.clear();
    QLayout *lay = m_choicesBox->layout();
    BillListDrawerData &v = m_values.values;
    lay->addWidget(choiceRow(tt(QStringLiteral("状态")), BS::stateList(), v.status, Choice::status,
                             [this](int i) { m_values.values.status = i; }));
    QStringList settle;
    for (const QString &s : SETT_LIST())
        settle << tt(s);
    lay->addWidget(choiceRow(tt(QStringLiteral("结算")), settle, v.settle, Choice::settle,
                             [this](int i) { m_values.values.settle = i; }));
    QStringList source;
    for (const QString &s : SRC_LIST())
        source << tt(s);
    lay->addWidget(choiceRow(tt(QStringLiteral("来源")), source, v.source, Choice::source,
                             [this](int i) { m_values.values.source = i; }));
    const QStringList invoice{tt(QStringLiteral("全部")), tt(QStringLiteral("未开票")), tt(QStringLiteral("已开票")),
                              tt(QStringLiteral("无需票"))};
    lay->addWidget(choiceRow(tt(QStringLiteral("开票状态")), invoice, v.invoice ? int(*v.invoice) + 1 : 0,
                             Choice::invoice, [this](int i) {
                                 if (i == 0)
                                     m_values.values.invoice.reset();
                                 else
                                     m_values.values.invoice = i - 1;
                             }));
}

void BillListFilter::fillRows()
{
    selector::clearLayout(m_rowsBox->layout());
    m_rows.clear();
    const BillListDrawerData &v = m_values.values;
    const auto names = [](const auto &list) {
        QStringList out;
        for (const auto &r : list)
            out << filterRecordName(std::optional(r));
        return out.join(u',');
    };
    struct Entry {
        Row row;
        QString label;
        QString value;
        bool typed;
    };
    const QList<Entry> entries{
        {Row::goods, tt(QStringLiteral("货品")), names(v.goodsList), false},
        {Row::tp, tt(QStringLiteral("客户/供应商")), names(v.tpList), false},
        {Row::owner, tt(QStringLiteral("业务员")), filterRecordName(v.owner), false},
        {Row::warehouse, tt(QStringLiteral("仓库")), filterRecordName(v.warehouse), false},
        {Row::warehouseEx, tt(QStringLiteral("扩展仓库")), filterRecordName(v.toWarehouse), false},
        {Row::shop, tt(QStringLiteral("机构")), filterRecordName(v.shop), false},
        {Row::comment, tt(QStringLiteral("整单备注")), v.comment, true},
        {Row::delivery, tt(QStringLiteral("物流公司")), v.deliveryName, true},
        {Row::goodsComment, tt(QStringLiteral("货品备注")), v.goodsComment, true},
        {Row::snCode, tt(QStringLiteral("序列号")), v.snCode, true},
        {Row::batchCode, tt(QStringLiteral("批次号")), v.batchCode, true},
        {Row::customText, tt(QStringLiteral("自定义列")), v.customText, true},
        {Row::placer, m_placerLabel, filterRecordName(v.placer), false},
        {Row::sender, m_senderLabel, filterRecordName(v.sender), false},
    };
    for (const Entry &e : entries) {
        ClickItemParams p;
        p.label = e.label;
        p.value = e.value;
        p.valueAlign = Qt::AlignRight;
        p.hint = tt(e.typed ? QStringLiteral("请输入") : QStringLiteral("请选择"));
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

void BillListFilter::fillTypes()
{
    selector::clearLayout(m_typesBox->layout());
    QLayout *lay = m_typesBox->layout();
    m_typesHeading = filterHeading(tt(QStringLiteral("单据类型")));
    lay->addWidget(m_typesHeading);
    QList<ExButton *> buttons;
    for (const qint64 id : BillListFilterValues::offeredTypes()) {
        const BillConfigData *config = Firm::billConfigList.find(id);
        const QString name = config ? config->typeName.value_or(QString()) : QString();
        buttons << billlistfilter::toggle(name, m_values.typeChosen(id), 32, [this, id] {
            m_values.toggleType(id);
            redraw();
        });
    }
    m_choices[int(Choice::billType)] = buttons;
    lay->addWidget(billlistfilter::wrapOf(buttons));
}

void BillListFilter::fillBlocks()
{
    selector::clearLayout(m_blocksBox->layout());
    m_blockHeadings.clear();
    m_attrButtons.clear();
    m_labelButtons.clear();
    QLayout *lay = m_blocksBox->layout();
    const auto refused = [](const QString &toast) {
        if (toast.isEmpty())
            return false;
        Toast::show(toast);
        return true;
    };
    for (const AttrPackageData &type : std::as_const(m_attrTypes)) {
        if (!type.typeId)
            continue;
        const QString key = QString::number(*type.typeId);
        QLabel *h = filterHeading(tt(QStringLiteral("货品")) + u' ' + type.typeName.value_or(QString()));
        m_blockHeadings << h;
        lay->addWidget(h);
        QList<ExButton *> buttons;
        const QList<qint64> chosen = m_values.chosenAttr.value(key);
        for (const AttrPackageDataAttrList &value : type.attrList) {
            if (!value.id)
                continue;
            const qint64 id = *value.id;
            buttons << billlistfilter::toggle(value.name.value_or(QString()), chosen.contains(id), 35,
                                              [this, key, id, refused] {
                                                  if (!refused(m_values.toggleAttr(key, id)))
                                                      redraw();
                                              });
        }
        m_attrButtons.append({*type.typeId, buttons});
        lay->addWidget(billlistfilter::wrapOf(buttons));
    }
    for (const LabelGroupData &group : std::as_const(m_labelGroups)) {
        QLabel *h = filterHeading(tt(QStringLiteral("客户")) + u' ' + group.typeName);
        m_blockHeadings << h;
        lay->addWidget(h);
        QList<ExButton *> buttons;
        for (const LabelGroupDataLabelList &label : group.labelList) {
            if (!label.id)
                continue;
            const qint64 id = *label.id;
            buttons << billlistfilter::toggle(label.name, m_values.chosenLabels.contains(id), 35, [this, id, refused] {
                if (!refused(m_values.toggleLabel(id)))
                    redraw();
            });
        }
        m_labelButtons << buttons;
        lay->addWidget(billlistfilter::wrapOf(buttons));
    }
}

ClickItem *BillListFilter::valueRow(Row row) const { return m_rows.value(int(row)); }

QList<ExButton *> BillListFilter::choiceButtons(Choice choice) const { return m_choices.value(int(choice)); }

QList<ExButton *> BillListFilter::attrButtons(qint64 typeId) const
{
    for (const auto &[id, buttons] : m_attrButtons)
        if (id == typeId)
            return buttons;
    return {};
}

QStringList BillListFilter::headings() const
{
    QStringList out;
    for (const QList<QLabel *> &list : {m_choiceHeadings, QList<QLabel *>{m_typesHeading}, m_fixedHeadings, m_blockHeadings})
        for (const QLabel *h : list)
            if (h)
                out << h->text();
    return out;
}

TwoDateSelector *BillListFilter::dates(Dates which) const { return m_dates.value(int(which)); }

QString *BillListFilter::textOf(Row row)
{
    BillListDrawerData &v = m_values.values;
    switch (row) {
    case Row::comment: return &v.comment;
    case Row::delivery: return &v.deliveryName;
    case Row::goodsComment: return &v.goodsComment;
    case Row::snCode: return &v.snCode;
    case Row::batchCode: return &v.batchCode;
    case Row::customText: return &v.customText;
    default: return nullptr;
    }
}

void BillListFilter::clearRow(Row row)
{
    // Only the drawer's own values: the record changes on apply alone.
    BillListDrawerData &v = m_values.values;
    switch (row) {
    case Row::goods: v.goodsList.clear(); break;
    case Row::tp: v.tpList.clear(); break;
    case Row::owner: v.owner.reset(); break;
    case Row::warehouse: v.warehouse.reset(); break;
    case Row::warehouseEx: v.toWarehouse.reset(); break;
    case Row::shop: v.shop.reset(); break;
    case Row::placer: v.placer.reset(); break;
    case Row::sender: v.sender.reset(); break;
    default:
        if (QString *text = textOf(row))
            text->clear();
        break;
    }
    redraw();
}

QCoro::Task<void> BillListFilter::tapRow(Row row)
{
    switch (row) {
    case Row::goods: co_await pickGoods(); break;
    case Row::tp: co_await pickTp(); break;
    case Row::owner: pickOwner(); break;
    case Row::warehouse: pickWarehouse(false); break;
    case Row::warehouseEx: pickWarehouse(true); break;
    case Row::shop: pickShop(); break;
    case Row::placer: pickUser(false); break;
    case Row::sender: pickUser(true); break;
    default: co_await editText(row); break;
    }
}

QCoro::Task<void> BillListFilter::pickGoods()
{
    const ScreenWork::Ticket self = work().alive();
    QList<billlistfilter::Json> selected;
    for (const GoodsListData &g : std::as_const(m_values.values.goodsList))
        selected << ReportDrawerData::goodsEntry(g);
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/goods/list");
    if (Firm::config && Firm::config->defaultPriceLevelId)
        p.params = billlistfilter::Json{{"default_lvl_id", *Firm::config->defaultPriceLevelId}};
    p.subKey = QStringLiteral("code");
    p.recentKey = QStringLiteral("SearchGoods");
    p.title = billlistfilter::rowLabel(tt(QStringLiteral("货品列表")));
    p.itemBuilder = [](QWidget *, const billlistfilter::Json &row, const QString &search) {
        return pickRowWidget(ReportFilterState::goodsRowText(row, search), QString());
    };
    const auto picked = co_await self(billlistfilter::pickRows(std::move(p), std::move(selected)));
    if (!picked)
        co_return;
    QList<GoodsListData> goods;
    for (const billlistfilter::Json &row : *picked)
        if (auto g = GoodsListDataFromJson(row))
            goods << *g;
    m_values.values.goodsList = goods;
    redraw();
}

QCoro::Task<void> BillListFilter::pickTp()
{
    const ScreenWork::Ticket self = work().alive();
    QList<billlistfilter::Json> selected;
    for (const TpData &tp : std::as_const(m_values.values.tpList))
        if (const auto row = TpDataToJson(tp))
            selected << *row;
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("base/tp/list");
    p.hintText = tt(QStringLiteral("输入电话，名称查找"));
    p.subKey = QStringLiteral("tel");
    p.recentKey = QStringLiteral("SearchTp");
    p.title = billlistfilter::rowLabel(tt(QStringLiteral("客户/供应商")));
    p.itemBuilder = [](QWidget *, const billlistfilter::Json &row, const QString &search) {
        return pickRowWidget(ReportFilterState::tpRowText(row, search), QString());
    };
    const auto picked = co_await self(billlistfilter::pickRows(std::move(p), std::move(selected)));
    if (!picked)
        co_return;
    QList<TpData> tps;
    for (const billlistfilter::Json &row : *picked)
        if (auto tp = TpDataFromJson(row))
            tps << *tp;
    m_values.values.tpList = tps;
    redraw();
}

void BillListFilter::pickOwner()
{
    const ScreenWork::Ticket self = work().alive();
    std::function<QCoro::Task<QList<OwnerData>>(int, int, QString)> loader = OwnerModel::loadPage;
    std::function<void(const OwnerData &)> picked = [self, this](const OwnerData &owner) {
        if (!self)
            return;
        this->m_values.values.owner = owner;
        this->redraw();
    };
    selectBottomList<OwnerData>(loader, picked, m_values.values.owner, tt(QStringLiteral("请选择员工")),
                                {.isAdd = false, .isEdit = false});
}

void BillListFilter::pickWarehouse(bool second)
{
    const ScreenWork::Ticket self = work().alive();
    std::function<QCoro::Task<QList<WhseData>>(int, int, QString)> loader =
        filterPageLoader<WarehouseListQuery>([](WarehouseListQuery q) { return WarehouseModel::loadList(q); });
    std::function<void(const WhseData &)> picked = [self, this, second](const WhseData &warehouse) {
        if (!self)
            return;
        (second ? this->m_values.values.toWarehouse : this->m_values.values.warehouse) = warehouse;
        this->redraw();
    };
    selectBottomList<WhseData>(loader, picked, second ? m_values.values.toWarehouse : m_values.values.warehouse,
                               tt(QStringLiteral("请选择仓库")), {.isAdd = false, .isEdit = false});
}

void BillListFilter::pickShop()
{
    const ScreenWork::Ticket self = work().alive();
    std::function<QCoro::Task<QList<ShopListData>>(int, int, QString)> loader =
        filterPageLoader<ShopListQuery>([](ShopListQuery q) { return ShopModel::loadList(q); });
    std::function<void(const ShopListData &)> picked = [self, this](const ShopListData &shop) {
        if (!self)
            return;
        this->m_values.values.shop = shop;
        this->redraw();
    };
    selectBottomList<ShopListData>(loader, picked, m_values.values.shop, tt(QStringLiteral("请选择机构")),
                                   {.isAdd = false, .isEdit = false});
}

void BillListFilter::pickUser(bool sender)
{
    const ScreenWork::Ticket self = work().alive();
    // The users come whole with the first page.
    std::function<QCoro::Task<QList<UserData>>(int, int, QString)> loader =
        [](int page, int, QString) -> QCoro::Task<QList<UserData>> {
        if (page > 1)
            co_return QList<UserData>();
        co_return co_await OwnerModel::loadUserList();
    };
    std::function<void(const UserData &)> picked = [self, this, sender](const UserData &user) {
        if (!self)
            return;
        (sender ? this->m_values.values.sender : this->m_values.values.placer) = user;
        this->redraw();
    };
    selectBottomList<UserData>(loader, picked, sender ? m_values.values.sender : m_values.values.placer,
                               sender ? m_senderLabel : m_placerLabel, {.isAdd = false, .isEdit = false});
}

QCoro::Task<void> BillListFilter::editText(Row row)
{
    const ScreenWork::Ticket self = work().alive();
    const char *title = "";
    switch (row) {
    case Row::comment: title = "输入整单备注"; break;
    case Row::delivery: title = "输入公司名称"; break;
    case Row::goodsComment: title = "输入货品备注"; break;
    case Row::snCode: title = "输入货品序列号"; break;
    case Row::batchCode: title = "输入批次号"; break;
    case Row::customText: title = "输入单据自定义列内容"; break;
    default: co_return;
    }
    InputRequest ask;
    ask.title = tt(QString::fromUtf8(title));
    ask.initial = *textOf(row);
    ask.maxLength = 50;
    ask.centredTitle = true;
    const std::optional<QString> text = co_await self(DialogHooks::showInput(ask));
    if (!text)
        co_return;
    *textOf(row) = text->left(50);
    redraw();
}

QList<qint64> BillListFilter::loadedAttrTypes() const
{
    QList<qint64> out;
    for (const AttrPackageData &type : m_attrTypes)
        if (type.typeId)
            out << *type.typeId;
    return out;
}

void BillListFilter::finish(bool result)
{
    if (m_finished)
        return;
    m_finished = true;
    closeDialog(this, result ? QVariant(true) : QVariant());
}

void BillListFilter::doFilter()
{
    if (m_finished)
        return;
    if (m_model && m_model->drawerData)
        m_values.applyTo(*m_model->drawerData, loadedAttrTypes());
    finish(true);
}

void BillListFilter::remember()
{
    if (m_finished)
        return;
    if (m_model && m_model->drawerData) {
        m_values.applyTo(*m_model->drawerData, loadedAttrTypes());
        BillListFilterValues::remember(m_spKey, *m_model->drawerData);
    }
    finish(true);
}

void BillListFilter::clearFilter()
{
    if (m_finished)
        return;
    if (m_model && m_model->drawerData)
        BillListFilterValues::reset(m_spKey, *m_model->drawerData);
    finish(true);
}

void BillListFilter::closePanel() { finish(false); }

#include "moc_bill_list_filter.cpp"
