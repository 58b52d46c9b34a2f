#pragma once
// The desktop list of warehouses: a search over name and telephone, add (the new warehouse
// goes on top), edit in place and delete, which the default bill warehouse refuses.
#include "entity/base/whse_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>

class FormGrid;
class FormGridController;
class LatticeRow;
class SearchEditor;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

class WarehouseListForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 401;
    static constexpr int kPageSize = 50;

    explicit WarehouseListForm(QWidget *parent = nullptr);
    ~WarehouseListForm() override;

    FormGridController *controller() const { return m_controller; }
    FormGrid *grid() const { return m_grid; }
    SearchEditor *searchEditor() const { return m_search; }
    const QString &searchText() const { return m_searchText; }

    void search(const QString &text);
    QCoro::Task<void> addWarehouse();
    QCoro::Task<void> modifyRow(LatticeRowPtr row);
    QCoro::Task<void> deleteRow(LatticeRowPtr row);

private:
    FormGridController *m_controller = nullptr;
    FormGrid *m_grid = nullptr;
    SearchEditor *m_search = nullptr;
    QString m_searchText;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
