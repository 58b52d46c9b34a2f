#pragma once
// The rules of the bill centre that need no screen: what its openers pass, the filter key and
// title, which row-menu entries a bill type gets, the texts of its columns and dialogs, the
// marking of a detail-search hit and the colours of its status labels.
#include "entity/bill/bill_type.h"
#include "model/bill/bill_list_drawer_data.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace billcentre {

using Json = nlohmann::ordered_json;

inline constexpr int kPageSize = 100;
inline constexpr int kSearchPageSize = 30;
inline constexpr int kSearchRecent = 20;
inline const QString kGridKey = QStringLiteral("bill_list_form");
inline const QString kSearchKey = QStringLiteral("SearchBill");
inline const QString kFilterKey = QStringLiteral("billListFilter");

// The five inputs of the bill centre; an opener sets only some of them.
struct Inputs {
    std::optional<QList<qint64>> typeList;
    std::optional<qint64> status;
    std::optional<qint64> source;
    std::optional<qint64> settle;
    std::optional<BillListDrawerData> filter;
};

// The openers' arguments: "typeList" (or "billTypeList") a list of type ids, "billStatus",
// "billSource", "billSettle" whole numbers, "filter" a stored filter map. A key of the wrong
// kind is left out; none when the arguments are neither null nor a map.
std::optional<Inputs> inputsFromArgs(const Json &arguments);

// "billListFilter", or with types "billListFilter_" + the first; empty with a filter record.
QString filterKey(const Inputs &in);
// The type's name when exactly one type was given (empty for a type without configuration).
QString titleSuffix(const Inputs &in);
// "新增" only for exactly one type that is not 12.
bool showsAdd(const Inputs &in);
// The types offered by the type-0 chooser: the firm's configured types but 12, in their order.
QList<qint64> newBillTypes();

// The form's own row-menu entries for a row of the type, in menu order.
QStringList menuEntries(BillType typeId);

// Column texts.
QString settleText(const Json &value);
QString invoiceText(const Json &value);
QString sourceText(const Json &value);
// cart_total and final_total count only for types 4, 5, 1 and 2.
bool showsCartTotals(BillType typeId);

// Dialog texts of a bill (the map of a grid row).
QString deleteConfirmText(const Json &bill);
QString deleteRefusedText(const Json &bill);
QString batchRefusedText(const Json &bill);

// Every occurrence of `needle` enclosed in "┋" for the rich text; the service's own marks are
// dropped first so they cannot mark anything.
QString markOccurrences(QString text, const QString &needle);

// The bills a bill form steps through: [{"id", "typeId"}] of the maps, in order.
Json nextBillList(const QList<Json> &bills);

// The colours of a status label of the detail search.
struct LabelColors {
    QColor background;
    std::optional<QColor> text; // none: the default text colour
    std::optional<QColor> border;
};
// `primary` is the theme's primary colour, in the dark theme its deep primary colour at 50 %.
// Statuses the table has no row for are drawn as drafts.
LabelColors statusLabelColors(qint64 status, qint64 source, const QColor &primary, bool dark);

} // namespace billcentre
