#pragma once
// The language button: shows the current language (its flag, its name or both) and lets the
// user switch to another one from a list; optionally offers to sign in again afterwards.
#include "ui/util/theme_provider.h"
#include "widgets/button/setting_button.h"

#include <QCoroTask>
#include <optional>

struct LanguageItem;

struct LanguageSelectParams {
    bool showFlag = false;
    bool showText = false;
    QWidget *child = nullptr;            // replaces the whole content
    std::optional<TextStyle> style;      // none: white 13
    std::optional<QString> label;        // none: tt("语言：")
    bool reLogin = false;                // ask to sign in again after a switch
};

class LanguageSelect : public SettingButton {
    Q_OBJECT
public:
    explicit LanguageSelect(LanguageSelectParams params = {}, QWidget *parent = nullptr);
    // The shown text ("" when only a flag or a child shows).
    QString shownText() const;
    QCoro::Task<void> choose() override;
    // The language list as a dialog 400 wide; the index chosen, none when closed.
    static QCoro::Task<std::optional<int>> showLanguageList();

private:
    void rebuild() override;
    LanguageSelectParams m_p;
};
