#pragma once
// The desktop home tab's right column of dashboard blocks: resizable by its 10-px handle,
// reloaded by "刷新数据", chosen in the block chooser, refreshed by pulling.
#include "pages/home/block/home_block_state.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class QStackedLayout;

class RightBlockWidget : public QWidget {
    Q_OBJECT
public:
    explicit RightBlockWidget(QWidget *parent = nullptr);

    // The chooser: the chosen blocks in order, none when closed. Installed at start-up.
    static inline std::function<QCoro::Task<std::optional<QList<BlockData>>>(QWidget *)> showTopBlockDialog;

    double columnWidth() const { return m_width; }
    const QList<BlockItem> &items() const { return m_items; }
    QCoro::Task<void> _loadHomeBlock();
    void refreshBlock();
    QCoro::Task<void> choose();
    // A drag of the handle by dx.
    void dragBy(double dx);

private:
    void applyWidth();
    void rebuild();
    double m_width = 0;
    QList<BlockData> m_blocks;
    QList<BlockItem> m_items;
    QWidget *m_full = nullptr;
    QWidget *m_dots = nullptr;
    QWidget *m_list = nullptr;
    QScrollArea *m_scroll = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
