#pragma once
// The base of the screens that fill the application window (sign-in, main form, print forms):
// it takes over the window's close button, so that a click on it asks every such screen,
// and lays the screen's title strip over the top of its body.
#include "util/screen_work.h"
#include "platform/services.h"

#include <QPointer>
#include <QWidget>

class WindowTitleStrip;

class WindowState : public QWidget, public WindowListener {
    Q_OBJECT
public:
    // The work this screen starts (closed: its continuations do nothing).
    ScreenWork &work() { return m_work; }
    static constexpr int kTitleHeight = 45;
    explicit WindowState(QWidget *parent = nullptr);
    ~WindowState() override;

    // What a click on the window's close button does; each screen decides.
    void onWindowClose() override {}
    // The screen draws again when the window comes back.
    void onWindowFocus() override;
    void onWindowUnmaximize() override;

    QWidget *titleStrip() const;
    QWidget *bodyWidget() const { return m_body; }
    // Whether the screen listens to the window manager now.
    bool listening() const;

protected:
    virtual QWidget *title() = 0;
    virtual QWidget *body() = 0;

    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    ScreenWork m_work;
    void initState();
    void build();

    bool m_started = false;
    QPointer<QWidget> m_body;
    WindowTitleStrip *m_strip = nullptr;
    WindowManagerService *m_wm = nullptr;
};
