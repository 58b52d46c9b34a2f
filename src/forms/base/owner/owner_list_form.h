#pragma once
// The desktop staff list: one row per staff member with sign-in and the twelve rights at a
// glance; add and edit open the staff record editor and reload from page 1 after a save.
#include "entity/base/owner_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>

class FormGrid;
class FormGridController;
class LatticeRow;
class SearchEditor;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

class OwnerListForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 602;
    static constexpr int kPageSize = 40;

    explicit OwnerListForm(QWidget *parent = nullptr);
    ~OwnerListForm() override;

    FormGridController *controller() const { return m_controller; }
    FormGrid *grid() const { return m_grid; }
    SearchEditor *searchEditor() const { return m_search; }
    const QString &searchText() const { return m_searchText; }

    void search(const QString &text);
    QCoro::Task<void> addOwner();
    QCoro::Task<void> modifyRow(LatticeRowPtr row);
    QCoro::Task<void> deleteRow(LatticeRowPtr row);

private:
    void reload();

    FormGridController *m_controller = nullptr;
    FormGrid *m_grid = nullptr;
    SearchEditor *m_search = nullptr;
    QString m_searchText;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
