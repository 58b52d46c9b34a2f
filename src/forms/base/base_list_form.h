#pragma once
// What the base-data list forms share: the grid and its controller, the work the form starts,
// the search text, the tool row's pieces (the module's title, the search box, export and print
// under one title, the add button), the row commands of the grid, a named row's delete and the
// records of the loaded pages.
#include "json/json_record_traits.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QHash>
#include <nlohmann/json.hpp>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class ExIconButton;
class FormGrid;
class FormGridController;
class LatticeColumn;
class LatticeRow;
class QHBoxLayout;
class QVBoxLayout;
class SearchEditor;
struct FormGridParams;
struct LatticeTextStyle;
using LatticeColumnPtr = std::shared_ptr<LatticeColumn>;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

class BaseListForm : public QWidget {
    Q_OBJECT
public:
    ~BaseListForm() override;

    FormGridController *controller() const { return m_controller; }
    FormGrid *grid() const { return m_grid; }
    // The module the list belongs to (its title bar) and the rows a page asks for.
    qint64 moduleId() const { return m_module.id; }
    int pageSize() const { return m_module.pageSize; }
    SearchEditor *searchEditor() const { return m_search; }
    const QString &searchText() const { return m_searchText; }

    // A new search text: the list again from page 1.
    void search(const QString &text);
    // The list again from page 1, from the service.
    void reload();

    virtual QCoro::Task<void> modifyRow(LatticeRowPtr row) = 0;
    virtual QCoro::Task<void> deleteRow(LatticeRowPtr row) = 0;

    // A row's number under key, 0 when it has none.
    static qint64 rowId(const LatticeRowPtr &row, const QString &key = QStringLiteral("id"));
    // A row's id and name; none without a row or an id.
    struct NamedRow {
        qint64 id = 0;
        QString name;
    };
    static std::optional<NamedRow> namedRow(const LatticeRowPtr &row);
    // A row's cells; none without a row.
    static std::optional<nlohmann::ordered_json> rowMap(const LatticeRowPtr &row);
    // Asks a delete's question; true when confirmed (false without a dialog to ask in).
    static QCoro::Task<bool> askDelete(QString question);
    // A row's cells as a record; none without a row or when its cells make none.
    template <typename Record>
    static std::optional<Record> rowRecord(const LatticeRowPtr &row) {
        const std::optional<nlohmann::ordered_json> map = rowMap(row);
        return map ? recordFromJson<Record>(*map) : std::nullopt;
    }

    // The tool row's pieces, for the lists without row commands too.
    // The module's title bar; wide, it takes the row's room, else a stretch follows it.
    static void addTitle(QHBoxLayout *tools, qint64 moduleId, bool wide = false);
    // The grid's export and print, under one title.
    static void addExportPrint(QHBoxLayout *tools, FormGridController *controller, const QString &title);
    static ExIconButton *addAddButton(QHBoxLayout *tools, const QString &objectName, std::function<void()> onAdd);
    // The tool row atop col (col without margins, the row with 10 by 6), the module's wide title first.
    static QHBoxLayout *addToolRow(QVBoxLayout *col, qint64 moduleId);
    // The tool row's search box, 32 high, its hint "输入<first><second>等找".
    static SearchEditor *addSearch(QHBoxLayout *tools, int width, const char *first, const char *second,
                                   std::function<void(const QString &)> onSearch);

    // An entry of a row's menu: pressed, it closes the menu, then runs act while the form is there.
    static QWidget *menuEntry(const QString &text, const QString &objectName, ScreenWork::Ticket form,
                              std::function<void()> act);
    // A stopped record's row (status 0) in grey.
    static std::optional<LatticeTextStyle> greyWhenStopped(const LatticeRow &row);
    // Rows picked by a click, in 13 px text.
    static void selectLook(FormGridParams &params);
    // A grid of columns in pages of pageSize rows, its look kept under configKey, in the select look.
    static FormGridParams listGrid(FormGridController *controller, std::vector<LatticeColumnPtr> columns,
                                   const QString &configKey, int pageSize);

    // A record as a grid row (an empty row when it makes none), and records as rows.
    template <typename Record>
    static nlohmann::ordered_json recordRow(const Record &record) {
        return recordToJson(record).value_or(nlohmann::ordered_json::object());
    }
    template <typename Record, typename ToRow>
    static QList<nlohmann::ordered_json> gridRows(const QList<Record> &records, ToRow toRow) {
        QList<nlohmann::ordered_json> out;
        for (const Record &record : records)
            out << toRow(record);
        return out;
    }
    template <typename Record>
    static QList<nlohmann::ordered_json> recordRows(const QList<Record> &records) {
        return gridRows(records, recordRow<Record>);
    }

protected:
    struct Module {
        qint64 id = 0;
        int pageSize = 50;
    };
    explicit BaseListForm(QWidget *parent = nullptr);
    explicit BaseListForm(Module module, QWidget *parent = nullptr);

    // The query of a page of this list: its number and size, and the search text.
    template <typename Query>
    Query pageQuery(int page, int size) const {
        Query q;
        q.page = page;
        q.pageSize = size;
        q.q = m_searchText;
        return q;
    }

    // A row command's start: its once slot held (a second press starts nothing) and the row's
    // record; none when the slot is taken or the row has no record.
    template <typename Record>
    struct RowStart {
        ScreenWork::Busy busy;
        Record record;
    };
    template <typename Record>
    std::optional<RowStart<Record>> startRow(const ScreenWork::SlotKey &slot, std::optional<Record> record) {
        ScreenWork::Busy busy = work().once(slot);
        if (!busy || !record)
            return std::nullopt;
        return RowStart<Record>{std::move(busy), std::move(*record)};
    }

    // This list's search box in the tool row, 32 high; with first (and second) its hint is
    // addSearch's.
    void addSearchBox(QHBoxLayout *tools, int width, const char *first = nullptr, const char *second = nullptr);
    // The ids of the rows the grid holds.
    QList<qint64> shownIds() const;
    // How a row of a list is deleted: refusal (id, name) says why it may not go (told in a tip
    // in place of the question); question (name) is asked; remove (id) asks the service.
    struct RowDelete {
        std::function<std::optional<QString>(qint64 id, const QString &name)> refusal;
        std::function<QString(const QString &name)> question;
        std::function<QCoro::Task<bool>(qint64 id)> remove;
    };
    // Deletes the row with the id and name in its cells, one delete at a time; true when the
    // service removed it.
    QCoro::Task<bool> deleteNamedRow(LatticeRowPtr row, RowDelete how);
    // The number, delete and modify columns; delete, modify and a double click run the row commands.
    void addRowCommands(FormGridParams &params);
    // A grid of columns in this list's pages on its controller, its look kept under configKey,
    // with the row commands.
    FormGridParams pagedGrid(std::vector<LatticeColumnPtr> columns, const QString &configKey);
    // One page of rows (page, size) for the grid.
    using PageRows = std::function<QCoro::Task<QList<nlohmann::ordered_json>>(int page, int size)>;
    // The grid under the tool row, with the row commands and the select look, its look kept
    // under configKey; pages load only while the form is there.
    void addGrid(QVBoxLayout *col, std::vector<LatticeColumnPtr> columns, const QString &configKey, int pageSize,
                 PageRows rows);

    Module m_module;
    FormGridController *m_controller = nullptr;
    FormGrid *m_grid = nullptr;
    SearchEditor *m_search = nullptr;
    QString m_searchText;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// The records of the loaded pages by id, for the row commands; page 1 starts them anew.
template <typename Record>
class LoadedRecords {
public:
    void pageLoaded(int page) {
        if (page == 1)
            m_byId.clear();
    }
    void insert(qint64 id, const Record &record) { m_byId.insert(id, record); }
    // A page's records as grid rows (toMap), each kept under idOf.
    template <typename ToMap, typename IdOf>
    QList<std::invoke_result_t<ToMap, const Record &>> take(int page, const QList<Record> &records, ToMap toMap, IdOf idOf) {
        pageLoaded(page);
        QList<std::invoke_result_t<ToMap, const Record &>> maps;
        for (const Record &record : records) {
            maps << toMap(record);
            m_byId.insert(idOf(record), record);
        }
        return maps;
    }
    std::optional<Record> of(qint64 id) const {
        if (!id || !m_byId.contains(id))
            return std::nullopt;
        return m_byId.value(id);
    }

private:
    QHash<qint64, Record> m_byId;
};
