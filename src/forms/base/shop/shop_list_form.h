#pragma once
// The desktop list of the firm's shops ("机构"): add, rename and delete change the loaded rows
// in place; only the first load and scrolling ask the service.
#include "entity/base/whse_entity.h"
#include "model/save_answer.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

class FormGrid;
class FormGridController;
class LatticeRow;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

class ShopListForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 501;
    static constexpr int kPageSize = 50;

    explicit ShopListForm(QWidget *parent = nullptr);
    ~ShopListForm() override;

    FormGridController *controller() const { return m_controller; }
    FormGrid *grid() const { return m_grid; }

    // The commands of the add button and the row columns.
    QCoro::Task<void> addShop();
    QCoro::Task<void> modifyRow(LatticeRowPtr row);
    QCoro::Task<void> deleteRow(LatticeRowPtr row);

private:
    // Asks the name and saves it: the saved shop, none when cancelled or refused.
    QCoro::Task<SaveAnswer<ShopListData>> postShopInfo(ShopListData record);

    FormGridController *m_controller = nullptr;
    FormGrid *m_grid = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
