#pragma once
// The goods class tree as an indented grid that opens level by level: add beside or under a
// class, rename, delete, pin, export and print.
#include "model/goods/goods_class_rows.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>

class FormGrid;
class FormGridController;
class LatticeRow;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

class GoodsClassListForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 102;
    static constexpr int kPageSize = 1000;
    static constexpr int kExpandedIcon = 58883;
    static constexpr int kCollapsedIcon = 58914;

    explicit GoodsClassListForm(QWidget *parent = nullptr);
    ~GoodsClassListForm() override;

    FormGridController *controller() const { return m_controller; }
    FormGrid *grid() const { return m_grid; }
    const GoodsClassRows &rows() const { return m_rows; }

    // The commands of a row, by the class's id.
    QCoro::Task<void> toggle(qint64 classId);
    QCoro::Task<void> addBeside(qint64 classId);
    QCoro::Task<void> addUnder(qint64 classId);
    // "新增": beside the class of the last row (the top level when the grid is empty).
    QCoro::Task<void> addAtEnd();
    QCoro::Task<void> rename(qint64 classId);
    QCoro::Task<void> remove(qint64 classId);
    QCoro::Task<void> pin(qint64 classId);
    // What a click on a cell of the field does.
    void cellTapped(const QString &field, qint64 classId);
    void rowDoubleClicked(qint64 classId);

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page, int pageSize);
    QCoro::Task<void> addByDialog(std::optional<qint64> anchorId, bool child);
    // Shows the rows as the tree model holds them now.
    void syncGrid();

    GoodsClassRows m_rows;
    FormGridController *m_controller = nullptr;
    FormGrid *m_grid = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
