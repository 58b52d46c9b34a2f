#pragma once
// The goods classes as three side-by-side columns, one per level: tapping a class fills the
// next column with its children. Pick mode chooses a class; management mode also adds,
// renames, deletes and pins classes (right click or long press on an entry).
#include "entity/base/goods_class_entity.h"
#include "widgets/list/class_style.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

class GoodsClassPanel : public QWidget {
    Q_OBJECT
public:
    // One class record, shared by the flat list and the columns (a change shows in both).
    using Entry = std::shared_ptr<GoodsClassData>;
    static constexpr int kLevels = 3;
    static constexpr int kRowHeight = 45;

    struct Params {
        std::optional<GoodsClassData> goodsClass; // preselected, compared by id
        ClassSheetStyle style;
        std::function<void(const GoodsClassData &)> onChanged;  // after every tap: the tapped class
        std::function<void(const GoodsClassData &)> onSelected; // the final choice
    };
    explicit GoodsClassPanel(Params params, QWidget *parent = nullptr);

    // Loads every class once (at creation).
    QCoro::Task<void> loadGoodsClass();
    bool loaded() const { return m_loaded; }

    const QList<Entry> &classList() const { return m_classList; }
    const QList<Entry> &sheetList(int level) const { return m_sheetMap[level]; }
    std::optional<int> currLevel() const { return m_currLevel; }
    Entry currClass() const { return m_currClass; }
    // Whether a column shows its add button now.
    bool showsAddButton(int level) const;

    // A tap on an entry of a column (what the entry's button does).
    void tapSheet(const Entry &entry, int level);
    // The add button of a column.
    void addPressed(int level);
    // The context menu's actions.
    QCoro::Task<void> editClass(Entry entry);
    QCoro::Task<void> deleteClass(Entry entry, int level);
    QCoro::Task<void> topClass(Entry entry, int level);

private:
    void setParentSelect(const Entry &entry);
    QCoro::Task<void> addClassAction(Entry parent, int level);
    QCoro::Task<void> addOne(Entry parent, int level, QString name);
    Entry findById(qint64 id) const;
    void redraw();
    QWidget *entryRow(const Entry &entry, int level);
    QList<QWidget *> menuEntries(const Entry &entry, int level);

    Params m_p;
    std::array<QList<Entry>, kLevels> m_sheetMap;
    QList<Entry> m_classList;
    std::optional<int> m_currLevel;
    Entry m_currClass;
    bool m_loaded = false;
    std::array<QScrollArea *, kLevels> m_scroll{};
    std::array<QWidget *, kLevels> m_columnBody{};
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
