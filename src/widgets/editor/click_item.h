#pragma once
// The labelled rows whose value is chosen elsewhere: a click runs the owner's action (usually
// a picker); an optional clear button empties the choice. The select row opens a list of
// fixed options and reports the index of the chosen one.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/widget_theme.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class QAbstractButton;
class SuperRichText;

struct ClickItemParams {
    std::optional<QString> label = QString();
    QString subLabel;
    int subLabelLines = 2;
    double labelWidth = 80;
    std::optional<TextStyle> labelStyle;    // none: 13
    std::optional<TextStyle> subLabelStyle; // none: grey 11
    std::optional<QString> value = QString();
    QWidget *valueWidget = nullptr;         // shown instead of the value text, taken over
    Qt::Alignment valueAlign = Qt::AlignLeft;
    std::optional<TextStyle> valueStyle;    // none: the small bold primary style
    std::optional<QString> hint;            // none: "请选择" translated
    QWidget *leading = nullptr;             // before the label, taken over
    QWidget *trailing = nullptr;            // replaces the arrow or clear button, taken over
    bool clearable = false;
    std::function<void()> onTap;
    std::function<void()> onClear;
    std::optional<double> height;           // none: the value part is 50 high
    EdgeInsets padding;
    EdgeInsets margin;
    std::optional<Border> border;
};

class ClickItem : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kClearIcon = 0xE700;
    static constexpr char32_t kArrowIcon = 0xE70C;
    static constexpr double kValueRoom = 100; // the label never takes this from the value

    explicit ClickItem(ClickItemParams params, QWidget *parent = nullptr);

    const ClickItemParams &params() const { return m_p; }
    // The width the label column takes in the row's current width.
    double labelColumnWidth() const;
    static double labelColumnWidth(double labelWidth, double rowRoom);
    // The value button, its text (null with a value widget), and the end of the row: the
    // owner's trailing, the clear button or the arrow.
    QAbstractButton *valueButton() const { return m_valueButton; }
    SuperRichText *valueText() const { return m_valueText; }
    QWidget *labelColumn() const { return m_labelColumn; }
    ExIconButton *clearButton() const { return m_clear; }
    ExIconButton *arrow() const { return m_arrow; }
    bool showsHint() const;

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void tap();
    ClickItemParams m_p;
    QWidget *m_labelColumn = nullptr;
    QAbstractButton *m_valueButton = nullptr;
    SuperRichText *m_valueText = nullptr;
    ExIconButton *m_clear = nullptr;
    ExIconButton *m_arrow = nullptr;

protected:
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

struct ClickSelectItemParams {
    std::optional<QString> label = QString();
    QString subLabel;
    int subLabelLines = 2;
    double labelWidth = 80;
    std::optional<TextStyle> labelStyle;
    std::optional<TextStyle> subLabelStyle;
    std::optional<QString> value = QString();
    QWidget *valueWidget = nullptr;
    Qt::Alignment valueAlign = Qt::AlignLeft;
    std::optional<double> height;
    EdgeInsets padding;
    // The choices by their text form; a missing option shows as the empty text.
    QList<std::optional<QString>> options;
    std::optional<int> selectedIndex;
    std::function<QWidget *(const std::optional<QString> &option, int index)> itemBuilder;
    std::function<void(int index)> onSelected;
};

class ClickSelectItem : public ClickItem {
    Q_OBJECT
public:
    static constexpr char32_t kCheckIcon = 0xE61A;
    explicit ClickSelectItem(ClickSelectItemParams params, QWidget *parent = nullptr);
    // One entry of the list as drawn without an item builder.
    static QWidget *defaultEntry(const std::optional<QString> &option, int index, std::optional<int> selectedIndex);
    // Opens the list (what a click does).
    QCoro::Task<void> openOptions();

private:
    static ClickItemParams itemParams(const ClickSelectItemParams &p, std::function<void()> onTap);
    ClickSelectItemParams m_s;
    bool m_open = false;
};
