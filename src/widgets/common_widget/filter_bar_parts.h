#pragma once
// What the filter panels share: the report and statement panels' section heading and bar
// buttons, the name of a picked record and the page loader of a bottom list.
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

class ExIconButton;
class QLabel;

// Bold 13, plain text, margins 10/10/10/4.
QLabel *filterHeading(const QString &text);
// An icon button of the panel's top bar (icon 20, padding 6/4), with its tooltip when given.
ExIconButton *filterBarButton(int icon, std::optional<QString> text, const QString &tooltip,
                              std::function<void()> onPressed);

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
