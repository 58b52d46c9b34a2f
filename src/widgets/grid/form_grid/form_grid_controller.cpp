#include "widgets/grid/form_grid/form_grid_controller.h"

#include "widgets/dialog/progress_dialog.h"

#include "model/config/firm.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/grid/calc_list_item.h"
#include "widgets/grid/lattice_grid/model/lattice_value.h"
#include "widgets/list/context_menu.h"
#include "widgets/list/context_menu_entry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUuid>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

namespace {

std::string key(const QString &s) { return s.toStdString(); }

// A loader that fails ends paging like an empty page. The loader is a copy: the frame may
// outlive the controller.
QCoro::Task<QList<Json>> pageOrEmpty(FormGridLoader loader, int page, int pageSize, std::optional<QString> sortField,
                                     std::optional<bool> ascending)
{
    if (!loader)
        co_return QList<Json>{};
    try {
        QCoro::Task<QList<Json>> fetch = loader(page, pageSize, std::move(sortField), ascending);
        co_return co_await std::move(fetch);
    } catch (...) {
        co_return QList<Json>{};
    }
}

// Readers of a stored layout that take only what has the expected type.
std::optional<qint64> readInt(const Json &o, const char *name) {
    auto it = o.find(name);
    if (it == o.end() || !it->is_number())
        return std::nullopt;
    return it->is_number_integer() ? qint64(it->get<int64_t>()) : qint64(it->get<double>());
}
std::optional<double> readReal(const Json &o, const char *name) {
    auto it = o.find(name);
    if (it == o.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}
std::optional<bool> readBool(const Json &o, const char *name) {
    auto it = o.find(name);
    if (it == o.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}
std::optional<QString> readString(const Json &o, const char *name) {
    auto it = o.find(name);
    if (it == o.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}
QList<CalcListItem> readCalcList(const Json &o) {
    QList<CalcListItem> out;
    auto it = o.find("calc_list");
    if (it == o.end() || !it->is_array())
        return out;
    for (const auto &step : *it)
        if (step.is_object())
            out << CalcListItem::fromJson(step);
    return out;
}

// A page's rows built against one column list, one set of keys and one field index: a row
// built on its own copied the columns twice, made each key again and grew a hash of every
// field, all of it freed when the grid took the row, among the rows a long scroll keeps.
struct PageRowParts {
    std::vector<LatticeColumnPtr> columns;
    std::vector<std::string> keys;
    LatticeFieldIndexPtr index = LatticeFieldIndex::create();
    explicit PageRowParts(std::vector<LatticeColumnPtr> cols) : columns(std::move(cols)) {
        keys.reserve(columns.size());
        for (const auto &c : columns)
            keys.push_back(c->field.toStdString());
    }
};

LatticeRowPtr pageRow(const PageRowParts &parts, const Json &map, int number) {
    auto row = std::make_shared<LatticeRow>(parts.index);
    for (size_t i = 0; i < parts.columns.size(); ++i) {
        const LatticeColumn &c = *parts.columns[i];
        if (c.field == FormGridFields::rowNumber) {
            row->setCell(c.field, qint64(number));
            continue;
        }
        QVariant v;
        if (map.is_object())
            if (auto it = map.find(parts.keys[i]); it != map.end())
                v = jsonToCellValue(*it);
        row->setCell(c.field, v);
    }
    return row;
}

LatticeColumnTextAlign alignOf(qint64 i) {
    return i >= 0 && i <= 4 ? LatticeColumnTextAlign(i) : LatticeColumnTextAlign::start;
}
LatticeColumnFrozen frozenOf(qint64 i) { return i >= 0 && i <= 2 ? LatticeColumnFrozen(i) : LatticeColumnFrozen::none; }

void applyEntry(LatticeColumn &c, const Json &e) {
    if (auto v = readString(e, "title"))
        c.title = *v;
    if (auto v = readBool(e, "hide"))
        c.hide = *v;
    if (auto v = readBool(e, "print"))
        c.print = *v;
    if (auto v = readReal(e, "width"))
        c.width = *v;
    // The stored formula is the column's whole formula: it replaces, never doubles, one the
    // form gives the column itself.
    if (auto steps = readCalcList(e); !steps.isEmpty())
        c.calcList = steps;
    if (auto v = readInt(e, "frozen"))
        c.frozen = frozenOf(*v);
    if (auto v = readInt(e, "align"))
        c.textAlign = c.titleTextAlign = alignOf(*v);
    if (e.contains("show_total")) {
        c.showTotal = readBool(e, "show_total").value_or(false);
        if (c.type)
            c.type->setDecimalLen(int(readInt(e, "decimal_len").value_or(0)));
    }
}

} // namespace

Json gridRowMap(const LatticeRow &row) {
    Json out = Json::object();
    const auto &index = row.fieldIndex();
    for (int k = 0; k < row.slotCount(); ++k) {
        const LatticeCell *cell = row.cellAt(k);
        if (cell && index)
            out[key(index->field(k))] = cellValueToJson(cell->value());
    }
    return out;
}

FormGridController::FormGridController(QObject *parent) : QObject(parent) {}

std::vector<LatticeColumnPtr> FormGridController::columns() const {
    if (m_state)
        return m_state->refColumns().original();
    return m_pendingColumns;
}

std::vector<LatticeRowPtr> FormGridController::rows() const {
    if (!m_state || m_state->refColumns().originalLength() == 0)
        return {};
    return m_state->rows();
}

// ===== stored layout =====

std::vector<LatticeColumnPtr> FormGridController::buildConfigData(const QString &k, std::vector<LatticeColumnPtr> columns) {
    m_saveConfigKey = k;
    m_layoutReset = false;
    m_formEntries.clear();
    for (const auto &c : columns)
        m_formEntries.insert(c->field, columnEntry(*c));
    auto stored = SpUtil::getObject(k);
    m_configData = stored && stored->is_object() ? *stored : Json::object();
    if (!m_configData.empty()) {
        const auto lockField = readString(m_configData, "lock_sort_field");
        for (const auto &c : columns) {
            if (auto it = m_configData.find(key(c->field)); it != m_configData.end() && it->is_object())
                applyEntry(*c, *it);
            if (lockField && *lockField == c->field) {
                const qint64 idx = readInt(m_configData, "lock_sort_field_sort").value_or(0);
                m_sortField = c->field;
                m_sortIndex = int(idx);
                c->sort = idx >= 0 && idx <= 2 ? LatticeColumnSort(idx) : LatticeColumnSort::none;
            }
        }
        if (auto it = m_configData.find(key(k + QStringLiteral("_append_calc_columns")));
            it != m_configData.end() && it->is_array()) {
            for (const auto &e : *it) {
                if (!e.is_object())
                    continue;
                const QString field = readString(e, "field").value_or(QString());
                if (field.isEmpty())
                    continue;
                auto c = LatticeColumn::create(field, readString(e, "title").value_or(QString()),
                                               LatticeColumnType::calc(int(readInt(e, "decimal_len").value_or(2))));
                c->textAlign = c->titleTextAlign = alignOf(readInt(e, "align").value_or(0));
                c->width = readReal(e, "width").value_or(c->width);
                c->hide = readBool(e, "hide").value_or(false);
                c->print = readBool(e, "print").value_or(true);
                c->frozen = frozenOf(readInt(e, "frozen").value_or(0));
                c->showTotal = readBool(e, "show_total").value_or(false);
                c->calcList = readCalcList(e);
                // After the last visible column.
                auto last = std::find_if(columns.rbegin(), columns.rend(), [](const auto &x) { return !x->hide; });
                columns.insert(last == columns.rend() ? columns.end() : last.base(), c);
            }
        }
    }
    m_initialColumns = columns;

    // The stored order. By field when stored so, else by the positions of older layouts.
    // Columns the order does not name (a form gained them later) keep their default place
    // next to their default neighbour; stored columns the form no longer has are dropped.
    const QStringList fields = SpUtil::getStringList(k + QStringLiteral("_sort_fields"));
    const QString positions = SpUtil::getString(k + QStringLiteral("_sort")).value_or(QString());
    std::vector<LatticeColumnPtr> ordered;
    QSet<LatticeColumn *> placed;
    bool stale = false;
    if (!fields.isEmpty()) {
        QHash<QString, LatticeColumnPtr> byField;
        for (const auto &c : columns)
            byField.insert(c->field, c);
        for (const QString &f : fields) {
            auto c = byField.value(f);
            if (!c || placed.contains(c.get())) {
                stale = true;
                continue;
            }
            ordered.push_back(c);
            placed.insert(c.get());
        }
    } else if (!positions.isEmpty()) {
        for (const QString &part : positions.split(QLatin1Char(','))) {
            const qint64 p = strToInt(part.trimmed());
            if (p < 0 || p >= qint64(columns.size()) || placed.contains(columns[size_t(p)].get()))
                continue;
            ordered.push_back(columns[size_t(p)]);
            placed.insert(columns[size_t(p)].get());
        }
    }
    if (ordered.empty())
        return columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (placed.contains(columns[i].get()))
            continue;
        stale = true;
        // Right after the nearest column before it in the default order, else first.
        auto at = ordered.begin();
        for (size_t j = i; j-- > 0;) {
            auto found = std::find(ordered.begin(), ordered.end(), columns[j]);
            if (found != ordered.end()) {
                at = found + 1;
                break;
            }
        }
        ordered.insert(at, columns[i]);
        placed.insert(columns[i].get());
    }
    m_pendingColumns = ordered;
    if (stale || fields.isEmpty()) {
        // Rewrites the order for the columns the form has now.
        QStringList pos, names;
        for (const auto &c : ordered) {
            auto it = std::find(m_initialColumns.begin(), m_initialColumns.end(), c);
            pos << QString::number(it - m_initialColumns.begin());
            names << c->field;
        }
        SpUtil::putString(k + QStringLiteral("_sort"), pos.join(QLatin1Char(',')));
        SpUtil::putStringList(k + QStringLiteral("_sort_fields"), names);
    }
    return ordered;
}

void FormGridController::init(FormGridInitParams p) {
    m_onRowsLoaded = std::move(p.onRowsLoaded);
    m_afterReload = std::move(p.afterReload);
    m_beforeReload = std::move(p.beforeReload);
    m_context = p.context;
    m_loader = std::move(p.loader);
    m_pageSize = p.pageSize;
    m_rightMenuBuilder = std::move(p.rightMenuBuilder);
    if (!p.saveConfigKey.isEmpty())
        m_saveConfigKey = p.saveConfigKey;
    m_state = p.stateManager;
    m_pendingColumns.clear();
    m_initialized = m_state != nullptr;
}

Json FormGridController::columnEntry(const LatticeColumn &c) {
    Json e = Json::object();
    e["align"] = int(c.textAlign);
    e["width"] = double(c.width);
    e["hide"] = c.hide;
    e["print"] = c.print;
    e["frozen"] = int(c.frozen);
    e["title"] = key(c.title);
    return e;
}

Json FormGridController::fullColumnEntry(const LatticeColumn &c, bool withField) {
    Json e = columnEntry(c);
    if (withField)
        e["field"] = key(c.field);
    e["decimal_len"] = c.decimals();
    e["show_total"] = c.showTotal;
    Json steps = Json::array();
    for (const auto &s : c.calcList)
        steps.push_back(s.toJson());
    e["calc_list"] = steps;
    return e;
}

void FormGridController::saveConfig() {
    if (!m_saveConfigKey.isEmpty())
        SpUtil::putObject(m_saveConfigKey, m_configData);
}

void FormGridController::onColumnResized(LatticeColumn &column) {
    if (m_saveConfigKey.isEmpty())
        return;
    if (column.type && column.type->kind() == LatticeColumnKind::calc) {
        auto it = m_configData.find(key(m_saveConfigKey + QStringLiteral("_append_calc_columns")));
        if (it != m_configData.end() && it->is_array())
            for (auto &e : *it)
                if (e.is_object() && readString(e, "field") == column.field)
                    e["width"] = double(column.width);
    } else if (auto it = m_configData.find(key(column.field)); it != m_configData.end() && it->is_object()) {
        (*it)["width"] = double(column.width);
    } else {
        Json entry = freshEntry(column);
        entry["width"] = double(column.width);
        m_configData[key(column.field)] = std::move(entry);
    }
    saveConfig();
}

Json FormGridController::freshEntry(const LatticeColumn &column) const {
    if (m_layoutReset)
        if (auto it = m_formEntries.constFind(column.field); it != m_formEntries.constEnd())
            return *it;
    return columnEntry(column);
}

void FormGridController::layoutReset() {
    m_configData = Json::object();
    m_layoutReset = true;
}

void FormGridController::writeOrder() {
    // After a reset the open grid still shows the old order: storing it would bring it back.
    if (m_saveConfigKey.isEmpty() || m_layoutReset)
        return;
    QStringList pos, names;
    for (const auto &c : columns()) {
        auto it = std::find(m_initialColumns.begin(), m_initialColumns.end(), c);
        if (it == m_initialColumns.end())
            continue;
        pos << QString::number(it - m_initialColumns.begin());
        names << c->field;
    }
    SpUtil::putString(m_saveConfigKey + QStringLiteral("_sort"), pos.join(QLatin1Char(',')));
    SpUtil::putStringList(m_saveConfigKey + QStringLiteral("_sort_fields"), names);
}

void FormGridController::onColumnsMoved() { writeOrder(); }

void FormGridController::onSorted(LatticeColumn &column) {
    if (readString(m_configData, "lock_sort_field") != column.field)
        return;
    m_configData["lock_sort_field_sort"] = int(column.sort);
    saveConfig();
}

void FormGridController::hideCurrentColumn() {
    if (!m_state)
        return;
    LatticeColumnPtr column = m_state->currentColumn();
    if (!column)
        return;
    if (column->fixedConfig) {
        Toast::show(column->title + tt(QStringLiteral("列为系统固定列，不能隐藏显示")));
        return;
    }
    auto stored = SpUtil::getObject(m_saveConfigKey);
    m_configData = stored && stored->is_object() ? *stored : Json::object();
    Json &entry = m_configData[key(column->field)];
    if (!entry.is_object())
        entry = Json::object();
    const Json fresh = freshEntry(*column);
    for (auto it = fresh.begin(); it != fresh.end(); ++it)
        entry[it.key()] = it.value();
    entry["hide"] = true;
    showOrHideColumn(column->field, false);
    saveConfig();
    Toast::show(column->title + tt(QStringLiteral("列已经隐藏, 可在左上角点击齿轮图标重新添加")), 5000);
}

// ===== loading =====

void FormGridController::addDataColumns(const Json &first) {
    if (m_dataColumnsAdded || !first.is_object())
        return;
    m_dataColumnsAdded = true;
    QSet<QString> known;
    for (const auto &c : columns())
        known.insert(c->field);
    std::vector<LatticeColumnPtr> added;
    for (auto it = first.begin(); it != first.end(); ++it) {
        const QString field = QString::fromStdString(it.key());
        if (known.contains(field))
            continue;
        known.insert(field);
        added.push_back(LatticeColumn::create(field, QString(), LatticeColumnType::dynamic(),
                                              {.width = 0,
                                               .hide = true,
                                               .readOnly = true,
                                               .enableEditingMode = false,
                                               .enableSorting = false,
                                               .enableColumnDrag = false,
                                               .enableDropToResize = false,
                                               .enableFilterMenuItem = false,
                                               .enableRowChecked = false,
                                               .print = false,
                                               .sys = true}));
    }
    if (!added.empty() && m_state)
        m_state->insertColumns(m_state->refColumns().length(), added, false);
}

QCoro::Task<void> FormGridController::buildGridData(bool reset, std::optional<QString> sortFieldArg,
                                                    std::optional<LatticeColumnSort> sort) {
    if (!m_initialized)
        co_return;
    if (m_isLoading) {
        if (reset) {
            const bool withSums = !sortFieldArg || (m_pendingReload && m_pendingReload->withSums);
            m_pendingReload = PendingReload{sortFieldArg, sort, withSums};
            // Sums still on their way are of a filter the user has left; the reload asks anew.
            if (withSums)
                m_work.drop(slot::sums);
        }
        co_return;
    }
    if (m_isLastPage && !reset)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (sortFieldArg)
        m_sortField = sortFieldArg;
    if (sort) {
        if (*sort == LatticeColumnSort::none) {
            m_sortIndex.reset();
            m_sortField.reset();
        } else {
            m_sortIndex = int(*sort);
        }
    }
    if (reset) {
        m_work.drop(slot::sums);
        if (m_beforeReload && !sortFieldArg) {
            m_isLoading = true;
            if (!co_await self(m_beforeReload()) || !m_state)
                co_return;
            m_isLoading = false;
            if (m_pendingReload) {
                co_await runPendingReload();
                co_return;
            }
        }
        m_state->clearAllRows(false);
        m_page = 1;
        m_isLastPage = false;
    }
    m_isLoading = true;
    m_state->setShowLoading(true);
    std::optional<bool> ascending;
    if (m_sortIndex && *m_sortIndex != 0)
        ascending = *m_sortIndex == 1;
    QCoro::Task<QList<Json>> fetch = pageOrEmpty(m_loader, m_page, m_pageSize, m_sortField, ascending);
    const std::optional<QList<Json>> fetched = co_await self(std::move(fetch));
    if (!fetched || !m_state)
        co_return;
    const QList<Json> &maps = *fetched;
    m_isLoading = false;
    m_state->setShowLoading(false, false);
    if (m_pendingReload) {
        // Rows of a filter the user has already left: the newer reload replaces them.
        co_await runPendingReload();
        co_return;
    }
    if (!maps.isEmpty()) {
        addDataColumns(maps.first());
        ++m_page;
        std::vector<LatticeRowPtr> built = buildRows(maps);
        if (reset)
            m_state->insertRows(0, built, false);
        else
            m_state->appendRows(built, false);
        if (m_onRowsLoaded)
            m_onRowsLoaded(built);
        m_isLastPage = maps.size() < m_pageSize;
        m_state->setLastPage(m_isLastPage, false);
    } else {
        m_isLastPage = true;
    }
    if (reset) {
        if (m_afterReload && !sortFieldArg)
            m_afterReload();
        for (const auto &c : m_state->refColumns().original()) {
            if (c->sort == LatticeColumnSort::none)
                continue;
            if (!c->trueSort && !c->hide) {
                if (c->sort == LatticeColumnSort::ascending)
                    m_state->sortAscending(*c);
                else
                    m_state->sortDescending(*c);
            }
            break;
        }
    }
    m_state->notifyListeners();
}

QCoro::Task<void> FormGridController::runPendingReload() {
    const PendingReload next = *m_pendingReload;
    m_pendingReload.reset();
    if (next.withSums && next.sortField) {
        // A header sort asked after a filter change: sorted, and with the new filter's sums.
        m_sortField = next.sortField;
        co_await buildGridData(true, std::nullopt, next.sort);
        co_return;
    }
    co_await buildGridData(true, next.sortField, next.sort);
}

QCoro::Task<void> FormGridController::loadSums(std::function<QCoro::Task<Json>()> load,
                                               std::function<void(const Json &)> apply) {
    if (!load)
        co_return;
    // A reload of the rows (or a newer sums request) makes these sums stale.
    const ScreenWork::Ticket self = m_work.latest(slot::sums);
    const std::optional<Json> sums = co_await self(load());
    if (sums && apply)
        apply(*sums);
}

void FormGridController::fillFormulaCells(LatticeRow &row) const {
    for (const auto &c : columns())
        if (!c->calcList.isEmpty())
            row.setCell(c->field, getCalcColumnValue(*c, row));
}

QVariant FormGridController::getCalcColumnValue(const LatticeColumn &column, const LatticeRow &row) const {
    return ::getCalcColumnValue(column, row);
}

void FormGridController::refreshFormulaCells(LatticeRow &row, const QString &field) {
    bool changed = false;
    for (const auto &c : columns()) {
        if (c->calcList.isEmpty() || c->field == field)
            continue;
        const bool uses = std::any_of(c->calcList.begin(), c->calcList.end(),
                                      [&](const CalcListItem &s) { return s.field == field; });
        if (!uses)
            continue;
        row.setCell(c->field, getCalcColumnValue(*c, row));
        changed = true;
    }
    if (changed && m_state)
        m_state->notifyListeners();
}

LatticeRowPtr FormGridController::buildRow(const Json &map, int number) const {
    return pageRow(PageRowParts(columns()), map, number);
}

std::vector<LatticeRowPtr> FormGridController::buildRows(const QList<Json> &maps) const {
    std::vector<LatticeRowPtr> out;
    out.reserve(size_t(maps.size()));
    const PageRowParts parts(columns());
    for (int i = 0; i < maps.size(); ++i) {
        LatticeRowPtr row = pageRow(parts, maps[i], i + (m_page - 2) * m_pageSize + 1);
        for (const auto &c : parts.columns)
            if (!c->calcList.isEmpty())
                row->setCell(c->field, getCalcColumnValue(*c, *row));
        out.push_back(std::move(row));
    }
    return out;
}

LatticeRowPtr FormGridController::buildEmptyRow(const Json &values) const {
    auto row = std::make_shared<LatticeRow>();
    const int n = m_state ? m_state->refRows().length() : 0;
    for (const auto &c : columns()) {
        if (c->field == FormGridFields::rowNumber) {
            row->setCell(c->field, qint64(n + 1));
            continue;
        }
        QVariant v;
        if (values.is_object())
            if (auto it = values.find(key(c->field)); it != values.end())
                v = jsonToCellValue(*it);
        row->setCell(c->field, v);
    }
    return row;
}

void FormGridController::renumberFrom(int index) {
    if (!m_state)
        return;
    const auto &shown = m_state->refRows();
    for (int i = std::max(0, index); i < shown.length(); ++i)
        if (LatticeCell *cell = shown[i]->cell(FormGridFields::rowNumber))
            cell->setValue(qint64(i + 1));
}

std::vector<LatticeRowPtr> FormGridController::insertRows(const QList<Json> &maps, int index) {
    if (!m_state)
        return {};
    auto built = buildRows(maps);
    m_state->insertRows(index, built, false);
    renumberFrom(index);
    m_state->notifyListeners();
    return built;
}

void FormGridController::appendRows(const QList<Json> &maps) {
    if (m_state)
        insertRows(maps, m_state->refRows().length());
}

void FormGridController::updateRow(const Json &values, LatticeRowPtr row) {
    if (!m_state)
        return;
    if (!row)
        row = m_state->currentRow();
    if (!row)
        return;
    const int idx = m_state->rowIdxByKey(row->key());
    for (const auto &c : columns()) {
        if (c->field == FormGridFields::rowNumber) {
            if (idx >= 0)
                row->setCell(c->field, qint64(idx + 1));
        } else if (values.is_object()) {
            if (auto it = values.find(key(c->field)); it != values.end())
                row->setCell(c->field, jsonToCellValue(*it));
        }
    }
    fillFormulaCells(*row);
    m_state->notifyListeners();
}

void FormGridController::deleteRow(const std::vector<LatticeRowPtr> &rows) {
    if (!m_state)
        return;
    m_state->removeRows(rows, false);
    renumberFrom(0);
    m_state->notifyListeners();
}

void FormGridController::clearSelected() {
    if (!m_state)
        return;
    for (const auto &r : m_state->rows())
        r->checked = false;
}

void FormGridController::showOrHideColumn(const QString &field, bool show) {
    if (!m_state)
        return;
    LatticeColumnPtr column;
    for (const auto &c : columns())
        if (c->field == field)
            column = c;
    if (!column)
        return;
    column->print = show;
    if (show) {
        auto it = m_configData.find(key(field));
        if (it != m_configData.end() && it->is_object() && readBool(*it, "hide").value_or(false))
            return; // the user hid it: it stays hidden
    }
    m_state->hideColumn(*column, !show);
}

void FormGridController::appendColumns(std::vector<LatticeColumnPtr> cols) {
    if (m_state)
        m_state->insertColumns(m_state->refColumns().length(), std::move(cols));
}

void FormGridController::setFocus(std::optional<int> columnIndex) {
    if (!m_initialized)
        return;
    if (!columnIndex) {
        if (LatticeCell *cell = m_state->currentCell()) {
            m_state->setCurrentCell(cell, m_state->currentRowIdx());
        } else if (LatticeCell *first = m_state->firstCell()) {
            m_state->setCurrentCell(first, 0);
        }
    } else {
        const auto cols = columns();
        if (m_state->refRows().length() == 0 || *columnIndex < 0 || *columnIndex >= int(cols.size()))
            return;
        m_state->setCurrentCell(m_state->refRows()[0]->cell(cols[size_t(*columnIndex)]->field), 0);
    }
    m_state->requestFocus(m_state->gridFocusNode());
}

void FormGridController::setFocusCell(const QString &field, const LatticeRowPtr &row) {
    if (!m_initialized || !row)
        return;
    m_state->requestFocus(m_state->gridFocusNode());
    const int idx = m_state->rowIdxByKey(row->key());
    if (idx < 0)
        return;
    const int current = m_state->currentRowIdx().value_or(0);
    if (idx != current)
        m_state->moveSelectingCellByRowIdx(idx, idx < current ? LatticeMoveDirection::up : LatticeMoveDirection::down);
    m_state->setCurrentCell(row->cell(field), idx);
}

void FormGridController::forceCurrentCellSubmit() {
    if (!m_state)
        return;
    LatticeCell *cell = m_state->currentCell();
    LatticeRowPtr row = m_state->currentRow();
    const auto &cb = m_state->callbacks().onCellSubmitted;
    if (!cell || !row || !cb)
        return;
    cb(LatticeGridOnCellSubmittedEvent{cell->column(), row, cell, cell->value()});
}

void FormGridController::moveToCell(LatticeCell *cell, int rowIdx) {
    if (!m_state)
        return;
    const int current = m_state->currentRowIdx().value_or(0);
    m_state->requestFocus(m_state->gridFocusNode());
    m_state->moveSelectingCellByRowIdx(rowIdx, rowIdx < current ? LatticeMoveDirection::up : LatticeMoveDirection::down);
    m_state->setCurrentCell(cell, rowIdx);
}

void FormGridController::appendEmptyRow(const Json &values) {
    if (!m_state)
        return;
    m_state->insertRows(m_state->refRows().length(), {buildEmptyRow(values)});
}

// ===== export =====

QCoro::Task<bool> FormGridController::confirmExport() {
    if (!m_state || m_state->refRows().length() == 0) {
        Toast::show(tt(QStringLiteral("数据为空，无法进行处理")));
        co_return false;
    }
    const ScreenWork::Ticket self = work().alive();
    if (m_pageSize > 0 && !m_isLastPage) {
        ConfirmRequest ask;
        ask.content = ttArgs(QStringLiteral("网格是分页加载数据的，将导出%s条数据。\n\n如需导出全部数据，请下滑网格加载更多"
                                            "数据后，再行导出。\n\n确认继续吗？"),
                             QStringList{QString::number(m_state->refRows().length())});
        ask.alignStart = true;
        const ScreenWork::Answer<bool> ok = co_await self(DialogHooks::showConfirm(ask));
        if (!ok.yes() || !m_state)
            co_return false;
    }
    co_return true;
}

QCoro::Task<QList<ExcelModel::Row>> FormGridController::buildDataRows() {
    const ScreenWork::Ticket self = work().alive();
    QCoro::Task<bool> confirm = confirmExport();
    const ScreenWork::Answer<bool> ok = co_await self(std::move(confirm));
    if (!ok.yes())
        co_return QList<ExcelModel::Row>{};
    co_return dataRows();
}

QList<ExcelModel::Row> FormGridController::dataRows() const {
    QList<ExcelModel::Row> out;
    ExcelRowFeed feed = exportFeed();
    if (!feed.next)
        return out;
    out.reserve(qsizetype(feed.total));
    for (;;) {
        std::optional<QList<ExcelModel::Row>> block = feed.next(ExcelModel::kFeedBlockRows);
        if (!block || block->isEmpty())
            break;
        out.append(std::move(*block));
    }
    return out;
}

ExcelRowFeed FormGridController::exportFeed(QList<ExcelModel::Row> after) const {
    if (!m_state)
        return {};
    // What the sheet shows is taken now; its lines are made a block at a time as the writer
    // asks, so the sheet of a large grid is never held whole beside the grid's own rows.
    struct Sheet {
        std::vector<LatticeColumnPtr> cols;
        ExcelModel::Row header;
        std::vector<LatticeRowPtr> shown;
        std::optional<ExcelModel::Row> sum;
        QList<ExcelModel::Row> after;
        qsizetype next = -1; // -1: the header comes next
        bool sumGiven = false;
    };
    auto sheet = std::make_shared<Sheet>();
    for (const auto &c : columns())
        if (c->print && !c->hide && !(c->type && c->type->kind() == LatticeColumnKind::image))
            sheet->cols.push_back(c);
    const auto &cols = sheet->cols;
    const auto groups = m_state->columnGroups();
    for (const auto &c : cols) {
        QString title = c->title;
        for (const auto &g : groups)
            if (g->fields.contains(c->field)) {
                title = g->title + title;
                break;
            }
        sheet->header << title;
    }
    sheet->shown = m_state->rows();
    if (m_state->configuration().showSumFooter) {
        ExcelModel::Row sum;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i == 0)
                sum << tt(QStringLiteral("合计"));
            else if ((cols[i]->hideCost || cols[i]->maskInExport) && cols[i]->showTotal)
                sum << QString(LatticeValue::kMask);
            else if (cols[i]->showTotal)
                sum << roundTo(cols[i]->total, cols[i]->decimals());
            else
                sum << QString();
        }
        sheet->sum = std::move(sum);
    }
    sheet->after = std::move(after);
    ExcelRowFeed feed;
    feed.total = qint64(sheet->shown.size()) + 1 + (sheet->sum ? 1 : 0) + sheet->after.size();
    // A column's formatter may read its screen: no line is made once the screen is gone.
    feed.next = [sheet, self = m_work.alive()](qsizetype most) -> std::optional<QList<ExcelModel::Row>> {
        if (!self)
            return std::nullopt;
        QList<ExcelModel::Row> block;
        block.reserve(most);
        if (sheet->next < 0) {
            block << sheet->header;
            sheet->next = 0;
        }
        const auto &cols = sheet->cols;
        while (block.size() < most && sheet->next < qsizetype(sheet->shown.size())) {
            // Each line in one block of its final size: a line grown a cell at a time left the
            // blocks it outgrew among the sheet's.
            LatticeRowPtr &row = sheet->shown[size_t(sheet->next++)];
            ExcelModel::Row line;
            line.reserve(qsizetype(cols.size()));
            for (const auto &c : cols) {
                const LatticeCell *cell = row->cell(c->field);
                if (c->hideCost || c->maskInExport)
                    line << QString(LatticeValue::kMask);
                else if (c->formatter && cell)
                    line << c->formatter(*cell);
                else
                    line << (cell ? cell->value() : QVariant());
            }
            // The sheet keeps no hold on a line it has given.
            row.reset();
            block << std::move(line);
        }
        if (sheet->next >= qsizetype(sheet->shown.size())) {
            if (sheet->sum && !sheet->sumGiven && block.size() < most) {
                block << *sheet->sum;
                sheet->sumGiven = true;
            }
            while (block.size() < most && !sheet->after.isEmpty())
                block << sheet->after.takeFirst();
        }
        return block;
    };
    return feed;
}

QCoro::Task<void> FormGridController::exportExcel(QString title, bool uuid) {
    if (!Firm::data.excelExport) {
        Toast::show(tt(QStringLiteral("你没有excel导出权限")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    QCoro::Task<bool> confirm = confirmExport();
    const ScreenWork::Answer<bool> confirmed = co_await self(std::move(confirm));
    if (!confirmed.yes())
        co_return;
    const QString name =
        title + QStringLiteral("_") + (uuid ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QString());
    // The file first: the table is built only for a file the user chose.
    QCoro::Task<std::optional<QString>> ask = ExcelModel::askSavePath(name);
    const std::optional<QString> path = co_await self(std::move(ask));
    if (!path || !m_state)
        co_return;
    ExcelRowFeed feed = exportFeed({ExcelModel::Row{QString()}});
    // The write runs off the UI thread with a bar the user can stop; it opens once the file
    // has been chosen.
    ExcelWriteControl control = ExcelWriteControl::stoppable();
    auto progress = std::make_shared<QPointer<CancellableProgress>>();
    control.onProgress = [progress, cancelled = control.cancelled](qint64 done, qint64 total) {
        if (!*progress && !cancelled->load()) {
            *progress = CancellableProgress::open(tt(QStringLiteral("正在处理，请稍后...")));
            (*progress)->onCancel = [cancelled] { cancelled->store(true); };
        }
        if (*progress)
            (*progress)->setProgress(done, total);
    };
    control.onFinished = [progress] {
        if (*progress)
            (*progress)->close();
    };
    // Made outside the co_await (g++ 12 may destroy its temporaries twice).
    QCoro::Task<ExcelWriteResult> write = ExcelModel::writeChosenFile(*path, std::move(feed), {}, control);
    co_await std::move(write);
}

// ===== right-click menu =====

QStringList FormGridController::menuTitles() const {
    QStringList out;
    if (m_state && m_state->mode() != LatticeGridMode::normal)
        out << tt(QStringLiteral("刷新数据"));
    out << tt(QStringLiteral("列配置")) << tt(QStringLiteral("隐藏列")) << tt(QStringLiteral("导出excel"))
        << (m_state && m_state->showColumnFilter() ? tt(QStringLiteral("关闭筛选")) : tt(QStringLiteral("复合筛选")));
    return out;
}

QCoro::Task<void> FormGridController::runConfigFromMenu() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<int> result = co_await self(configGridColumnData());
    if (!result)
        co_return;
    if (*result == 2) {
        Toast::show(tt(QStringLiteral("请重新打开当前模块还原列初始配置")));
    } else if (*result == 1) {
        m_initialColumns = columns();
        if (co_await self(buildGridData(true)) && m_state)
            m_state->refreshGrid();
    }
}

QCoro::Task<void> FormGridController::toggleFilterRow() {
    if (!m_state)
        co_return;
    const bool on = !m_state->showColumnFilter();
    m_state->setShowColumnFilter(on, false);
    m_state->removeColumnsInFilterRows(m_state->refColumns().original(), true);
    if (on) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("网格顶部的复合赛选仅对当前网格数据进行筛选，如果数据较多，请上拉网格加载更多数据后，"
                                         "再进行复合筛选"));
        co_await DialogHooks::showTips(tips);
    }
}

QList<QWidget *> FormGridController::buildMenu(QWidget *, const LatticeRowPtr &row) {
    const ScreenWork::Ticket self = work().alive();
    QList<QWidget *> entries;
    auto add = [&](const QString &title, std::function<void()> action) {
        entries << new ContextMenuEntry(title, [self, this, action] {
            if (self)
                action();
        });
    };
    if (m_state->mode() != LatticeGridMode::normal)
        add(tt(QStringLiteral("刷新数据")), [this] {
            [](ScreenWork::Ticket alive, FormGridController *g) -> QCoro::Task<void> {
                if (!co_await alive(g->buildGridData(true)))
                    co_return;
                if (g->m_state && g->m_state->scroll())
                    g->m_state->scroll()->jumpVertical(0);
                g->setFocus();
            }(m_work.alive(), this);
        });
    add(tt(QStringLiteral("列配置")), [this] { runConfigFromMenu(); });
    add(tt(QStringLiteral("隐藏列")), [this] { hideCurrentColumn(); });
    add(tt(QStringLiteral("导出excel")), [this] { exportExcel(QStringLiteral("grid")); });
    add(m_state->showColumnFilter() ? tt(QStringLiteral("关闭筛选")) : tt(QStringLiteral("复合筛选")),
        [this] { toggleFilterRow(); });
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:#E5E5E5"));
    entries << divider;
    if (row && m_rightMenuBuilder)
        entries << m_rightMenuBuilder(row);
    return entries;
}

void FormGridController::onRightClickGrid(const LatticeGridOnRowSecondaryTapEvent &e) {
    if (!m_state)
        return;
    if (e.cell && e.cell->column() && e.cell->column()->field == FormGridFields::rowNumber)
        return;
    m_menuRow = e.row;
    if (e.row) {
        const int idx = m_state->rowIdxByKey(e.row->key());
        if (idx >= 0 && e.cell)
            m_state->setCurrentCell(e.cell, idx);
        if (!e.row->checked)
            m_state->setRowChecked(e.row, true);
    }
    QWidget *context = m_context;
    if (!context)
        return;
    QWidget *window = context->window();
    const QPoint at = window->mapFromGlobal(e.offset.toPoint());
    LatticeRowPtr row = e.row;
    const ScreenWork::Ticket self = work().alive();
    showContextMenu(
        [self, this, row](QWidget *menu) -> QList<QWidget *> {
            if (!self)
                return {};
            return this->buildMenu(menu, row);
        },
        window, at);
}

#include "moc_form_grid_controller.cpp"
