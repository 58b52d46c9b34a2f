#pragma once
// Panels over the current screen that hand back what the user chose: any control in a modal
// panel (showBottomWidget), any control scrollable with a title and actions
// (showBottomScrollSheet), the data sheet, a paged grid of records picked singly or severally
// (showDataListSheet, BottomDataSheet), and a ready single choice over a paged server list
// (selectBottomList). The sheets are generic over the record type: the caller draws a record
// and says how two records are matched.
#include "util/screen_work.h"
#include "widgets/common_widget/box_decoration.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>
#include <type_traits>

class ExIconButton;
class ListFooter;
class RowStack;
class QScrollArea;
class QVBoxLayout;

// Shows the control in a modal panel (card colour, barrier 0xAA000000, at most 85% of the
// window height); the value the content closes it with, invalid when dismissed.
QCoro::Task<QVariant> showBottomWidget(QWidget *child);

struct BottomScrollSheetOptions {
    QList<QWidget *> actions;
    std::optional<bool> barrierDismissible; // none: true
    std::optional<double> height;
    EdgeInsets padding = EdgeInsets::only(0, 0, 0, 10);
    std::optional<QString> title;
};
// The control in a scroll view (mouse drag and page keys) inside a dialog 400 wide with an
// optional title bar and actions, at most 80% of the window high; the value the content
// closes the dialog with, invalid when dismissed.
QCoro::Task<QVariant> showBottomScrollSheet(QWidget *child, BottomScrollSheetOptions options = {});

struct SheetStyle {
    int columns = 1;
    double itemHeight = 60;
    bool multiSelect = false;
    bool flushBottom = false; // no gap under the grid when the add button is not pinned
    bool isAdd = false;
    bool isEdit = false;
    bool addAtBottom = false; // the add button is a bar pinned at the bottom
    QString title;
    bool showClear = false;   // single choice: "清除"
    EdgeInsets padding;
    std::optional<BorderRadius> borderRadius; // none: all 10
};

// One entry of the sheet.
template <class X> struct SheetData {
    X data;
    bool checked = false;
};

// The sheet over records of any type (held as std::any); showDataListSheet<X> wraps it.
struct DataSheetArgs {
    using Record = std::any;
    using List = QList<std::any>;
    std::function<int(const List &, const Record &)> indexOf;
    List selected;
    std::function<QWidget *(const Record &, int index, bool checked, std::function<void()> reload)> itemBuilder;
    SheetStyle style;
    std::optional<List> dataList;
    std::function<QCoro::Task<List>(int page, int pageSize, QString q)> dataListBuilder;
    std::optional<Record> defaultData;
    std::function<QWidget *()> emptyWidget;
    std::function<QCoro::Task<List>()> onAddPressed;
    std::function<QCoro::Task<Record>(const Record &)> onEditPressed;
    std::optional<double> width;
};

class BottomDataSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    static constexpr int kCloseIcon = 0xE7BA;
    static constexpr int kSearchIcon = 0xE77C;
    static constexpr int kAddIcon = 0xE6E0;
    static constexpr int kPlusIcon = 0xE622;
    static constexpr int kClearIcon = 0xE700;
    static constexpr int kConfirmIcon = 0xE61A;
    static constexpr int kEditIcon = 0xE641;

    explicit BottomDataSheet(DataSheetArgs args, QWidget *parent = nullptr);
    ~BottomDataSheet() override;

    // Loads the next page, or page 1 again with refresh.
    QCoro::Task<void> buildSheetList(bool refresh = false);
    void refreshList() { buildSheetList(true); }

    const QList<SheetData<std::any>> &entries() const { return m_entries; }
    const QList<std::any> &selection() const { return m_selected; }
    int page() const { return m_page; }
    bool finished() const { return m_finished; }
    bool loading() const { return m_loading; }
    int cellCount() const { return m_cellCount; }
    QString searchText() const { return m_search; }
    bool selectAll() const { return m_selectAll; }
    QScrollArea *gridView() const { return m_scroll; }
    // The record tiles in entry order; the add cell or bar when shown.
    QList<QWidget *> cells() const { return m_cells; }
    QWidget *addCell() const { return m_addCell; }
    ListFooter *footer() const { return m_footer; }
    QWidget *emptyView() const { return m_empty; }
    // Header buttons (null when not shown).
    ExIconButton *closeButton() const { return m_closeBtn; }
    ExIconButton *searchButton() const { return m_searchBtn; }
    ExIconButton *headerAddButton() const { return m_headerAddBtn; }
    ExIconButton *selectAllButton() const { return m_selectAllBtn; }
    ExIconButton *clearButton() const { return m_clearBtn; }
    ExIconButton *confirmButton() const { return m_confirmBtn; }
    QList<ExIconButton *> editButtons() const { return m_editBtns; }

    // The user's actions.
    void tapEntry(int index);
    QCoro::Task<void> editEntry(int index);
    QCoro::Task<void> add();
    QCoro::Task<void> search();
    void toggleSelectAll();
    void confirm();
    void clear();
    void closeSheet();

private:
    void rebuild();
    void rebuildHeader();
    QWidget *buildCell(int index);
    void refreshCell(int index);
    void editButtonsChanged();
    void fillView();
    void fitWindow();
    void finish(std::optional<QList<std::any>> result);
    // The entry's check, in the working selection: added once, or taken out.
    void keepChosen(const SheetData<std::any> &entry);

    DataSheetArgs m_a;
    QList<SheetData<std::any>> m_entries;
    QList<std::any> m_selected;
    QList<std::any> m_dataList;
    int m_cellCount = 0;
    int m_page = 1;
    bool m_finished = false;
    bool m_loading = false;
    bool m_selectAll = false;
    ScreenWork m_work;
    ScreenWork &work() { return m_work; }
    ScreenWork::Ticket m_listTicket = m_work.latest(slot::list); // of the last load
    QString m_search;

    QWidget *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_gridBox = nullptr;
    RowStack *m_grid = nullptr; // the cells, `columns` to a line
    QVBoxLayout *m_gridColumn = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_bottomBar = nullptr;
    QWidget *m_addCell = nullptr;
    QWidget *m_addTile = nullptr; // the grid's add cell, after the last entry
    ListFooter *m_footer = nullptr;
    QList<QWidget *> m_cells;
    QList<ExIconButton *> m_editBtns;
    ExIconButton *m_closeBtn = nullptr;
    ExIconButton *m_searchBtn = nullptr;
    ExIconButton *m_headerAddBtn = nullptr;
    ExIconButton *m_selectAllBtn = nullptr;
    ExIconButton *m_clearBtn = nullptr;
    ExIconButton *m_confirmBtn = nullptr;
};

// Opens the sheet (the keyboard focus is taken off first) and completes with the selection
// (possibly empty, after "清除"), or none when it was closed without a choice.
QCoro::Task<std::optional<QList<std::any>>> showDataSheet(DataSheetArgs args);

// ---- typed front ----

template <class X> struct DataListSheetOptions {
    std::optional<QList<X>> dataList;
    // page (from 1), page size (30), search text -> one page.
    std::function<QCoro::Task<QList<X>>(int page, int pageSize, QString q)> dataListBuilder;
    std::optional<X> defaultData;
    std::function<QWidget *()> emptyWidget;
    std::function<QCoro::Task<QList<X>>()> onAddPressed;
    std::function<QCoro::Task<X>(const X &)> onEditPressed;
    std::optional<double> width; // none: 500
};

namespace datasheet {
template <class X> QList<std::any> toAny(const QList<X> &list) {
    QList<std::any> out;
    out.reserve(list.size());
    for (const X &x : list)
        out.append(std::any(x));
    return out;
}
template <class X> QList<X> fromAny(const QList<std::any> &list) {
    QList<X> out;
    for (const std::any &a : list)
        if (const X *x = std::any_cast<X>(&a))
            out.append(*x);
    return out;
}
template <class X>
QCoro::Task<QList<std::any>> callBuilder(std::function<QCoro::Task<QList<X>>(int, int, QString)> f, int page,
                                         int size, QString q) {
    QList<X> rows = co_await f(page, size, q);
    QList<std::any> out = toAny(rows);
    co_return out;
}
template <class X> QCoro::Task<QList<std::any>> callAdd(std::function<QCoro::Task<QList<X>>()> f) {
    QList<X> rows = co_await f();
    QList<std::any> out = toAny(rows);
    co_return out;
}
template <class X> QCoro::Task<std::any> callEdit(std::function<QCoro::Task<X>(const X &)> f, std::any record) {
    const X *x = std::any_cast<X>(&record);
    if (!x)
        co_return record;
    X edited = co_await f(*x);
    std::any out(edited);
    co_return out;
}

// The id and name of a record for selectBottomList: members `id` and `name`, plain or optional.
template <class T> std::optional<T> opt(const std::optional<T> &v) { return v; }
template <class T> std::optional<T> opt(const T &v) { return v; }
} // namespace datasheet

template <class X>
QCoro::Task<std::optional<QList<X>>>
showDataListSheet(std::function<int(const QList<X> &, const X &)> indexOf, std::optional<QList<X>> selected,
                  std::function<QWidget *(const X &, int, bool, std::function<void()>)> itemBuilder, SheetStyle style,
                  DataListSheetOptions<X> options = {}) {
    DataSheetArgs a;
    a.indexOf = [indexOf](const QList<std::any> &list, const std::any &r) -> int {
        const X *x = std::any_cast<X>(&r);
        if (!x || !indexOf)
            return -1;
        return indexOf(datasheet::fromAny<X>(list), *x);
    };
    a.selected = datasheet::toAny(selected.value_or(QList<X>()));
    a.itemBuilder = [itemBuilder](const std::any &r, int index, bool checked, std::function<void()> reload) -> QWidget * {
        const X *x = std::any_cast<X>(&r);
        return x && itemBuilder ? itemBuilder(*x, index, checked, std::move(reload)) : nullptr;
    };
    a.style = style;
    if (options.dataList)
        a.dataList = datasheet::toAny(*options.dataList);
    if (auto f = options.dataListBuilder)
        a.dataListBuilder = [f](int page, int size, QString q) { return datasheet::callBuilder<X>(f, page, size, q); };
    if (options.defaultData)
        a.defaultData = std::any(*options.defaultData);
    a.emptyWidget = options.emptyWidget;
    if (auto f = options.onAddPressed)
        a.onAddPressed = [f] { return datasheet::callAdd<X>(f); };
    if (auto f = options.onEditPressed)
        a.onEditPressed = [f](const std::any &r) { return datasheet::callEdit<X>(f, r); };
    a.width = options.width;
    std::optional<QList<std::any>> result = co_await showDataSheet(std::move(a));
    if (!result)
        co_return std::nullopt;
    std::optional<QList<X>> out = datasheet::fromAny<X>(*result);
    co_return out;
}

struct SelectBottomListOptions {
    bool isAdd = true;
    bool isEdit = true;
};

// A single choice over a paged list: the chosen record goes to onSelected; nothing happens when
// the sheet is closed, cleared or confirmed empty. Returns at once. X has members `id` and
// `name` (plain or optional).
template <class X>
void selectBottomList(std::function<QCoro::Task<QList<X>>(int, int, QString)> dataListBuilder,
                      std::function<void(const X &)> onSelected, std::optional<X> current, const QString &title,
                      SelectBottomListOptions flags = {},
                      std::function<QCoro::Task<QList<X>>()> onAddPressed = {},
                      std::function<QCoro::Task<X>(const X &)> onEditPressed = {});
QWidget *bottomListNameCell(const QString &name);

template <class X>
void selectBottomList(std::function<QCoro::Task<QList<X>>(int, int, QString)> dataListBuilder,
                      std::function<void(const X &)> onSelected, std::optional<X> current, const QString &title,
                      SelectBottomListOptions flags, std::function<QCoro::Task<QList<X>>()> onAddPressed,
                      std::function<QCoro::Task<X>(const X &)> onEditPressed) {
    SheetStyle style;
    style.columns = 1;
    style.itemHeight = 60;
    style.multiSelect = false;
    style.flushBottom = true;
    style.isAdd = flags.isAdd;
    style.isEdit = flags.isEdit;
    style.addAtBottom = true;
    style.showClear = false;
    style.title = title;
    style.padding = EdgeInsets::symmetric(5, 10);
    std::function<int(const QList<X> &, const X &)> indexOf = [](const QList<X> &list, const X &r) -> int {
        for (int i = 0; i < list.size(); ++i)
            if (datasheet::opt(list.at(i).id) == datasheet::opt(r.id))
                return i;
        return -1;
    };
    std::function<QWidget *(const X &, int, bool, std::function<void()>)> builder =
        [](const X &r, int, bool, std::function<void()>) -> QWidget * {
        return bottomListNameCell(datasheet::opt(r.name).value_or(QString()));
    };
    std::optional<QList<X>> selected;
    if (current)
        selected = QList<X>{*current};
    DataListSheetOptions<X> o;
    o.dataListBuilder = std::move(dataListBuilder);
    o.onAddPressed = std::move(onAddPressed);
    o.onEditPressed = std::move(onEditPressed);
    [](auto indexOf, auto selected, auto builder, SheetStyle style, DataListSheetOptions<X> o,
       std::function<void(const X &)> onSelected) -> QCoro::Task<void> {
        std::optional<QList<X>> result = co_await showDataListSheet<X>(indexOf, selected, builder, style, o);
        if (result && !result->isEmpty() && onSelected)
            onSelected(result->first());
    }(indexOf, selected, builder, style, std::move(o), std::move(onSelected));
}
