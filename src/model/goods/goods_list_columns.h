#pragma once
// The goods list grids as data: which columns the catalogue and shop goods list show for the
// firm's configuration, the user's cost right, its price levels, attribute types and
// warehouses; the row maps built from the service's goods rows; the switches each list sends
// with its page requests. The service goods list's columns live here too.
#include "entity/base/goods_list_entity.h"
#include "model/goods/goods_list_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace goodslistcols {
using Json = nlohmann::ordered_json;

inline constexpr const char *kLayoutKey = "goods_list_form";
inline constexpr const char *kServiceLayoutKey = "service_goods_list_form";
inline constexpr const char *kCheckMapKey = "goodsListCheckMap";
inline constexpr const char *kClassWidthKey = "goodsListFormClassWidth";
inline constexpr int kPageSize = 100;
inline constexpr int kServicePageSize = 50;
inline constexpr int kMaxStockColumns = 20;
inline qint64 moduleId(bool mall) { return mall ? 702 : 101; }
inline constexpr qint64 kServiceModuleId = 110;

enum class Kind { image, text, number, dateTime };
// How a cell is shown beyond its kind.
enum class Display {
    plain,
    shelves,   // "已上架" / "未上架"; exported "√" or nothing
    status,    // "启用" for 1, "停用" otherwise
    check,     // "√" when true
    days,      // the number followed by "天"
    stockWarn, // "lower~upper" while the row's warning is on; exported "√" or nothing
};

struct ColumnSpec {
    QString field;
    QString title;
    Kind kind = Kind::text;
    int decimals = 0;
    double width = 100;
    bool sortable = true;   // off: the header does not sort at all
    bool trueSort = false;  // the service sorts (the field goes with the request)
    bool hidden = false;
    bool print = true;
    bool skipSum = false;
    bool hideCost = false;  // left out of the column settings
    bool maskCells = false; // every cell shown empty (cost the user may not see)
    Display display = Display::plain;
};

struct Level {
    qint64 id = 0;
    QString name;
    QString type; // "S", "R", other: purchase
};
struct AttrType {
    qint64 id = 0;
    QString name;
};
struct Whse {
    qint64 id = 0;
    QString name;
};

struct ListConfig {
    bool mall = false;
    // The enabled keys among "主图", "货号", "品名", "条码", in the firm's field order.
    QStringList fieldKeys;
    bool colorOpen = false;
    QString colorName;
    bool sizeOpen = false;
    QString sizeName;
    bool viewCostPrice = false;
    bool openBatch = false;
    std::optional<qint64> tradeId;
    bool dualUnit = false;
    bool expandSku = false;
    int decimalQty = 2;
    int decimalPrice = 2;
    QList<Level> levels;
    QList<AttrType> attrTypes;
    QList<Whse> warehouses;
};
// The signed-in firm and user.
ListConfig currentConfig(bool mall, bool expandSku);

// The grid's columns in order (the warehouse columns apart, see stockColumns).
QList<ColumnSpec> listColumns(const ListConfig &config);
// One column per warehouse, the first 20 only, with the quantity decimals.
QList<ColumnSpec> stockColumns(const ListConfig &config);
// Where the warehouse columns go among the grid's columns.
int stockColumnPosition(int levelCount, bool expandSku);
// Shown with "明细", hidden without.
const QStringList &detailFields();

// The row map of a goods: its JSON map plus "lvl_<id>" prices and, unless onlyPrices,
// "attr_<id>" names and (with warehouses given) "stk_<id>" quantities. A key without a
// matching entry in the goods row is left out.
Json rowMap(const GoodsListData &goods, const QList<Level> &levels, const QList<AttrType> &attrTypes,
            const std::optional<QList<Whse>> &warehouses);
// The map of a returned record for a row update: prices only.
Json updateMap(const GoodsListData &goods, const QList<Level> &levels);

// The switches of one page request of the goods list.
GoodsPageOptions pageOptions(bool mall, bool expandSku, bool showStock, std::optional<QString> sortField,
                             std::optional<bool> sortAsc);
// The same for the service goods list.
GoodsPageOptions servicePageOptions(std::optional<QString> sortField, std::optional<bool> sortAsc);

// The service goods list's columns.
QList<ColumnSpec> serviceColumns();

// The shown text of a cell value for a display rule ("" for plain: the kind decides).
QString displayText(const ColumnSpec &spec, const Json &row);
} // namespace goodslistcols
