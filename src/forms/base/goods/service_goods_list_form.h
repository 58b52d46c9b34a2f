#pragma once
// The firm's service goods (goods of type 1): 50 a page, search, export, print, add, edit and
// delete through the service goods page.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>
#include <memory>

class FormGrid;
class FormGridController;
class GoodsListModel;
class LatticeRow;
class SearchEditor;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

class ServiceGoodsListForm : public QWidget {
    Q_OBJECT
public:
    explicit ServiceGoodsListForm(QWidget *parent = nullptr);
    ~ServiceGoodsListForm() override;

    GoodsListModel *model() const { return m_model; }
    FormGridController *controller() const { return m_gridCtrl; }
    SearchEditor *searchEditor() const { return m_search; }

    void setSearch(const QString &text);
    void reload();
    QCoro::Task<void> addGoods();
    QCoro::Task<void> modifyRow(LatticeRowPtr row);
    QCoro::Task<void> deleteRow(LatticeRowPtr row);
    // The delete's answer: 1 removes the row, 2 shows it stopped.
    void applyDeleteResult(const LatticeRowPtr &row, int result);

private:
    GoodsListModel *m_model = nullptr;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    SearchEditor *m_search = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
