#pragma once
// The general button: an icon of the icon font, a caption, or both, in a box with fill,
// border, rounded corners, shadow, hover colour, tooltip and an enabled flag.
#include "widgets/button/press_button.h"
#include "widgets/common_widget/box_decoration.h"
#include "widgets/widget_theme.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

class QTimer;

// How icon and caption are arranged (by index).
enum class ButtonInfoStyle { RTI = 0, RIT = 1, CTI = 2, CIT = 3 };

struct ExIconButtonParams {
    std::optional<int> icon;
    QWidget *child = nullptr;        // the caption
    std::optional<QString> text;     // a text caption, when no child is given
    std::optional<TextStyle> textStyle;
    std::function<void()> onPressed;
    // A press that starts work: the button stays disabled until the task ends (a press while
    // it runs does nothing). Takes the place of onPressed.
    std::function<QCoro::Task<void>()> onPressedTask;
    std::function<void()> onLongPress;
    bool enabled = true;
    EdgeInsets padding = EdgeInsets::all(3);
    std::optional<EdgeInsets> margin;
    EdgeInsets iconPadding = EdgeInsets::all(3);
    double iconSize = 20;
    std::optional<QColor> iconColor;
    std::optional<QColor> color;
    std::optional<QColor> fillColor;
    std::optional<QColor> disabledColor;
    std::optional<QColor> hoverColor;
    ButtonInfoStyle style = ButtonInfoStyle::RTI;
    Qt::Alignment alignment = Qt::AlignCenter;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<QColor> borderColor;
    std::optional<double> borderWidth;
    std::optional<BorderRadius> borderRadius;
    QList<BoxShadow> shadow;
    bool skipTraversal = true;
    std::optional<QString> tooltip;
};

// One icon glyph; without a colour or size it takes those of the enclosing button.
class ExIcon : public QWidget {
    Q_OBJECT
public:
    explicit ExIcon(int icon, std::optional<QColor> color = std::nullopt, std::optional<double> size = 20,
                    QWidget *parent = nullptr);
    int icon() const { return m_icon; }
    QColor shownColor() const;
    double shownSize() const;
    void setColor(std::optional<QColor> c) { m_color = c, update(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_icon;
    std::optional<QColor> m_color;
    std::optional<double> m_size;
};

class ExIconButton : public PressButton {
    Q_OBJECT
public:
    explicit ExIconButton(ExIconButtonParams params, QWidget *parent = nullptr);
    ~ExIconButton() override;

    const ExIconButtonParams &params() const { return m_p; }
    // The colour icons inside the button take when they set none (may be invalid).
    QColor iconThemeColor() const;
    double iconThemeSize() const { return m_p.iconSize; }
    ExIcon *iconWidget() const { return m_iconWidget; }
    QWidget *caption() const { return m_caption; }
    QWidget *contentBox() const { return m_box; }
    // Whether the button reacts at all (enabled with at least one callback, no press task running).
    bool reacts() const;
    bool pressTaskRunning() const { return m_pressRunning; }
    // Long presses are reported after this time held down.
    static constexpr int kLongPressMs = 500;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QRectF buttonRect() const;
    ExIconButtonParams m_p;
    QWidget *m_box = nullptr;
    QWidget *m_caption = nullptr;
    ExIcon *m_iconWidget = nullptr;
    bool m_pressRunning = false;
    void startPressTask();
    friend struct ExIconButtonPressEnd;
};
