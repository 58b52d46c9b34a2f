#include "forms/report/report_class_column.h"

#include "ui/util/icon_provider.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_theme.h"

#include <QLabel>

namespace reportclass {
LatticeColumnPtr treeColumn(int backIcon, int rowIcon, QString backName, std::function<void()> back) {
    using LCT = LatticeColumnType;
    auto cls = LatticeColumn::create(QStringLiteral("cls"), QString(), LCT::dynamic(),
                                     {.width = 29,
                                      .minWidth = 29,
                                      .readOnly = true,
                                      .enableEditingMode = false,
                                      .enableSorting = false,
                                      .enableColumnDrag = false,
                                      .enableDropToResize = false});
    cls->print = false;
    cls->fixedConfig = true;
    cls->titleWidget = [backIcon, backName, back](const LatticeColumn &) -> QWidget * {
        ExIconButtonParams bp;
        bp.icon = backIcon;
        bp.iconSize = 15;
        bp.padding = EdgeInsets::all(0);
        bp.onPressed = back;
        auto *b = new ExIconButton(bp);
        b->setObjectName(backName);
        return b;
    };
    cls->renderer = [rowIcon](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        if (c.row->value(QStringLiteral("cls")).toBool()) {
            auto *icon = new QLabel();
            icon->setPixmap(IconProvider::pixmap(rowIcon, 18, WidgetTheme::primary()));
            return icon;
        }
        GoodsImageParams img;
        img.photo = c.row->value(QStringLiteral("photo")).toString();
        img.size = 20;
        img.styleSuffix = QStringLiteral("?imageMogr2/crop/50x50/gravity/center");
        return new GoodsImageWidget(img);
    };
    return cls;
}

QVariant codeAndName(const LatticeCell &cell) {
    const LatticeRow *row = cell.row();
    if (!row || row->value(QStringLiteral("cls")).toBool())
        return cell.value();
    return row->value(QStringLiteral("code")).toString() + cell.value().toString();
}

void stepThroughRows(FormGridParams &gp, std::function<void(const nlohmann::ordered_json &)> open,
                     std::function<void()> back) {
    gp.onRowDoubleTap = [open = std::move(open)](const LatticeRowPtr &row, int) {
        if (row)
            open(gridRowMap(*row));
    };
    gp.onKeyPressed = [back = std::move(back)](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        if (e.kind == LatticeKeyManagerEvent::Kind::down && e.key == Qt::Key_Escape)
            back();
        co_return true;
    };
}
} // namespace reportclass
