#pragma once
// A spinner over the frame; one at a time in the whole process.
#include <QPointer>

#include <QString>
#include <QWidget>
#include <functional>

class DialogRoute;
class NumberProgress;
class QLabel;

class SimpleProgressDialog {
public:
    static void showProgress(QWidget *context);
    // Closes the spinner (only the spinner, whatever is shown above it).
    static void dismiss(QWidget *context);
    static bool shown();
    static DialogRoute *route();

private:
    static inline bool s_shown = false;
    static inline QPointer<DialogRoute> s_route;
};

// A long job the user may stop: its text, a bar with the share done and "取消", over the frame.
// The panel lives until close(); Escape and the button cancel.
class CancellableProgress : public QWidget {
    Q_OBJECT
public:
    static CancellableProgress *open(const QString &text);
    void setProgress(qint64 done, qint64 total);
    void setText(const QString &text);
    QString text() const;
    void close();
    bool isCancelled() const { return m_cancelled; }
    QWidget *cancelButton() const { return m_cancel; }
    NumberProgress *bar() const { return m_bar; }
    std::function<void()> onCancel;

private:
    explicit CancellableProgress(const QString &text);
    void cancel();
    NumberProgress *m_bar = nullptr;
    QLabel *m_text = nullptr;
    QWidget *m_cancel = nullptr;
    bool m_cancelled = false;
};

// A job told step by step in a CancellableProgress: the panel comes with the first step and goes
// at end(); step() answers false once the user stopped the job or the panel went from outside.
// A step that cannot be stopped any more disables "取消".
class CancellableSteps {
public:
    bool step(const QString &text, qint64 done, qint64 total, bool stoppable = true);
    void end();
    CancellableProgress *panel() const { return m_shown; }

private:
    QPointer<CancellableProgress> m_shown;
    bool m_opened = false;
};
