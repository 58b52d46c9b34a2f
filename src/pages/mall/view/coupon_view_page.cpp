#include "pages/mall/view/coupon_view_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_promote_element.h"
#include "pages/mall/view/button_view_page.h"
#include "pages/mall/widgets/coupon_list_widget.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/f_switch.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace couponviewpage {
class Swatch : public QPushButton {
public:
    Swatch(QColor fill, QColor border, bool highlighted) : m_fill(fill), m_border(border), m_on(highlighted) {
        setFixedSize(60, 30);
        setCheckable(true);
        setChecked(highlighted);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), m_fill);
        if (m_on) {
            p.setPen(QPen(m_border, 2));
            p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    QColor m_fill, m_border;
    bool m_on;
};
} // namespace couponviewpage

CouponViewPage::CouponViewPage(MallCouponEntity *record, std::optional<MallHomeData> home, QWidget *parent)
    : InfoPageState(parent), m_record(record), m_home(std::move(home)),
      m_swatch(MallPromoteElement::couponSwatch(record->colorStyle)) {
    setObjectName(QStringLiteral("CouponViewPage"));
}

QWidget *CouponViewPage::title() { return mallEditorTitle(tt("优惠券")); }

void CouponViewPage::chooseSwatch(int n) {
    m_swatch = qBound(0, n, 2);
    m_record->colorStyle = m_swatch + 1;
    rebuildBody();
}

QWidget *CouponViewPage::buildBody() {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    col->addWidget(plainLabel(tt("优惠券颜色"), textStyle(13)));
    auto *swatches = new QHBoxLayout();
    for (int i = 0; i < 3; ++i) {
        auto *s = new couponviewpage::Swatch(QColor::fromRgba(kSwatches[i]), QColor::fromRgba(kSwatchBorders[i]),
                                             i == m_swatch);
        s->setObjectName(QStringLiteral("swatch%1").arg(i));
        connect(s, &QPushButton::clicked, this, [this, i] { chooseSwatch(i); });
        swatches->addWidget(s);
    }
    swatches->addStretch();
    col->addLayout(swatches);
    ItemSwitchParams sp;
    SuperRichTextParams lp;
    lp.style = textStyle(13);
    sp.label = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(11, WidgetTheme::grey()))},
                                 tt("显示全部优惠券\n┋不勾选仅显示可用优惠券┋"), lp);
    sp.value = m_record->showAll.value_or(false);
    sp.onChanged = [this](bool on) { m_record->showAll = on; };
    auto *showAll = new ItemSwitch(sp);
    showAll->setObjectName(QStringLiteral("showAll"));
    col->addWidget(showAll);
    if (m_record->data && !m_record->data->isEmpty()) {
        col->addWidget(plainLabel(tt("效果预览："), textStyle(13)));
        col->addWidget(new CouponListWidget(*m_record));
    }
    col->addStretch(1);
    return body;
}

QCoro::Task<void> CouponViewPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    const bool saved = (co_await self(MallPromoteElement::saveCoupon(*m_record, m_home))).yes();
    if (!saved)
        co_return;
    Toast::show(tt("保存成功！"));
    Routes::inst().back(true);
}

#include "moc_coupon_view_page.cpp"
