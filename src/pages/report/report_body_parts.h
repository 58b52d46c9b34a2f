#pragma once
// Parts the report pages build alike: the scrolling body with its footer slot, the paging
// gestures on it, the period selector's settings and the sale/return count line.
#include "widgets/editor/date_scope_page_selector.h"

#include <QString>
#include <functional>

class QScrollArea;
class QVBoxLayout;
class QWidget;
class SuperRichText;

namespace reportbody {

// A frameless scroll area named `name` whose body is one column; the column is returned.
QVBoxLayout *scrollColumn(QScrollArea *&scroll, const QString &name, QWidget *parent);
// Closes the column: a slot for the list footer, the stretch below, the body into the area.
QVBoxLayout *closeColumn(QScrollArea *scroll, QVBoxLayout *column);
// The next page when the scroll ends or reaches the bottom and `wants` says one may come;
// with `refresh`, a pull down runs it.
void wirePaging(QScrollArea *scroll, const std::function<bool()> &wants, const std::function<void()> &more,
                std::function<void()> refresh = {});
// The selector settings on the owner's controller and period list, right aligned.
DateScopePageSelectorParams periodParams(PageController *pages, const std::optional<QDateTime> &start,
                                         const std::optional<QDateTime> &end, TimePeriodList *periods, int count,
                                         std::function<void(const TimePeriodList &, int, TimeScopeType)> onChanged);
// The sale count in orange (┋) and the return count in green (‡).
SuperRichText *countText(const QString &name, QWidget *parent);
// A bold section title with the count text at the right, added to the column.
void countHead(QVBoxLayout *column, const QString &title, SuperRichText *count);

} // namespace reportbody
