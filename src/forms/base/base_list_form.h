#pragma once
// What the base-data list forms share: the grid and its controller, the work the form starts,
// the tool row's pieces (the module's title, export and print under one title, the add button),
// the row commands of the grid and the records of the loaded pages.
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
using LatticeColumnPtr = std::shared_ptr<LatticeColumn>;
using LatticeRowPtr = std::shared_ptr<LatticeRow>;

class BaseListForm : public QWidget {
    Q_OBJECT
public:
    ~BaseListForm() override;

    FormGridController *controller() const { return m_controller; }
    FormGrid *grid() const { return m_grid; }

    virtual QCoro::Task<void> modifyRow(LatticeRowPtr row) = 0;
    virtual QCoro::Task<void> deleteRow(LatticeRowPtr row) = 0;

    // A row's number under key, 0 when it has none.
    static qint64 rowId(const LatticeRowPtr &row, const QString &key = QStringLiteral("id"));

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
    // Rows picked by a click, in 13 px text.
    static void selectLook(FormGridParams &params);
    // A grid of columns in pages of pageSize rows, its look kept under configKey, in the select look.
    static FormGridParams listGrid(FormGridController *controller, std::vector<LatticeColumnPtr> columns,
                                   const QString &configKey, int pageSize);

protected:
    explicit BaseListForm(QWidget *parent = nullptr);

    // The number, delete and modify columns; delete, modify and a double click run the row commands.
    void addRowCommands(FormGridParams &params);
    // One page of rows (page, size) for the grid.
    using PageRows = std::function<QCoro::Task<QList<nlohmann::ordered_json>>(int page, int size)>;
    // The grid under the tool row, with the row commands and the select look, its look kept
    // under configKey; pages load only while the form is there.
    void addGrid(QVBoxLayout *col, std::vector<LatticeColumnPtr> columns, const QString &configKey, int pageSize,
                 PageRows rows);

    FormGridController *m_controller = nullptr;
    FormGrid *m_grid = nullptr;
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
