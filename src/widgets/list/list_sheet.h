#pragma once
// A short list opened as a page over the current screen; completes with the index of the
// entry the user tapped, or none when the sheet was closed otherwise.
#include "widgets/common_widget/box_decoration.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

// The window edge a sheet is anchored at in the compact layout; on the desktop only where the
// title goes (above the list for bottom, below it for top).
enum class SheetPosition { top, bottom };

struct ListSheetOptions {
    std::optional<QColor> backColor;                       // none: the theme's card colour
    std::optional<BorderRadius> borderRadius;              // none: all 9
    std::function<QWidget *(QWidget *context, int index)> builder;
    std::optional<QList<QWidget *>> children;              // ready entries; they return no index
    bool clickRet = true;                                  // a tap on a built entry returns its index
    int itemCount = 0;
    std::optional<double> maxHeight;                       // none: the window height
    double offsetHeight = 0;
    std::function<void()> onAdd;                           // an add button under the list
    std::optional<EdgeInsets> padding;                     // none: 10 above and below with entries
    std::optional<int> scrollToIndex;
    QWidget *titleWidget = nullptr;
};

// One built entry: a flat button around the builder's control.
class ListSheetEntry : public QAbstractButton {
    Q_OBJECT
public:
    ListSheetEntry(QWidget *content, int index, QWidget *parent = nullptr);
    int index() const { return m_index; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    int m_index;
    bool m_hover = false;
};

// The sheet's page: the panel centred (at most 400 wide, 20 free at each side), the add button
// under it; a press anywhere else on the page closes the sheet with no result.
class ShowListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 400;
    static constexpr int kSideGap = 20;
    static constexpr int kAddHeight = 60;

    ShowListWidget(SheetPosition position, ListSheetOptions options, QSize window, QWidget *parent = nullptr);

    // The sheet page that holds the widget, or nullptr.
    static ShowListWidget *of(const QWidget *widget);
    // Closes the sheet with a value (an index, or whatever the caller's controls return).
    void close(const QVariant &result = QVariant());
    // The keyboard to the first entry (or the one scrolled to).
    void focusInitial();

    // The greatest height of the list panel for a window height.
    static double maxPanelHeight(std::optional<double> maxHeight, double windowHeight, double offsetHeight);
    QWidget *panel() const { return m_panel; }
    QScrollArea *list() const { return m_scroll; }
    QList<QWidget *> entries() const { return m_entries; }
    QAbstractButton *addButton() const { return m_add; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void closed(const QVariant &result);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void layoutPanel();
    SheetPosition m_position;
    ListSheetOptions m_o;
    double m_maxPanel = 0;
    QWidget *m_panel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<QWidget *> m_entries;
    QAbstractButton *m_add = nullptr;
    bool m_closed = false;
    bool m_scrolled = false;
};

// Opens the sheet over the context's window (none: the application frame).
QCoro::Task<std::optional<int>> showListSheet(SheetPosition position, ListSheetOptions options,
                                              QWidget *context = nullptr);
