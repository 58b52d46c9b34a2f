#pragma once
// The company page: the firm's logo and name, the system functions (help, feedback, support,
// settings, data reset, staff) and the account items (password, user name, contact, trade,
// about, cancellation, switching account). It rebuilds on "refreshHomePage".
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

class ExIconButton;
class QLabel;
class QVBoxLayout;
struct FirmUpdate;

class FirmInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit FirmInfoPage(QWidget *parent = nullptr);
    // The header colour: 0xFF272727 in the dark theme, else 0xFF2979FF.
    static QColor backColor();
    int builds() const { return m_builds; }
    // The band behind the top of the body: 120 in the header colour, then a 480-high gradient
    // down to the page colour.
    static constexpr int bandHeight = 120;
    static constexpr int gradientHeight = 480;

    QWidget *header() const { return m_header; }
    // The close button on the desktop, the drawer's menu button in the compact layout.
    ExIconButton *leadingButton() const { return m_leading; }
    ExIconButton *themeButton() const { return m_theme; }
    // A function button or an item by its name ("help", "feedback", "wechat", "sysConfig",
    // "accountInit", "staff"; "password", "userName", "tel", "trade", "about",
    // "cancelRegister", "switchAccount"; "firmNameLine"), or null.
    ExIconButton *entry(const QString &name) const;
    // The shown caption of an entry (its lines joined by "\n").
    QString captionOf(const QString &name) const;

    QCoro::Task<void> updateFirmName();
    QCoro::Task<void> updateUserName();
    QCoro::Task<void> updateTel();
    QCoro::Task<void> switchTrade();
    void switchAccount();
    // Light when dark, else dark; the header follows at once.
    void switchTheme();

private:
    // Asks a field's new value (needed: not empty) and sends it; kept and shown once taken.
    QCoro::Task<void> updateField(QString title, QString current, bool needed,
                                  std::function<void(FirmUpdate &, const QString &)> put,
                                  std::function<void(const QString &)> keep);
    void rebuild();
    QWidget *buildHeader();
    QVBoxLayout *m_outer = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_header = nullptr;
    ExIconButton *m_leading = nullptr;
    ExIconButton *m_theme = nullptr;
    int m_builds = 0;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
