#pragma once
// The region chooser with its speed test (SelectServerAreaWidget) and the small button that
// shows the current region and opens the chooser (ServerAreaSelect).
#include "util/server_area.h"
#include "ui/util/theme_provider.h"
#include "util/screen_work.h"
#include "widgets/button/setting_button.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class QLabel;
class QVBoxLayout;
class QTimer;

// Colour of a latency as the chooser shows it.
QColor areaResponseColor(qint64 responseTime);

class SelectServerAreaWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 360;
    static constexpr int kTestPauseMs = 10000;
    explicit SelectServerAreaWidget(QWidget *parent = nullptr);
    // Starts a measurement of every region unless one started less than 10 s ago.
    void startTest();
    bool testing() const { return m_testing; }
    // The latency line of a region row as shown.
    QLabel *responseLabel(int index) const;
    ExIconButton *testButton() const { return m_testButton; }
    ExIconButton *areaButton(int index) const;

    // Opens the chooser (a dialog 400 wide, 360 high); the region chosen, none when closed.
    static QCoro::Task<std::optional<Area>> open(bool barrierDismissible);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void refresh();
    bool m_testing = false;
    bool m_autoTested = false;
    ExIconButton *m_testButton = nullptr;
    QList<QLabel *> m_responses;
    QList<ExIconButton *> m_rows;
    QTimer *m_pause = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

struct ServerAreaSelectParams {
    std::optional<TextStyle> style;                // none: white 13
    std::optional<QString> label;                  // none: tt("区域：")
    QWidget *child = nullptr;                      // replaces the label
    std::function<void(const Area &)> onChanged;
    bool barrierDismissible = false;
};

class ServerAreaSelect : public SettingButton {
    Q_OBJECT
public:
    explicit ServerAreaSelect(ServerAreaSelectParams params = {}, QWidget *parent = nullptr);
    QString shownText() const;
    QCoro::Task<void> choose() override;

private:
    void rebuild() override;
    ServerAreaSelectParams m_p;
};
