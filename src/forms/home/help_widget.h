#pragma once
// The help panel of the home tab: the desktop help videos of the firm's help list as one row
// of thumbnails; a click plays one in the web browser, "更多" opens the help centre.
#include "entity/other/help_entity.h"

#include <QWidget>

class ExIconButton;
class SuperRichText;

class HelpWidget : public QWidget {
    Q_OBJECT
public:
    explicit HelpWidget(QWidget *parent = nullptr);

    // The items of the first help group whose title names the desktop, in their order.
    static QList<HelpDataItems> desktopItems(const QList<HelpData> &helpList);
    // The two lines of an item: its title between markers, then its description key translated.
    static QString itemText(const HelpDataItems &item);

    const QList<HelpDataItems> &items() const { return m_items; }
    QList<ExIconButton *> itemButtons() const { return m_buttons; }
    ExIconButton *moreButton() const { return m_more; }

private:
    QWidget *itemContent(const HelpDataItems &item);
    QList<HelpDataItems> m_items;
    QList<ExIconButton *> m_buttons;
    ExIconButton *m_more = nullptr;
};
