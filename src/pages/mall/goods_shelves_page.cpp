#include "pages/mall/goods_shelves_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/goods/goods_list_model.h"
#include "model/mall/mall_model.h"
#include "pages/mall/multi_select_goods_page.h"
#include "pages/mall/promote/promote_rows.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"
#include "pages/mall/mall_icon_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/price_level_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kGspConfirmIcon = 58906;
constexpr int kGspClearIcon = 59051;
constexpr int kGspPickIcon = 59104;
constexpr int kGspDeleteIcon = 59123;
} // namespace

GoodsShelvesPage::GoodsShelvesPage(QList<qint64> goodsIds, QWidget *parent)
    : ListPageState<ShelvesGoodsData>(parent), m_start(std::move(goodsIds)) {
    setObjectName(QStringLiteral("GoodsShelvesPage"));
    titleCentered = false;
    emptyText = nullptr; // an empty batch is an empty list
    listMargin = EdgeInsets::all(10);
}

QWidget *GoodsShelvesPage::title() { return plainLabel(tt(QStringLiteral("上架货品选择")), textStyle(16, {}, true)); }

QCoro::Task<void> GoodsShelvesPage::initialData() {
    m_batch.append(m_start);
    co_return;
}

QCoro::Task<std::optional<QList<ShelvesGoodsData>>> GoodsShelvesPage::loadPageData(int page) {
    const QList<qint64> slice = GoodsIdBatch::pageSlice(m_batch.ids, page, pageSize);
    QList<ShelvesGoodsData> out;
    if (slice.isEmpty())
        co_return out;
    const QList<RawGoodsData> got = co_await MallModel::getRowGoodsList(slice);
    for (const RawGoodsData &g : GoodsIdBatch::inSliceOrder(slice, got))
        out << ShelvesGoodsData{g.code, g.id, g.name, g.photo};
    co_return out;
}

QList<QWidget *> GoodsShelvesPage::buildHeaderActions() {
    return {mallTaskButton(kGspConfirmIcon, tt(QStringLiteral("确认上架")), [this] { return saveShelvesInfo(); },
                           QStringLiteral("shelvesConfirm"))};
}

void GoodsShelvesPage::redraw() {
    Q_EMIT paging().listChanged(0);
    Q_EMIT paging().exceptChanged();
}

QWidget *GoodsShelvesPage::buildListHead() {
    auto *head = new QWidget();
    auto *col = new QVBoxLayout(head);
    col->setContentsMargins(0, 0, 0, 0);

    ClickSelectItemParams who;
    who.label = tt(QStringLiteral("限定客户"));
    who.value = m_batch.customerText();
    who.options = {tt(QStringLiteral("全部客户(不限制)")), tt(QStringLiteral("按报价类型选择"))};
    who.onSelected = [this](int index) { chooseCustomers(index); };
    auto *whoItem = new ClickSelectItem(who);
    whoItem->setObjectName(QStringLiteral("shelvesCustomers"));
    col->addWidget(whoItem);

    auto *moqRow = new QHBoxLayout();
    QLabel *moqLabel = plainLabel(tt(QStringLiteral("起订量")), textStyle(13));
    moqLabel->setFixedWidth(80);
    moqRow->addWidget(moqLabel);
    TextEditorParams moq;
    moq.iniValue = m_batch.moqText;
    moq.keyboardType = TextInputType::numberWithOptions(false, true);
    moq.decimalPlaces = firmFormat().decimalQty.value_or(TextEditor::kDefaultDecimalPlaces);
    moq.onChanged = [this](const QString &text) { m_batch.moqText = text; };
    auto *field = new TextEditor(moq);
    field->setObjectName(QStringLiteral("shelvesMoq"));
    m_moq = field;
    moqRow->addWidget(field, 1);
    col->addLayout(moqRow);

    auto *line = new QFrame();
    line->setFrameShape(QFrame::HLine);
    col->addWidget(line);

    auto *goodsRow = new QHBoxLayout();
    if (!m_batch.ids.isEmpty())
        goodsRow->addWidget(mallTaskButton(kGspClearIcon, std::nullopt, [this] { return clearAll(); }, QStringLiteral("shelvesClear")));
    goodsRow->addWidget(plainLabel(ttArgs(QStringLiteral("添加货品 共%s款"), {QString::number(m_batch.totalGoods())}),
                                   textStyle(14, {}, true), QStringLiteral("shelvesCount")));
    goodsRow->addStretch();
    goodsRow->addWidget(mallTaskButton(kGspPickIcon, tt(QStringLiteral("去选货")), [this] { return pickGoods(); },
                                       QStringLiteral("shelvesPick")));
    col->addLayout(goodsRow);
    return head;
}

QWidget *GoodsShelvesPage::buildListItem(int, const ShelvesGoodsData &row) {
    auto *item = new QWidget();
    item->setObjectName(QStringLiteral("shelvesRow"));
    auto *line = new QHBoxLayout(item);
    GoodsImageParams img;
    img.photo = row.photo.value_or(QString());
    img.size = 50;
    img.styleSuffix = CosStyle::crop200;
    line->addWidget(new GoodsImageWidget(img));
    auto *text = new QVBoxLayout();
    text->addWidget(plainLabel(row.code.value_or(QString()), textStyle(12, WidgetTheme::grey())));
    text->addWidget(plainLabel(row.name.value_or(QString()), textStyle(12, WidgetTheme::grey(), true), QStringLiteral("shelvesName")));
    line->addLayout(text, 1);
    ExIconButtonParams del;
    del.icon = kGspDeleteIcon;
    const qint64 id = row.id.value_or(-1);
    del.onPressed = [this, id] { removeGoods(id); };
    auto *d = new ExIconButton(del);
    d->setObjectName(QStringLiteral("shelvesDelete"));
    line->addWidget(d);
    return item;
}

QWidget *GoodsShelvesPage::buildListLastWidget() {
    auto *strip = new QWidget();
    strip->setFixedHeight(10);
    return strip;
}

void GoodsShelvesPage::showEvent(QShowEvent *e) {
    ListPageState<ShelvesGoodsData>::showEvent(e);
    guardRoute();
}

void GoodsShelvesPage::guardRoute() {
    DialogRoute *route = m_routeGuarded ? nullptr : DialogRoute::of(this);
    if (!route)
        return;
    m_routeGuarded = true;
    // Back button, Escape and the barrier come here first; a save closes through Routes::back.
    const ScreenWork::Ticket self = work().alive();
    std::function<bool()> previous = route->willPop;
    route->willPop = [self, this, previous] {
        if (self && !this->m_batch.ids.isEmpty()) {
            this->confirmLeave();
            return false;
        }
        return previous ? previous() : true;
    };
}

QCoro::Task<void> GoodsShelvesPage::confirmLeave() {
    if (m_leaving)
        co_return;
    m_leaving = true;
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认放弃上架吗?"));
    const ScreenWork::Answer<bool> yes = co_await self(DialogHooks::showConfirm(ask));
    if (!yes.held())
        co_return;
    m_leaving = false;
    if (!yes.answer())
        co_return;
    if (DialogRoute *route = DialogRoute::of(this))
        route->pop();
}

void GoodsShelvesPage::appendGoodsList(const QList<qint64> &ids) {
    m_batch.append(ids);
    loadListData(true);
}

void GoodsShelvesPage::removeGoods(qint64 id) {
    GoodsIdBatch::removeId(m_batch.ids, id);
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].id == id) {
            rows.removeAt(i);
            break;
        }
    redraw();
}

QCoro::Task<void> GoodsShelvesPage::clearAll() {
    return MultiSelectGoodsPage::confirmClear(work(), [this] {
        m_batch.ids.clear();
        rows.clear();
        loadListData(true);
    });
}

QCoro::Task<void> GoodsShelvesPage::pickGoods() {
    return MultiSelectGoodsPage::pickInto(work(), [this](const QList<qint64> &ids) { appendGoodsList(ids); });
}

QCoro::Task<void> GoodsShelvesPage::chooseCustomers(int choice) {
    const ScreenWork::Ticket self = work().alive();
    if (choice == 1) {
        SelectPriceLevelOptions o;
        o.selectLevelList = m_batch.levels;
        const auto picked = co_await self(selectPriceLevel(o));
        if (!picked)
            co_return;
        m_batch.chooseCustomers(1, *picked);
    } else {
        m_batch.chooseCustomers(0);
    }
    redraw();
}

QCoro::Task<void> GoodsShelvesPage::saveShelvesInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (PromoteRows::refused(m_batch.saveProblem()))
        co_return;
    ConfirmRequest ask;
    ask.content = m_batch.confirmText();
    if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return;
    const ShelvesBatch sent = m_batch;
    if ((co_await self(GoodsListModel::batchShelves(sent.ids, sent.tpList(), sent.moq()))).yes())
        Routes::inst().back(true);
}

#include "moc_goods_shelves_page.cpp"
