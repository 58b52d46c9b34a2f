#pragma once
// The language button: shows the current language (its flag, its name or both) and lets the
// user switch to another one from a list; optionally offers to sign in again afterwards.
#include "ui/util/theme_provider.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class ExIconButton;
class QHBoxLayout;
struct LanguageItem;

struct LanguageSelectParams {
    bool showFlag = false;
    bool showText = false;
    QWidget *child = nullptr;            // replaces the whole content
    std::optional<TextStyle> style;      // none: white 13
    std::optional<QString> label;        // none: tt("语言：")
    bool reLogin = false;                // ask to sign in again after a switch
};

class LanguageSelect : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSelect(LanguageSelectParams params = {}, QWidget *parent = nullptr);
    ExIconButton *button() const { return m_button; }
    // The shown text ("" when only a flag or a child shows).
    QString shownText() const;
    // Opens the list; completes when the choice has been applied (or nothing was chosen).
    QCoro::Task<void> choose();
    // The language list as a dialog 400 wide; the index chosen, none when closed.
    static QCoro::Task<std::optional<int>> showLanguageList();

private:
    void rebuild();
    LanguageSelectParams m_p;
    QHBoxLayout *m_lay = nullptr;
    QPointer<ExIconButton> m_button;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
