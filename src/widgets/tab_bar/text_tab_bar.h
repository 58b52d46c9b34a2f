#pragma once
// A row of text tabs of which exactly one is selected, and the fixed-height text tab.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/widget_theme.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class QLabel;

struct TextTabBarParams {
    QStringList tabs;
    std::function<void(int)> onChanged;
    EdgeInsets tabPadding;
    EdgeInsets tabMargin;
    std::optional<EdgeInsets> margin;
    std::optional<int> initialIndex;
    MainAxisAlignment alignment = MainAxisAlignment::start;
    std::optional<QColor> indicatorColor; // none: RGB.primary
    bool showIndicator = true;
    bool showCheck = false;
    std::optional<TextStyle> textStyle;
};

class TextTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCheckIcon = 0xE61A;
    static constexpr double kIndicator = 2;
    explicit TextTabBar(TextTabBarParams params, QWidget *parent = nullptr);
    int selectedIndex() const { return m_index; }
    // Selects a tab as a tap does.
    void select(int index);
    QList<ExIconButton *> tabButtons() const { return m_buttons; }
    // The style a caption is drawn in.
    TextStyle captionStyle(bool selected) const;
    QLabel *captionLabel(int index) const;
    // Whether tab `index` draws its underline (transparent otherwise).
    bool indicatorShown(int index) const;
    QWidget *checkBox(int index) const;

private:
    void refresh();
    TextTabBarParams m_p;
    int m_index = 0;
    QList<ExIconButton *> m_buttons;
    QList<QLabel *> m_labels;
    QList<QWidget *> m_checks;
    QList<class TabBox *> m_boxes;
};

// A tab 40 high with its caption centred on one line, fading out where it overflows.
class ExTab : public QWidget {
    Q_OBJECT
public:
    ExTab(QString text, std::optional<TextStyle> style = std::nullopt, double height = 40, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont font() const;
    QString m_text;
    std::optional<TextStyle> m_style;
    double m_height;
};
