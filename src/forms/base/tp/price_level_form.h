#pragma once
// The price level module's form: a grid of the firm's price levels with add, edit and delete.
// Every change goes through the price level service, so the session's levels follow at once.
#include "entity/base/price_level_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

class FormGrid;
class FormGridController;
class LatticeRow;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

class PriceLevelForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 302;
    static constexpr int kPageSize = 50;

    explicit PriceLevelForm(QWidget *parent = nullptr);

    FormGridController *controller() const { return m_controller; }
    FormGrid *grid() const { return m_grid; }

    QCoro::Task<void> addLevel();
    QCoro::Task<void> modifyRow(LatticeRowPtr row);
    QCoro::Task<void> deleteRow(LatticeRowPtr row);

    std::optional<PriceLevelData> levelOfRow(const LatticeRowPtr &row) const;

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page);
    FormGridController *m_controller = nullptr;
    FormGrid *m_grid = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
