#include "widgets/dialog/price_level_dialog.h"

#include "model/firm.h"
#include "util/language.h"
#include "widgets/list/bottom_data_sheet.h"

QList<PriceLevelData> customerPriceLevels() {
    QList<PriceLevelData> out;
    for (const PriceLevelData &l : Firm::priceLevelList)
        if (l.type.value_or(QString()) != QLatin1String("P"))
            out << l;
    return out;
}

QCoro::Task<std::optional<QList<PriceLevelData>>> selectPriceLevel(SelectPriceLevelOptions options) {
    SheetStyle style;
    style.multiSelect = options.multiSelect;
    style.flushBottom = true;
    style.isAdd = false;
    style.isEdit = false;
    style.title = tt(QStringLiteral("报价类型"));
    DataListSheetOptions<PriceLevelData> sheet;
    sheet.dataList = customerPriceLevels();
    auto indexOf = [](const QList<PriceLevelData> &list, const PriceLevelData &l) -> int {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id == l.id)
                return i;
        return -1;
    };
    auto item = [](const PriceLevelData &l, int, bool, std::function<void()>) -> QWidget * {
        return bottomListNameCell(l.name.value_or(QString()));
    };
    std::optional<QList<PriceLevelData>> chosen = co_await showDataListSheet<PriceLevelData>(
        indexOf, options.selectLevelList, item, style, sheet);
    co_return chosen;
}
