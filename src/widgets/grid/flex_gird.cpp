#include "widgets/grid/flex_gird.h"

#include "widgets/common_widget/wrap_layout.h"

FlexGrid::FlexGrid(const QList<QWidget *> &cells, QWidget *parent) : QWidget(parent), m_cells(cells) {
    setObjectName(QStringLiteral("FlexGrid"));
    auto *lay = new WrapLayout(this, kSpacing, kSpacing);
    lay->setContentsMargins(0, 0, 0, 0);
    for (QWidget *c : cells)
        lay->addWidget(c);
}

#include "moc_flex_gird.cpp"
