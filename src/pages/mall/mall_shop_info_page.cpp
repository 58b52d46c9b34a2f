#include "pages/mall/mall_shop_info_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_model.h"
#include "pages/mall/mall_page_title.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "util/dialog_hooks.h"
#include "widgets/editor/item_editor.h"
#include "widgets/media/select_image.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

MallShopInfoPage::MallShopInfoPage(std::optional<MallHomeData> item, QWidget *parent)
    : InfoPageState(parent), m_item(std::move(item)) {
    setObjectName(QStringLiteral("MallShopInfoPage"));
}

QWidget *MallShopInfoPage::title() {
    QWidget *w = mallPageTitle(plainLabel(tt("网店展示信息"), textStyle(16, {}, true)), kModule);
    static_cast<QHBoxLayout *>(w->layout())->addSpacing(10);
    return w;
}

QCoro::Task<void> MallShopInfoPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::load);
    // A save before the stored information is in would send the logo and texts empty.
    setPartsLoading();
    bool ok = false;
    const auto shop = co_await self(MallModel::getShopInfo(&ok));
    if (!self)
        co_return;
    if (ok)
        m_edit.load(shop);
    rebuildBody();
    setPartsLoaded(ok ? QStringList() : QStringList{tt(QStringLiteral("网店信息"))});
}

namespace mallshopinfopage {
ItemEditor *field(const QString &label, std::optional<QString> *value, int maxLength, int lines, const char *name,
                  std::optional<double> height = std::nullopt) {
    ItemEditorParams p;
    p.label = new QLabel(label);
    p.labelWidth = 80;
    p.maxLength = maxLength;
    p.maxLines = lines;
    p.height = height;
    p.iniValue = value->value_or(QString());
    p.onChanged = [value](const QString &t) { *value = t; };
    auto *row = new ItemEditor(p);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}
} // namespace mallshopinfopage

QWidget *MallShopInfoPage::buildBody() {
    using mallshopinfopage::field;
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    QLabel *hint = plainLabel(
        tt("此处添加网店展示信息，可在商城->首页设计->添加店铺介绍组件栏目，然后小程序首页显示。"),
        textStyle(11, WidgetTheme::grey()));
    hint->setWordWrap(true);
    col->addWidget(hint);
    MallShopData &r = m_edit.record;
    auto *imageRow = new QWidget();
    auto *il = new QHBoxLayout(imageRow);
    il->setContentsMargins(0, 0, 0, 0);
    auto *imageLabel = new QLabel(tt("网店图片"));
    imageLabel->setFixedWidth(80);
    il->addWidget(imageLabel, 0, Qt::AlignTop);
    auto *image = new SelectFullWidthImage(&m_edit.picture);
    image->setObjectName(QStringLiteral("shopImage"));
    il->addWidget(image, 1);
    auto *card = new QWidget();
    auto *cl = new QVBoxLayout(card);
    cl->addWidget(field(tt("网店名称"), &r.name, 200, 1, "shopName"));
    cl->addWidget(field(tt("联系电话"), &r.tel, 100, 1, "shopTel"));
    cl->addWidget(imageRow);
    cl->addWidget(field(tt("网店简介"), &r.profile, 500, 14, "shopProfile", 250.0));
    cl->addWidget(field(tt("地址"), &r.address, 200, 4, "shopAddress"));
    col->addWidget(card);
    col->addStretch(1);
    return body;
}

QCoro::Task<void> MallShopInfoPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    if (focusWidget())
        focusWidget()->clearFocus();
    ConfirmRequest ask;
    ask.content = tt("确认保存吗？");
    if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
        co_return;
    // The record takes the texts of the fields; a key the record lacked is an empty field.
    for (std::optional<QString> *f : {&m_edit.record.name, &m_edit.record.tel, &m_edit.record.profile,
                                      &m_edit.record.address})
        if (!*f)
            *f = QString();
    // The save works on a copy: the window may be closed before it ends.
    const std::optional<QString> key = co_await self(MallShopInfoEdit::send(m_edit, m_item));
    if (!key)
        co_return;
    m_edit.stored(*key);
    Toast::show(tt("店铺信息保存成功!"));
    Routes::inst().back(true);
}

#include "moc_mall_shop_info_page.cpp"
