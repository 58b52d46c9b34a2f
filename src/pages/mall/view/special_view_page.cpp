#include "pages/mall/view/special_view_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_model.h"
#include "pages/mall/promote/special_info_page.h"
#include "util/language.h"

#include <QPointer>

SpecialViewPage::SpecialViewPage(MallSpecialEntity *record, MallHomeData *home, QWidget *parent)
    : PromoteKindViewPage(PromoteElementKind::special, record, home, &MallModel::getSpecialList,
                          [] { return static_cast<QWidget *>(new SpecialInfoPage(std::nullopt)); }, tt("特价促销"),
                          tt("选择特价促销方案"), parent) {
    setObjectName(QStringLiteral("SpecialViewPage"));
}

#include "moc_special_view_page.cpp"
