#pragma once
// What the filter panels share: the report and statement panels' section heading and bar
// buttons, the base lists' panel frame, the name of a picked record and the page loader of a
// bottom list.
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

class ExIconButton;
class QLabel;
class QVBoxLayout;
class QWidget;

// Bold 13, plain text, margins 10/10/10/4.
QLabel *filterHeading(const QString &text);
// An icon button of the panel's top bar (icon 20, padding 6/4), with its tooltip when given.
ExIconButton *filterBarButton(int icon, std::optional<QString> text, const QString &tooltip,
                              std::function<void()> onPressed);

// The base lists' filter panels (goods, customers): a bar of close, reset, remember and query
// over a scrolled body.
struct ListFilterFrame {
    ExIconButton *close = nullptr;
    ExIconButton *reset = nullptr;
    ExIconButton *remember = nullptr;
    ExIconButton *query = nullptr;
    QWidget *body = nullptr;
    QVBoxLayout *bodyLayout = nullptr;
};
struct ListFilterActions {
    std::function<void()> close, reset, remember, query;
};
// Lays the frame out in `panel`.
ListFilterFrame listFilterFrame(QWidget *panel, ListFilterActions on);
// A bold section title of such a panel, as plain text (group names come from the service).
QLabel *listFilterSection(const QString &text);
// Empties the body. A tap on a choice rebuilds from inside that button's handler: the old
// widgets go later.
void clearListFilterBody(QVBoxLayout *body);
// Opens such a panel in a dialog 400 wide; true when conditions were applied.
QCoro::Task<bool> showListFilterPanel(QWidget *panel);

// The record's name, empty when none is picked.
template <class X> QString filterRecordName(const std::optional<X> &record) {
    if (!record)
        return QString();
    if constexpr (std::is_same_v<decltype(record->name), QString>)
        return record->name;
    else
        return record->name.value_or(QString());
}

// A bottom list's page loader over a model's list query.
template <class Query, class Load> auto filterPageLoader(Load load) {
    return [load](int page, int size, QString q) {
        Query query;
        query.page = page;
        query.pageSize = size;
        query.q = q;
        return load(query);
    };
}
