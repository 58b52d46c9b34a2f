#pragma once
// The shell of a report's detail of one record (a customer, a goods): the head (its picture,
// code and name, a period picker where the form has one, the summary's figures), a grid of the
// record's bills with a number column and a sum row, and a double-click that opens a bill in
// its bill form stepping through the loaded ones. A form gives its columns, its loader, its
// sum row and the figures' texts; the first show calls loadData().
#include "entity/bill/bill_list_item.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <nlohmann/json.hpp>

class FormGrid;
class FormGridController;
struct FormGridParams;
class SuperRichText;

class ReportInfoForm : public QWidget {
    Q_OBJECT
  public:
    FormGridController *controller() const { return m_gridCtrl; }
    // The head's figure texts, in order (marks removed).
    QStringList figureTexts() const;
    // The loaded bills in grid order, as a bill form steps through them.
    QList<BillListItem> loadedBills() const;
    // What a double-click on the row does; the bills handed to the bill form.
    QList<BillListItem> openBill(const nlohmann::ordered_json &row);
    // The form's own loads (none here); the first show starts them, as its grid's do.
    virtual QCoro::Task<void> loadData();

  protected:
    struct Head {
        QWidget *picture = nullptr;
        QString code; // shown above the name when there is one
        QString codeName;
        QString name;
        QString nameName;
        QWidget *beside = nullptr; // after the names (a period picker)
        int figureSpacing = 20;
    };
    explicit ReportInfoForm(QWidget *parent);
    ~ReportInfoForm() override;
    // Lays out the head and the grid; the controller, the number column, the select mode, the
    // sum row and the double-click come from here.
    void build(Head head, FormGridParams gp);
    // The figures of the head, each a text with marked parts.
    void showFigures(const QStringList &texts);
    // The grid goes first (from the form's destructor): torn down, it may still ask the sum
    // row, which reads the form.
    void dropGrid();
    ScreenWork &work() { return m_work; }

  private:
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    QWidget *m_figures = nullptr;
    QList<SuperRichText *> m_figureTexts;
    ScreenWork m_work; // its end drops every answer still on the way
};
