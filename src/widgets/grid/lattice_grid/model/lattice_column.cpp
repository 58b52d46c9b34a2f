#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include "util/num_util.h"
#include "widgets/grid/lattice_grid/model/lattice_value.h"

LatticeColumn::LatticeColumn(QString field, QString title, LatticeColumnTypePtr type, LatticeColumnOptions options)
    : LatticeColumnOptions(std::move(options)), field(std::move(field)), title(std::move(title)),
      type(type ? std::move(type) : LatticeColumnType::text()), key(latticeNewKey()) {}

bool LatticeColumn::isCellReadOnly(const LatticeRow *row, const LatticeCell *cell) const {
    if (!checkReadOnly || !row || !cell)
        return readOnly;
    return checkReadOnly(*row, *cell);
}

QString LatticeColumn::formattedValueForType(const QVariant &value) const {
    if (const auto *d = type->asDouble())
        return d->toStr(value);
    if (const auto *i = type->asInt())
        return i->toStr(value);
    if (type->asDate())
        return type->applyFormat(value);
    // Custom figures are kept in the "." form and shown, and edited, in the firm's notation.
    if (type->kind() == LatticeColumnKind::custom && value.typeId() == QMetaType::QString)
        return TypedNumber::shownPlain(value.toString());
    return LatticeValue::text(value);
}

QString LatticeColumn::formattedValueForDisplay(const LatticeCell *cell) const {
    if (hideCost)
        return QString(LatticeValue::kMask);
    if (formatter && cell)
        return formattedValueForType(formatter(*cell));
    return formattedValueForType(cell ? cell->value() : QVariant());
}

QString LatticeColumn::formattedValueForDisplayInEditing(const LatticeCell *cell) const {
    const LatticeColumnKind k = type->kind();
    const bool kindShowsFormatted =
        k == LatticeColumnKind::time || k == LatticeColumnKind::select || k == LatticeColumnKind::date;
    if (hideCost)
        return QString(LatticeValue::kMask);
    if (formatter && cell && applyFormatterInEditing && (readOnly || kindShowsFormatted))
        return formattedValueForType(formatter(*cell));
    const QVariant value = cell ? cell->value() : QVariant();
    if (!readOnly) {
        if (const auto *d = type->asDouble())
            return d->editText(value);
        if (const auto *i = type->asInt())
            return i->editText(value);
    }
    return formattedValueForType(value);
}

QString LatticeColumn::titleWithGroup() const {
    if (!group || group->expandedColumn)
        return title;
    return group->title + u' ' + title;
}

int LatticeColumn::decimals() const {
    if (!type)
        return 0;
    switch (type->kind()) {
    case LatticeColumnKind::calc:
    case LatticeColumnKind::text:
    case LatticeColumnKind::custom:
    case LatticeColumnKind::real:
        return type->decimalLen();
    default:
        return 0;
    }
}
