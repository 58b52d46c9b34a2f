#pragma once
// The choice of the home's often-used modules: the chosen ones in a strip at the top, every
// module that may be chosen below by type; a tap flies a module into the strip, a tap in the
// strip removes it, the check button saves (result true).
#include "model/home/often_module_chooser.h"
#include "util/screen_work.h"

#include <QWidget>

class ExIconButton;
class ExModuleButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

class HomeSelectModulePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileWidth = 90;
    static constexpr int kTileHeight = 80;
    static constexpr int kFlightMs = 200;
    explicit HomeSelectModulePage(QList<ModuleData> current, QWidget *parent = nullptr);
    ~HomeSelectModulePage() override;

    const OftenModuleChooser &chooser() const { return m_chooser; }
    QList<ExModuleButton *> stripTiles() const;
    QList<ExModuleButton *> groupTiles() const;
    ExModuleButton *flyingTile() const { return m_flying; }
    ExIconButton *saveButton() const { return m_save; }
    QVariantAnimation *flight() const { return m_flight; }
    // What a tap on a tile of the groups and of the strip does.
    void tapGroupTile(ExModuleButton *tile);
    void tapStripTile(qint64 id);
    QCoro::Task<void> save();

private:
    void rebuildStrip();
    void rebuildGroups();
    void landed();
    OftenModuleChooser m_chooser;
    std::optional<qint64> m_removing;
    ExModuleButton *m_flying = nullptr;
    QVariantAnimation *m_flight = nullptr;
    QWidget *m_strip = nullptr;
    QHBoxLayout *m_stripRow = nullptr;
    QScrollArea *m_stripScroll = nullptr;
    QWidget *m_groups = nullptr;
    QVBoxLayout *m_groupHolder = nullptr;
    ExIconButton *m_save = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
