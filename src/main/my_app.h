#pragma once
// The root of the screen tree: toast host, restart wrapper, theme and the first screen.
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>
#include <functional>

// The content view of the host's main window; the frame is built inside it.
class AppView : public QWidget {
    Q_OBJECT
public:
    explicit AppView(QWidget *parent = nullptr);
    ~AppView() override;
    static AppView *instance();
};

// Rebuilds its whole subtree from scratch under a new key.
class RestartWidget : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(QWidget *parent)>;
    explicit RestartWidget(Builder builder, QWidget *parent = nullptr);
    // Restarts the nearest restart wrapper above the context, else the application's (windows
    // and dialogs lie beside it); the routes hosted over that tree are closed first.
    static void restartApp(QWidget *context);
    void restart();
    int key() const { return m_key; }
    QWidget *child() const { return m_child; }

private:
    Builder m_builder;
    QPointer<QWidget> m_child;
    int m_key = 0;
};

class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;
    static MyApp *instance();
    // The navigator's host: the stack of screens of the frame (null before the frame exists).
    static QStackedWidget *navigator();
    // Reads "fontScaleFactor" again and scales the whole frame's text.
    void applyTextScale();
    RestartWidget *restartWidget() const { return m_restart; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    RestartWidget *m_restart = nullptr;
};

// The screen of the named route "/notfound".
class UnknownPage : public QWidget {
    Q_OBJECT
public:
    explicit UnknownPage(QWidget *parent = nullptr);
};

// First screen until the sign-in form is installed.
class LoginPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit LoginPlaceholder(QWidget *parent = nullptr);
};

// Default text scale for a language code: 1.0 for Chinese, 14/15 otherwise.
double defaultFontScale(const QString &languageCode);
