#pragma once
// Ready-made buttons that give one action one look on every screen: the cancel/save pair of
// dialogs and editors, the add and filter buttons of list forms, choice buttons of filters
// and pickers, an add button with an icon, a round icon button, a dashed add button and a
// value between a decrease and an increase button.
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/flex_list.h"

#include <QWidget>
#include <functional>
#include <optional>

class ExButton;

struct SaveAndCancelParams {
    std::function<void()> onCancel;
    std::function<void()> onSave; // may start asynchronous work; not waited for
    std::optional<EdgeInsets> padding; // none: 10 left and right
    std::optional<EdgeInsets> margin;  // none: 10 above and below
    bool skipTraversal = true;
    std::optional<QString> saveCaption; // none: "保存"
    double height = 36;
    bool saveFirst = true; // which button is highlighted
};

class SaveAndCancel : public QWidget {
    Q_OBJECT
public:
    explicit SaveAndCancel(SaveAndCancelParams params, QWidget *parent = nullptr);
    ExIconButton *cancelButton() const { return m_cancel; }
    ExIconButton *saveButton() const { return m_save; }

private:
    ExIconButton *m_cancel = nullptr;
    ExIconButton *m_save = nullptr;
};

// "新增" with the add icon, filled in the deep primary colour.
ExIconButton *addBaseButton(std::function<void()> onPressed);
// The filter icon with the tooltip "筛选".
ExIconButton *filterButton(std::function<void()> onPressed);

struct SelectButtonParams {
    std::optional<QString> caption;
    bool selected = false;
    std::function<void()> onPressed;
    std::optional<double> width;
    std::optional<double> height; // none: 40
};
ExButton *selectButton(SelectButtonParams params);

// A choice whose content is a row or column of texts and icons.
ExIconButton *selectIconButton(FlexList *content, bool selected, std::function<void()> onPressed, double height);

// A flat text button whose text wraps over as many lines as it needs.
class WrapTextButton : public QWidget {
    Q_OBJECT
public:
    WrapTextButton(const QString &text, bool selected, EdgeInsets padding, std::function<void()> onPressed,
                   QWidget *parent = nullptr);
    class QLabel *label() const { return m_label; }
    bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    class QLabel *m_label = nullptr;
    bool m_selected;
    std::function<void()> m_onPressed;
};

struct AddIconButtonParams {
    double width = 100;
    QString caption;
    int icon = 0xE6E0;
    std::function<void()> onPressed;
    std::optional<EdgeInsets> margin; // none: 10
};
// A raised button 30 high: the caption, then the icon, in the highlight colour.
QWidget *addIconButton(AddIconButtonParams params);

// A shadowed circle 30 across with a white icon.
ExIconButton *circleButton(QColor color, int icon, std::function<void()> onPressed);

struct DashedButtonParams {
    std::function<void()> onPressed;
    std::optional<double> height;
    QWidget *caption = nullptr; // none: the add icon alone
    Qt::Alignment alignment = Qt::AlignCenter;
    EdgeInsets margin;
};
// A flat button inside a grey dashed outline, for "add" places.
class DashedButton : public QWidget {
    Q_OBJECT
public:
    explicit DashedButton(DashedButtonParams params, QWidget *parent = nullptr);
    ExIconButton *button() const { return m_button; }
    class DashedContainer *outline() const { return m_outline; }

private:
    ExIconButton *m_button = nullptr;
    class DashedContainer *m_outline = nullptr;
};

// A value between a decrease and an increase button.
QWidget *addDecItem(QWidget *middle, std::function<void()> onIncrease, std::function<void()> onDecrease);
