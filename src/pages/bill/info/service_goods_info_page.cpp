#include "pages/bill/info/service_goods_info_page.h"

#include "nav/form_routes.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/goods_page_rules.h"
#include "pages/base/goods/goods_attr_widget.h"
#include "pages/base/goods/goods_class_widget.h"
#include "pages/base/goods/goods_field_editor.h"
#include "pages/base/goods/goods_mall_widget.h"
#include "pages/base/goods/select_unit_widget.h"
#include "util/language.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/media/select_image.h"
#include "widgets/tovana/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

ServiceGoodsInfoPage::ServiceGoodsInfoPage(std::optional<qint64> goodsId, GoodsInfoModel *model, QWidget *parent)
    : InfoPageState(parent), m_goodsId(goodsId), m_handed(model != nullptr) {
    setObjectName(QStringLiteral("ServiceGoodsInfoPage"));
    m_model = goodsModelOf(model, m_own);
    m_code = goodsTextField(this, m_model, &GoodsInfoModel::codeController);
    m_name = goodsTextField(this, m_model, &GoodsInfoModel::nameController);
    m_comment = goodsTextField(this, m_model, &GoodsInfoModel::commentController);
    m_description = goodsTextField(this, m_model, &GoodsInfoModel::descriptionController);
}

ServiceGoodsInfoPage::~ServiceGoodsInfoPage() = default;

QWidget *ServiceGoodsInfoPage::title() {
    m_title = plainLabel(m_goodsId ? tt(QStringLiteral("服务商品详情")) : tt(QStringLiteral("添加服务型商品")),
                         textStyle(16, {}, true), QStringLiteral("pageTitle"));
    return m_title;
}

QCoro::Task<void> ServiceGoodsInfoPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    if (!m_handed) {
        // A save before the record is in would write the start values over the stored goods.
        if (m_goodsId)
            setPartsLoading();
        auto read = readStoredGoods(m_model, 1, m_goodsId, self,
                                    [this](const QStringList &failed) { setPartsLoaded(failed); });
        if (!co_await std::move(read))
            co_return;
    }
    m_price.buildPriceData(*m_model);
    m_loaded = true;
    for (auto [c, v] : {std::pair{m_code, &m_model->codeController}, std::pair{m_name, &m_model->nameController},
                        std::pair{m_comment, &m_model->commentController},
                        std::pair{m_description, &m_model->descriptionController}})
        if (c->text() != *v)
            c->setText(*v);
    rebuildBody();
    setPartsLoaded();
}

QWidget *ServiceGoodsInfoPage::buildBody() {
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *basic = new QWidget;
    auto *bc = new QVBoxLayout(basic);
    bc->setContentsMargins(0, 0, 0, 0);
    SelectImageParams ip;
    ip.image = &m_model->mainImage;
    ip.label = plainLabel(tt(QStringLiteral("图片")), textStyle(14));
    ip.labelWidth = 80;
    ip.viewName = m_model->codeController + m_model->nameController;
    bc->addWidget(new SelectImage(ip));
    const double width = scrollArea() ? scrollArea()->viewport()->width() : this->width();
    // The code and name read bold in the primary colour.
    ItemEditor *code = goodsField({.label = QStringLiteral("编号"), .controller = m_code, .maxLength = 100,
                                   .hint = tt(QStringLiteral("填写编号")), .name = QStringLiteral("codeEditor"),
                                   .labelWidth = 80, .marked = true});
    bc->addWidget(code);
    bc->addWidget(goodsField({.label = QStringLiteral("名称"), .controller = m_name, .maxLength = 200,
                              .hint = tt(QStringLiteral("填写名称")), .required = true,
                              .lines = GoodsPageRules::nameTakesTwoLines(m_model->nameController, width) ? 2 : 1,
                              .name = QStringLiteral("nameEditor"), .labelWidth = 80, .marked = true}));
    bc->addWidget(goodsField({.label = QStringLiteral("备注"), .controller = m_comment, .maxLength = 500,
                              .name = QStringLiteral("commentEditor"), .labelWidth = 78}));
    bc->addWidget(goodsField({.label = QStringLiteral("说明"), .controller = m_description, .maxLength = 500,
                              .name = QStringLiteral("descriptionEditor"), .labelWidth = 78}));
    if (!m_goodsId && code->editor() && code->editor()->field())
        QMetaObject::invokeMethod(code->editor()->field(), qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    col->addWidget(new CardContainer({basic}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
    col->addWidget(new GreyDivider({.text = tt(QStringLiteral("规格和价格"))}));
    col->addWidget(new CardContainer({new SelectUnitWidget(m_model, &m_price)},
                                     {.crossAxisAlignment = CrossAxisAlignment::stretch}));
    col->addWidget(new GreyDivider({.text = tt(QStringLiteral("所属分类"))}));
    col->addWidget(new CardContainer({new GoodsClassWidget(m_model)}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
    col->addWidget(new GreyDivider({.text = tt(QStringLiteral("辅助属性（查询统计等用）"))}));
    col->addWidget(new CardContainer({new GoodsAttrWidget(m_model)}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
    col->addWidget(new GreyDivider({.text = tt(QStringLiteral("其他"))}));
    auto *other = new QWidget;
    auto *oc = new QVBoxLayout(other);
    oc->setContentsMargins(0, 0, 0, 0);
    auto *state = new QWidget;
    auto *sc = new QVBoxLayout(state);
    sc->setContentsMargins(0, 0, 0, 0);
    const bool on = m_model->status == 1;
    sc->addWidget(plainLabel(GoodsPageRules::stateText(m_model->status),
                             on ? textStyle(13, WidgetTheme::primary(), true) : textStyle(13), QStringLiteral("stateWord")));
    sc->addWidget(plainLabel(tt(QStringLiteral("停用后，商品还在，但开单看不到")), textStyle(12, WidgetTheme::grey())));
    StatusBarParams sp;
    sp.title = plainLabel(tt(QStringLiteral("状态")), textStyle(14));
    sp.description = state;
    sp.value = on;
    sp.onChanged = [this](bool v) {
        m_model->status = v ? 1 : 0;
        QMetaObject::invokeMethod(this, [this] { rebuildBody(); }, Qt::QueuedConnection);
    };
    auto *bar = new StatusBar(sp);
    bar->setObjectName(QStringLiteral("statusBar"));
    oc->addWidget(bar);
    oc->addWidget(new GoodsMallWidget(m_model));
    oc->addSpacing(40);
    col->addWidget(new CardContainer({other}, {.crossAxisAlignment = CrossAxisAlignment::stretch}));
    return body;
}

QCoro::Task<void> ServiceGoodsInfoPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    const auto hold = goodsSaveHold(this);
    const GridTable priceMap = m_price.bodyData();
    std::optional<GoodsListData> saved = co_await self(m_model->saveGoodsInfo(m_goodsId, priceMap));
    if (!saved)
        co_return;
    GoodsPageRules::completeSavedRow(*saved, priceMap, m_model->selectUnit.defaultSpecId, m_model->goodsClass.name,
                                     m_model->selectUnit.name.value_or(QString()));
    closeOwnRoute(QVariant::fromValue(*saved));
}

#include "moc_service_goods_info_page.cpp"
