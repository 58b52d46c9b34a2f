#pragma once
// The one main window of the process. It stays hidden until the application shows it.
#include <QMainWindow>
#include <memory>

class AppView;

class MainHostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainHostWindow(QWidget *parent = nullptr);
    // Installs the application's view and registers the native services.
    void awakeFromNib();
    AppView *appView() const { return m_view; }
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    AppView *m_view = nullptr;
};

// The end of a run, after the event loop has returned and while the application still exists:
// the window goes, and with it every tab and page whose close writes preferences; then those
// writes are saved, as no event loop is left to run the scheduled save.
void endHostRun(std::unique_ptr<MainHostWindow> window);
