#include "pages/mall/mall_desktop_page.h"
#include "pages/mall/mall_shop_info_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/mall/mall_desktop_rules.h"
#include "model/mall/mall_model.h"
#include "network/dio_utils.h"
#include "pages/mall/goods_shelves_page.h"
#include "pages/mall/multi_select_goods_page.h"
#include "util/app_config.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/server_area.h"
#include "util/url_encrypt_utils.h"
#include "pages/mall/mall_icon_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/dialog/share_chooser.h"
#include "widgets/image/load_image.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kMdpArrowIcon = 59148;
constexpr int kMdpShelveIcon = 59104;

QString mdpCount(const std::optional<qint64> &v) { return toIntStr(MallDesktopRules::count(v)); }

QLabel *mdpBadge(const QString &text, QWidget *parent) {
    QLabel *badge = plainLabel(text, textStyle(11, QColor(Qt::white)), QStringLiteral("mallBadge"));
    badge->setParent(parent);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background:#F44336;border-radius:8px;padding:0 5px;"));
    return badge;
}

// An asset picture of the dashboard, named by its asset so that what is drawn can be told.
LoadAssetImage *mdpPicture(const QString &name, double width, double height, const QString &extension = QStringLiteral("png")) {
    auto *picture = new LoadAssetImage(name, width, height, BoxFit::contain, extension);
    picture->setObjectName(QStringLiteral("mallPicture_") + name);
    return picture;
}

// A picture with its label under it (or beside it), centred.
QWidget *mdpPictured(LoadAssetImage *picture, QLabel *label, bool beside = false) {
    auto *box = new QWidget();
    QBoxLayout *l = beside ? static_cast<QBoxLayout *>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(picture, 0, Qt::AlignCenter);
    label->setAlignment(Qt::AlignCenter);
    l->addWidget(label, 0, Qt::AlignCenter);
    return box;
}
} // namespace

MallDesktopPage::MallDesktopPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MallDesktopPage"));
    m_shopImg.source = ImgSource::net;
    m_shopImg.path = QString();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_scroll);
    auto *gestures = new ScrollGestures(m_scroll);
    gestures->onPullDown = [this] { loadData(); };
    rebuild();
}

// The tab loads when it is first shown, not while it waits behind the home page.
void MallDesktopPage::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    ENV::setStatusBarColor(false);
    loadData();
}

void MallDesktopPage::rebuild() {
    auto *content = new QWidget();
    m_layout = new QVBoxLayout(content);
    m_layout->addWidget(titleBar());
    m_layout->addWidget(ordersCard());
    m_layout->addWidget(customersRow());
    m_layout->addWidget(goodsRow());
    m_layout->addWidget(moduleRows(tt(QStringLiteral("商城装修")), {{707, 708, 709, 0}}));
    m_layout->addWidget(moduleRows(tt(QStringLiteral("营销活动")), {{710, 711, 712, 713}, {714, 0, 0, 0}}));
    m_layout->addWidget(moduleRows(tt(QStringLiteral("系统设置")), {{705, 706, 715, 716}, {717, 0, 0, 0}}));
    m_layout->addStretch();
    m_scroll->setWidget(content); // deletes the previous content
    m_content = content;
    Q_EMIT rebuilt();
}

QCoro::Task<void> MallDesktopPage::loadData() {
    const ScreenWork::Ticket self = work().alive();
    loadShopInfo();
    std::optional<MallDesktopEntity> answer;
    SuccessCallback<MallDesktopEntity> onSuccess = [&answer](const MallDesktopEntity &e, std::optional<qint64>) { answer = e; };
    if (!co_await self(DioUtils::requestNetwork<MallDesktopEntity>(Method::GET, QStringLiteral("mall/desktop/info"),
                                                                   std::nullopt, std::nullopt, onSuccess)) ||
        !answer)
        co_return;
    // An answer without data clears the figures.
    m_figures = answer->data;
    rebuild();
}

QCoro::Task<void> MallDesktopPage::loadShopInfo() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<MallShopData> shop = co_await self(MallModel::getShopInfo());
    if (!shop)
        co_return;
    m_shop = shop;
    m_shopImg = ImgData{};
    m_shopImg.source = ImgSource::net;
    m_shopImg.path = shop->shopImage.value_or(QString());
    m_shopImg.fileKey = shop->shopImage.value_or(QString());
    rebuild();
}

QWidget *MallDesktopPage::titleBar() {
    auto *bar = new QWidget();
    bar->setFixedHeight(65);
    auto *row = new QHBoxLayout(bar);
    ExIconButtonParams pic;
    GoodsImageParams img;
    img.photo = m_shopImg.path.value_or(QString());
    img.size = 40;
    img.radius = BorderRadius::circular(20);
    img.styleSuffix = CosStyle::crop100;
    pic.child = new GoodsImageWidget(img);
    pic.onPressedTask = [this] { return openShopInfo(); };
    auto *picButton = new ExIconButton(pic);
    picButton->setObjectName(QStringLiteral("mallShopPicture"));
    row->addWidget(picButton);
    auto *names = new QVBoxLayout();
    auto *nameRow = new QHBoxLayout();
    QString name = m_shop ? m_shop->name.value_or(QString()) : QString();
    if (name.isEmpty())
        name = AppConfig::string("mallTitle", tt(QStringLiteral("在线商城")));
    nameRow->addWidget(plainLabel(name, textStyle(16, {}, true), QStringLiteral("mallShopName")));
    nameRow->addWidget(new ModuleVideoIcon(kModule, std::nullopt, 20));
    nameRow->addStretch();
    names->addLayout(nameRow);
    names->addWidget(plainLabel(tt(QStringLiteral("线上线下一体化微信小程序商城")), textStyle(11, WidgetTheme::grey())));
    row->addLayout(names, 1);
    ExIconButtonParams share;
    share.child = mdpPictured(mdpPicture(QStringLiteral("other/share"), 26, 26),
                              plainLabel(tt(QStringLiteral("分享\n商城")), textStyle(11)), true);
    share.onPressedTask = [this] { return openShare(); };
    auto *shareButton = new ExIconButton(share);
    shareButton->setObjectName(QStringLiteral("mallShare"));
    row->addWidget(shareButton);
    return bar;
}

QWidget *MallDesktopPage::orderButton(const QString &picture, std::function<void()> action, const QString &label,
                                      std::optional<qint64> dotCount) {
    ExIconButtonParams p;
    p.child = mdpPictured(mdpPicture(picture, 28, 28), plainLabel(label, textStyle(11)));
    p.onPressed = std::move(action);
    p.height = 56;
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("mallOrder_") + label);
    const QString badge = MallDesktopRules::badgeText(dotCount);
    if (!badge.isEmpty()) {
        QLabel *b = mdpBadge(badge, button);
        b->adjustSize();
        b->move(qMax(0, button->sizeHint().width() - 10 - b->width()), 0);
    }
    return button;
}

QWidget *MallDesktopPage::ordersCard() {
    auto *card = new QWidget();
    card->setObjectName(QStringLiteral("mallOrders"));
    card->setMinimumHeight(225);
    auto *col = new QVBoxLayout(card);
    const std::optional<MallDesktopData> &f = m_figures;
    auto *top = new QHBoxLayout();
    auto *texts = new QVBoxLayout();
    texts->addWidget(plainLabel(tt(QStringLiteral("今日订单")), textStyle(15, {}, true)));
    texts->addWidget(plainLabel(ttArgs(QStringLiteral("合计 %s 笔"), {mdpCount(f ? f->sumCount : std::nullopt)}), textStyle(13),
                                QStringLiteral("mallSumCount")));
    texts->addWidget(plainLabel(ttArgs(QStringLiteral("付款 %s 笔"), {mdpCount(f ? f->sumPay : std::nullopt)}), textStyle(13),
                                QStringLiteral("mallSumPay")));
    texts->addWidget(plainLabel(ttArgs(QStringLiteral("金额 %s"), {roundToCurrency(f && f->sumTotal ? *f->sumTotal : 0.0)}),
                                textStyle(13), QStringLiteral("mallSumTotal")));
    top->addLayout(texts, 1);
    top->addWidget(mdpPicture(QStringLiteral("mall/mall_back2"), 100, 70, QStringLiteral("webp")), 0, Qt::AlignTop | Qt::AlignRight);
    col->addLayout(top);
    col->addStretch();
    auto *buttons = new QHBoxLayout();
    struct OrderEntry {
        const char *label;
        const char *picture;
        std::optional<qint64> count;
        RouteArgs filters;
    };
    const OrderEntry entries[] = {
        {"需审核", "home/dsh", f ? f->sumNeedAudit : std::nullopt, RouteArgs{{"status", 0}, {"source", 2}}},
        {"待付款", "home/dfk", f ? f->sumNeedPay : std::nullopt, RouteArgs{{"source", 2}, {"settle", 0}}},
        {"待发货", "home/dfh", f ? f->sumNeedSend : std::nullopt, RouteArgs{{"status", 1}, {"source", 2}}},
        {"全部", "home/all_bill", std::nullopt, RouteArgs{{"source", 2}}},
    };
    for (const OrderEntry &e : entries) {
        const RouteArgs filters = e.filters;
        buttons->addWidget(orderButton(QString::fromLatin1(e.picture),
                                       [filters] { Routes::inst().to(FormRouteList::buildForm(route::BillListPage, filters)); },
                                       tt(QString::fromUtf8(e.label)), e.count),
                           1);
    }
    col->addLayout(buttons);
    return card;
}

QWidget *MallDesktopPage::customersRow() {
    auto *box = new QWidget();
    auto *row = new QHBoxLayout(box);
    const std::optional<MallDesktopData> &f = m_figures;
    row->addWidget(mdpPictured(mdpPicture(QStringLiteral("home/fkgl"), 30, 30),
                               plainLabel(tt(QStringLiteral("今日客户")), textStyle(13, {}, true))),
                   3);
    const auto place = [&row](const QString &text, std::function<void()> action, const QString &name, const QString &badge) {
        ExIconButtonParams p;
        p.text = text;
        p.textStyle = textStyle(12);
        p.onPressed = std::move(action);
        auto *b = new ExIconButton(p);
        b->setObjectName(name);
        if (!badge.isEmpty())
            mdpBadge(badge, b)->move(0, 0);
        row->addWidget(b, 4);
    };
    place(ttArgs(QStringLiteral("访客\n%s人"), {mdpCount(f ? f->visitorCount : std::nullopt)}),
          [] { Routes::inst().toNamed(route::WxCustomerApplyPage); }, QStringLiteral("mallVisitors"), QString());
    const MallDesktopRules::CustomerButton second = MallDesktopRules::secondCustomerButton(
        f, Firm::mallConfig ? Firm::mallConfig->newCustIn : std::nullopt);
    const QString route = second.route;
    const RouteArgs args = second.arguments;
    place(ttArgs(second.label, {toIntStr(second.count)}), [route, args] { Routes::inst().openNamed(route, args); },
          QStringLiteral("mallSecondCustomers"), second.badge ? MallDesktopRules::badgeText(second.count) : QString());
    place(ttArgs(QStringLiteral("成交\n%s人"), {mdpCount(f ? f->tradeCount : std::nullopt)}),
          [] { Routes::inst().toNamed(route::CustomerListPage, RouteArgs{{"source", 1}, {"deal", true}}); },
          QStringLiteral("mallTrades"), QString());
    return box;
}

QWidget *MallDesktopPage::goodsRow() {
    auto *box = new QWidget();
    auto *row = new QHBoxLayout(box);
    const std::optional<MallDesktopData> &f = m_figures;
    row->addWidget(mdpPictured(mdpPicture(QStringLiteral("home/xpss"), 60, 45),
                               plainLabel(tt(QStringLiteral("新品上架")), textStyle(13, {}, true))));
    ExIconButtonParams p;
    p.icon = kMdpArrowIcon;
    p.text = ttArgs(QStringLiteral("近30日上新 %s 款"), {roundToQty(f && f->goodsCount ? *f->goodsCount : 0.0)}) + QLatin1Char('\n') +
             ttArgs(QStringLiteral("成交 %s 款, 金额 %s"), {roundToQty(f && f->goodsTradeCount ? *f->goodsTradeCount : 0.0),
                                                          roundToCurrency(f && f->goodsTotal ? *f->goodsTotal : 0.0)});
    p.textStyle = textStyle(12);
    p.onPressed = [] { Routes::inst().toNamed(route::MallGoodsListPage); };
    auto *goods = new ExIconButton(p);
    goods->setObjectName(QStringLiteral("mallNewGoods"));
    row->addWidget(goods, 1);
    row->addWidget(mallTaskButton(kMdpShelveIcon, std::nullopt, [this] { return startShelving(); }, QStringLiteral("mallShelve")));
    return box;
}

QWidget *MallDesktopPage::moduleRows(const QString &heading, const QList<QList<qint64>> &rows) {
    auto *box = new QWidget();
    auto *col = new QVBoxLayout(box);
    col->addWidget(plainLabel(heading, textStyle(14, {}, true)));
    auto *grid = new QGridLayout();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] == 0) {
                auto *gap = new QWidget();
                gap->setFixedHeight(ModuleIcon::kHeight);
                grid->addWidget(gap, r, c);
                continue;
            }
            ModuleIconParams p;
            p.moduleId = rows[r][c];
            auto *tile = new ModuleIcon(p);
            tile->setObjectName(QStringLiteral("mallModule%1").arg(rows[r][c]));
            grid->addWidget(tile, r, c);
        }
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    col->addLayout(grid);
    return box;
}

QCoro::Task<void> MallDesktopPage::startShelving() {
    const ScreenWork::Ticket self = work().alive();
    const auto ids = co_await self(MultiSelectGoodsPage::pickIds());
    if (!ids)
        co_return;
    const auto shelved = co_await self(Routes::inst().to(new GoodsShelvesPage(*ids)));
    if (shelved.held() && shelved.answer().isValid() && shelved.answer().toBool())
        loadData();
}

QCoro::Task<void> MallDesktopPage::openShopInfo() {
    const ScreenWork::Ticket self = work().alive();
    const auto r = co_await self(Routes::inst().to(new MallShopInfoPage()));
    if (r.held() && r.answer().isValid() && r.answer().toBool())
        loadShopInfo();
}

QCoro::Task<void> MallDesktopPage::openShare() {
    const ScreenWork::Ticket self = work().alive();
    // Named, not temporaries of the co_await (the compiler destroys such captures twice).
    const auto miniProgram = [self, this] {
        if (self)
            this->shareMiniProg();
    };
    const auto webMall = [self, this] {
        if (self)
            this->shareWebMall();
    };
    co_await shareDialog(miniProgram, webMall, tt(QStringLiteral("分享商城")));
}

void MallDesktopPage::shareWebMall() {
    const QString link = UrlEncryptUtil::generateShareUrl();
    const QString title = Firm::data.firmName + QLatin1Char('\n') + tt(QStringLiteral("网页商城"));
    CommonModel::shareWebMall(link, title);
}

QCoro::Task<void> MallDesktopPage::shareMiniProg() {
    const ScreenWork::Ticket self = work().alive();
    QString picture = ImageUtils::imageUrl(MallDesktopRules::kDefaultSharePicture, CosStyle::crop640);
    if (m_shopImg.path.value_or(QString()).isEmpty()) {
        ChoiceRequest ask;
        ask.title = tt(QStringLiteral("提示"));
        ask.content = tt(QStringLiteral("你还没有设置你分享商城展示的店铺图片和店铺名称"));
        ask.buttons = {tt(QStringLiteral("去设置")), tt(QStringLiteral("直接分享"))};
        ask.dismissible = true;
        if (!DialogHooks::showChoice)
            co_return;
        const std::optional<int> answer = co_await self(DialogHooks::showChoice(ask));
        if (!answer)
            co_return;
        if (*answer == 0) {
            co_await openShopInfo();
            co_return;
        }
    } else {
        picture = ImageUtils::imageUrl(m_shopImg.path, CosStyle::crop640);
    }
    const QString title = MallDesktopRules::miniProgramTitle(m_shop, Firm::data.firmName);
    const QString path = MallDesktopRules::miniProgramPath(Firm::data.firmId.value_or(0), ServerArea::currArea().key,
                                                           Firm::data.ownerId.value_or(0));
    co_await CommonModel::shareWechatMall(title, path, picture);
}

#include "moc_mall_desktop_page.cpp"
