#pragma once
// The compact layout's sign-in page: a start-up splash, the consent on the first run, the
// region question, the account card with its one main button, the account sheet and the
// footer. The roads themselves are LoginPageRoad's; the page shows its state and opens the
// code, password and trade pages it asks for.
#include "model/login/login_page_road.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class QLabel;
class QLineEdit;
class QStackedWidget;

class LoginPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(QWidget *parent = nullptr);

    LoginPageRoad *road() const { return m_road; }
    // 0 while preparing, 1 when ready.
    int startState() const { return m_road->ready() ? 1 : 0; }
    QLineEdit *accountField() const { return m_account; }
    QLineEdit *passwordField() const { return m_password; }
    QWidget *passwordRow() const { return m_passwordRow; }
    ExIconButton *mainButton() const { return m_mainButton; }
    ExIconButton *listButton() const { return m_listButton; }
    ExIconButton *forgotButton() const { return m_forgot; }
    QString mainButtonText() const;

    QCoro::Task<void> refreshBtnText(QString text) { return m_road->refreshBtnText(text); }
    // The consent dialog of the first run.
    QCoro::Task<void> _initGuide();
    QCoro::Task<void> _selectServerArea();
    QCoro::Task<void> chooseAccount();

private:
    void refreshView();
    void pressMain();

    LoginPageRoad *m_road = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_account = nullptr;
    QLineEdit *m_password = nullptr;
    QWidget *m_passwordRow = nullptr;
    ExIconButton *m_listButton = nullptr;
    ExIconButton *m_mainButton = nullptr;
    ExIconButton *m_forgot = nullptr;
    QLabel *m_caption = nullptr;
    // The account text an Enter was pressed on while its look-up had not shown the password
    // row yet: the row, once shown for that text, takes the focus as the Enter asked.
    std::optional<QString> m_enterFor;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
