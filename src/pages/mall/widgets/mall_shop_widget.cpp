#include "pages/mall/widgets/mall_shop_widget.h"

#include "pages/mall/widgets/goods_column_widget.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "widgets/image/load_image.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

MallSearchWidget::MallSearchWidget(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MallSearchWidget"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(plainLabel(tt("搜索") + QStringLiteral("  "), textStyle(11, WidgetTheme::grey()),
                              QStringLiteral("searchText")));
    row->addWidget(mallIconLabel(59260, 18, WidgetTheme::grey()));
    row->addStretch();
}

void MallSearchWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double r = qMin(100.0, height() / 2.0);
    path.addRoundedRect(QRectF(rect()), r, r);
    p.fillPath(path, WidgetTheme::canvas());
}

MallShopWidget::MallShopWidget(const MallShopData &shop, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MallShopWidget"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(10);
    const auto text = [](const std::optional<QString> &v) { return v.value_or(QString()); };

    auto *row = new QHBoxLayout();
    row->setSpacing(0);
    if (!text(shop.logo).isEmpty()) {
        LoadImageParams p;
        p.path = shop.logo;
        p.source = ImgSource::net;
        p.width = 40;
        p.height = 40;
        p.fit = BoxFit::cover;
        p.radius = 5;
        p.cosStyle = CosStyle::crop200;
        m_logo = new LoadImage(p);
        m_logo->setObjectName(QStringLiteral("shopLogo"));
        row->addWidget(m_logo);
        row->addSpacing(10);
    }
    row->addWidget(plainLabel(text(shop.name), textStyle(15.6, {}, true), QStringLiteral("shopName")));
    row->addStretch();
    if (!text(shop.tel).isEmpty()) {
        m_tel = plainLabel(text(shop.tel), textStyle(13), QStringLiteral("shopTel"));
        row->addWidget(m_tel);
        row->addWidget(mallIconLabel(58923, 20, WidgetTheme::primary()));
    }
    lay->addLayout(row);
    if (!text(shop.profile).isEmpty()) {
        QLabel *profile = plainLabel(text(shop.profile), textStyle(12, WidgetTheme::grey()), QStringLiteral("shopProfile"));
        profile->setWordWrap(true);
        lay->addWidget(profile);
    }
    if (!text(shop.shopImage).isEmpty()) {
        LoadImageParams p;
        p.path = shop.shopImage;
        p.source = ImgSource::net;
        p.fit = BoxFit::cover;
        p.cosStyle = CosStyle::webp;
        p.height = 180;
        m_image = new LoadImage(p);
        m_image->setObjectName(QStringLiteral("shopImage"));
        m_image->setMinimumHeight(180);
        lay->addWidget(m_image);
    }
    if (!text(shop.address).isEmpty()) {
        QLabel *address = plainLabel(text(shop.address), textStyle(13), QStringLiteral("shopAddress"));
        address->setWordWrap(true);
        lay->addWidget(address);
    }
}

void MallShopWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 9, 9);
    p.fillPath(path, WidgetTheme::card());
}

#include "moc_mall_shop_widget.cpp"
