#include "pages/base/goods/goods_info_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/goods_page_rules.h"
#include "model/report/goods_total_model.h"
#include "pages/base/record_rows.h"
#include "pages/report/goods/goods_jxc_info_page.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "model/stock/stock_model.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_section_util.h"
#include "pages/base/goods/goods_share_page.h"
#include "pages/base/goods/mall_panel_widget.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "pages/config/goods_field_config_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/image/load_image.h"
#include "widgets/tovana/module_icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString kInfoColon = QStringLiteral("：");

QHBoxLayout *infoPageLine(const QString &label, const QString &value) {
    auto *row = new QHBoxLayout;
    row->addWidget(plainLabel(label + kInfoColon, textStyle(13)));
    auto *v = plainLabel(value, textStyle(13, {}, true), QStringLiteral("line_") + label);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->setWordWrap(true);
    row->addWidget(v, 1);
    return row;
}

QWidget *infoPageCard(QVBoxLayout *&inner) {
    auto *w = new QWidget;
    inner = new QVBoxLayout(w);
    inner->setContentsMargins(0, 0, 0, 0);
    return w;
}

bool infoPageMayViewCost() { return Firm::data.viewCostPrice.value_or(false); }
} // namespace

GoodsInfoPage::GoodsInfoPage(qint64 goodsId, QList<qint64> idList, QWidget *parent)
    : InfoPageState(parent), m_goodsId(goodsId), m_idList(GoodsPageRules::uniqueIds(idList)),
      m_model(std::make_unique<GoodsInfoModel>()), m_report(std::make_shared<GoodsTotalModel>()) {
    setObjectName(QStringLiteral("GoodsInfoPage"));
}

GoodsInfoPage::~GoodsInfoPage() = default;

QWidget *GoodsInfoPage::fromRoute(const nlohmann::ordered_json &a) {
    if (!a.is_object())
        return nullptr;
    std::optional<qint64> id;
    for (const char *key : {"id", "goodsId"})
        if (const auto it = a.find(key); it != a.end() && it->is_number_integer())
            id = it->get<qint64>();
    if (!id)
        return nullptr;
    QList<qint64> ids;
    if (const auto it = a.find("idList"); it != a.end() && it->is_array())
        for (const auto &v : *it)
            if (v.is_number_integer())
                ids << v.get<qint64>();
    return new GoodsInfoPage(*id, ids);
}

QWidget *GoodsInfoPage::title() {
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(plainLabel(tt(QStringLiteral("货品详情")), textStyle(16, {}, true), QStringLiteral("pageTitle")));
    row->addWidget(new ModuleVideoIcon(101));
    return w;
}

QList<QWidget *> GoodsInfoPage::buildHeaderActions() {
    return {goodsSectionButton(
        {.text = tt(QStringLiteral("修改")), .icon = 0xE641, .name = QStringLiteral("editButton"), .onPressed = [this] {
             edit();
         }})};
}

void GoodsInfoPage::rebuildLater() {
    QMetaObject::invokeMethod(this, [this] { rebuildBody(); }, Qt::QueuedConnection);
}

QCoro::Task<void> GoodsInfoPage::loadData() {
    if (!m_bar && layout()) {
        m_bar = buildBottomBar();
        layout()->addWidget(m_bar);
    }
    // A later load (another goods) makes this one's answers stale.
    const ScreenWork::Ticket self = work().latest(slot::goods);
    const qint64 wanted = m_goodsId;
    const std::optional<qint64> before = m_model->goodsInfo.id;
    m_model->goodsInfo.id.reset();
    if (!(co_await self(m_model->loadGoodsInfo(wanted))).held())
        co_return;
    if (m_model->goodsInfo.id != wanted) {
        // The record was not read: the goods shown before stays, and so does its id.
        m_model->goodsInfo.id = before;
        if (m_shownId)
            m_goodsId = *m_shownId;
        Toast::show(tt(QStringLiteral("货品信息读取失败")));
        ++m_loadsDone;
        co_return;
    }
    if (!co_await self(m_model->loadGoodsOtherInfo()))
        co_return;
    m_shownId = wanted;
    m_model->skuTypeList.clear();
    if (Firm::config && Firm::config->colorTypeOpen)
        m_model->skuTypeList << SkuType{SkuType::color, Firm::config->colorTypeName.value_or(QString())};
    if (Firm::config && Firm::config->sizeTypeOpen)
        m_model->skuTypeList << SkuType{SkuType::size, Firm::config->sizeTypeName.value_or(QString())};
    m_report->init30DayRange();
    m_jxc.reset();
    m_tp.reset();
    ++m_loadsDone;
    rebuildBody();
    loadStatistics(self, wanted);
}

QCoro::Task<void> GoodsInfoPage::loadStatistics(ScreenWork::Ticket ticket, qint64 goodsId) {
    // Side by side; an answer for a goods no longer shown is dropped.
    [](GoodsInfoPage *page, ScreenWork::Ticket t, qint64 id) -> QCoro::Task<void> {
        const std::optional<QList<GoodsJxcListData>> rows = co_await t(page->m_report->getGoodsJxcList(id, 1, 1));
        if (!rows)
            co_return;
        if (!rows->isEmpty())
            page->m_jxc = rows->first();
        page->rebuildLater();
    }(this, ticket, goodsId);
    [](GoodsInfoPage *page, ScreenWork::Ticket t, qint64 id) -> QCoro::Task<void> {
        const std::optional<GoodsTpCountData> count = co_await t(page->m_report->getGoodsTpCount(id));
        if (!t)
            co_return;
        if (count)
            page->m_tp = count;
        page->rebuildLater();
    }(this, ticket, goodsId);
    const std::optional<qint64> whse = Firm::config ? Firm::config->defaultWhseId : std::nullopt;
    const std::optional<QList<ReportStockDetailData>> rows = co_await ticket(StockModel::getStockDetail(goodsId, whse));
    if (!rows)
        co_return;
    m_stock = *rows;
    rebuildLater();
}

QWidget *GoodsInfoPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);
    col->addWidget(goodsSectionButton({.text = tt(QStringLiteral("基本信息")),
                                       .icon = 0xE7AD,
                                       .tooltip = tt(QStringLiteral("可点击设置基本信息字段内容等")),
                                       .name = QStringLiteral("basicInfo"),
                                       .onPressed = [this] { openFieldConfig(); }}),
                   0, Qt::AlignLeft);
    col->addWidget(buildBasicCard());
    const GoodsInfoData &r = m_model->goodsInfo;
    if (r.type == 0) {
        col->addWidget(new GreyDivider({.text = tt(QStringLiteral("规格和定价（SKU）"))}));
        col->addWidget(buildPriceGrid());
        const bool colors = Firm::config && Firm::config->colorTypeOpen;
        const bool sizes = Firm::config && Firm::config->sizeTypeOpen;
        if (colors || sizes)
            col->addWidget(new GreyDivider({.text = tt(QStringLiteral("库存细分属性（SKU）"))}));
        if (!m_model->skuTypeList.isEmpty()) {
            QVBoxLayout *inner = nullptr;
            QWidget *card = infoPageCard(inner);
            for (const SkuType &t : m_model->skuTypeList)
                inner->addLayout(infoPageLine(t.name, m_model->skuNames.value(t.kind)));
            col->addWidget(new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
        }
        col->addWidget(new GreyDivider({.text = tt(QStringLiteral("当前库存"))}));
        {
            QVBoxLayout *inner = nullptr;
            QWidget *card = infoPageCard(inner);
            auto *line = infoPageLine(tt(QStringLiteral("合计")), GoodsPageRules::stockText(r, m_model->specMapList()));
            line->addWidget(goodsSectionButton(
                {.icon = 0xE70C, .name = QStringLiteral("stockCard"), .onPressed = [this] { openStockDetail(); }}));
            inner->addLayout(line);
            col->addWidget(new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
        }
        const QString unitName = m_model->selectUnit.name.value_or(QString());
        if (m_jxc)
            col->addWidget(new GreyDivider({.text = tt(QStringLiteral("进销存统计"))}));
        if (m_tp && m_tp->count > 0) {
            QVBoxLayout *inner = nullptr;
            QWidget *card = infoPageCard(inner);
            auto *line = infoPageLine(tt(QStringLiteral("共销售")),
                                      GoodsPageRules::customerRowText(m_tp->count, m_tp->qty, m_tp->total, unitName));
            line->addWidget(goodsSectionButton(
                {.icon = 0xE70C, .name = QStringLiteral("customerRow"), .onPressed = [this] { openCustomers(); }}));
            inner->addLayout(line);
            col->addWidget(new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
        }
        if (m_jxc) {
            QVBoxLayout *inner = nullptr;
            QWidget *card = infoPageCard(inner);
            auto *line = infoPageLine(tt(QStringLiteral("近30天")),
                                      GoodsPageRules::movementRowText(m_jxc->purQty, m_jxc->transQty, m_jxc->adjQty, unitName));
            line->addWidget(goodsSectionButton(
                {.icon = 0xE70C, .name = QStringLiteral("movementRow"), .onPressed = [this] { openMovement(); }}));
            inner->addLayout(line);
            col->addWidget(new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
        }
        if (!Firm::attrTypeList.isEmpty()) {
            col->addWidget(new GreyDivider({.text = tt(QStringLiteral("辅助属性（SPU）"))}));
            QVBoxLayout *inner = nullptr;
            QWidget *card = infoPageCard(inner);
            for (const AttrTypeData &t : Firm::attrTypeList) {
                const QString *names = t.id ? m_model->attrNames.find(*t.id) : nullptr;
                inner->addLayout(infoPageLine(t.name.value_or(QString()), names ? *names : QString()));
            }
            col->addWidget(new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
        }
        col->addWidget(new GreyDivider({.text = tt(QStringLiteral("其他"))}));
        {
            QVBoxLayout *inner = nullptr;
            QWidget *card = infoPageCard(inner);
            inner->addLayout(infoPageLine(tt(QStringLiteral("状态")), GoodsPageRules::stateText(m_model->status)));
            inner->addLayout(infoPageLine(tt(QStringLiteral("库存预警")),
                                          GoodsPageRules::stockWarnText(m_model->stockWarn, r.upperLimit, r.lowerLimit)));
            inner->addLayout(infoPageLine(tt(QStringLiteral("批次管理")), GoodsPageRules::onOffText(m_model->batchState)));
            inner->addLayout(infoPageLine(tt(QStringLiteral("保质期管理")),
                                          GoodsPageRules::expiryText(m_model->expState, m_model->expDaysController,
                                                                     m_model->warnDaysController)));
            inner->addLayout(infoPageLine(tt(QStringLiteral("序列号管理")), GoodsPageRules::onOffText(m_model->snState)));
            col->addWidget(new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
        }
        col->addWidget(new MallPanelWidget(m_model.get()));
        col->addSpacing(80);
    }
    return body;
}

QWidget *GoodsInfoPage::buildBasicCard() {
    QVBoxLayout *inner = nullptr;
    QWidget *card = infoPageCard(inner);
    const GoodsInfoData &r = m_model->goodsInfo;
    bool showPicture = true;
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList())
        if (f.fieldKey == QStringLiteral("主图"))
            showPicture = f.state == 1;
    if (showPicture && m_model->mainImage.path && !m_model->mainImage.path->isEmpty()) {
        LoadImageParams ip;
        ip.path = m_model->mainImage.path;
        ip.source = m_model->mainImage.source;
        ip.width = 100;
        ip.height = 100;
        ip.radius = 6;
        ip.cosStyle = CosStyle::thumb240;
        ip.saveName = r.code.value_or(QString()) + r.name.value_or(QString());
        auto *picture = new LoadImage(ip);
        picture->setObjectName(QStringLiteral("mainImage"));
        inner->addWidget(picture);
    }
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList()) {
        if (f.state != 1)
            continue;
        const QString *value = nullptr;
        if (f.fieldKey == QStringLiteral("货号"))
            value = &m_model->codeController;
        else if (f.fieldKey == QStringLiteral("品名"))
            value = &m_model->nameController;
        else if (f.fieldKey == QStringLiteral("条码"))
            value = &m_model->barcodeController;
        else if (f.fieldKey == QStringLiteral("备注"))
            value = &m_model->commentController;
        else if (f.fieldKey == QStringLiteral("说明"))
            value = &m_model->descriptionController;
        if (value)
            inner->addLayout(infoPageLine(tt(f.fieldKey), *value));
    }
    QString unit = r.unitName.value_or(QString());
    if (r.unitType == 1)
        unit += QStringLiteral("，") + r.dualName;
    inner->addLayout(infoPageLine(tt(QStringLiteral("单位")), unit));
    inner->addLayout(infoPageLine(tt(QStringLiteral("分类")), m_model->goodsClass.name));
    return new CardContainer({card}, {.crossAxisAlignment = CrossAxisAlignment::stretch});
}

QWidget *GoodsInfoPage::buildPriceGrid() {
    const QList<PriceLevelData> &levels = Firm::priceLevelList;
    const int columns = int(levels.size()) + 2;
    const double pageWidth = scrollArea() ? scrollArea()->viewport()->width() : width();
    m_cellWidth = GoodsPageRules::priceCellWidth(pageWidth, columns);
    const bool mayView = infoPageMayViewCost();
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("priceGridBody"));
    auto *g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    const auto cell = [this](const QString &text, bool header, bool bold, const QString &name = {}) {
        auto *l = plainLabel(text, textStyle(header ? 12 : 13, {}, bold), name);
        l->setFixedWidth(int(m_cellWidth));
        l->setMinimumHeight(30);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setStyleSheet(QStringLiteral("border-right:1px solid #ddd;border-bottom:1px solid #ddd;padding-left:2px;") +
                         (header ? QStringLiteral("background:#eef3ff;") : QString()));
        return l;
    };
    g->addWidget(cell(tt(QStringLiteral("规格")), true, false), 0, 0);
    auto *costHead = new QWidget;
    costHead->setFixedWidth(int(m_cellWidth));
    auto *ch = new QHBoxLayout(costHead);
    ch->setContentsMargins(2, 0, 0, 0);
    ch->addWidget(plainLabel(tt(QStringLiteral("成本价")), textStyle(12)));
    ch->addWidget(goodsSectionButton({.icon = 0xE710, .name = QStringLiteral("costTips"), .onPressed = [this] {
                                          costTips();
                                      }}));
    g->addWidget(costHead, 0, 1);
    for (int i = 0; i < levels.size(); ++i)
        g->addWidget(cell(levels.at(i).name.value_or(QString()), true, false), 0, i + 2);
    int row = 1;
    for (const UnitDataSpecList &s : m_model->selectUnit.specList) {
        if (!s.select)
            continue;
        g->addWidget(cell(GoodsPageRules::specCellText(s.name, s.unitRate), false, false,
                          QStringLiteral("price_%1_0").arg(row)),
                     row, 0);
        int found = -1;
        for (int i = 0; i < m_stock.size() && found < 0; ++i)
            if (m_stock.at(i).specId == s.id)
                found = i;
        QString cost;
        if (found >= 0)
            cost = mayView ? roundToPrice(m_stock.at(found).price, {.emptyZero = true}) : QStringLiteral("***");
        if (found == 0) {
            auto *b = goodsSectionButton({.text = cost,
                                          .name = QStringLiteral("price_%1_1").arg(row),
                                          .style = textStyle(13, {}, true),
                                          .width = m_cellWidth,
                                          .onPressed = [this] { askStockDetail(); }});
            g->addWidget(b, row, 1);
        } else {
            g->addWidget(cell(cost, false, true, QStringLiteral("price_%1_1").arg(row)), row, 1);
        }
        for (int i = 0; i < levels.size(); ++i)
            g->addWidget(cell(GoodsPageRules::priceCellText(m_model->goodsInfo.price, s.id, levels.at(i).id,
                                                            levels.at(i).type.value_or(QString()) == QLatin1String("P"), mayView),
                              false, true, QStringLiteral("price_%1_%2").arg(row).arg(i + 2)),
                         row, i + 2);
        ++row;
    }
    m_priceScroll = new QScrollArea;
    m_priceScroll->setObjectName(QStringLiteral("priceGrid"));
    m_priceScroll->setFrameShape(QFrame::NoFrame);
    m_priceScroll->setWidget(grid);
    m_priceScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_priceScroll->setHorizontalScrollBarPolicy(GoodsPageRules::priceGridScrolls(pageWidth, columns)
                                                    ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    grid->adjustSize();
    m_priceScroll->setMinimumHeight(grid->sizeHint().height() + 20);
    auto *holder = new QWidget;
    auto *hl = RecordRows::column(holder, {12, 0, 12, 0}, -1);
    hl->addWidget(m_priceScroll);
    return holder;
}

QWidget *GoodsInfoPage::buildBottomBar() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFixedHeight(65);
    auto *row = new QHBoxLayout(bar);
    row->addWidget(goodsSectionButton({.icon = 0xE642, .name = QStringLiteral("prevGoods"), .onPressed = [this] {
                                           _loadPrevGoods();
                                       }}),
                   1);
    row->addWidget(goodsSectionButton({.text = tt(QStringLiteral("分享海报")),
                                       .icon = 0xE7A5,
                                       .name = QStringLiteral("sharePoster"),
                                       .onPressed = [this] { sharePoster(); }}),
                   2);
    row->addWidget(goodsSectionButton({.text = tt(QStringLiteral("复制新增")),
                                       .icon = 0xE7BE,
                                       .name = QStringLiteral("copyNew"),
                                       .onPressed = [this] { copyNew(); }}),
                   2);
    row->addWidget(goodsSectionButton({.text = tt(QStringLiteral("打印标签")),
                                       .icon = 0xE6D5,
                                       .name = QStringLiteral("printLabels"),
                                       .onPressed = [this] { printLabels(); }}),
                   2);
    row->addWidget(goodsSectionButton({.icon = 0xE643, .name = QStringLiteral("nextGoods"), .onPressed = [this] {
                                           _loadNextGoods();
                                       }}),
                   1);
    return bar;
}

QString GoodsInfoPage::lineText(const QString &label) const {
    auto *l = findChild<QLabel *>(QStringLiteral("line_") + label);
    return l ? l->text() : QString();
}

QList<QString> GoodsInfoPage::priceRowTexts(int row) const {
    QList<QString> out;
    for (int c = 0; c < Firm::priceLevelList.size() + 2; ++c) {
        QWidget *w = findChild<QWidget *>(QStringLiteral("price_%1_%2").arg(row).arg(c));
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *b = qobject_cast<ExIconButton *>(w))
            out << b->params().text.value_or(QString());
        else
            out << QString();
    }
    return out;
}

QCoro::Task<void> GoodsInfoPage::_loadPrevGoods() { return stepGoods(false); }

QCoro::Task<void> GoodsInfoPage::_loadNextGoods() { return stepGoods(true); }

QCoro::Task<void> GoodsInfoPage::stepGoods(bool forward) {
    const GoodsPageRules::GoodsStep step = GoodsPageRules::stepGoods(m_idList, m_goodsId, forward);
    if (!step.toast.isEmpty())
        Toast::show(step.toast);
    if (!step.goodsId)
        co_return;
    m_goodsId = *step.goodsId;
    co_await loadData();
}

QCoro::Task<void> GoodsInfoPage::edit() {
    // Only the record shown is edited: before it loaded (or after its load failed) the model
    // holds a partial or another goods's record, and a save would write it over this one.
    if (!m_shownId || *m_shownId != m_goodsId)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QWidget *page = nullptr;
    if (m_model->goodsInfo.type != 0) {
        page = new ServiceGoodsInfoPage(m_goodsId, m_model.get());
    } else {
        GoodsEditParams p;
        p.goodsId = m_goodsId;
        p.infoModel = m_model.get();
        page = new GoodsEditPage(p);
    }
    const ScreenWork::Answer<QVariant> answer = co_await self(Routes::inst().to(page));
    if (!answer.held() || !answer.answer().canConvert<GoodsListData>())
        co_return;
    m_editResult = answer.answer().value<GoodsListData>();
    co_await loadData();
}

QCoro::Task<void> GoodsInfoPage::copyNew() {
    const ScreenWork::Ticket self = work().alive();
    GoodsEditParams p;
    p.goodsId = m_goodsId;
    p.isCopy = true;
    if (const ScreenWork::Answer<QVariant> answer = co_await self(Routes::inst().to(new GoodsEditPage(p))); answer.held())
        Routes::inst().back(answer.answer());
}

QCoro::Task<void> GoodsInfoPage::printLabels() {
    const qint64 id = m_goodsId;
    // The window goes first; the label form opens over the main form.
    Routes::inst().back();
    ToOptions o;
    o.maxWindow = true;
    QWidget *form = FormRouteList::buildForm(route::PrintLabelForm, nlohmann::ordered_json{{"goodsId", id}});
    co_await Routes::inst().to(form, o);
}

QCoro::Task<void> GoodsInfoPage::openStockDetail() {
    const qint64 id = m_goodsId;
    const QString name = m_model->goodsInfo.name.value_or(QString());
    Routes::inst().back();
    StockQueryInfoForm::open(id, std::nullopt, ttArgs(QStringLiteral("%s库存详情"), {name}));
    co_return;
}

QCoro::Task<void> GoodsInfoPage::askStockDetail() {
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("成本价是多次入库的加权平均价，要了解详情或修改，可进入库存明细网格进行处理，现在进入库存详情吗？"));
    if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return;
    co_await openStockDetail();
}

void GoodsInfoPage::openMovement() {
    if (!m_jxc)
        return;
    GoodsJxcListData goods = *m_jxc;
    if (!goods.goodsName)
        goods.goodsName = m_model->goodsInfo.name;
    GoodsJxcInfoPage::openFromRecord(this, goods, m_report);
}

QCoro::Task<void> GoodsInfoPage::openCustomers() {
    auto *page = new GoodsTpTotalPage(m_report, QStringLiteral("销售"),
                                      m_model->goodsInfo.name.value_or(QString()), m_goodsId,
                                      int(m_tp ? m_tp->count : 0));
    co_await Routes::inst().to(page);
}

QCoro::Task<void> GoodsInfoPage::sharePoster() {
    GoodsShareParams p;
    p.goodsIds = {m_goodsId};
    co_await Routes::inst().to(new GoodsSharePage(p));
}

QCoro::Task<void> GoodsInfoPage::costTips() {
    TipsRequest t;
    t.title = tt(QStringLiteral("成本价和进货价的区别"));
    t.content = QStringLiteral("\n1、") +
                tt(QStringLiteral("进货价：是指当本商品做进货入库单时，会默认的带出的这里的进货价，可不用再输入，但你也可以在进货单修改。")) +
                QStringLiteral("\n\n2、") +
                tt(QStringLiteral("成本价：指当前货品在默认仓库中的动态成本价, 因为目前软件采用的是加权平均法，故成本价是进货后多次进价的平均值")) +
                QStringLiteral("\n");
    co_await DialogHooks::showTips(t);
}

QCoro::Task<void> GoodsInfoPage::openFieldConfig() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> answer = co_await self(Routes::inst().to(new GoodsFieldConfigPage));
    if (answer.held() && answer.answer().toBool())
        rebuildLater();
}

void GoodsInfoPage::onCancelInfo() {
    if (m_editResult)
        Routes::inst().back(QVariant::fromValue(*m_editResult));
    else
        Routes::inst().back();
}

#include "moc_goods_info_page.cpp"
