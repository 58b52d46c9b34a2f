#include "pages/mall/view/special_view_page.h"

#include "forms/form_routes.h"
#include "model/mall_model.h"
#include "pages/mall/promote/special_info_page.h"
#include "util/language.h"

#include <QPointer>

SpecialViewPage::SpecialViewPage(MallSpecialEntity *record, MallHomeData *home, QWidget *parent)
    : PromoteKindViewPage(PromoteElementKind::special, record, home, &MallModel::getSpecialList,
                          [] { return static_cast<QWidget *>(new SpecialInfoPage(std::nullopt)); }, parent) {
    setObjectName(QStringLiteral("SpecialViewPage"));
}

QString SpecialViewPage::titleText() const { return tt("特价促销"); }
QString SpecialViewPage::emptyTileText() const { return tt("选择特价促销方案"); }

PromoteViewPage::Fields SpecialViewPage::fields() const {
    const MallSpecialEntity &r = *m_record;
    return {r.id, r.name, r.beginDate, r.endDate, r.dayBeginTime, r.dayEndTime, r.status};
}

QWidget *SpecialViewPage::rowWidget(int index) const {
    const SpecialListData &r = m_rows.at(index);
    return promoteSheetRow(r.name.value_or(QString()),
                           MallPromoteElement::dateLine(r.beginDate, r.dayBeginTime, r.endDate, r.dayEndTime, true),
                           textStyle(13));
}

#include "moc_special_view_page.cpp"
