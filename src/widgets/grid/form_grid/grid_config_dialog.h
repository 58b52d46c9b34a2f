#pragma once
// The column configuration of one form grid: rename, show or hide, print, lock on the left,
// align, size, the column whose sort is remembered, formulas and added calculated columns;
// "恢复初始设置" forgets the stored layout. Changes apply to the open grid at once; "保存"
// writes them into the stored layout. Closes with 0 (closed), 1 (saved) or 2 (reset).
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class QGridLayout;

class FormGridConfigDialog : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static inline const QString kCalcFieldPrefix = QStringLiteral("lattice_column_field_calc_");

    FormGridConfigDialog(LatticeGridStateManager *state, std::vector<LatticeColumnPtr> columns, bool onlyPrintConfig,
                         QString saveConfigKey, Json *configData, QWidget *parent = nullptr);

    const std::vector<LatticeColumnPtr> &showColumns() const { return m_showColumn; }
    const std::vector<LatticeColumnPtr> &changedColumns() const { return m_changed; }
    const std::vector<LatticeColumnPtr> &calcColumns() const { return m_calcColumns; }
    const QString &lockSortField() const { return m_lockSortField; }
    bool isGoodsBill() const { return m_goodsBill; }
    bool onlyPrintConfig() const { return m_onlyPrint; }
    // The column captions shown, in order.
    QStringList captions() const;

    // ---- the cells of a column's row ----
    void setTitle(const LatticeColumnPtr &column, const QString &title);
    void setShown(const LatticeColumnPtr &column, bool shown);
    void setPrint(const LatticeColumnPtr &column, bool print);
    void toggleLockLeft(const LatticeColumnPtr &column);
    void setAlign(const LatticeColumnPtr &column, LatticeColumnTextAlign align);
    void setWidthText(const LatticeColumnPtr &column, const QString &text);
    void setLockSort(const LatticeColumnPtr &column, bool checked);
    QCoro::Task<void> formulaButton(LatticeColumnPtr column);
    QCoro::Task<void> addCalcColumn();
    // The results of the formula page (1 saved, 2 deleted) as the dialog takes them.
    void formulaSaved(const LatticeColumnPtr &column);
    void calcColumnAdded(const LatticeColumnPtr &column);
    void calcColumnDeleted(const QString &field);
    // A new calculated column with the next free field.
    LatticeColumnPtr newCalcColumn() const;
    // The columns a formula may use.
    std::vector<LatticeColumnPtr> operandColumns() const;

    void save();
    QCoro::Task<void> reset();

    // How a formula page is shown (tests replace it); answers the page's result.
    static inline std::function<QCoro::Task<int>(QWidget *page)> openPage;

Q_SIGNALS:
    void finished(int result);

private:
    void markChanged(const LatticeColumnPtr &column);
    void redraw();
    void finish(int result);
    QCoro::Task<int> runPage(LatticeColumnPtr column);

    LatticeGridStateManager *m_state;
    std::vector<LatticeColumnPtr> m_columns;
    bool m_onlyPrint;
    QString m_key;
    Json *m_layout;
    std::vector<LatticeColumnPtr> m_showColumn;
    std::vector<LatticeColumnPtr> m_changed;
    std::vector<LatticeColumnPtr> m_calcColumns;
    QString m_lockSortField;
    int m_lockSortFieldSort = 0;
    bool m_goodsBill = false;
    QGridLayout *m_grid = nullptr;
    QWidget *m_list = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
