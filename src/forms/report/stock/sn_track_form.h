#pragma once
// Serial numbers through the bills: the rows the service finds for a typed or scanned serial
// number, each naming its bill; a double-click opens the bill.
#include "forms/report/report_toolbar_form.h"

#include <nlohmann/json.hpp>

class SnTrackForm : public ReportToolbarForm {
    Q_OBJECT
public:
    explicit SnTrackForm(QWidget *parent = nullptr);

    const QString &searchText() const { return m_search; }
    // What the search field reports.
    void search(const QString &text);
    // A double-click on a row: its bill, stepping through every row of the grid.
    void openRow(const nlohmann::ordered_json &row);
    nlohmann::ordered_json gridBills() const;

private:
    QString m_search;
};
