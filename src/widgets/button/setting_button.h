#pragma once
// What the language and the region buttons share: a button that shows the current setting (or
// the owner's child in its place) and opens the setting's chooser; rebuilt on every change.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class ExIconButton;
class QBoxLayout;
struct ExIconButtonParams;

class SettingButton : public QWidget {
    Q_OBJECT
public:
    ExIconButton *button() const { return m_button; }
    // Opens the chooser; completes when the choice has been applied (or nothing was chosen).
    virtual QCoro::Task<void> choose() = 0;

protected:
    // `child`, when given, is the button's content in place of the setting's own.
    SettingButton(QWidget *child, Qt::Orientation orientation, QWidget *parent);
    // A new button of `bp` in place of the one before, pressed into choose(); the child
    // leaves the old one first, so the owner's widget lives on.
    void placeButton(ExIconButtonParams bp, const QString &name);
    // Builds the button (through placeButton), now and again whenever the language changes.
    virtual void rebuild() = 0;
    // At the end of the owner's constructor, once rebuild() can run.
    void buildAndFollowLanguage();
    ScreenWork &work() { return m_work; }

private:
    QWidget *m_child;
    QBoxLayout *m_lay;
    QPointer<ExIconButton> m_button;
    ScreenWork m_work; // its end drops every answer still on the way
};
