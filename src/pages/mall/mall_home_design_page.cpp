#include "pages/mall/mall_home_design_page.h"

#include "entity/mall/mall_album_entity.h"
#include "entity/mall/mall_button_entity.h"
#include "entity/mall/mall_category_entity.h"
#include "entity/mall/mall_coupon_entity.h"
#include "entity/mall/mall_limit_entity.h"
#include "entity/mall/mall_reach_entity.h"
#include "entity/mall/mall_special_entity.h"
#include "entity/mall/mall_swiper_entity.h"
#include "forms/base/goods/goods_list_form.h"
#include "nav/form_routes.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/mall/mall_desktop_rules.h"
#include "model/mall/mall_element_edit.h"
#include "model/mall/mall_home_design.h"
#include "model/mall/mall_model.h"
#include "pages/mall/mall_page_title.h"
#include "pages/mall/mall_shop_info_page.h"
#include "pages/mall/view/album_view_page.h"
#include "pages/mall/view/button_view_page.h"
#include "pages/mall/view/category_view_page.h"
#include "pages/mall/view/coupon_view_page.h"
#include "pages/mall/view/limit_view_page.h"
#include "pages/mall/view/reach_view_page.h"
#include "pages/mall/view/special_view_page.h"
#include "pages/mall/view/swiper_view_page.h"
#include "pages/mall/widgets/coupon_list_widget.h"
#include "pages/mall/widgets/mall_album_widget.h"
#include "pages/mall/widgets/mall_promote_widget.h"
#include "pages/mall/widgets/mall_shop_widget.h"
#include "pages/mall/widgets/mall_swiper_widget.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/url_encrypt_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/share_chooser.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QByteArray>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace mallhomedesign {
constexpr int kMenuIcon = 59189;
constexpr int kReloadIcon = 59212;
constexpr int kShareIcon = 59050;

template <class T> T recordOf(const std::optional<Json> &widget) {
    if (widget && widget->is_object())
        if (auto r = recordFromJson<T>(*widget))
            return *r;
    return T{};
}

QString textOf(const std::optional<Json> &widget, const char *key, const QString &fallback = QString()) {
    if (!widget || !widget->is_object() || !widget->contains(key) || !(*widget)[key].is_string())
        return fallback;
    return QString::fromStdString((*widget)[key].get<std::string>());
}

MallPromoteParams promoteParams(const MallHomeData &row, double width) {
    MallPromoteParams p;
    const std::optional<Json> &w = row.widget;
    p.beginDate = textOf(w, "begin_date");
    p.endDate = textOf(w, "end_date");
    p.name = textOf(w, "name");
    if (w && w->is_object() && w->contains("status") && (*w)["status"].is_number_integer())
        p.status = (*w)["status"].get<qint64>();
    if (w && w->is_object() && w->contains("goods_list") && (*w)["goods_list"].is_array())
        for (const Json &g : (*w)["goods_list"])
            p.goodsList << g;
    p.goodsCols = int(row.goodsCols.value_or(2));
    p.goodsRows = int(row.goodsRows.value_or(1));
    p.width = width;
    p.placeholder = false;
    if (row.typeId != 11) {
        p.dayBeginTime = textOf(w, "day_begin_time", p.dayBeginTime);
        p.dayEndTime = textOf(w, "day_end_time", p.dayEndTime);
    }
    return p;
}

// Network pictures of a carousel or button area, as the previews draw them.
QList<ImgData> netPictures(const QStringList &paths) {
    QList<ImgData> out;
    for (const QString &path : paths) {
        ImgData d;
        d.source = ImgSource::net;
        d.path = path;
        d.fileKey = path;
        out << d;
    }
    return out;
}
} // namespace mallhomedesign

TitleSwitchWidget::TitleSwitchWidget(const QString &title, qint64 status, QWidget *preview,
                                     std::function<void()> onEdit, std::function<void(int)> onStatus, QWidget *parent)
    : QWidget(parent), m_status(status), m_preview(preview), m_onEdit(std::move(onEdit)),
      m_onStatus(std::move(onStatus)) {
    setObjectName(QStringLiteral("TitleSwitchWidget"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout();
    head->addWidget(plainLabel(title, textStyle(12, WidgetTheme::primary(), true), QStringLiteral("elementTitle")), 1);
    MenuButtonParams p;
    p.texts = MallHomeDesign::menuTexts();
    p.icon = mallhomedesign::kMenuIcon;
    p.showChoice = false;
    p.onSelected = [this](int code) { choose(code); };
    m_menu = new MenuButton(p);
    m_menu->setObjectName(QStringLiteral("elementMenu"));
    head->addWidget(m_menu);
    col->addLayout(head);
    if (m_preview) {
        col->addWidget(m_preview);
        m_preview->installEventFilter(this);
        m_preview->setVisible(m_status >= 1);
    }
}

void TitleSwitchWidget::setStatus(qint64 status) {
    m_status = status;
    if (m_preview)
        m_preview->setVisible(m_status >= 1);
}

bool TitleSwitchWidget::eventFilter(QObject *o, QEvent *e) {
    if (o == m_preview && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && m_onEdit) {
        m_onEdit();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// A carousel or button preview takes no pointer input, so its tap lands here, not in the filter.
void TitleSwitchWidget::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && m_onEdit && m_preview && m_preview->isVisible() &&
        m_preview->geometry().contains(e->position().toPoint())) {
        m_onEdit();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

QCoro::Task<void> TitleSwitchWidget::choose(int code) {
    const ScreenWork::Ticket self = work().alive();
    if (code == MallHomeDesign::remove) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("确认删除当前组件吗?"));
        if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
            co_return;
    }
    if (code == MallHomeDesign::edit) {
        if (m_onEdit)
            m_onEdit();
        co_return;
    }
    if (m_onStatus)
        m_onStatus(code);
}

MallHomeDesignPage::MallHomeDesignPage(QWidget *parent) : ListPageState<MallHomeData>(parent) {
    setObjectName(QStringLiteral("MallHomeDesignPage"));
    titleCentered = false;
    pageSize = MallHomeDesign::kPageSize;
    listMargin = EdgeInsets::all(10);
    m_shopImg.source = ImgSource::net;
    m_shopImg.path = QString();
}

QWidget *MallHomeDesignPage::title() {
    QWidget *w = mallPageTitle(plainLabel(tt(QStringLiteral("首页设计")), textStyle(16, {}, true)), kModule);
    static_cast<QHBoxLayout *>(w->layout())->addStretch();
    return w;
}

QCoro::Task<void> MallHomeDesignPage::initialData() {
    // The shop record only serves the share; the list does not wait for it.
    const ScreenWork::Ticket self = work().alive();
    [](ScreenWork::Ticket alive, MallHomeDesignPage *page) -> QCoro::Task<void> {
        const auto answer = co_await alive(MallModel::getShopInfo());
        if (!answer)
            co_return;
        const std::optional<MallShopData> &shop = answer;
        page->m_shop = shop;
        page->m_shopImg.path = shop->shopImage.value_or(QString());
        page->m_shopImg.fileKey = shop->shopImage.value_or(QString());
    }(self, this);
    co_return;
}

QCoro::Task<std::optional<QList<MallHomeData>>> MallHomeDesignPage::loadPageData(int page) {
    co_return co_await MallHomeDesign::loadPage(page, pageSize);
}

void MallHomeDesignPage::onBeforeRebuild() { m_headers.clear(); }

QList<QWidget *> MallHomeDesignPage::buildHeaderActions() {
    QList<QWidget *> out;
    const std::pair<const char *, int> entries[] = {{"刷新\n效果", mallhomedesign::kReloadIcon},
                                                    {"分享\n预览", mallhomedesign::kShareIcon}};
    for (int i = 0; i < 2; ++i) {
        ExIconButtonParams p;
        p.icon = entries[i].second;
        p.text = tt(QString::fromUtf8(entries[i].first));
        if (i == 0)
            p.onPressed = [this] { pullDown(); };
        else
            p.onPressedTask = [this] { return share(); };
        auto *b = new ExIconButton(p);
        b->setObjectName(i == 0 ? QStringLiteral("homeReload") : QStringLiteral("homeShare"));
        out << b;
    }
    return out;
}

QWidget *MallHomeDesignPage::buildPreview(const MallHomeData &row) {
    const double width = std::max(200, this->width() - 20);
    const int cols = int(row.goodsCols.value_or(2));
    switch (row.typeId.value_or(0)) {
    case 1: {
        auto *box = new QWidget();
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(10, 10, 10, 10);
        l->addWidget(new MallSearchWidget());
        return box;
    }
    case 2: {
        const auto record = mallhomedesign::recordOf<MallSwiperEntity>(row.widget);
        QStringList paths;
        for (const MallSwiperImageList &e : record.imageList)
            paths << e.imageUrl.value_or(QString());
        auto *w = new MallSwiperWidget(record, mallhomedesign::netPictures(paths));
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        return w;
    }
    case 6: {
        const auto record = mallhomedesign::recordOf<MallButtonEntity>(row.widget);
        QStringList paths;
        for (const MallButtonImageList &e : record.imageList)
            paths << e.image;
        auto *w = new MallButtonWidget(record, mallhomedesign::netPictures(paths));
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        return w;
    }
    case 3:
        return new MallAlbumWidget(mallhomedesign::recordOf<MallAlbumEntity>(row.widget), cols, width);
    case 4:
        return new MallCategoryWidget(mallhomedesign::recordOf<MallCategoryEntity>(row.widget), cols, width);
    case 5:
        return new MallShopWidget(mallhomedesign::recordOf<MallShopData>(row.widget));
    case 9:
    case 10:
    case 11:
        return new MallPromoteWidget(mallhomedesign::promoteParams(row, width));
    case 12:
        return new CouponListWidget(mallhomedesign::recordOf<MallCouponEntity>(row.widget));
    default:
        return nullptr;
    }
}

QWidget *MallHomeDesignPage::buildListItem(int, const MallHomeData &row) {
    if (!MallHomeDesign::drawsRow(row.typeId)) {
        auto *none = new QWidget();
        none->setFixedHeight(0);
        return none;
    }
    const qint64 kind = *row.typeId;
    const ScreenWork::Ticket self = work().alive();
    std::function<void()> onEdit;
    if (MallHomeDesign::hasEditor(kind))
        onEdit = [self, this, kind, row] {
            if (self)
                this->goToViewPage(kind, row);
        };
    const qint64 id = row.id.value_or(-1);
    auto onStatus = [self, this, id](int code) {
        if (self)
            this->updateWidgetShow(id, code);
    };
    auto *header = new TitleSwitchWidget(row.typeLabel, row.status.value_or(1), buildPreview(row), onEdit, onStatus);
    if (row.id)
        m_headers.insert(*row.id, header);
    return header;
}

QWidget *MallHomeDesignPage::buildListLastWidget() {
    auto *box = new QWidget();
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 10, 0, 10);
    const QString text = MallHomeDesign::footerText(rows.size());
    if (rows.size() < 2) {
        col->addWidget(plainLabel(text, textStyle(12, WidgetTheme::grey()), QStringLiteral("homeHint")), 0,
                       Qt::AlignHCenter);
    } else {
        ExIconButtonParams link;
        link.text = text;
        link.textStyle = textStyle(12, WidgetTheme::primary());
        link.onPressed = [this] { openShelving(); };
        auto *b = new ExIconButton(link);
        b->setObjectName(QStringLiteral("homeShelving"));
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    DashedButtonParams add;
    add.height = 40;
    add.caption = plainLabel(tt(QStringLiteral("增加更多栏目")), textStyle(13, WidgetTheme::grey()));
    add.onPressed = [this] { addMoreWidget(); };
    auto *more = new DashedButton(add);
    more->setObjectName(QStringLiteral("homeAddMore"));
    col->addWidget(more);
    return box;
}

void MallHomeDesignPage::openShelving() {
    Routes::inst().back();
    FormRoutes::newTab(new GoodsListForm(1), route::GoodsListForm);
}

QCoro::Task<void> MallHomeDesignPage::addMoreWidget() {
    const ScreenWork::Ticket self = work().alive();
    auto *grid = new QWidget();
    grid->setObjectName(QStringLiteral("homeAddMenu"));
    auto *g = new QGridLayout(grid);
    const QList<MallHomeDesign::MenuEntry> entries = MallHomeDesign::addMenu();
    auto chosen = std::make_shared<std::optional<qint64>>();
    for (int i = 0; i < entries.size(); ++i) {
        ExIconButtonParams p;
        p.icon = entries[i].icon;
        p.iconSize = 30;
        p.text = tt(entries[i].label);
        p.style = ButtonInfoStyle::CTI;
        const qint64 kind = entries[i].kind;
        p.onPressed = [chosen, kind] {
            *chosen = kind;
            Routes::inst().back();
        };
        auto *b = new ExIconButton(p);
        b->setObjectName(QStringLiteral("addKind%1").arg(kind));
        g->addWidget(b, i / 3, i % 3);
    }
    ScaffoldDialogOptions options;
    options.title = tt(QStringLiteral("请选择添加的组件类型"));
    options.width = 400;
    if ((co_await self(showScaffoldDialog(grid, options))).held() && *chosen)
        co_await this->goToViewPage(**chosen);
}

QCoro::Task<bool> MallHomeDesignPage::openEditor(qint64 kind, std::optional<MallHomeData> item) {
    const std::optional<Json> fresh = MallHomeDesign::newRecord(kind);
    const std::optional<Json> widget = item ? item->widget : fresh;
    QVariant result;
    switch (kind) {
    case 2: {
        auto record = mallhomedesign::recordOf<MallSwiperEntity>(widget);
        result = co_await Routes::inst().to(new SwiperViewPage(&record, item));
        break;
    }
    case 6: {
        auto record = mallhomedesign::recordOf<MallButtonEntity>(widget);
        result = co_await Routes::inst().to(new ButtonViewPage(&record, item));
        break;
    }
    case 12: {
        auto record = mallhomedesign::recordOf<MallCouponEntity>(widget);
        result = co_await Routes::inst().to(new CouponViewPage(&record, item));
        break;
    }
    case 9:
    case 10:
    case 11: {
        std::optional<MallHomeData> row = item;
        MallHomeData *home = row ? &*row : nullptr;
        if (kind == 9) {
            auto record = mallhomedesign::recordOf<MallSpecialEntity>(widget);
            result = co_await Routes::inst().to(new SpecialViewPage(&record, home));
        } else if (kind == 10) {
            auto record = mallhomedesign::recordOf<MallLimitEntity>(widget);
            result = co_await Routes::inst().to(new LimitViewPage(&record, home));
        } else {
            auto record = mallhomedesign::recordOf<MallReachEntity>(widget);
            result = co_await Routes::inst().to(new ReachViewPage(&record, home));
        }
        break;
    }
    case 4:
        result = co_await Routes::inst().to(
            new CategoryViewPage(mallhomedesign::recordOf<MallCategoryEntity>(widget), item));
        break;
    case 5:
        result = co_await Routes::inst().to(new MallShopInfoPage(item));
        break;
    case 3:
        result = co_await Routes::inst().to(new AlbumViewPage(mallhomedesign::recordOf<MallAlbumEntity>(widget), item));
        break;
    default:
        co_return false;
    }
    co_return result.isValid() && result.toBool();
}

QCoro::Task<void> MallHomeDesignPage::goToViewPage(qint64 kind, std::optional<MallHomeData> item) {
    const ScreenWork::Ticket self = work().alive();
    ScreenWork::Answer<bool> done;
    if (!item && !MallHomeDesign::addPath(kind).isEmpty())
        done = co_await self(MallHomeDesign::addAtOnce(kind));
    else if (MallHomeDesign::hasEditor(kind))
        done = co_await self(openEditor(kind, std::move(item)));
    if (done.yes())
        pullDown();
}

QCoro::Task<void> MallHomeDesignPage::updateWidgetShow(qint64 id, int code) {
    std::optional<MallHomeData> item;
    for (const MallHomeData &r : rows)
        if (r.id == id)
            item = r;
    if (!item || !MallHomeDesign::sends(*item, code))
        co_return;
    // One status change of an element at a time, its menu held off meanwhile, so that what it
    // shows is what the service has.
    auto busy = work().once({slot::status, id});
    if (!busy)
        co_return;
    QPointer<MenuButton> menu = m_headers.value(id) ? m_headers.value(id)->menu() : nullptr;
    if (menu)
        menu->setEnabled(false);
    const ScreenWork::Answer<bool> sent = co_await busy(MallHomeDesign::sendStatus(*item, code));
    if (menu)
        menu->setEnabled(true);
    if (!sent.yes())
        co_return;
    if (MallHomeDesign::reloadsAfter(code)) {
        pullDown();
        co_return;
    }
    // The rows may have been reloaded meanwhile; the element takes the accepted state where
    // it still stands.
    for (MallHomeData &r : rows)
        if (r.id == id)
            r.status = item->status;
    if (TitleSwitchWidget *h = m_headers.value(id))
        h->setStatus(item->status.value_or(1));
}

QCoro::Task<void> MallHomeDesignPage::share() {
    const ScreenWork::Ticket self = work().alive();
    // Named, not temporaries of the co_await (the compiler destroys such captures twice).
    const auto miniProgram = [self, this] {
        if (self)
            this->shareMiniProgram();
    };
    const auto webMall = [self, this] {
        if (self)
            this->shareWebMall();
    };
    co_await shareDialog(miniProgram, webMall, tt(QStringLiteral("分享商城")));
}

QCoro::Task<void> MallHomeDesignPage::shareMiniProgram() {
    const QString path = m_shopImg.path.value_or(QString());
    const QString picture =
        ImageUtils::imageUrl(path.isEmpty() ? MallDesktopRules::kDefaultSharePicture : path, CosStyle::crop640);
    const QString title = MallDesktopRules::miniProgramTitle(m_shop, Firm::data.firmName);
    const QString pagePath = MallDesktopRules::miniProgramPath(Firm::data.firmId.value_or(0),
                                                               ServerArea::currArea().key, Firm::data.ownerId.value_or(0));
    co_await CommonModel::shareWechatMall(title, pagePath, picture);
}

void MallHomeDesignPage::shareWebMall() {
    CommonModel::shareWebMall(UrlEncryptUtil::generateShareUrl(),
                              Firm::data.firmName + QLatin1Char('\n') + tt(QStringLiteral("网页商城")));
}

#include "moc_mall_home_design_page.cpp"
