#include "pages/mall/mall_goods_design_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_goods_design.h"
#include "pages/mall/mall_page_title.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "widgets/button/f_switch.h"
#include "widgets/image/load_image.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace mallgoodsdesign {
QFrame *divider() {
    auto *line = new QFrame();
    line->setFrameShape(QFrame::HLine);
    return line;
}

// A square sketch of a picture: the placeholder in its middle; a carousel's also shows its page
// dots 20 above the lower edge.
QWidget *sketch(const QString &name, bool pages = false) {
    auto *box = new QWidget();
    box->setObjectName(name);
    box->setMinimumHeight(200);
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, pages ? 20 : 0);
    l->addStretch(1);
    l->addWidget(new LoadAssetImage(QStringLiteral("mall/empty"), 80, 80), 0, Qt::AlignCenter);
    l->addStretch(1);
    if (pages)
        l->addWidget(new LoadAssetImage(QStringLiteral("mall/pagination"), 80, 12), 0, Qt::AlignCenter);
    return box;
}
} // namespace mallgoodsdesign

MallGoodsDesignPage::MallGoodsDesignPage(QWidget *parent) : InfoPageState(parent) {
    setObjectName(QStringLiteral("MallGoodsDesignPage"));
}

QWidget *MallGoodsDesignPage::title() {
    return mallPageTitle(plainLabel(tt(QStringLiteral("商品页设计")), textStyle(16, {}, true)), kModule, true);
}

QCoro::Task<void> MallGoodsDesignPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    // An unset switch shows on: a save without the stored design would switch every part on.
    setPartsLoading();
    // No design answered is a failed part, not a page that went.
    const std::optional<MallGoodsData> got = co_await self(MallGoodsDesign::load());
    if (!self)
        co_return;
    if (got) {
        m_record = *got;
        rebuildBody();
    }
    setPartsLoaded(got ? QStringList() : QStringList{tt(QStringLiteral("商品页设计"))});
}

QWidget *MallGoodsDesignPage::buildBody() {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(10, 10, 10, 10);
    auto item = [this](const QString &name, QWidget *label, std::optional<bool> MallGoodsData::*field,
                       double width = 90) {
        ItemSwitchParams p;
        p.label = label;
        p.labelWidth = width;
        p.value = MallGoodsDesign::isOn(m_record.*field);
        p.onChanged = [this, field](bool on) { m_record.*field = on; };
        auto *s = new ItemSwitch(p);
        s->setObjectName(name);
        return s;
    };
    auto text = [](const char *t, bool bold = false, QColor color = {}) {
        return plainLabel(tt(QString::fromUtf8(t)), textStyle(13, color, bold));
    };
    const QColor grey = WidgetTheme::grey();
    col->addWidget(item(QStringLiteral("showSwiper"), text("货品轮播图片"), &MallGoodsData::showSwiper));
    col->addWidget(mallgoodsdesign::sketch(QStringLiteral("swiperSketch"), true));
    auto *codeName = new QHBoxLayout();
    codeName->addWidget(item(QStringLiteral("showCode"), text("货品编号", true), &MallGoodsData::showCode));
    codeName->addWidget(item(QStringLiteral("showName"), text("货品名称", true), &MallGoodsData::showName));
    col->addLayout(codeName);
    col->addWidget(item(QStringLiteral("showComment"), text("货品备注信息，货品描述信息", false, grey),
                        &MallGoodsData::showComment, 260));
    const QString currency = firmFormat().currency;
    auto *priceStock = new QHBoxLayout();
    auto *price = new QLabel(QStringLiteral("<b>%1%2</b>&nbsp;&nbsp;&nbsp;<s><font color='%3'>%1%4</font></s>")
                                 .arg(currency.toHtmlEscaped(), tt(QStringLiteral("售价")), grey.name(),
                                      tt(QStringLiteral("原价"))));
    price->setObjectName(QStringLiteral("priceSample"));
    priceStock->addWidget(item(QStringLiteral("showPrice"), price, &MallGoodsData::showPrice, 160));
    priceStock->addWidget(item(QStringLiteral("showStock"), plainLabel(QStringLiteral(" ") + tt(QStringLiteral("库存")) +
                                                                           QStringLiteral("：0"),
                                                                       textStyle(13)),
                               &MallGoodsData::showStock));
    col->addLayout(priceStock);
    auto *promote = new QLabel(QStringLiteral("<b>%1</b> <span style='background:#F44336;color:white'>&nbsp;%2&nbsp;</span>")
                                   .arg(tt(QStringLiteral("优惠")), tt(QStringLiteral("满xx元省x元，满xx元省x元"))));
    col->addWidget(item(QStringLiteral("showPromote"), promote, &MallGoodsData::showPromote, 260));
    col->addWidget(item(QStringLiteral("showAttr"), text("货品属性"), &MallGoodsData::showAttr));
    for (const char *name : {"品牌", "产地", "参数"}) {
        auto *row = new QWidget();
        row->setFixedHeight(40);
        auto *l = new QHBoxLayout(row);
        l->addWidget(text(name), 10);
        auto *v = new QFrame();
        v->setFrameShape(QFrame::VLine);
        l->addWidget(v);
        l->addWidget(plainLabel(QStringLiteral(" ") + tt(QStringLiteral("某某")) + QStringLiteral(" ") +
                                    tt(QString::fromUtf8(name)),
                                textStyle(13)),
                     30);
        col->addWidget(row);
        col->addWidget(mallgoodsdesign::divider());
    }
    col->addWidget(item(QStringLiteral("showDescription"), text("货品说明部分", false, grey),
                        &MallGoodsData::showDescription, 260));
    col->addWidget(item(QStringLiteral("showPhotos"), text("货品详情图片"), &MallGoodsData::showPhotos));
    for (int i = 0; i < 3; ++i) {
        if (i)
            col->addWidget(mallgoodsdesign::divider());
        col->addWidget(mallgoodsdesign::sketch(QStringLiteral("photoSketch%1").arg(i)));
    }
    col->addStretch();
    return body;
}

QCoro::Task<void> MallGoodsDesignPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (MallGoodsDesign::hidesCodeAndName(m_record)) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("确认商城所有商品都无法看到编号和名称吗?"));
        ask.defOk = false;
        if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
            co_return;
    }
    ConfirmRequest sure;
    sure.content = tt(QStringLiteral("保存后，商城所有涉及商品的显示都将按此配置进行控制，确认继续吗?"));
    if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(std::move(sure)))).yes())
        co_return;
    if (!(co_await self(MallGoodsDesign::save(m_record))).yes())
        co_return;
    Routes::inst().back(true);
}

#include "moc_mall_goods_design_page.cpp"
