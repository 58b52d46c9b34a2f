#include "pages/mall/view/special_view_page.h"

#include "forms/form_routes.h"
#include "model/mall_model.h"
#include "pages/mall/promote/special_info_page.h"
#include "util/language.h"

#include <QPointer>

SpecialViewPage::SpecialViewPage(MallSpecialEntity *record, MallHomeData *home, QWidget *parent)
    : PromoteViewPage(PromoteElementKind::special, home, parent), m_record(record) {
    setObjectName(QStringLiteral("SpecialViewPage"));
}

QString SpecialViewPage::titleText() const { return tt("特价促销"); }
QString SpecialViewPage::emptyTileText() const { return tt("选择特价促销方案"); }

PromoteViewPage::Fields SpecialViewPage::fields() const {
    const MallSpecialEntity &r = *m_record;
    return {r.id, r.name, r.beginDate, r.endDate, r.dayBeginTime, r.dayEndTime, r.status};
}

QCoro::Task<void> SpecialViewPage::loadRows() {
    const ScreenWork::Ticket self = work().alive();
    auto rows = co_await MallModel::getSpecialList(1, MallPromoteElement::kListSize);
    if (self)
        m_rows = std::move(rows);
}

QWidget *SpecialViewPage::rowWidget(int index) const {
    const SpecialListData &r = m_rows.at(index);
    return promoteSheetRow(r.name.value_or(QString()),
                           MallPromoteElement::dateLine(r.beginDate, r.dayBeginTime, r.endDate, r.dayEndTime, true),
                           textStyle(13));
}

void SpecialViewPage::takeRowAt(int index) {
    if (index >= 0 && index < m_rows.size())
        MallPromoteElement::takeRow(*m_record, m_rows.at(index));
}

QCoro::Task<bool> SpecialViewPage::addPromotion() {
    const ScreenWork::Ticket self = work().alive();
    const QVariant r = co_await Routes::inst().to(new SpecialInfoPage(std::nullopt));
    if (!self || r.metaType() != QMetaType::fromType<SpecialInfoData>())
        co_return false;
    MallPromoteElement::takeAdded(*m_record, r.value<SpecialInfoData>());
    co_return true;
}

#include "moc_special_view_page.cpp"
