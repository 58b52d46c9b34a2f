#pragma once
// The one main window of the process. It stays hidden until the application shows it.
#include <QMainWindow>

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
