#pragma once
// The help centre: the firm's help videos by group, the other layout's last, with a search
// that filters and marks as the user types (300 ms after the last keystroke); a tap opens the
// video in the browser.
#include "entity/other/help_entity.h"

#include <QWidget>

class ExIconButton;
class QLineEdit;
class SearchDebounce;

class HelpCenterPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlayIcon = 0xE741;
    explicit HelpCenterPage(QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    SearchDebounce *debounce() const { return m_debounce; }
    // The groups in their shown order and what the list shows now.
    const QList<HelpData> &orderedGroups() const { return m_ordered; }
    const QList<HelpData> &shownGroups() const { return m_shown; }
    // How often the list was built (once when the page opens).
    int builds() const { return m_builds; }
    QList<ExIconButton *> itemRows() const;
    // Opens the item's video.
    static void openVideo(const HelpDataItems &item);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void rebuild();
    QList<HelpData> m_ordered;
    QList<HelpData> m_shown;
    QLineEdit *m_search = nullptr;
    SearchDebounce *m_debounce = nullptr;
    QWidget *m_listHolder = nullptr;
    QWidget *m_list = nullptr;
    int m_builds = 0;
    bool m_focused = false;
};
