#pragma once
// The list of the firm's attribute types with their details: add, edit, delete (forced on a
// second question when goods carry the type's details).
#include "entity/base/attr_type_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>
#include <memory>

class FormGrid;
class FormGridController;
class LatticeRow;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

class AttrListForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 107;
    static constexpr int kPageSize = 50;

    explicit AttrListForm(QWidget *parent = nullptr);
    ~AttrListForm() override;

    FormGridController *controller() const { return m_controller; }
    FormGrid *grid() const { return m_grid; }

    QCoro::Task<void> addType();
    QCoro::Task<void> modifyRow(LatticeRowPtr row);
    QCoro::Task<void> deleteRow(LatticeRowPtr row);

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page, int pageSize);
    std::optional<AttrTypeData> typeOfRow(const LatticeRowPtr &row) const;

    FormGridController *m_controller = nullptr;
    FormGrid *m_grid = nullptr;
    QHash<qint64, AttrTypeData> m_types; // by id, of the loaded pages
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
