#pragma once
// The desktop main window of a signed-in user: title strip (firm, warnings, search, theme,
// settings), module menu, tabbed work area with the home tab, status strip with sign-out.
#include "ui/util/parts_in_turns.h"
#include "widgets/state_page/window_state.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>

class DesktopWarnWidget;
class FormTabController;
class HelpWidget;
class HomeTabView;
class LeftMenuWidget;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class TopTotalWidget;

class MainForm : public WindowState {
    Q_OBJECT
public:
    explicit MainForm(QWidget *parent = nullptr);
    ~MainForm() override;

    void onWindowClose() override;
    QCoro::Task<void> closeWindow();
    QCoro::Task<void> renameFirm();
    void signOut();

    LeftMenuWidget *menu() const { return m_menu; }
    HomeTabView *tabView() const { return m_tabView; }
    FormTabController *tabController() const { return m_tabs; }
    QToolButton *firmNameButton() const { return m_firmName; }
    QToolButton *signOutButton() const { return m_signOut; }
    DesktopWarnWidget *warnWidget() const { return m_warn; }
    QList<QLabel *> statusLabels() const { return m_status; }

    // How a confirmed close ends the process (tests watch it).
    static inline std::function<void(int code)> quit;
    // The module controls reach the session and the navigation through these; the sign-in
    // form builds this form after a sign-in.
    static void wireModuleServices();
    TopTotalWidget *totals() const { return m_totals; }
    HelpWidget *help() const { return m_help; }
    // The home tab's content comes after the frame, menu and title, a part a turn; until then
    // the tab holds its place empty.
    bool homeBuilding() const { return m_homeParts && m_homeParts->building(); }

protected:
    QWidget *title() override;
    QWidget *body() override;

private:
    void fillTitle();
    // Selects the tab `delta` places on, round the strip.
    void stepTab(int delta);
    void fillStatus();
    // The home tab's parts: the totals and the flow, then the help and the block column.
    QList<QWidget *> homePart(int part);
    QCoro::Task<void> initSystemInfo();

    FormTabController *m_tabs = nullptr;
    QWidget *m_title = nullptr;
    QHBoxLayout *m_titleRow = nullptr;
    QToolButton *m_firmName = nullptr;
    DesktopWarnWidget *m_warn = nullptr;
    LeftMenuWidget *m_menu = nullptr;
    TopTotalWidget *m_totals = nullptr;
    HelpWidget *m_help = nullptr;
    QWidget *m_home = nullptr;
    QVBoxLayout *m_homeColumn = nullptr;
    QHBoxLayout *m_homeRow = nullptr;
    QPointer<PartsInTurns> m_homeParts;
    HomeTabView *m_tabView = nullptr;
    QWidget *m_statusBox = nullptr;
    QHBoxLayout *m_statusRow = nullptr;
    QList<QLabel *> m_status;
    QToolButton *m_signOut = nullptr;
};
