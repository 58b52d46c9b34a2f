#pragma once
// The print button of list and report forms: opens the report print form for the form's grid,
// in a maximised in-app window.
#include "widgets/button/ex_icon_button.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FormGridController;
class LatticeRow;

struct PrintReportButtonParams {
    FormGridController *controller = nullptr;
    QString title;                                  // the report's title and document name
    std::optional<QStringList> subtitles;           // extra lines printed under the title
    // Rows to print instead of the grid's own; called once per press.
    std::function<std::vector<std::shared_ptr<LatticeRow>>()> printRows;
    std::optional<QString> email;                   // default recipient of the e-mail button
};

// What a press hands to the report print form.
struct PrintReportRequest {
    FormGridController *controller = nullptr;
    QString title;
    std::optional<QStringList> subtitles;
    std::optional<std::vector<std::shared_ptr<LatticeRow>>> printRows;
    std::optional<QString> email;
};

namespace PrintReport {
// Builds the report print form of a request; wireApplication installs PrintReportForm. Unset,
// it is the placeholder of "PrintReportForm" with the title, subtitles and e-mail as arguments.
extern std::function<QWidget *(const PrintReportRequest &)> buildForm;
// Runs a press: takes the print rows, builds the form and opens it maximised.
void open(const PrintReportButtonParams &params);
} // namespace PrintReport

// The button "打印" of a list or report form, for its grid and title.
class PrintReportButton : public ExIconButton {
    Q_OBJECT
public:
    explicit PrintReportButton(PrintReportButtonParams params, QWidget *parent = nullptr);

private:
    static ExIconButtonParams looks(PrintReportButtonParams params);
};
