#pragma once
// The upgrade notice: its content (UpdateWidget) and the modal dialog that shows it once at a
// time (UpdateDialog). A forced notice has no close control and no way to dismiss it.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class DialogRoute;
class ExIconButton;
class QLabel;
class NumberProgress;

class UpdateWidget : public QWidget {
    Q_OBJECT
public:
    UpdateWidget(QString title, QString updateContent, QString updateButtonText, QColor backgroundColor, bool isForce,
                 std::function<void()> onUpdate, std::function<void()> onClose, QWidget *parent = nullptr);
    double progress() const { return m_progress; }
    bool isForce() const { return m_force; }
    ExIconButton *updateButton() const { return m_update; }
    QWidget *closeControl() const { return m_close; }
    QString titleText() const;
    QString contentText() const;

private:
    void setProgress(double value);
    bool m_force;
    double m_progress = -1;
    QLabel *m_title = nullptr;
    QLabel *m_content = nullptr;
    ExIconButton *m_update = nullptr;
    NumberProgress *m_bar = nullptr;
    QWidget *m_close = nullptr;
};

class UpdateDialog {
public:
    static UpdateDialog *showUpdate(bool isForce, std::function<void()> onUpdate, QColor backgroundColor, QString title,
                                    QString updateButtonText, QString updateContent);
    UpdateDialog(bool isForce, std::function<void()> onUpdate, QColor backgroundColor, QString title,
                 QString updateButtonText, QString updateContent);
    // True when it was put on screen; false when it already was or could not be.
    bool show();
    // True when it closed the dialog; false when none was on screen.
    bool dismiss();
    bool isShowing() const { return m_showing; }
    UpdateWidget *widget() const { return m_widget; }
    // The notice shown last in this process (tests).
    static UpdateDialog *current();

private:
    bool m_showing = false;
    bool m_force;
    std::function<void()> m_onUpdate;
    QColor m_color;
    QString m_title, m_button, m_content;
    QPointer<UpdateWidget> m_widget;
    QPointer<DialogRoute> m_route;
};
