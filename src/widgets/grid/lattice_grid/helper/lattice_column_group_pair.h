#pragma once
// Runs of adjacent columns under one group, as the group title band shows them. A column in
// no group stands alone (its own expanded group); a group whose columns are not adjacent
// gives several runs.
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <vector>

struct LatticeColumnGroupPair {
    LatticeColumnGroupPtr group;
    std::vector<LatticeColumnPtr> columns;
    // The group's key as text, then "-" and the field of every column of the run.
    QString key;
    double width() const {
        double w = 0;
        for (const auto &c : columns)
            w += c->width;
        return w;
    }
    double startPosition() const { return columns.empty() ? 0 : columns.front()->startPosition; }
};

namespace LatticeColumnGroupHelper {
inline std::vector<LatticeColumnGroupPair> separateLinkedGroup(const std::vector<LatticeColumnGroupPtr> &groups,
                                                               const std::vector<LatticeColumnPtr> &columns) {
    std::vector<LatticeColumnGroupPair> pairs;
    if (groups.empty() || columns.empty())
        return pairs;
    QString currentKey;
    for (const auto &column : columns) {
        LatticeColumnGroupPtr group;
        for (const auto &g : groups) {
            if (g->fields.contains(column->field)) {
                group = g;
                break;
            }
        }
        // A stand-alone group keyed by the field: adjacent stand-alone columns never merge.
        const QString groupKey = group ? QString::number(group->key) : QStringLiteral("field:") + column->field;
        if (pairs.empty() || groupKey != currentKey) {
            if (!group)
                group = LatticeColumnGroup::create(column->field, {column->field}, true);
            pairs.push_back({group, {}, group ? (groupKey.startsWith(QLatin1String("field:")) ? column->field
                                                                                             : QString::number(group->key))
                                              : QString()});
            currentKey = groupKey;
        }
        pairs.back().columns.push_back(column);
        pairs.back().key += QLatin1Char('-') + column->field;
    }
    return pairs;
}
} // namespace LatticeColumnGroupHelper
