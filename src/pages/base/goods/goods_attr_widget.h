#pragma once
// The goods' auxiliary attributes: one row per attribute type of the firm (its name renames
// the type, its values open the picker), then the button that creates a type.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class GoodsInfoModel;
class QVBoxLayout;
struct AttrTypeData;

class GoodsAttrWidget : public QWidget {
    Q_OBJECT
public:
    explicit GoodsAttrWidget(GoodsInfoModel *model, QWidget *parent = nullptr);
    void rebuild();

    QCoro::Task<void> renameType(int index);
    QCoro::Task<void> pickValues(int index);
    QCoro::Task<void> addType();

private:
    QWidget *_buildAttrItem(int index);

    GoodsInfoModel *m_model;
    QVBoxLayout *m_layout;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
