#include "widgets/dialog/price_level_dialog.h"

#include "model/config/firm.h"
#include "model/goods/price_level_model.h"
#include "ui/util/theme_provider.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
// The name over at most two lines and, when chosen, the check mark in a slot a quarter as wide.
QWidget *priceLevelCell(const PriceLevelData &level, bool checked) {
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("priceLevelCell"));
    auto *lay = new QHBoxLayout(cell);
    lay->setContentsMargins(10, 0, 10, 0);
    auto *name = new QLabel;
    name->setObjectName(QStringLiteral("levelName"));
    name->setTextFormat(Qt::PlainText);
    name->setFont(textStyle(13).font());
    name->setWordWrap(true);
    const QString text = level.name.value_or(QString());
    name->setText(name->fontMetrics().elidedText(text, Qt::ElideRight, 2 * 300));
    name->setMaximumHeight(2 * name->fontMetrics().lineSpacing() + 2);
    lay->addWidget(name, 4);
    auto *slot = new QWidget;
    auto *slotLay = new QHBoxLayout(slot);
    slotLay->setContentsMargins(0, 0, 0, 0);
    if (checked) {
        auto *mark = new ExIcon(0xE61A, RGB::primary, 20);
        mark->setObjectName(QStringLiteral("levelChecked"));
        slotLay->addWidget(mark, 0, Qt::AlignRight);
    }
    lay->addWidget(slot, 1);
    return cell;
}
} // namespace

QList<PriceLevelData> customerPriceLevels() {
    QList<PriceLevelData> out;
    for (const PriceLevelData &l : Firm::priceLevelList)
        if (l.type.value_or(QString()) != QLatin1String("P"))
            out << l;
    return out;
}

QCoro::Task<QList<PriceLevelData>> selectPriceLevel(SelectPriceLevelOptions options) {
    QList<PriceLevelData> result;
    SheetStyle style;
    style.multiSelect = options.multiSelect;
    style.flushBottom = true;
    style.isAdd = true;
    style.isEdit = true;
    style.title = tt(QStringLiteral("报价类型"));
    DataListSheetOptions<PriceLevelData> sheet;
    sheet.dataList = customerPriceLevels();
    sheet.onAddPressed = []() -> QCoro::Task<QList<PriceLevelData>> {
        const std::optional<PriceLevelData> added = co_await PriceLevelModel::postLevel();
        QList<PriceLevelData> out;
        if (added)
            out << *added;
        co_return out;
    };
    sheet.onEditPressed = [](const PriceLevelData &level) -> QCoro::Task<PriceLevelData> {
        const std::optional<PriceLevelData> saved = co_await PriceLevelModel::postLevel(level);
        co_return saved.value_or(level);
    };
    std::function<int(const QList<PriceLevelData> &, const PriceLevelData &)> indexOf =
        [](const QList<PriceLevelData> &list, const PriceLevelData &l) -> int {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id == l.id)
                return i;
        return -1;
    };
    std::function<QWidget *(const PriceLevelData &, int, bool, std::function<void()>)> item =
        [](const PriceLevelData &l, int, bool checked, std::function<void()>) -> QWidget * {
        return priceLevelCell(l, checked);
    };
    std::optional<QList<PriceLevelData>> chosen = co_await showDataListSheet<PriceLevelData>(
        indexOf, options.selectLevelList, item, style, sheet);
    if (chosen)
        result = *chosen;
    co_return result;
}
