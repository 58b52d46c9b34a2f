#pragma once
// The base of the detail and edit pages: a title bar with header actions (by default one save
// button), a scrolling body, Alt+S (or Ctrl+S) to save and Escape to cancel. On the desktop the page lies
// in an in-app window whose drag handle is its title.
#include "ui/util/parts_in_turns.h"
#include "util/screen_work.h"
#include "widgets/common_widget/desk_top_keyboard_press.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <optional>

class MousePanScrollView;
class PageAppBar;
class QLabel;
class QScrollArea;

class InfoPageState : public QWidget {
    Q_OBJECT
public:
    // The work this screen starts (closed: its continuations do nothing); a load takes
    // work().latest(slot::load), the save runs in its "save" slot.
    ScreenWork &work() { return m_work; }
    static constexpr int kSaveIcon = 58906;
    explicit InfoPageState(QWidget *parent = nullptr);
    ~InfoPageState() override;

    // The page's background; none: the theme's page colour.
    std::optional<QColor> backgroundColor;

    // Saves through onSaveInfo unless a save is already running (a held key or a second click).
    QCoro::Task<void> save();
    bool saving() const;
    // Leaves the page through onCancelInfo.
    void cancel();

    // Whether every part a save sends has loaded: until then save is refused and the save
    // controls are disabled, so nothing never loaded is written back.
    bool partsLoaded() const { return m_partsLoaded; }
    // The parts that failed in the last load (shown with a button that loads them again).
    const QStringList &failedParts() const { return m_failedParts; }
    // What "重新加载" runs.
    QCoro::Task<void> reloadPartsNow() { return reloadParts(); }

    PageAppBar *appBar() const { return m_appBar; }
    QScrollArea *scrollArea() const;
    QWidget *bodyWidget() const { return m_body; }
    // Parts of the body are still to come (see buildLater).
    bool bodyBuilding() const { return m_bodyParts && m_bodyParts->building(); }
    // The default save button.
    static QWidget *buildSaveButton(std::function<void()> onPressed);

protected:
    virtual QWidget *title() = 0;
    virtual QWidget *buildBody() = 0;
    virtual QCoro::Task<void> loadData() { co_return; }
    virtual QCoro::Task<void> initData();
    virtual QList<QWidget *> buildHeaderActions();
    virtual QCoro::Task<void> onSaveInfo() { co_return; }
    // Default: closes the window or page without a result.
    virtual void onCancelInfo();
    // Closes the page's own route with the value, and whatever was opened over it first; not
    // simply the topmost route, which may be a sheet opened meanwhile.
    void closeOwnRoute(const QVariant &value = {});

    // Builds the body again from the page's state (after its data came in).
    void rebuildBody();
    // The rest of a body buildBody makes in parts: each part one turn later, its widgets
    // placed above the last item of the body's box layout (its stretch or spacing).
    void buildLater(QWidget *body, QList<std::function<QList<QWidget *>()>> parts);
    // The parts of the body still to come (none: the body is whole).
    PartsInTurns *bodyParts() const { return m_bodyParts; }
    // A load of the parts a save sends starts: saving is held off.
    void setPartsLoading();
    // The load ended; empty: every part came, else the names of the parts that did not.
    void setPartsLoaded(const QStringList &failed = {});
    // One part of the load: its record, or none when it failed (the part is named and the
    // load ends there) or a later load replaced this one.
    template <class T>
    QCoro::Task<std::optional<T>> loadPart(QCoro::Task<std::optional<T>> part, QString name, ScreenWork::Ticket ticket) {
        std::optional<T> got = co_await ticket(std::move(part));
        if (!ticket)
            co_return std::nullopt;
        if (!got)
            setPartsLoaded({name});
        co_return got;
    }
    // "重新加载" on the failure bar; by default the whole load again.
    virtual QCoro::Task<void> reloadParts();
    // The controls that write (save, add, delete) held off with the save.
    void addWriteControl(QWidget *control);
    KeyEventResult handleKey(QWidget *focus, class QKeyEvent *e);

    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    ScreenWork m_work;
    void initState();
    void build();
    void guardRoute();
    void applyPartsState();

    bool m_started = false;
    bool m_escapeInFlight = false;
    PageAppBar *m_appBar = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_bodyHolder = nullptr;
    QWidget *m_body = nullptr;
    QPointer<PartsInTurns> m_bodyParts;
    bool m_partsLoaded = true;
    QStringList m_failedParts;
    QWidget *m_failBar = nullptr;
    QLabel *m_failText = nullptr;
    QList<QPointer<QWidget>> m_writeControls;
};
