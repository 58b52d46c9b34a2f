#include "pages/base/goods/goods_spec_action.h"

#include "nav/form_routes.h"

#include <QPointer>
#include <QWidget>

namespace GoodsSpecAction {

QCoro::Task<QList<UnitData>> specAction(QWidget *context, std::optional<UnitData> unit, InfoAction action) {
    const RouteBuilder *build = Routes::routesList.find(QLatin1Char('/') + QString::fromLatin1(unitPageRoute));
    if (!build)
        co_return QList<UnitData>{};
    RouteArgs args = RouteArgs::object();
    args["action"] = action == InfoAction::ADD ? "ADD" : "EDIT";
    args["unit"] = unit ? UnitDataToJson(*unit).value_or(RouteArgs()) : RouteArgs();
    QWidget *page = (*build)(context, args);
    if (!page)
        co_return QList<UnitData>{};
    const QVariant result = co_await Routes::inst().to(page);
    const std::string text = result.toString().toStdString();
    const RouteArgs map = RouteArgs::parse(text, nullptr, false);
    if (!map.is_object())
        co_return QList<UnitData>{};
    const std::optional<UnitData> back = UnitDataFromJson(map);
    co_return back ? QList<UnitData>{*back} : QList<UnitData>{};
}

} // namespace GoodsSpecAction
