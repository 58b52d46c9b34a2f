#pragma once
// Figures of the home desktop that are not dashboard blocks: the top totals, the warning
// counters, today's sales of the home block and the global search. Each call returns nothing
// when it failed (the HTTP client has shown the service's message).
#include "entity/home/block_sale_entity.h"
#include "entity/home/desktop_total_entity.h"
#include "entity/report/desktop_warn_entity.h"

#include <QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

class HomeModel {
public:
    static QCoro::Task<std::optional<DesktopTotalData>> desktopTotal();
    static QCoro::Task<std::optional<DesktopWarnData>> desktopWarn();
    static QCoro::Task<std::optional<BlockSaleData>> homeBlockSale();
    // A blank text sends nothing; otherwise the text goes as typed.
    static QCoro::Task<std::optional<nlohmann::ordered_json>> homeSearch(QString text);
};
