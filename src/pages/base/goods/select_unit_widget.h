#pragma once
// The unit and price section: the goods' unit with its specs, and the price grid (chosen spec
// × price level). Changes of the unit or its specs are announced to the opening stock.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class ClickItem;
class GoodsInfoModel;
class GridEditor;
class GridEditorController;
class QVBoxLayout;

class SelectUnitWidget : public QWidget {
    Q_OBJECT
public:
    SelectUnitWidget(GoodsInfoModel *model, GridEditorController *controller, QWidget *parent = nullptr);

    void rebuild();
    ClickItem *unitRow() const { return m_unitRow; }
    GridEditor *grid() const { return m_grid; }

    QCoro::Task<void> _selectUnitDialog();
    QCoro::Task<void> editSpec(int row);
    QCoro::Task<void> addLevel();
    QCoro::Task<void> addSpecs();
    QCoro::Task<void> editLevel(int column);
    QCoro::Task<void> deleteLevel(int column);

private:
    void priceChanged(const QString &columnKey, int row, const QString &text);
    void afterUnitChange();

    GoodsInfoModel *m_model;
    GridEditorController *m_controller;
    QVBoxLayout *m_layout;
    ClickItem *m_unitRow = nullptr;
    GridEditor *m_grid = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
