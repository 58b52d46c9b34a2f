#pragma once
// The base of the paged list screens: a subclass gives its title, the request for one page
// and the look of one row; the base loads page 1 when shown, the next page at the end of the
// scroll, page 1 again on a pull down, and shows the loading footer, the empty state and a
// back-to-top button.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/state_page/paged_page_base.h"

#include <QCoroTask>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <optional>

class PageAppBar;
class QScrollBar;
class QVBoxLayout;
class QVariantAnimation;

// A flat pressable row: the press and hover colour under its content, a tap and a long press.
class ListRowArea : public QWidget {
    Q_OBJECT
public:
    ListRowArea(QWidget *content, QColor pressColor, std::function<void()> onTap,
                std::function<void()> onLongPress, QWidget *parent = nullptr);
    QWidget *content() const { return m_content; }
    bool highlighted() const { return m_hover || m_down; }
    static constexpr int kLongPressMs = 500;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    QWidget *m_content;
    QColor m_pressColor;
    std::function<void()> m_onTap;
    std::function<void()> m_onLongPress;
    class QTimer *m_longPress = nullptr;
    bool m_down = false;
    bool m_longPressed = false;
    bool m_hover = false;
};

// The round button that jumps a list back to its top; it grows and shrinks as it shows and hides.
class BackTopButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIcon = 0xE6C0;
    static constexpr int kSize = 40;
    static constexpr int kAnimationMs = 400;
    explicit BackTopButton(std::function<void()> onPressed, QWidget *parent = nullptr);
    void setShown(bool shown);
    bool shown() const { return m_shown; }
    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    std::function<void()> m_onPressed;
    QVariantAnimation *m_anim;
    double m_scale = 0;
    bool m_shown = false;
};

// A scroll area that can be as high as its content.
class ShrinkScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit ShrinkScrollArea(QWidget *parent = nullptr);
    bool shrink = true;
    QSize sizeHint() const override;
};

// Pulling a list down from its top by this much reloads it.
inline constexpr int kPullToRefresh = 60;

// Watches a scroll area for a pull down from its top (mouse or touch drag) and for wheel
// turns at its end, which count as scrolls to the end even when nothing moves.
class ScrollGestures : public QObject {
    Q_OBJECT
public:
    explicit ScrollGestures(QAbstractScrollArea *view);
    ~ScrollGestures() override;
    std::function<void()> onPullDown;
    std::function<void()> onScrollEndAttempt;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool pointer(QWidget *w, QEvent *e);
    QPointer<QAbstractScrollArea> m_view;
    bool m_down = false;
    bool m_fromTop = false;
    double m_startY = 0;
    double m_pulled = 0;
};

class ListPageStateBase : public PagedPageBase {
    Q_OBJECT
public:
    explicit ListPageStateBase(QWidget *parent = nullptr);
    ~ListPageStateBase() override;

    // Settings: a subclass may change them in its constructor or in initialData.
    bool showAppBar = true;
    bool titleCentered = true;
    std::optional<QColor> headerColor;
    double headerBandHeight = 100;
    // The text element of the empty state; null: an empty list shows nothing.
    std::function<QWidget *()> emptyText;
    bool shrinkList = true;
    std::optional<EdgeInsets> listPadding;
    std::optional<EdgeInsets> listMargin;
    double listRadius = 10;
    QColor listColor;
    // None: one shadow in the theme's shadow colour, blur 10; an empty list: no shadow.
    std::optional<QList<BoxShadow>> listShadows;
    QColor pressColor;
    bool showBackTop = true;
    std::optional<bool> resizeForKeyboard;

    // What the screen shows, for its subclasses and tests.
    QScrollArea *listView() const { return m_scroll; }
    QWidget *rowsBox() const { return m_rowsBox; }
    QWidget *emptyWidget() const { return m_empty; }
    QWidget *loadingFooter() const { return m_footer; }
    PageAppBar *appBar() const { return m_appBar; }
    BackTopButton *backTopButton() const { return m_backTop; }
    QWidget *listPanel() const { return m_panel; }
    bool showTop() const { return m_showTop; }
    // The row widget at an index (null when not built).
    ListRowArea *rowWidget(int index) const;
    int builtRowCount() const { return int(m_rowWidgets.size()); }

Q_SIGNALS:
    // The back-to-top button shows or hides (`showTop` changed).
    void scrollChanged();

protected:
    // What a subclass gives.
    virtual QWidget *title() = 0;
    virtual void onShow() {}
    virtual void onBeforeRebuild() {}
    virtual void onCompleteLoad() {}
    virtual QList<QWidget *> buildHeaderActions() { return {}; }
    virtual QWidget *buildListHead() { return nullptr; }
    virtual QWidget *buildListFooter() { return nullptr; }
    virtual QWidget *buildPositionWidget() { return nullptr; }
    virtual QWidget *buildListFirstWidget() { return nullptr; }
    virtual QWidget *buildListLastWidget() { return nullptr; }
    virtual QWidget *buildListSideWidget() { return nullptr; }

    // The typed rows, given by ListPageState<T>.
    virtual int rowCount() const = 0;
    virtual QWidget *buildRowContent(int index) = 0;
    virtual void pressRow(int index) = 0;
    virtual QCoro::Task<void> longPressRow(int index) = 0;

    void startScreen() override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void build();
    void listenScroll();
    void rebuildList(int from);
    void rebuildExcept();
    void rebuildFooter();
    void styleList();
    QWidget *buildItem(int index);
    QCoro::Task<void> longPress(int index);
    void placeOverlays();

    PageAppBar *m_appBar = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_band = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QWidget *m_head = nullptr;
    QWidget *m_listFooter = nullptr;
    QWidget *m_position = nullptr;
    QWidget *m_listArea = nullptr;
    QWidget *m_side = nullptr;
    QWidget *m_panel = nullptr;
    ShrinkScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_first = nullptr;
    QWidget *m_last = nullptr;
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_footerSlot = nullptr;
    QWidget *m_footer = nullptr;
    BackTopButton *m_backTop = nullptr;
    QList<ListRowArea *> m_rowWidgets;
    bool m_showTop = false;
};

template <class T> class ListPageState : public ListPageStateBase {
protected:
    ListPagingOf<T> m_listPaging;

public:
    QList<T> &rows;
    int &page;
    int &pageSize;
    int &skippedCount;
    bool &finished;
    bool &loading;

    explicit ListPageState(QWidget *parent = nullptr)
        : ListPageStateBase(parent), rows(m_listPaging.rows), page(m_listPaging.page),
          pageSize(m_listPaging.pageSize), skippedCount(m_listPaging.skippedCount),
          finished(m_listPaging.finished), loading(m_listPaging.loading) {
        m_listPaging.fetch = [this](int p) { return loadPageData(p); };
        m_listPaging.onBeforeRebuild = [this] { onBeforeRebuild(); };
        m_listPaging.onCompleteLoad = [this] { onCompleteLoad(); };
        attachPaging(&m_listPaging);
    }

    QCoro::Task<void> loadListData(bool refresh) override { return m_listPaging.load(refresh); }

protected:
    // The rows of a page (from 1); an empty list when there are none, none when it could not
    // be read (the model has told the user why).
    virtual QCoro::Task<std::optional<QList<T>>> loadPageData(int page) = 0;
    virtual QWidget *buildListItem(int index, const T &row) = 0;
    virtual void onPressedItem(const T &row) { Q_UNUSED(row); }
    virtual QCoro::Task<void> onLongPressItem(const T &row) {
        Q_UNUSED(row);
        co_return;
    }

    int rowCount() const override { return int(rows.size()); }
    QWidget *buildRowContent(int index) override {
        if (index < 0 || index >= rows.size())
            return nullptr;
        return buildListItem(index, rows.at(index));
    }
    void pressRow(int index) override {
        if (index >= 0 && index < rows.size())
            onPressedItem(rows.at(index));
    }
    QCoro::Task<void> longPressRow(int index) override {
        if (index < 0 || index >= rows.size())
            co_return;
        const T row = rows.at(index);
        auto task = onLongPressItem(row);
        co_await std::move(task);
    }
};
