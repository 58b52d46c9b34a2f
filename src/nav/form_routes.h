#pragma once
// Navigation: the navigator of the layout (Routes), the desktop navigator with its tabs and
// in-app windows (FormRoutes), the tab model of the main form and the geometry of a window.
#include "entity/bill/bill_type.h"
#include <QCoroTask>
#include <QWidget>
#include "util/route_names.h"
#include "widgets/dialog/dialog_route.h"

#include <coroutine>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class QStackedWidget;

// Route arguments: a JSON object, or null for "no arguments".
using RouteArgs = nlohmann::ordered_json;

// Builds a new form from a named route; nullptr when the arguments do not make a form.
using RouteBuilder = std::function<QWidget *(QWidget *context, const RouteArgs &arguments)>;

// Route name -> builder, in the order the entries were added.
class RouteTable {
public:
    void add(const QString &name, RouteBuilder builder);
    void add(const RouteName &route, RouteBuilder builder) { add(route.path(), std::move(builder)); }
    bool contains(const QString &name) const { return m_index.contains(name); }
    // nullptr when the name is not in the table.
    const RouteBuilder *find(const QString &name) const;
    QStringList names() const;
    int size() const { return int(m_entries.size()); }

private:
    QList<std::pair<QString, RouteBuilder>> m_entries;
    QHash<QString, int> m_index;
};

// The named arguments of `to`. Build it in a variable before `co_await to(...)`.
struct ToOptions {
    RouteArgs arguments;             // only for the module right check
    bool barrierDismissible = false; // a click beside the window closes it
    std::optional<double> height;
    bool maxWindow = false;          // fill the navigator's area, square corners
    bool opaque = false;             // accepted, not used
    std::optional<double> width;
};

// The navigator of the current layout: FormRoutes on the desktop, PageRoutes otherwise.
class Routes {
public:
    virtual ~Routes() = default;
    static Routes &inst();

    // Opens a page over the screens; completes with the value passed to `back`, or an invalid
    // QVariant. Takes ownership of the page.
    virtual QCoro::Task<QVariant> to(QWidget *page, ToOptions options = {}) = 0;
    // Opens the route of the route table.
    void toNamed(const RouteName &route, const RouteArgs &arguments = RouteArgs()) { openNamed(route.text(), arguments); }
    // The same for a name known only at run time (a module's form name, a search result): it
    // may name no route.
    virtual void openNamed(const QString &name, const RouteArgs &arguments = RouteArgs()) = 0;
    // Closes the topmost window or page with a result; nothing when only the bottom screen is left.
    virtual void back(const QVariant &result = QVariant()) = 0;
    virtual QCoro::Task<QVariant> replace(QWidget *page) = 0;
    // Makes the page the only screen (sign-in form <-> main form). Completes when it is removed.
    virtual QCoro::Task<QVariant> removeUntil(QWidget *page) = 0;

    // The table that toNamed looks names up in (installed at start-up).
    static RouteTable routesList;
    // The stack of screens of the frame. Tests may put their own in place.
    static QStackedWidget *navigator();
    static void setNavigatorForTests(QStackedWidget *navigator);
    // The name by which modules know a screen: its class, or the form a stand-in stands for.
    static QString pageName(const QWidget *page);
};

// One tab of the main form's tab view.
struct FormTab {
    QPointer<QWidget> content;
    QString text; // caption, also what identifies a module's tab
    bool closable = true;
};

// The tab model of the main form. It owns the tabs' forms: a removed tab's form is deleted.
class FormTabController : public QObject {
    Q_OBJECT
public:
    explicit FormTabController(QObject *parent = nullptr);
    ~FormTabController() override;

    const QList<FormTab> &tabs() const { return m_tabs; }
    int count() const { return int(m_tabs.size()); }
    int selectedIndex() const { return m_selected; } // -1: none
    QWidget *selectedContent() const;

    // Appends a tab; the only tab is selected.
    void append(QWidget *content, const QString &text, bool closable = true);
    // Removes a tab whatever its closable flag. With tabs left, the first one is selected when
    // the removed tab was the selected one or the selection now lies past the end.
    void removeAt(int index);
    // Ignored outside the list.
    void select(int index);
    int indexOfText(const QString &text) const;

Q_SIGNALS:
    void tabInserted(int index);
    void tabRemoved(int index);
    void selectedChanged(int index);
    void changed();

private:
    QList<FormTab> m_tabs;
    int m_selected = -1;
};

// Geometry of one in-app window within the area it floats in. The content may move or resize
// it and then calls notify(); the window follows.
class WindowProvider : public QObject {
    Q_OBJECT
public:
    WindowProvider(std::optional<double> height, bool maxWindow, QSizeF constraints,
                   std::optional<double> width, QObject *parent = nullptr);

    double windWidth = 0;
    double windHeight = 0;
    double left = 0;
    double top = 0;
    double maxWidth = 0;  // greatest width of the area
    double maxHeight = 0; // greatest height of the area
    bool maxWindow = false;
    std::optional<double> width;
    std::optional<double> height;

    // Sizes and centres the window again for new area constraints (a dragged position is lost).
    void reset(QSizeF constraints);
    // Centres the window for its current size.
    void reSetWindowPosition();
    void notify() { Q_EMIT changed(); }
    QRectF rect() const { return QRectF(left, top, windWidth, windHeight); }

    // The provider of the window that holds the widget, or nullptr.
    static WindowProvider *of(const QWidget *widget);

Q_SIGNALS:
    void changed();
};

// The options of goBillForm.
struct BillFormOptions {
    std::optional<qint64> billId;                          // none: a new bill
    std::optional<nlohmann::ordered_json> nextBillList;    // the bills the form steps through
    std::function<void(std::optional<qint64>)> onSavedBill;
    std::optional<qint64> tpId;                            // partner put on a new bill
};

// Marks a screen of the navigator's stack as a route: its name and its completion. A route
// that goes away without a result completes with none.
class RouteTag : public QObject {
    Q_OBJECT
public:
    static RouteTag *attach(QWidget *page, const QString &name);
    static RouteTag *of(const QWidget *page);
    ~RouteTag() override;
    QString name;
    std::shared_ptr<RouteCompletion> completion = std::make_shared<RouteCompletion>();
    // Waits for the route to end; the value it ended with.
    static QCoro::Task<QVariant> wait(std::shared_ptr<RouteCompletion> completion);

private:
    explicit RouteTag(QWidget *page) : QObject(page) {}
};

// The body of an in-app window: holds the page and the window's WindowProvider, and clips
// the page to rounded corners (square ones for a window that fills the area).
class WindowFrame : public QWidget {
    Q_OBJECT
public:
    WindowFrame(QWidget *page, const ToOptions &options, QSizeF area);
    WindowProvider *provider() const { return m_provider; }
    QWidget *page() const { return m_page; }
    // The frame's own close control (only for a page that has none), or null.
    QWidget *closeControl() const { return m_close; }
    // The route that shows it.
    DialogRoute *route() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WindowProvider *m_provider = nullptr;
    QPointer<QWidget> m_page;
    QWidget *m_close = nullptr;
};

// The desktop navigator.
class FormRoutes : public Routes {
public:
    static FormRoutes &instance();

    // The controller of the main form's tab view. Before a main form installs its own this is
    // an empty controller of the navigator's.
    static FormTabController &formTabController();
    static void installTabController(FormTabController *controller);

    static void newTab(QWidget *form, const RouteName &formName, const std::optional<QString> &title = std::nullopt,
                       const RouteArgs &arguments = RouteArgs());
    static void toTab(QWidget *form, const RouteName &moduleName);
    static void closeTab();
    // Closes the tab that holds the widget, never another one and never a tab that is not
    // closable; the selection moves as for the current tab only when that tab was selected.
    static void closeTab(QWidget *content);
    static void goBillForm(BillType typeId, BillFormOptions options = {});
    // The form name and the form that a bill type opens ("" / none for types without a form).
    static QString billFormName(BillType typeId);

    QCoro::Task<QVariant> to(QWidget *page, ToOptions options = {}) override;
    void openNamed(const QString &name, const RouteArgs &arguments = RouteArgs()) override;
    void back(const QVariant &result = QVariant()) override;
    QCoro::Task<QVariant> replace(QWidget *page) override;
    QCoro::Task<QVariant> removeUntil(QWidget *page) override;

    // Open in-app windows, bottom first.
    static QList<WindowFrame *> windows();

private:
    FormRoutes() = default;
};
