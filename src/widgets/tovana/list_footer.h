#pragma once
// What paged lists show around their rows: the empty-list placeholder, the end line (rows
// loading, or the number of rows in all) and the select-all box of multi-select lists.
#include "widgets/widget_theme.h"

#include <QWidget>
#include <functional>
#include <optional>

class ExCheckBox;
class QLabel;

class EmptyListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIcon = 0xE67C;
    // Without a text element: "没有数据" in grey at 13.6.
    explicit EmptyListWidget(QWidget *text = nullptr, QWidget *parent = nullptr);
    QWidget *textWidget() const { return m_text; }
    QColor iconColor() const;

private:
    QWidget *m_text = nullptr;
};

struct ListFooterParams {
    bool finished = false;
    bool loading = false;
    bool showTotal = true;
    qint64 total = 0;
    QWidget *endWidget = nullptr;
    TextStyle textStyle = ::textStyle(13, WidgetTheme::grey());
    double spinnerSize = 20;
    double height = 120;
};

class ListFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kSpinnerColor = 0xFFEEA300;
    explicit ListFooter(ListFooterParams params, QWidget *parent = nullptr);
    // What the line shows: nothing, the end element, the end line or the loading line.
    enum class Shown { nothing, endWidget, total, loading };
    static Shown shownFor(bool finished, bool loading, bool showTotal, bool hasEndWidget);
    Shown shown() const { return m_shown; }
    // The text of the end or loading line ("" when neither).
    QString text() const;

private:
    Shown m_shown;
    QLabel *m_label = nullptr;
};

struct SelectAllParams {
    bool value = false;
    std::function<void()> onTap;
    int count = 0;
};

class SelectAllWidget : public QWidget {
    Q_OBJECT
public:
    explicit SelectAllWidget(SelectAllParams params, QWidget *parent = nullptr);
    ExCheckBox *checkBox() const { return m_box; }
    QLabel *countLabel() const { return m_count; } // null with a count below 1
    QWidget *tapArea() const { return m_tap; }

private:
    ExCheckBox *m_box = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_tap = nullptr;
};
