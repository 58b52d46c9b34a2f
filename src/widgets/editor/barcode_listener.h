#pragma once
// Turns the keystrokes of a keyboard-wedge barcode scanner into one scanned text: it watches
// every key of the application, collects the characters that follow each other within 100 ms
// and hands them over on Enter. It never consumes a key: the focused control still gets it.
#include "widgets/common_widget/input_with_keyboard_control.h"
#include "util/screen_work.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QKeyEvent;

class BarcodeKeyboardListener : public QWidget {
    Q_OBJECT
public:
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kMaxGapMs = 100;
    static constexpr int kEndOfScan = 10;

    // content: shown right of the hidden input, filling the row. controller (made by the owner
    // with both members unset) may be null; the listener fills it in.
    BarcodeKeyboardListener(QWidget *content, std::function<void(const QString &)> onScanned,
                            ListenController *controller = nullptr, QWidget *parent = nullptr);
    ~BarcodeKeyboardListener() override;

    void openListen();
    void stopListen();
    // Puts the keyboard focus into the hidden input.
    void setFocused();
    bool isListening() const { return m_listening; }
    InputWithKeyboardControl *hiddenInput() const { return m_input; }

    // The code a key event stands for: 10 for Enter and numpad Enter, the character (0..255)
    // for a character key, -1 for every other key.
    static int codeOf(const QKeyEvent *event);
    void setClock(Clock clock) { m_clock = std::move(clock); }
    static qint64 steadyNow();

protected:
    // A dialog route lies over the listener's own.
    bool coveredByDialog() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *) override;

private:
    bool keyBoardCallback(const QKeyEvent *event);
    void drain();
    void onKeyEvent(int code);
    void checkPendingCharCodesToClear();
    void resetScannedCharCodes();

    struct SeenKey {
        int type = 0, key = 0;
        int modifiers = 0;
        QString text;
        bool autoRepeat = false;
        quint64 timestamp = 0;
        bool operator==(const SeenKey &) const = default;
    };

    std::function<void(const QString &)> m_onScanned;
    InputWithKeyboardControl *m_input = nullptr;
    Clock m_clock;
    QList<int> m_buffer;
    std::optional<qint64> m_lastTime;
    QQueue<int> m_stream;
    bool m_drainQueued = false;
    bool m_listening = false;
    bool m_focusedOnce = false;
    std::optional<SeenKey> m_lastSeen;
    QHash<int, int> m_pressedCodes; // key -> the code its press typed, until its release
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
