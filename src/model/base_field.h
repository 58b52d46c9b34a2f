#pragma once
// The firm's names, order and visibility of the basic goods fields. Process-wide; the goods
// lists, bill grids and reports read goodsFieldList, and tt() of a field's Chinese name gives
// the firm's own name once loaded.
#include "entity/home/base_field_config_entity.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

class BaseField : public QObject {
    Q_OBJECT
public:
    // Emits changed() when the list was replaced; screens redraw.
    static BaseField &inst();

    // The six fields in their default order ("主图", "货号", "品名", "条码", "备注", "说明").
    static const QList<BaseFieldConfigData> &defaultFieldList();
    // The firm's list in display order; fresh copies of the defaults until a load.
    static QList<BaseFieldConfigData> &goodsFieldList();
    static inline bool codeBeforeName = true;
    static inline bool showMainImage = true;

    // GET "other/config/base_field" for the goods fields; an empty answer keeps the list.
    static QCoro::Task<void> loadBaseGoodsFieldConfig();
    static void transFieldTitle();
    static void updateState();

Q_SIGNALS:
    void changed();

private:
    BaseField() = default;
};
