#pragma once
// The goods' class: one row that opens the class sheet.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class ClickItem;
class GoodsInfoModel;
class QVBoxLayout;

class GoodsClassWidget : public QWidget {
    Q_OBJECT
public:
    explicit GoodsClassWidget(GoodsInfoModel *model, QWidget *parent = nullptr);
    void rebuild();
    ClickItem *row() const { return m_row; }
    QCoro::Task<void> pick();

private:
    GoodsInfoModel *m_model;
    QVBoxLayout *m_layout;
    ClickItem *m_row = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
