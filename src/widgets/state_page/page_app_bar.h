#pragma once
// The title bar of list and detail pages: the title (centred or at the start), the header
// actions at the right end, and a back button while the page is shown in a route.
#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

class ExIconButton;

struct PageAppBarParams {
    QWidget *title = nullptr;
    bool centerTitle = true;
    QList<QWidget *> actions;
    std::optional<QColor> background; // none: the theme's title bar colour
    double height = 56;
};

class PageAppBar : public QWidget {
    Q_OBJECT
public:
    explicit PageAppBar(PageAppBarParams params, QWidget *parent = nullptr);
    QWidget *titleWidget() const { return m_title; }
    QWidget *actionsBox() const { return m_actions; }
    // Shown while the page lies in a route that can be left.
    ExIconButton *backButton() const { return m_back; }
    QColor background() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    PageAppBarParams m_p;
    QWidget *m_title = nullptr;
    QWidget *m_actions = nullptr;
    ExIconButton *m_back = nullptr;
};
