#include "pages/mall/mall_qr_code_page.h"

#include "model/config/firm.h"
#include "model/mall/mall_qr_code.h"
#include "model/config/owner_model.h"
#include "pages/mall/mall_page_title.h"
#include "pages/mall/view/button_view_page.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/qr_renderer.h"
#include "util/toast.h"
#include "util/screen_work.h"
#include "widgets/button/ex_button.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/logo_button.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace mallqrcodepage {

QWidget *pageTitle(const QString &text, qint64 module) {
    return mallPageTitle(plainLabel(text, textStyle(16, {}, true)), module, true);
}

// Neither page saves anything: the space keeps the title centred.
QWidget *emptyAction() {
    auto *w = new QWidget();
    w->setFixedWidth(60);
    return w;
}

QWidget *headerLine(const QString &text) {
    GreyDividerParams p;
    p.text = QStringLiteral("    ") + text;
    auto *d = new GreyDivider(p);
    d->setObjectName(QStringLiteral("qrHeaderLine"));
    return d;
}

QWidget *ownerRow(const OwnerData &owner, std::function<void()> onTap) {
    ClickItemParams p;
    p.label = tt(QStringLiteral("业绩归属"));
    p.subLabel = tt(QStringLiteral("设置顾客扫码下单的销售业绩归属"));
    p.value = owner.name.value_or(QString());
    p.onTap = std::move(onTap);
    auto *item = new ClickItem(p);
    item->setObjectName(QStringLiteral("ownerRow"));
    return item;
}

QWidget *shareButton(std::function<void()> onPressed) {
    ExButtonParams p;
    p.text = tt(QStringLiteral("分享"));
    p.textStyle = textStyle(14, Qt::white, true);
    p.fillColor = WidgetTheme::deepPrimary();
    p.height = 44;
    p.onPressed = std::move(onPressed);
    auto *b = new ExButton(p);
    b->setObjectName(QStringLiteral("shareButton"));
    return b;
}

QWidget *card(QWidget *content) {
    content->setObjectName(QStringLiteral("qrCard"));
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, WidgetTheme::card());
    content->setPalette(pal);
    return content;
}

void shareFailed(const QString &why) { Toast::show(tt(QStringLiteral("分享失败")) + QStringLiteral(": ") + why); }

QWidget *ownerCell(const OwnerData &owner, bool checked) {
    const TextStyle style = textStyle(14.2, checked ? WidgetTheme::primary() : QColor(), checked);
    const QString name = owner.name.value_or(QString());
    QWidget *cell = nullptr;
    if (!owner.id) {
        // The default choice explains what it means on a grey second line.
        SuperRichTextParams p;
        p.style = style;
        p.maxLines = 3;
        p.overflow = TextOverflow::ellipsis;
        const QList<MarkerText> markers{MarkerText(QStringLiteral("┋"), textStyle(11, WidgetTheme::grey()))};
        cell = new SuperRichText(markers,
                                 name + QStringLiteral("\n┋") +
                                     tt(QStringLiteral("业绩由顾客注册时对应的业务员确定，和扫码无关")) +
                                     QStringLiteral("┋"),
                                 p);
    } else {
        cell = plainLabel(name, style);
    }
    cell->setObjectName(QStringLiteral("ownerCell"));
    return cell;
}

// A code page's body: the hint, the card with the code `fillCode` puts in and the owner row
// under it, then the share button.
QWidget *codeBody(const QString &hint, const std::function<void(QVBoxLayout *)> &fillCode, const OwnerData &owner,
                  std::function<void()> chooseOwner, std::function<void()> share) {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 10);
    col->addWidget(headerLine(hint));
    auto *codeCard = card(new QWidget());
    auto *cl = new QVBoxLayout(codeCard);
    cl->setContentsMargins(10, 20, 10, 10);
    cl->setSpacing(0);
    fillCode(cl);
    cl->addSpacing(20);
    cl->addWidget(ownerRow(owner, std::move(chooseOwner)));
    col->addWidget(codeCard);
    col->addSpacing(10);
    col->addWidget(shareButton(std::move(share)));
    col->addStretch(1);
    return body;
}

} // namespace mallqrcodepage

namespace MallQrCodePages {

namespace ownersheet {
// The list closes after an add in every case: with the new member, or with the one held.
QCoro::Task<QList<OwnerData>> addOwner(OwnerData current) {
    QList<OwnerData> out{current};
    if (!DialogHooks::showInput)
        co_return out;
    // A second press while a member is asked for or sent adds nothing.
    static constexpr ScreenWork::Slot adding{"mallQrOwnerAdd"};
    const ScreenWork::Busy busy = sharedWrites().once(adding);
    if (!busy)
        co_return out;
    InputRequest ask;
    ask.title = tt(QStringLiteral("请输入业务员名称"));
    ask.initial = QString();
    const std::optional<QString> name = co_await DialogHooks::showInput(std::move(ask));
    if (!name || name->isEmpty())
        co_return out;
    if (const std::optional<OwnerData> saved = (co_await OwnerModel::saveOwnerInfo(*name)).record)
        out = {*saved};
    co_return out;
}

QCoro::Task<QList<OwnerData>> ownerPage(int page, int pageSize, QString q) {
    OwnerListQuery query;
    query.page = page;
    query.pageSize = pageSize;
    query.q = q;
    co_return co_await OwnerModel::loadList(query);
}

int ownerIndex(const QList<OwnerData> &list, const OwnerData &r) {
    for (int i = 0; i < list.size(); ++i)
        if (MallQrCode::sameOwner(list[i], r))
            return i;
    return -1;
}

QWidget *ownerSheetCell(const OwnerData &r, int, bool checked, std::function<void()>) {
    return mallqrcodepage::ownerCell(r, checked);
}

SheetStyle ownerSheetStyle() {
    SheetStyle style;
    style.columns = 1;
    style.multiSelect = false;
    style.flushBottom = true;
    style.isAdd = true;
    style.addAtBottom = true;
    style.title = tt(QStringLiteral("请选择业务员"));
    return style;
}

DataListSheetOptions<OwnerData> ownerSheetOptions(const OwnerData &current) {
    DataListSheetOptions<OwnerData> o;
    o.width = 400;
    o.defaultData = MallQrCode::defaultOwner();
    o.dataListBuilder = ownerPage;
    o.onAddPressed = [current] { return addOwner(current); };
    return o;
}
} // namespace ownersheet

QCoro::Task<std::optional<OwnerData>> chooseOwner(OwnerData current) {
    std::function<int(const QList<OwnerData> &, const OwnerData &)> indexOf = ownersheet::ownerIndex;
    std::function<QWidget *(const OwnerData &, int, bool, std::function<void()>)> cell = ownersheet::ownerSheetCell;
    std::optional<QList<OwnerData>> selected = QList<OwnerData>{current};
    const std::optional<QList<OwnerData>> chosen =
        co_await showDataListSheet<OwnerData>(indexOf, selected, cell, ownersheet::ownerSheetStyle(),
                                              ownersheet::ownerSheetOptions(current));
    std::optional<OwnerData> out;
    if (chosen && !chosen->isEmpty())
        out = chosen->first();
    co_return out;
}

} // namespace MallQrCodePages

// ---- the mini-program code

MallQrCodePage::MallQrCodePage(QWidget *parent) : InfoPageState(parent), m_owner(MallQrCode::defaultOwner()) {
    setObjectName(QStringLiteral("MallQrCodePage"));
}

QWidget *MallQrCodePage::title() { return mallqrcodepage::pageTitle(tt(QStringLiteral("微信商城推广码")), kModule); }

QList<QWidget *> MallQrCodePage::buildHeaderActions() { return {mallqrcodepage::emptyAction()}; }

QCoro::Task<void> MallQrCodePage::loadData() { co_await buildPageAcCode(); }

QCoro::Task<void> MallQrCodePage::buildPageAcCode() {
    const ScreenWork::Ticket self = work().latest(slot::code); // answers to an earlier choice are dropped
    const std::optional<QString> key = co_await self(MallQrCode::requestCodeKey(m_owner));
    if (!key)
        co_return;
    m_codeKey = key;
    m_code = QImage();
    rebuildBody();
    const auto answer = co_await self(ImageUtils::getNetImageBytes(MallQrCode::codeImageAddress(*key), QString()));
    if (!self)
        co_return;
    const std::optional<QByteArray> &bytes = answer;
    QImage image;
    if (!bytes || !image.loadFromData(*bytes))
        co_return; // "Loading..." stays, without the logo
    m_code = image;
    m_loading = false;
    rebuildBody();
}

QCoro::Task<void> MallQrCodePage::chooseOwner() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<OwnerData> chosen = co_await self(MallQrCodePages::chooseOwner(m_owner));
    if (!chosen)
        co_return;
    co_await setOwner(*chosen);
}

QCoro::Task<void> MallQrCodePage::setOwner(OwnerData owner) {
    m_loading = true;
    m_codeKey.reset();
    m_code = QImage();
    m_owner = std::move(owner);
    rebuildBody();
    co_await buildPageAcCode();
}

QWidget *MallQrCodePage::buildBody() {
    const QString hint = tt(QStringLiteral(
        "这是您微信小程序商城的推广二维码，您可分享下载，或打印图片，进行张贴等，中心为你logo，点击修改"));
    return mallqrcodepage::codeBody(hint, [this](QVBoxLayout *cl) { fillCode(cl); }, m_owner, [this] { chooseOwner(); },
                                    [this] { share(); });
}

void MallQrCodePage::fillCode(QVBoxLayout *cl) {
    if (!m_codeKey) {
        QLabel *wait = plainLabel(tt(QStringLiteral("正在生成二维码...")), textStyle(14), QStringLiteral("codeWaiting"));
        wait->setAlignment(Qt::AlignCenter);
        wait->setFixedSize(300, 300);
        cl->addWidget(wait, 0, Qt::AlignHCenter);
        m_area = nullptr;
    } else {
        const int side = MallQrCode::kMiniAreaSide;
        auto *area = new QWidget();
        area->setObjectName(QStringLiteral("codeArea"));
        area->setFixedSize(side, side);
        QLabel *code = nullptr;
        if (m_code.isNull()) {
            code = plainLabel(QStringLiteral("Loading..."), textStyle(14), QStringLiteral("codeImage"));
            code->setAlignment(Qt::AlignCenter);
        } else {
            code = new QLabel();
            code->setObjectName(QStringLiteral("codeImage"));
            code->setScaledContents(true);
            code->setPixmap(QPixmap::fromImage(m_code));
        }
        code->setParent(area);
        code->setGeometry(0, 0, side, side);
        // The white disc under the logo.
        auto *circle = new MallFillBox(MallFillBox::Shape::whiteDisc, area);
        circle->setObjectName(QStringLiteral("logoCircle"));
        circle->setGeometry((side - 163) / 2, (side - 163) / 2, 163, 163);
        if (!m_loading) {
            auto *logo = new LogoButton(160, 160, true, area);
            logo->setObjectName(QStringLiteral("codeLogo"));
            logo->setGeometry((side - 160) / 2, (side - 160) / 2, 160, 160);
        }
        cl->addWidget(area, 0, Qt::AlignHCenter);
        m_area = area;
    }
}

QCoro::Task<void> MallQrCodePage::share() {
    const ScreenWork::Ticket self = work().alive();
    if (!m_area) {
        mallqrcodepage::shareFailed(tt(QStringLiteral("二维码生成中")));
        co_return;
    }
    const auto captured = co_await self(ImageUtils::captureImageBytes(m_area, MallQrCode::kMiniCaptureRatio));
    if (!captured)
        co_return;
    const QByteArray &bytes = *captured;
    if (bytes.isEmpty()) {
        mallqrcodepage::shareFailed(tt(QStringLiteral("图片保存失败")));
        co_return;
    }
    co_await ImageUtils::shareFileOrText(bytes, MallQrCode::shareName(), QStringLiteral("image/png"));
}

// ---- the web shop code

WebMallQrCodePage::WebMallQrCodePage(QWidget *parent) : InfoPageState(parent), m_owner(MallQrCode::defaultOwner()) {
    setObjectName(QStringLiteral("WebMallQrCodePage"));
    makeCode();
}

QWidget *WebMallQrCodePage::title() { return mallqrcodepage::pageTitle(tt(QStringLiteral("网页商城推广码")), kModule); }

QList<QWidget *> WebMallQrCodePage::buildHeaderActions() { return {mallqrcodepage::emptyAction()}; }

void WebMallQrCodePage::makeCode() {
    m_link = MallQrCode::webLink(m_owner);
    const qreal ratio = devicePixelRatioF();
    m_qrImage = QrRenderer::render(m_link, int(kShownSize * ratio), m_logo, MallQrCode::kWebLogoRatio);
    m_qrImage.setDevicePixelRatio(ratio);
}

QCoro::Task<void> WebMallQrCodePage::loadData() {
    const ScreenWork::Ticket self = work().alive();
    makeCode();
    rebuildBody();
    const QString logo = Firm::data.logo;
    if (m_logoRequested || logo.isEmpty())
        co_return;
    m_logoRequested = true;
    // The code shows without the logo until it has arrived.
    const std::optional<QByteArray> bytes = co_await self(ImageUtils::getNetImageBytes(logo, CosStyle::crop200));
    QImage image;
    if (!bytes || !image.loadFromData(*bytes))
        co_return;
    m_logo = image;
    makeCode();
    rebuildBody();
}

QWidget *WebMallQrCodePage::buildBody() {
    const QString hint = tt(QStringLiteral(
        "这是您网页商城的推广二维码，您可分享下载，或打印图片，进行张贴等，中心为你logo，可去我的页面设置logo"));
    const auto fillCode = [this](QVBoxLayout *cl) {
        auto *code = new QLabel();
        code->setObjectName(QStringLiteral("webCode"));
        code->setFixedSize(kShownSize, kShownSize);
        code->setScaledContents(true);
        if (!m_qrImage.isNull())
            code->setPixmap(QPixmap::fromImage(m_qrImage));
        cl->addWidget(code, 0, Qt::AlignHCenter);
    };
    return mallqrcodepage::codeBody(hint, fillCode, m_owner, [this] { chooseOwner(); }, [this] { share(); });
}

QCoro::Task<void> WebMallQrCodePage::chooseOwner() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<OwnerData> chosen = co_await self(MallQrCodePages::chooseOwner(m_owner));
    if (chosen)
        setOwner(*chosen);
}

void WebMallQrCodePage::setOwner(OwnerData owner) {
    m_owner = std::move(owner);
    makeCode();
    rebuildBody();
}

QCoro::Task<void> WebMallQrCodePage::share() {
    const QByteArray bytes = MallQrCode::webCodePng(m_link, m_logo);
    if (bytes.isEmpty()) {
        mallqrcodepage::shareFailed(tt(QStringLiteral("二维码生成失败")));
        co_return;
    }
    co_await ImageUtils::shareFileOrText(bytes, MallQrCode::shareName(), QStringLiteral("image/png"));
}

#include "moc_mall_qr_code_page.cpp"
