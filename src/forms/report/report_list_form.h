#pragma once
// The shell of a report list over a period and the report filter: a toolbar (the module's
// title bar, the form's own controls, the period, a search where the form has one, the filter
// panel, export and print of the grid), the form's own rows below it, and a grid with a number
// column and a sum row. The stored filter is read and the last 30 days set before the period
// is shown. A form gives its model, its filter key, its columns and loader, and its sum row.
#include "util/screen_work.h"
#include "widgets/editor/date_scope_selector.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class FormGrid;
class FormGridController;
struct FormGridParams;
class QHBoxLayout;
class QVBoxLayout;
class ReportModel;
class SearchEditor;

class ReportListForm : public QWidget {
    Q_OBJECT
  public:
    ~ReportListForm() override;

    FormGridController *controller() const { return m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    DateScopeCombo *dateCombo() const { return m_dates; }
    SearchEditor *searchEditor() const { return m_search; }
    const QString &searchText() const { return m_searchText; }

    // What the toolbar's controls do.
    QCoro::Task<void> setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    QCoro::Task<void> search(QString text);
    QCoro::Task<void> openFilter();

  protected:
    struct Tools {
        qint64 moduleId = 0;
        QString title;                             // of the export and the print
        std::function<void(QHBoxLayout *)> before; // adds the form's own controls before the period
        QString datesName;
        TimeScopeType initialType = TimeScopeType::scope;
        bool openEndsFilled = false; // a missing start is 1900-01-01, a missing end now
        QString searchHint;          // none: no search
        QString filterName;
        int printGap = 0; // before the print button
    };
    struct Filter {
        QString key;                         // the preferences key of the stored filter
        std::optional<double> width = 420.0; // of the panel (none: the navigator's default)
    };
    ReportListForm(Filter filter, QWidget *parent);
    // Reads the stored filter into the model, sets the last 30 days and lays out the toolbar;
    // the form's own rows may follow in rootLayout().
    void buildTools(std::shared_ptr<ReportModel> model, Tools tools);
    // The grid below; the controller, the number column, the select mode and the sum row come
    // from here.
    void buildGrid(FormGridParams gp);
    QVBoxLayout *rootLayout() const { return m_root; }
    // The grid goes first (from the form's destructor): torn down, it may still ask the sum
    // row, which reads the form.
    void dropGrid();
    ScreenWork &work() { return m_work; }

  private:
    Filter m_filter;
    bool m_openEndsFilled = false;
    std::shared_ptr<ReportModel> m_model;
    QString m_searchText;
    QVBoxLayout *m_root = nullptr;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    DateScopeCombo *m_dates = nullptr;
    SearchEditor *m_search = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
};
