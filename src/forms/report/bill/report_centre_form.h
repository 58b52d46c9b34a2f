#pragma once
// The frame of the report centre's five forms: a title bar with the period, the filter panel,
// export and print, rows of the form's own controls, and the form grid whose footer shows the
// service's sums. A form gives its columns, its loaders and what a double-click opens.
#include "model/report/bill_report_rules.h"
#include "model/bill/bill_total_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class CheckBoxList;
class DateScopeCombo;
class FormGrid;
class FormGridController;
class LatticeColumn;
class QHBoxLayout;
class QVBoxLayout;
struct CheckBoxListParams;

class ReportCentreForm : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    ~ReportCentreForm() override;

    const std::shared_ptr<BillTotalModel> &model() const { return m_model; }
    FormGridController *controller() const { return m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    DateScopeCombo *dateCombo() const { return m_dates; }
    const Json &sums() const { return m_sums; }
    const QString &title() const { return m_title; }
    // What the footer shows under a column: the sums' value, 0 when missing.
    double columnTotal(const QString &field) const;
    // The last drill-down a double-click built (tests read what was opened).
    const std::optional<billreport::DrillTarget> &lastDrill() const { return m_lastDrill; }

    QCoro::Task<void> setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    QCoro::Task<void> openFilter();
    QCoro::Task<void> reload();
    // As a double-click on the row's cell of the column opens it.
    void openRow(const Json &row, const QString &columnKey);

    // A grid column of a table entry (cells, texts, sorting, sums and the cost rule).
    static std::shared_ptr<LatticeColumn> buildColumn(const billreport::ColSpec &spec);

protected:
    struct Setup {
        QString objectName;
        QString filterKey;
        QString gridKey;
        QString title;
        QWidget *titleWidget = nullptr;
        qint64 moduleId = 0; // without a title widget: the module's title bar
        double filterWidth = 420;
        bool sumsBeforeRows = false; // awaited before page 1, else asked after it
        bool printPeriod = false;    // the period as the print subtitle
    };
    explicit ReportCentreForm(QWidget *parent = nullptr);
    // Reads the stored filter, sets the last 30 days, and builds the title bar.
    void begin(const Setup &setup);
    // A row of the form's own controls under the title bar.
    void addControlRow(QWidget *row);
    // Such a row without margins, to fill.
    QHBoxLayout *addControlLine();
    // "label:" in 13 px text, then a search box 28 high.
    static void addSearchBox(QHBoxLayout *line, const QString &label, const QString &hint, double width,
                             std::function<void(const QString &)> onSearch);
    // "label：" in 13 px text, then the check boxes, named `name`, in the line's row.
    static CheckBoxList *addChoiceBoxes(QHBoxLayout *line, const QString &label, const CheckBoxListParams &params,
                                        const QString &name);
    // Content one line high that scrolls sideways.
    static QWidget *sidewaysScroll(QWidget *content, QWidget *parent = nullptr);
    // The grid over the columns (and groups); call once, last.
    void buildGrid(const QList<billreport::ColSpec> &columns,
                   const QList<std::pair<QString, QStringList>> &groups = {});
    void applyVisibility(const billreport::Visibility &visibility);
    void openDrill(const billreport::DrillTarget &target);
    void openBillOf(const Json &row, const char *typeKey);

    virtual QCoro::Task<QList<Json>> loadRows(int page, int pageSize, BillTotalModel::Sort sort) = 0;
    virtual QCoro::Task<Json> loadSum() = 0;
    virtual void onRowOpened(const Json &row, const QString &columnKey) = 0;
    virtual void afterRowsLoaded() {}

    std::shared_ptr<BillTotalModel> m_model;
    Json m_sums = Json::object();

private:
    QCoro::Task<void> fetchSums();
    void placePrintButton();

    Setup m_setup;
    QString m_title;
    QVBoxLayout *m_root = nullptr;
    QHBoxLayout *m_tools = nullptr;
    QWidget *m_print = nullptr;
    DateScopeCombo *m_dates = nullptr;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    std::optional<billreport::DrillTarget> m_lastDrill;

protected:
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
