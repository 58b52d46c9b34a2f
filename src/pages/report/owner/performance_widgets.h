#pragma once
// What the staff performance form and page share on screen: the sort button, the sheet of the
// five options and the ring of the staff members' shares.
#include "model/report/performance_rules.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class ExIconButton;
class QWidget;
class RingChart;
class SuperRichText;

inline constexpr int kPerfSortIcon = 59378;

// The icon and the chosen option's title (bold 13, primary colour), 120 wide.
ExIconButton *perfSortButton(const QString &title, std::function<void()> onPressed, QWidget *parent);
void perfSetSortTitle(ExIconButton *button, const QString &title);
// The option sheet under the anchor (offset 16); the picked option, none when closed. The
// compact page writes a blank between "销售" and the title, the desktop form none.
QCoro::Task<std::optional<int>> perfPickSort(QWidget *anchor, perfreport::SortChoice choice, bool blank);
// One line of the sheet: the marked title over the tips, "点击反序" for the chosen option.
QWidget *perfSortLine(const perfreport::SortOption &option, bool chosen, bool blank, QWidget *parent);
// A figure of the summary (the count, the sums): 13 px, 1.5 high, its parts marked (┋) in bold
// primary 18 px.
SuperRichText *perfFigure(const QString &name, QWidget *parent);
// The share ring: thickness 10, hole radius `hole`, gap 3, no labels.
RingChart *perfRing(double hole, QWidget *parent);
