#pragma once
// "行业选择": the trade of a new firm (register mode, with an account) or of the
// demonstration firm to try (try mode, without one); then the firm is entered.
#include "model/login/sign_page_checks.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>

class ExIconButton;
class QGridLayout;
class QLabel;
class QLineEdit;

class SelectTradePage : public QWidget {
    Q_OBJECT
public:
    SelectTradePage(QString account, QString password, QWidget *parent = nullptr);

    int selected() const { return m_selected; }
    void select(int index);
    bool busy() const { return m_road->busy(); }
    QLineEdit *firmField() const { return m_firm; }
    QLineEdit *passwordField() const { return m_password; }
    QLabel *question() const { return m_question; }
    QList<ExIconButton *> tradeButtons() const { return m_trades; }
    ExIconButton *enterButton() const { return m_enter; }
    QCoro::Task<void> enter();

private:
    void buildTrades();

    QString m_account;
    int m_selected = 0;
    SelectTradeRoad *m_road = nullptr;
    QLineEdit *m_firm = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_question = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<ExIconButton *> m_trades;
    ExIconButton *m_enter = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
