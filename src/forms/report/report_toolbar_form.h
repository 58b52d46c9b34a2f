#pragma once
// The shell of a report list without a period: a toolbar (the module's title bar, the form's
// own controls, a search where the form has one, the warehouse menu where it has one, more of
// the form's controls, export and print of the grid) above the grid. A form gives its tools,
// its columns and loader, and what a row opens; it keeps its own state.
#include "util/screen_work.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class FormGrid;
class FormGridController;
struct FormGridParams;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class SearchEditor;

class ReportToolbarForm : public QWidget {
    Q_OBJECT
  public:
    ~ReportToolbarForm() override;

    FormGridController *gridController() const { return m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    SearchEditor *searchEditor() const { return m_search; }

  protected:
    struct Search {
        int width = 200;
        std::optional<QString> hint; // none: the editor's own
        std::function<void(const QString &)> onSearch;
        QString name; // of the editor, where tests or roads look for it
    };
    struct Tools {
        qint64 moduleId = 0; // 0: no title bar, `before` starts the row
        int titleStretch = 1;
        QString title;                              // of the export and the print
        std::function<void(QHBoxLayout *)> before;  // the form's controls after the title bar
        std::optional<Search> search;
        std::function<void(qint64)> onWarehouse;    // set: the warehouse menu (140 wide) after the search
        std::function<void(QHBoxLayout *)> after;   // the form's controls before export and print
    };
    ReportToolbarForm(const QString &formName, QWidget *parent);
    // Lays out the toolbar and makes the grid's controller; the form's own rows may follow in
    // rootLayout().
    void buildTools(Tools tools);
    // The grid on the controller, added to `into` (none: below the toolbar) with the room left.
    FormGrid *buildGrid(FormGridParams gp, QBoxLayout *into = nullptr);
    QVBoxLayout *rootLayout() const { return m_root; }
    // The work ends and the grid goes first (from the form's destructor): an answer still on
    // the way must not reach the form's members, and the grid, torn down, may still ask the sum
    // row or the footer, which read the form.
    void dropGrid();
    ScreenWork &work() { return m_work; }

  private:
    QVBoxLayout *m_root = nullptr;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    SearchEditor *m_search = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
};
