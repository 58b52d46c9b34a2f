#pragma once
// The company page: the firm's logo and name, the system functions (help, feedback, support,
// settings, data reset, staff) and the account items (password, user name, contact, trade,
// about, cancellation, switching account). It rebuilds on "refreshHomePage".
#include <QCoroTask>
#include <QWidget>

class QLabel;
class QVBoxLayout;

class FirmInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit FirmInfoPage(QWidget *parent = nullptr);
    // The header colour: 0xFF272727 in the dark theme, else 0xFF2979FF.
    static QColor backColor();
    int builds() const { return m_builds; }

    QCoro::Task<void> updateFirmName();
    QCoro::Task<void> updateUserName();
    QCoro::Task<void> updateTel();
    QCoro::Task<void> switchTrade();
    void switchAccount();

private:
    void rebuild();
    QVBoxLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
    int m_builds = 0;
};
