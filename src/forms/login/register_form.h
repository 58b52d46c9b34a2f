#pragma once
// The registration dialog for an account the service does not know: the code that was sent,
// then the firm's name, a password, its trade, region and language; registers the firm,
// signs in and opens the main form.
#include "util/screen_work.h"
#include <QCoroTask>
#include <QList>
#include <QWidget>

class ExCheckBox;
class ExIconButton;
class QLineEdit;
class QVBoxLayout;

class RegisterForm : public QWidget {
    Q_OBJECT
public:
    RegisterForm(QString account, bool isTel, QWidget *parent = nullptr);
    bool verified() const { return m_verified; }
    bool busy() const { return m_work.isBusy(slot::enter); }
    int tradeIndex() const { return m_trade; }
    QLineEdit *smsCtrl() const { return m_smsCtrl; }
    QLineEdit *firmField() const { return m_firmControl; }
    QLineEdit *passwordField() const { return m_passCtrl; }
    ExIconButton *enterButton() const { return m_enter; }
    QList<ExCheckBox *> tradeBoxes() const { return m_tradeBoxes; }
    QCoro::Task<void> onCodeChanged(QString text);
    QCoro::Task<void> enterSystem();
    void chooseTrade(int index);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCoro::Task<void> loadTrades();
    void buildTrades();
    void refreshView();
    QString m_account;
    bool m_isTel;
    int m_trade = 0;
    bool m_verified = false;
    ScreenWork m_work; // "enter": the registration and the sign-in after it
    ScreenWork &work() { return m_work; }
    bool m_focusedOnce = false;
    QLineEdit *m_smsCtrl = nullptr;
    QLineEdit *m_firmControl = nullptr;
    QLineEdit *m_passCtrl = nullptr;
    QWidget *m_details = nullptr;
    QWidget *m_gap = nullptr;
    QWidget *m_tradeHost = nullptr;
    QList<ExCheckBox *> m_tradeBoxes;
    ExIconButton *m_enter = nullptr;
};
