#pragma once
// The application's round check boxes: the bare box, a box with a caption that can refuse or
// forbid changes, and a row of them over a list of labels for one or several choices.
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/flex_list.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

enum class CheckStatus { checked = 0, unchecked = 1 };

struct CustomCheckBoxParams {
    bool value = false;
    std::function<void(bool)> onChanged; // told the negation of the shown value on a tap
    QColor fillColor;
    QColor ringColor;
    double size = 14; // of the tick glyph; sets the circle
    std::optional<EdgeInsets> padding; // of the tappable area; none: 4
};

// The bare round box: shows what its owner gives it and reports the wished new value.
class CustomCheckBox : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRing = 2;
    explicit CustomCheckBox(CustomCheckBoxParams params, QWidget *parent = nullptr);
    // The owner rebuilds the box with new parameters.
    void setParams(CustomCheckBoxParams params);
    const CustomCheckBoxParams &params() const { return m_p; }
    bool checked() const { return m_checked; }
    CheckStatus status() const { return m_status; }
    QRectF circleRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void init();
    CustomCheckBoxParams m_p;
    bool m_checked = false;
    CheckStatus m_status = CheckStatus::unchecked;
    bool m_pressed = false;
};

struct ExCheckBoxParams {
    ButtonInfoStyle style = ButtonInfoStyle::RIT;
    QWidget *child = nullptr;         // the caption; none (and no text): the bare box
    std::optional<QString> text;      // a text caption when no child is given
    std::optional<TextStyle> textStyle;
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::center;
    bool enabled = true;
    bool value = false;
    std::function<void(bool)> onChanged;
    std::optional<QColor> borderColor; // none: RGB.deepPrimary
    std::optional<QColor> checkColor;  // none: RGB.deepPrimary
    std::optional<double> size;        // none: 14
    std::optional<EdgeInsets> padding; // none: 0, 5, 5, 5 round the button, 4 round the box
    bool keepChecked = false;
    std::optional<QString> refusalMessage;
    std::optional<QString> tooltip;
    bool takesFocus = false; // in Tab order; Space toggles it
};

// A check box with an optional caption. It keeps the current value until the owner sets its
// own again (setValue), which always wins over a local toggle.
class ExCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit ExCheckBox(ExCheckBoxParams params, QWidget *parent = nullptr);
    bool value() const { return m_value; }
    // The owner rebuilds the control with its value.
    void setValue(bool value);
    void setEnabledState(bool enabled) { m_p.enabled = enabled; }
    const ExCheckBoxParams &params() const { return m_p; }
    CustomCheckBox *box() const { return m_box; }
    QWidget *caption() const { return m_caption; }
    static QString defaultRefusal();
    static QString captionRefusal();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void boxTapped(bool wished);
    void captionTapped();
    void setCurrent(bool v);
    CustomCheckBoxParams boxParams() const;
    ExCheckBoxParams m_p;
    bool m_value = false;
    CustomCheckBox *m_box = nullptr;
    QWidget *m_caption = nullptr;
    bool m_hover = false;
    bool m_pressed = false;
};

struct CheckBoxListParams {
    std::optional<int> selectedIndex;
    std::optional<QList<int>> selectedList;
    std::function<void(const QList<int> &)> onChanged;
    QStringList labels;
    QStringList tooltips;
    TextStyle textStyle;
    std::optional<QColor> selectedColor; // none: RGB.primary
    QWidget *leading = nullptr;
    double leadingWidth = 100;
    std::optional<double> height;
    bool multiple = false;
    std::optional<EdgeInsets> padding;
    std::optional<double> boxSize;
    bool takesFocus = false; // the boxes in Tab order; Space ticks one, and in a single choice
                             // Left and Right choose the entry before or after
};

// A row of captioned check boxes, one per label, choosing entries by index.
class CheckBoxList : public QWidget {
    Q_OBJECT
public:
    explicit CheckBoxList(CheckBoxListParams params, QWidget *parent = nullptr);
    QList<int> selection() const { return m_selectIndexList; }
    QList<ExCheckBox *> boxes() const { return m_boxes; }
    // The selection after a tap on entry i (without reporting it).
    static QList<int> toggled(QList<int> selection, int i, bool multiple);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void changed(int i);
    void build();
    void refresh();
    CheckBoxListParams m_p;
    QList<int> m_selectIndexList;
    QWidget *m_row = nullptr;
    QList<ExCheckBox *> m_boxes;
};
