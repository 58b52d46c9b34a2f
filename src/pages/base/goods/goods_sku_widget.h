#pragma once
// The colours (or the sizes) of the goods: the type's name, which renames it for the whole
// firm; the chosen names, which open the picker; direct input of names; the picker.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class GoodsInfoModel;
class QHBoxLayout;

class GoodsSkuWidget : public QWidget {
    Q_OBJECT
public:
    GoodsSkuWidget(int typeId, GoodsInfoModel *model, QWidget *parent = nullptr);

    void rebuild();
    QCoro::Task<void> _selectSkuList();
    QCoro::Task<void> directInput();
    QCoro::Task<void> renameType();

private:
    // False when the goods holds stock under its SKUs and the user kept them, or the page went.
    QCoro::Task<bool> mayChangeSkus();
    int m_typeId;
    GoodsInfoModel *m_model;
    QHBoxLayout *m_row;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
