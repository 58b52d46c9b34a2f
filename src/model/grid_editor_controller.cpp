#include "model/grid_editor_controller.h"
#include "util/num_util.h"

#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "util/currency.h"
#include "util/pub_function.h"

#include <QSet>

namespace {
GridColumn fixedColumn() {
    GridColumn c;
    c.cellInset = 10;
    return c;
}

QString idText(const std::optional<qint64> &id) { return QString::number(id.value_or(0)); }
} // namespace

GridEditorController::GridEditorController() = default;
GridEditorController::~GridEditorController() = default;
GridEditorController::GridEditorController(const GridEditorController &) = default;
GridEditorController &GridEditorController::operator=(const GridEditorController &) = default;

void GridEditorController::buildPriceData(const GoodsInfoModel &model) {
    const GridTable before = data;
    const QList<GridColumn> oldColumns = columns;
    const QList<GridRow> oldRows = rows;
    columns = {fixedColumn()};
    rows = {GridRow{}};
    const bool service = model.goodsInfo.type == 1;
    const bool seeCost = Firm::data.viewCostPrice.value_or(false);
    for (const PriceLevelData &l : Firm::priceLevelList) {
        const bool purchase = l.type == QStringLiteral("P");
        if (service && purchase)
            continue;
        GridColumn c;
        c.title = l.name.value_or(QString());
        c.key = idText(l.id);
        c.maskText = purchase && !seeCost ? QStringLiteral("***") : QString();
        c.canDelete = !l.sys.value_or(false);
        columns << c;
    }
    for (const UnitDataSpecList &s : model.selectUnit.specList) {
        if (!s.select)
            continue;
        GridRow r;
        r.key = idText(s.id);
        r.title = s.name;
        if (s.unitRate != 1.0)
            r.title += QStringLiteral("\n┋") + numToStr(s.unitRate) + QStringLiteral(":1┋");
        rows << r;
    }
    priceList = model.goodsInfo.price;
    data.clear();
    for (const GoodsInfoDataPrice &p : priceList) {
        const QString row = idText(p.specId);
        GridCells *cells = data.find(row);
        if (!cells) {
            data.insert(row, GridCells{});
            cells = data.find(row);
        }
        cells->insert(idText(p.priceLevelId), p.price);
    }
    // Values typed since the last build stay where their spec and level still are.
    auto had = [](const auto &list, const QString &key) {
        for (const auto &e : list)
            if (!e.key.isEmpty() && e.key == key)
                return true;
        return false;
    };
    for (const auto &[row, cells] : before) {
        if (!had(oldRows, row) || !had(rows, row))
            continue;
        for (const auto &[column, v] : cells)
            if (had(oldColumns, column) && had(columns, column))
                setValue(row, column, v);
    }
}

void GridEditorController::buildStockData(const GoodsInfoModel &model) {
    columns = {fixedColumn()};
    rows = {GridRow{}};
    for (const WhseData &w : Firm::warehouseList) {
        GridColumn c;
        c.title = w.name;
        c.key = idText(w.id);
        columns << c;
    }
    const QList<SkuGroupDataSkuList> colors = model.skuMap.value(2);
    const QList<SkuGroupDataSkuList> sizes = model.skuMap.value(1);
    const QString comma = QStringLiteral(",");
    for (const UnitDataSpecList &s : model.selectUnit.specList) {
        if (!s.select)
            continue;
        const QString spec = idText(s.id);
        if (!colors.isEmpty() && !sizes.isEmpty()) {
            for (const SkuGroupDataSkuList &c : colors)
                for (const SkuGroupDataSkuList &z : sizes)
                    rows << GridRow{s.name + comma + c.name + comma + z.name,
                                    spec + comma + idText(c.id) + comma + idText(z.id)};
        } else if (!colors.isEmpty()) {
            for (const SkuGroupDataSkuList &c : colors)
                rows << GridRow{s.name + comma + c.name, spec + comma + idText(c.id) + QStringLiteral(",0")};
        } else if (!sizes.isEmpty()) {
            for (const SkuGroupDataSkuList &z : sizes)
                rows << GridRow{s.name + comma + z.name, spec + QStringLiteral(",0,") + idText(z.id)};
        } else {
            rows << GridRow{s.name, spec + QStringLiteral(",0,0")};
        }
    }
    QSet<QString> shown;
    shown.reserve(rows.size());
    for (const GridRow &r : rows)
        shown.insert(r.key);
    data.clear();
    for (const GoodsInfoDataIniStock &e : model.iniStockList) {
        const QString key = idText(e.specId) + comma + idText(e.colorId) + comma + idText(e.sizeId);
        if (shown.contains(key))
            setValue(key, idText(e.whseId), e.qty);
    }
}

void GridEditorController::clear() {
    data.clear();
    priceList.clear();
    columns.clear();
    rows.clear();
}

GridTable GridEditorController::bodyData() const {
    GridTable out;
    for (const auto &[row, cells] : data)
        if (!row.isEmpty())
            out.insert(row, cells);
    return out;
}

void GridEditorController::setGoodsDefaultPrice(qint64 specId, double price) {
    if (!Firm::config || !Firm::config->defaultPriceLevelId)
        return;
    GridCells *cells = data.find(QString::number(specId));
    const QString level = QString::number(*Firm::config->defaultPriceLevelId);
    if (cells && cells->contains(level))
        cells->insert(level, price);
}

void GridEditorController::normalize() {
    const GridTable copy = data;
    data.clear();
    for (const GridRow &r : rows) {
        const GridCells *old = r.key.isEmpty() ? nullptr : copy.find(r.key);
        GridCells cells;
        for (const GridColumn &c : columns) {
            const double *v = old && !c.key.isEmpty() ? old->find(c.key) : nullptr;
            cells.insert(c.key, v ? *v : 0.0);
        }
        data.insert(r.key, std::move(cells));
    }
}

double GridEditorController::value(const QString &rowKey, const QString &columnKey) const {
    const GridCells *cells = data.find(rowKey);
    const double *v = cells ? cells->find(columnKey) : nullptr;
    return v ? *v : 0.0;
}

void GridEditorController::setValue(const QString &rowKey, const QString &columnKey, double v) {
    GridCells *cells = data.find(rowKey);
    if (!cells) {
        data.insert(rowKey, GridCells{});
        cells = data.find(rowKey);
    }
    cells->insert(columnKey, v);
}

// ---- editing ----

int GridEditorController::editRow() const {
    if (editRowKey.isEmpty())
        return -1;
    for (int i = 1; i < rows.size(); ++i)
        if (rows[i].key == editRowKey)
            return i;
    return -1;
}

int GridEditorController::editColumn() const {
    if (editColumnKey.isEmpty())
        return -1;
    for (int i = 1; i < columns.size(); ++i)
        if (columns[i].key == editColumnKey)
            return i;
    return -1;
}

bool GridEditorController::isEditing(int row, int column) const {
    return row > 0 && column > 0 && row < rows.size() && column < columns.size() &&
           rows[row].key == editRowKey && columns[column].key == editColumnKey && !editRowKey.isEmpty() &&
           columns[column].maskText.isEmpty();
}

void GridEditorController::tapCell(int row, int column) {
    if (row <= 0 || column <= 0 || row >= rows.size() || column >= columns.size())
        return;
    if (const std::optional<double> v = TypedNumber::read(editText, false);
        v && !editRowKey.isEmpty() && !editColumnKey.isEmpty())
        setValue(editRowKey, editColumnKey, *v);
    // A masked cell is never edited: taken as text at the grid's decimals and written back, a
    // hidden price would be rounded without the user ever seeing it.
    if (!columns[column].maskText.isEmpty()) {
        editRowKey.clear();
        editColumnKey.clear();
        editText.clear();
        return;
    }
    editColumnKey = columns[column].key;
    editRowKey = rows[row].key;
    editText = startText(value(editRowKey, editColumnKey));
}

bool GridEditorController::acceptsText(const QString &text) const {
    // The limit counts the value's digits, so a decimal mark never cuts one; a longer stored
    // value may still be edited down.
    const int digits = TypedNumber::digitCount(text);
    if (digits > maxEditLength && digits > TypedNumber::digitCount(editText))
        return false;
    const QChar separator = Currency::format().decimalMark();
    int decimalsSeen = -1;
    for (const QChar ch : text) {
        if (ch == separator) {
            if (decimalsSeen >= 0 || decimals <= 0)
                return false;
            decimalsSeen = 0;
        } else if (ch.isDigit()) {
            if (decimalsSeen >= 0 && ++decimalsSeen > decimals)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool GridEditorController::editTextChanged(const QString &text) {
    const int column = editColumn();
    if (editRowKey.isEmpty() || column < 0 || !columns[column].maskText.isEmpty() || !acceptsText(text))
        return false;
    editText = text;
    // A lone decimal mark on its way to a number leaves the value as it was.
    if (const std::optional<double> v = TypedNumber::read(text, false))
        setValue(editRowKey, editColumnKey, *v);
    return true;
}

void GridEditorController::completeEdit() {
    const int row = editRow();
    const int column = editColumn();
    if (row < 0 || column < 0)
        return;
    if (const std::optional<double> v = TypedNumber::read(editText, false))
        setValue(editRowKey, editColumnKey, *v);
    int nextRow = row;
    int nextColumn = column;
    if (column + 1 < columns.size()) {
        nextColumn = column + 1;
    } else if (row + 1 < rows.size()) {
        nextRow = row + 1;
        nextColumn = 1;
    }
    if (!columns[nextColumn].maskText.isEmpty()) {
        resetEditing(); // never into a masked cell
        return;
    }
    editRowKey = rows[nextRow].key;
    editColumnKey = columns[nextColumn].key;
    editText = startText(value(editRowKey, editColumnKey));
}

QString GridEditorController::cellText(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows.size() || column >= columns.size())
        return QString();
    if (!columns[column].maskText.isEmpty())
        return columns[column].maskText;
    return valueText(value(rows[row].key, columns[column].key));
}

void GridEditorController::resetEditing() {
    editRowKey.clear();
    editColumnKey.clear();
    editText.clear();
}

double GridEditorController::columnWidth(double available, int columnCount) {
    if (columnCount <= 0)
        return minColumnWidth;
    return minColumnWidth * columnCount < available ? available / columnCount : minColumnWidth;
}

QString GridEditorController::valueText(double v) const { return numToStr(v, {.len = decimals}); }

// What the editor opens with: as typed, without group marks, so every backspace is taken.
QString GridEditorController::startText(double v) const { return TypedNumber::editText(v, decimals); }
