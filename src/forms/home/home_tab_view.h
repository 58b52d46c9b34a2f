#pragma once
// The tab strip of the main form over FormRoutes::formTabController: every opened form lives
// in a tab; closable tabs close by their button or a right click, and a trailing button
// closes all of them after asking.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class FormTabController;
struct FormTab;
class QHBoxLayout;
class QStackedWidget;
class QToolButton;

class HomeTabView : public QWidget {
    Q_OBJECT
public:
    explicit HomeTabView(QWidget *parent = nullptr);

    // The tab's head at a position, or null.
    QWidget *tabHead(int index) const;
    QToolButton *closeAllButton() const { return m_closeAll; }
    QStackedWidget *pages() const { return m_pages; }
    // Removes a closable tab and selects the one before it.
    // Asks a form that guards its tab (a bill with lines not saved) first.
    QCoro::Task<void> closeTab(int index);
    QCoro::Task<void> closeAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    // anew: every head built again, none kept.
    void syncHeads(bool anew);
    QWidget *makeHead(const FormTab &tab);
    FormTabController *m_controller = nullptr;
    QWidget *m_strip = nullptr;
    QHBoxLayout *m_heads = nullptr;
    QList<QWidget *> m_headList;
    bool m_headsDark = false; // the theme the heads were built in
    QToolButton *m_closeAll = nullptr;
    QStackedWidget *m_pages = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
