#pragma once
// The home of the compact layout after sign-in: five bottom pages over a bar of five tabs, a
// side drawer with settings, staff, help, feedback, support, about and the account switch,
// the back button, and the start-up work after a sign-in (printers, push messages, the
// question to set a password).
#include "model/home/home_navigator_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <functional>

class ExIconButton;
class HomePage;
class HomeTabController;
class QLabel;
class QStackedWidget;
class QVariantAnimation;
class QVBoxLayout;

// The index of the bottom page shown.
class HomeTabPageProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int index() const { return m_index; }
    void setIndex(int index) {
        if (index == m_index)
            return;
        m_index = index;
        Q_EMIT changed(index);
    }
Q_SIGNALS:
    void changed(int index);

private:
    int m_index = 0;
};

class HomeDrawer : public QWidget {
    Q_OBJECT
public:
    explicit HomeDrawer(QWidget *parent = nullptr);
    // The entries shown, by key ("SysConfigPage", "wechatService", ...).
    QStringList entryKeys() const;
    ExIconButton *entry(const QString &key) const;
    ExIconButton *switchButton() const { return m_switch; }
    void rebuild();

private:
    void open(const DrawerEntry &e);
    QVBoxLayout *m_list = nullptr;
    QList<QPair<QString, ExIconButton *>> m_entries;
    ExIconButton *m_switch = nullptr;
};

class HomeNavigator : public QWidget {
    Q_OBJECT
public:
    explicit HomeNavigator(QWidget *parent = nullptr);
    ~HomeNavigator() override;

    HomeTabController *tabController() const { return m_tabController; }
    HomeTabPageProvider *currentPage() const { return m_current; }
    HomeDrawer *drawer() const { return m_drawer; }
    HomePage *homePage() const;
    QWidget *page(int index) const;
    QList<ExIconButton *> tabButtons() const { return m_tabButtons; }
    bool drawerOpen() const { return m_drawerOpen; }
    QColor backColor() const { return m_backColor; }
    BackPressSequence &backPress() { return m_back; }

    void jumpToPage(int index);
    void openDrawer();
    void closeDrawer();
    // A back press (Escape on the desktop keyboard).
    void onBackPressed();
    QCoro::Task<void> initSystemInfo();

    // Runs `then` after `delay`, also after the navigator has gone (tests replace it).
    static inline std::function<void(std::chrono::milliseconds, std::function<void()>)> later;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void initNavigator();
    void _onPageChanged(int index);
    void _refreshNavBackColor();
    void refreshBar();
    void placeContent(double openness);

    HomeTabController *m_tabController = nullptr;
    HomeTabPageProvider *m_current = nullptr;
    HomeDrawer *m_drawer = nullptr;
    QWidget *m_content = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<ExIconButton *> m_tabButtons;
    QList<QLabel *> m_tabTitles;
    QVariantAnimation *m_slide = nullptr;
    double m_openness = 0;
    bool m_drawerOpen = false;
    QColor m_backColor;
    BackPressSequence m_back;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
