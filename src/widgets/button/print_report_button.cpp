#include "widgets/button/print_report_button.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

namespace {
QWidget *placeholderReportForm(const PrintReportRequest &r) {
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    args["title"] = r.title.toStdString();
    if (r.subtitles) {
        auto lines = nlohmann::ordered_json::array();
        for (const QString &line : *r.subtitles)
            lines.push_back(line.toStdString());
        args["subtitles"] = lines;
    }
    if (r.email)
        args["email"] = r.email->toStdString();
    if (r.printRows)
        args["print_rows"] = qint64(r.printRows->size());
    return new PlaceholderForm(QStringLiteral("PrintReportForm"), RouteArgs(args));
}
} // namespace

std::function<QWidget *(const PrintReportRequest &)> PrintReport::buildForm = placeholderReportForm;

void PrintReport::open(const PrintReportButtonParams &p) {
    PrintReportRequest r;
    r.controller = p.controller;
    r.title = p.title;
    r.subtitles = p.subtitles;
    if (p.printRows)
        r.printRows = p.printRows();
    r.email = p.email;
    QWidget *form = buildForm ? buildForm(r) : placeholderReportForm(r);
    if (!form)
        return;
    ToOptions options;
    options.maxWindow = true;
    Routes::inst().to(form, options);
}

PrintReportButton::PrintReportButton(PrintReportButtonParams params, QWidget *parent)
    : ExIconButton(looks(std::move(params)), parent) {}

ExIconButtonParams PrintReportButton::looks(PrintReportButtonParams p) {
    ExIconButtonParams b;
    b.icon = int(IconCode::print);
    b.iconSize = 20;
    b.tooltip = tt(QStringLiteral("打印"));
    const QColor fill = WidgetTheme::secondaryContainer();
    b.fillColor = fill.isValid() ? fill : WidgetTheme::theme().scheme.secondary;
    b.borderColor = WidgetTheme::outline();
    b.padding = EdgeInsets::symmetric(5, 3);
    QPointer<FormGridController> controller(p.controller);
    b.onPressed = [p, controller] {
        PrintReportButtonParams now = p;
        now.controller = controller.data();
        PrintReport::open(now);
    };
    return b;
}

#include "moc_print_report_button.cpp"
