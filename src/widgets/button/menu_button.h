#pragma once
// Buttons that open a drop-down list below themselves and report the chosen entry's index:
// the general menu button (its caption shows the choice), an arrow beside any element, and
// the warehouse menu.
#include "entity/base/whse_entity.h"
#include "widgets/button/ex_icon_button.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QMenu;

struct MenuButtonParams {
    QStringList texts;
    TextStyle itemTextStyle = textStyle(13, Qt::white);
    TextStyle captionTextStyle = textStyle(13);
    int selectedIndex = 0;
    std::function<void(int)> onSelected;
    int icon = 0xE647;
    bool showChoice = true;
    std::optional<double> iconSize;
    std::optional<Qt::Alignment> alignment;
    std::optional<QColor> color;
    std::optional<QColor> menuColor;
    std::optional<ButtonInfoStyle> style; // none: RTI
    double menuRadius = 10;
    EdgeInsets padding;
    std::function<QCoro::Task<QStringList>()> loader; // run before each opening
    EdgeInsets iconPadding;
};

// The drop-down list of the menu buttons: one 48-high entry per element at a global point;
// the chosen index, none when dismissed.
QCoro::Task<std::optional<int>> showPopupMenu(QWidget *anchor, const QList<QWidget *> &entries, QColor color,
                                              double radius);

class MenuButton : public QWidget {
    Q_OBJECT
public:
    explicit MenuButton(MenuButtonParams params, QWidget *parent = nullptr);
    ExIconButton *button() const { return m_button; }
    // The caption: the chosen text, "请选择" in grey, or empty with showChoice false.
    QString captionText() const;
    QStringList menuTexts() const { return m_menuTextList; }
    // What a tap does: (reload and) open the list, report and show the choice.
    QCoro::Task<void> open();

private:
    void setCaption(std::optional<QString> chosen);
    MenuButtonParams m_p;
    QStringList m_menuTextList;
    QWidget *m_captionBox = nullptr;
    class QLabel *m_caption = nullptr;
    ExIconButton *m_button = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// The orange arrow beside `child`; entries are any elements.
class PopMenuButton : public QWidget {
    Q_OBJECT
public:
    PopMenuButton(std::function<QList<QWidget *>()> entries, QWidget *child, std::function<void(int)> onSelected,
                  double menuRadius = 10, QWidget *parent = nullptr);
    ExIconButton *button() const { return m_button; }
    QCoro::Task<void> open();

private:
    std::function<QList<QWidget *>()> m_entries;
    std::function<void(int)> m_onSelected;
    double m_radius;
    ExIconButton *m_button = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// The firm's warehouses behind "全部仓库" (id 0); reports the chosen warehouse's id.
class SelectStockMenu : public QWidget {
    Q_OBJECT
public:
    // The session's warehouse list (the firm session installs it at sign-in).
    static inline std::function<QList<WhseData>()> sessionWarehouses;

    SelectStockMenu(std::function<void(qint64)> onChanged, double width = 140,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, QWidget *parent = nullptr);
    const QList<WhseData> &warehouses() const { return m_list; }
    MenuButton *menu() const { return m_menu; }

private:
    QList<WhseData> m_list;
    MenuButton *m_menu = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
