#include "widgets/grid/lattice_grid/widgets/lattice_grid_scroll_holder.h"

LatticeGridScrollHolder::LatticeGridScrollHolder(QObject *parent) : QObject(parent) {}

#include "moc_lattice_grid_scroll_holder.cpp"
