#pragma once
// The firm's names, order and visibility of the basic goods fields. Process-wide; the goods
// lists, bill grids and reports read goodsFieldList, and tt() of a field's Chinese name gives
// the firm's own name once loaded.
#include "entity/home/base_field_config_entity.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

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
    // Whether the last load was answered (an empty list too): until then goodsFieldList may
    // be the built-in defaults or another sign-in's list, never to be saved as the firm's.
    static inline bool listLoaded = false;
    static void transFieldTitle();
    static void updateState();

    // Changes each time goodsFieldList is replaced (a load or a save), so an editor that holds
    // positions in it knows they are stale.
    static inline quint64 generation = 0;

    // The settings page's rules. A drag from o to n (n counted before the row is taken out)
    // moves only within the first rows: ignored unless n != o and n <= 4; true when it moved.
    static bool applyMove(QList<BaseFieldConfigData> &list, qsizetype o, qsizetype n);
    // Where the row at o ends up for a drop at n in a list of `size` rows; none when ignored.
    static std::optional<qsizetype> moveTarget(qsizetype o, qsizetype n, qsizetype size);
    // New records from the defaults, titled with the built-in fixed translation of the key.
    static QList<BaseFieldConfigData> restoredFieldList();
    // "%s的字段名称不能为空" for the first record without a title (blanks pass); none when all
    // have one.
    static std::optional<QString> emptyTitleMessage(const QList<BaseFieldConfigData> &list);
    // POST "other/config/base_field"; on success the list becomes the firm's, its titles go
    // into the current translation table and the flags follow. False when refused (shown by
    // the request layer); nothing changes then.
    static QCoro::Task<bool> saveGoodsFieldConfig(QList<BaseFieldConfigData> list);

Q_SIGNALS:
    void changed();

private:
    BaseField() = default;
};
