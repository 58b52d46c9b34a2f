#pragma once
// The module menu down the left of the main form: one button per module group; pointing at or
// clicking a group shows its panel of entries in columns. The entries, their texts, rights and
// forms come from the firm's module list; the menu fixes only groups, columns and order.
#include "util/screen_work.h"
#include "widgets/list/overlay_sheet.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QWidget>
#include <optional>

class ExIconButton;
class QTimer;
class QVBoxLayout;

// One entry of a group: a module, a bill list (all bills or one type), or a fixed page.
struct MenuItem {
    enum class Kind { module, bills, share, feedback, about };
    Kind kind = Kind::module;
    qint64 id = 0; // module id, or bill type (0: all bills)
    bool window = false;
};

struct MenuGroup {
    QString label;
    int icon = 0;
    QList<QList<MenuItem>> columns;
};

// A text entry of a panel; a click reaches onClick and a long press onLongPress only when
// enabled. A disabled entry says why: its tooltip, and the same text as a toast when pressed.
class MenuEntry : public QLabel {
    Q_OBJECT
public:
    MenuEntry(const QString &text, bool enabled, QWidget *parent = nullptr);
    bool active() const { return m_enabled; }
    QColor textColor() const { return m_color; }
    void setRefusal(const QString &why);
    QString refusal() const { return m_refusal; }
    std::function<void()> onClick;
    std::function<void()> onLongPress;
    qint64 moduleId = 0;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void restyle(bool hover);
    bool m_enabled;
    bool m_hover = false;
    QColor m_color;
    QString m_refusal;
    QTimer *m_longPress = nullptr; // runs while the left button is held
    bool m_longPressed = false;    // the held press was a long one: its release is no click
};

class LeftMenuWidget : public QWidget {
    Q_OBJECT
public:
    explicit LeftMenuWidget(QWidget *parent = nullptr);
    ~LeftMenuWidget() override;

    // The fixed table of groups.
    static const QList<MenuGroup> &groups();

    bool expanded() const { return m_expanded; }
    void toggle();
    QList<ExIconButton *> groupButtons() const { return m_groupButtons; }
    // Shows the panel of a group beside its button (closing another one): 2 px to its right
    // when pointed at, 5 px when clicked.
    void showGroup(int index, bool clicked = false);
    // Puts the keyboard focus on the first group of the rail.
    void focusMenu();
    void closePanel();
    // The panel on screen, or null.
    QWidget *panel() const;
    // The entries of the panel on screen, column by column.
    QList<MenuEntry *> panelEntries() const;
    // A group's panel as it would be shown now (for the caller to own).
    QWidget *buildPanel(int index) const;
    QLabel *versionLabel() const { return m_version; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    // Built again on a timer's turn, after what the window has waiting.
    void buildSoon();
    // In a low or narrow window the logo gives way and the group buttons close up, so each
    // shows its whole icon.
    void fitRail();
    int railNeed() const; // the rail's height without the logo
    MenuEntry *entryFor(const MenuItem &item, QWidget *parent) const;
    void openModule(qint64 id, bool window);

    bool m_expanded = true;
    int m_shownGroup = -1;
    QVBoxLayout *m_rail = nullptr;
    ExIconButton *m_toggle = nullptr;
    QList<ExIconButton *> m_groupButtons;
    QWidget *m_logoArea = nullptr;
    bool m_compactRail = false;
    int m_roomyNeed = 0;  // railNeed() with the roomy buttons
    int m_roomyWidth = 0; // the rail's width with them
    QLabel *m_version = nullptr;
    mutable OverlayEntrySheet m_sheet;
    ScreenWork m_work; // the rail built again a turn later
};
