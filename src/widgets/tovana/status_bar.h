#pragma once
// The settings-style row of edit pages: a title, the text of the current state (or a fixed
// description) and an on/off switch; an extra block below shows while the switch is on.
#include "widgets/common_widget/box_decoration.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class FSwitch;
class QLabel;

struct StatusBarParams {
    QWidget *title = nullptr;
    QWidget *description = nullptr;
    std::optional<QStringList> stateTexts; // off, on
    bool value = false;
    std::function<void(bool)> onChanged;
    EdgeInsets padding = EdgeInsets::only(10, 10, 15, 10);
    double titleWidth = 80;
    QWidget *extra = nullptr;
};

class StatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 60;
    explicit StatusBar(StatusBarParams params, QWidget *parent = nullptr);
    // The owner rebuilds the row with its value (which wins over the row's own).
    void setValue(bool value);
    bool value() const { return m_value; }
    FSwitch *fswitch() const { return m_switch; }
    QLabel *stateLabel() const { return m_stateLabel; }
    QWidget *extra() const { return m_p.extra; }

private:
    void refresh();
    StatusBarParams m_p;
    bool m_value = false;
    FSwitch *m_switch = nullptr;
    QLabel *m_stateLabel = nullptr;
};
