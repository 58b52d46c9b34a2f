#include "nav/form_routes.h"

#include "entity/bill/bill_type.h"
#include "nav/form_routes_list.h"
#include "nav/tab_close_guard.h"
#include "main/my_app.h"
#include "model/config/firm.h"
#include "nav/page_routes.h"
#include "util/env.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// ---- route table ----

void RouteTable::add(const QString &name, RouteBuilder builder) {
    if (const auto it = m_index.constFind(name); it != m_index.cend()) {
        m_entries[*it].second = std::move(builder);
        return;
    }
    m_index.insert(name, int(m_entries.size()));
    m_entries.append({name, std::move(builder)});
}

const RouteBuilder *RouteTable::find(const QString &name) const {
    const auto it = m_index.constFind(name);
    return it == m_index.cend() ? nullptr : &m_entries[*it].second;
}

QStringList RouteTable::names() const {
    QStringList out;
    out.reserve(m_entries.size());
    for (const auto &e : m_entries)
        out << e.first;
    return out;
}

// ---- stacked routes ----

namespace {
// A route torn down with its screen tree: the waiting caller resumes from the event loop,
// never from inside the destruction.
void completeLater(const std::shared_ptr<RouteCompletion> &completion, const QVariant &value = QVariant()) {
    if (completion->done)
        return;
    if (auto *app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [completion, value] { completion->complete(value); });
}
} // namespace

RouteTag *RouteTag::attach(QWidget *page, const QString &name) {
    RouteTag *tag = of(page);
    if (!tag)
        tag = new RouteTag(page);
    tag->name = name;
    return tag;
}

RouteTag *RouteTag::of(const QWidget *page) {
    return page ? page->findChild<RouteTag *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

RouteTag::~RouteTag() { completeLater(completion); }

QCoro::Task<QVariant> RouteTag::wait(std::shared_ptr<RouteCompletion> completion) {
    // The awaiter holds a plain pointer; `completion` keeps it alive.
    struct Awaiter {
        RouteCompletion *c;
        bool await_ready() const noexcept { return c->done; }
        void await_suspend(std::coroutine_handle<> h) { c->waiters.push_back(h); }
        QVariant await_resume() const { return c->value; }
    };
    Awaiter awaiter{completion.get()};
    QVariant v = co_await awaiter;
    co_return v;
}

// ---- Routes ----

RouteTable Routes::routesList;

namespace {
QPointer<QStackedWidget> g_testNavigator;
bool g_useTestNavigator = false;
} // namespace

Routes &Routes::inst() {
    if (ENV::isDesktop)
        return FormRoutes::instance();
    return PageRoutes::instance();
}

QStackedWidget *Routes::navigator() { return g_useTestNavigator ? g_testNavigator.data() : MyApp::navigator(); }

void Routes::setNavigatorForTests(QStackedWidget *navigator) {
    g_testNavigator = navigator;
    g_useTestNavigator = navigator != nullptr;
}

QString Routes::pageName(const QWidget *page) {
    if (!page)
        return QString();
    if (const auto *p = qobject_cast<const PlaceholderForm *>(page))
        return p->formName();
    return QString::fromLatin1(page->metaObject()->className());
}

// ---- tab model ----

FormTabController::FormTabController(QObject *parent) : QObject(parent) {}

FormTabController::~FormTabController() {
    for (const FormTab &t : std::as_const(m_tabs))
        delete t.content.data();
}

QWidget *FormTabController::selectedContent() const {
    return m_selected >= 0 && m_selected < m_tabs.size() ? m_tabs[m_selected].content.data() : nullptr;
}

void FormTabController::append(QWidget *content, const QString &text, bool closable) {
    m_tabs.append(FormTab{content, text, closable});
    const int index = int(m_tabs.size()) - 1;
    Q_EMIT tabInserted(index);
    if (m_tabs.size() == 1) {
        m_selected = 0;
        Q_EMIT selectedChanged(0);
    }
    Q_EMIT changed();
}

void FormTabController::removeAt(int index) {
    if (index < 0 || index >= m_tabs.size())
        return;
    const FormTab removed = m_tabs.takeAt(index);
    if (m_tabs.isEmpty())
        m_selected = -1;
    else if (index == m_selected || m_selected >= m_tabs.size())
        m_selected = 0;
    Q_EMIT tabRemoved(index);
    Q_EMIT selectedChanged(m_selected);
    Q_EMIT changed();
    if (QWidget *w = removed.content.data()) {
        w->hide();
        w->deleteLater();
    }
}

void FormTabController::select(int index) {
    if (index < 0 || index >= m_tabs.size())
        return;
    m_selected = index;
    Q_EMIT selectedChanged(index);
    Q_EMIT changed();
}

int FormTabController::indexOfText(const QString &text) const {
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].text == text)
            return i;
    return -1;
}

// ---- window geometry ----

WindowProvider::WindowProvider(std::optional<double> height, bool maxWindow, QSizeF constraints,
                               std::optional<double> width, QObject *parent)
    : QObject(parent), maxWindow(maxWindow), width(width), height(height) {
    reset(constraints);
}

void WindowProvider::reset(QSizeF constraints) {
    maxWidth = constraints.width();
    maxHeight = constraints.height();
    if (maxWindow)
        windWidth = maxWidth;
    else if (width)
        windWidth = *width;
    else
        windWidth = std::clamp(0.4 * maxWidth, 468.0, 688.0);
    if (maxWindow)
        windHeight = maxHeight;
    else if (height)
        windHeight = *height;
    else
        windHeight = 0.9 * maxHeight;
    reSetWindowPosition();
}

void WindowProvider::reSetWindowPosition() {
    left = (maxWidth - windWidth) / 2;
    top = (maxHeight - windHeight) / 2;
}

// ---- in-app window ----

WindowFrame::WindowFrame(QWidget *page, const ToOptions &options, QSizeF area) : m_page(page) {
    setObjectName(QStringLiteral("windowFrame"));
    setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(page);
    m_provider = new WindowProvider(options.height, options.maxWindow, area, options.width, this);
    // A page that is not built yet brings no close control of its own: the frame gives it one.
    if (qobject_cast<PlaceholderForm *>(page)) {
        ExIconButtonParams cp;
        cp.icon = 0xE7BA;
        cp.iconSize = 18;
        cp.tooltip = tt(QStringLiteral("关闭"));
        cp.skipTraversal = false;
        cp.onPressed = [this] {
            if (DialogRoute *r = route())
                r->maybePop();
        };
        m_close = new ExIconButton(cp, this);
        m_close->setObjectName(QStringLiteral("windowClose"));
        m_close->raise();
    }
}

DialogRoute *WindowFrame::route() const { return DialogRoute::of(this); }

void WindowFrame::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_close) {
        m_close->adjustSize();
        m_close->move(width() - m_close->width() - 6, 6);
        m_close->raise();
    }
    if (m_provider->maxWindow) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

WindowProvider *WindowProvider::of(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (const auto *frame = qobject_cast<const WindowFrame *>(w))
            return frame->provider();
    return nullptr;
}

// ---- FormRoutes ----

namespace {
QPointer<FormTabController> g_installedTabs;
} // namespace

FormRoutes &FormRoutes::instance() {
    static FormRoutes routes;
    return routes;
}

FormTabController &FormRoutes::formTabController() {
    static FormTabController *empty = new FormTabController();
    return g_installedTabs ? *g_installedTabs : *empty;
}

void FormRoutes::installTabController(FormTabController *controller) { g_installedTabs = controller; }

void FormRoutes::newTab(QWidget *form, const RouteName &route, const std::optional<QString> &title,
                        const RouteArgs &arguments) {
    std::unique_ptr<QWidget> owned(form);
    const QString formName = route.text();
    const ModuleData module = Firm::findModule(formName, arguments);
    if (!module.id || !Firm::modulePower(formName, arguments))
        return;
    FormTabController &tabs = formTabController();
    tabs.append(owned.release(), title.value_or(module.name.value_or(QString())));
    tabs.select(tabs.count() - 1);
}

void FormRoutes::toTab(QWidget *form, const RouteName &route) {
    std::unique_ptr<QWidget> owned(form);
    const QString moduleName = route.text();
    const ModuleData module = Firm::findModule(moduleName);
    if (!module.id || !Firm::modulePower(moduleName))
        return;
    FormTabController &tabs = formTabController();
    const QString text = module.name.value_or(QString());
    if (const int open = tabs.indexOfText(text); open >= 0) {
        tabs.select(open); // the open tab keeps its form and what was typed into it
        return;
    }
    tabs.append(owned.release(), text);
    tabs.select(tabs.count() - 1);
}

namespace {
int indexOfContent(const FormTabController &tabs, const QWidget *content) {
    for (int i = 0; content && i < tabs.count(); ++i)
        if (tabs.tabs()[i].content == content)
            return i;
    return -1;
}

// openNamed's last step: the module's open tab of that caption gives way to the new form.
QCoro::Task<void> replaceModuleTab(std::unique_ptr<QWidget> form, QString text) {
    QPointer<FormTabController> tabs = &FormRoutes::formTabController();
    // A bill with lines not saved goes only when its own close question lets it go; kept, it is
    // brought forward and the new form is dropped.
    if (const int open = tabs->indexOfText(text); open >= 0) {
        const QPointer<QWidget> content = tabs->tabs()[open].content;
        if (auto *guard = dynamic_cast<TabCloseGuard *>(content.data())) {
            tabs->select(open);
            const bool leave = co_await guard->mayCloseTab();
            if (!tabs || tabs != &FormRoutes::formTabController())
                co_return;
            const int now = indexOfContent(*tabs, content); // tabs may have moved meanwhile
            if (!leave) {
                tabs->select(now);
                co_return;
            }
            if (now >= 0)
                tabs->removeAt(now);
        } else {
            tabs->removeAt(open);
        }
    }
    tabs->append(form.release(), text);
    tabs->select(tabs->count() - 1);
}
} // namespace

void FormRoutes::openNamed(const QString &name, const RouteArgs &arguments) {
    const RouteBuilder *builder = routesList.find(QLatin1Char('/') + name);
    if (!builder) {
        Toast::show(tt(QStringLiteral("模块没有找到或不支持在此处使用")));
        return;
    }
    std::unique_ptr<QWidget> form((*builder)(navigator(), arguments));
    if (!form)
        return;
    const ModuleData module = Firm::findModule(name, arguments);
    if (!module.id || !Firm::modulePower(name, arguments))
        return;
    replaceModuleTab(std::move(form), module.name.value_or(QString()));
}

void FormRoutes::closeTab() {
    FormTabController &tabs = formTabController();
    const int i = tabs.selectedIndex();
    if (i < 0)
        return;
    tabs.removeAt(i);
    if (i - 1 >= 0)
        tabs.select(i - 1);
}

void FormRoutes::closeTab(QWidget *content) {
    FormTabController &tabs = formTabController();
    int i = -1;
    for (int k = 0; content && k < tabs.count() && i < 0; ++k) {
        const QWidget *held = tabs.tabs()[k].content.data();
        if (held && (held == content || held->isAncestorOf(content)))
            i = k;
    }
    if (i < 0 || !tabs.tabs()[i].closable)
        return;
    if (i != tabs.selectedIndex()) {
        // The user is on another tab by now: it stays the selected one.
        const QPointer<QWidget> shown = tabs.selectedContent();
        tabs.removeAt(i);
        for (int k = 0; shown && k < tabs.count(); ++k)
            if (tabs.tabs()[k].content == shown)
                tabs.select(k);
        return;
    }
    tabs.removeAt(i);
    if (i - 1 >= 0)
        tabs.select(i - 1);
}

QString FormRoutes::billFormName(BillType typeId) {
    using enum BillType;
    const BillType type = typeId;
    if (isGoodsBill(type))
        return QStringLiteral("GoodsBillForm");
    if (billTypeIn(type, {Receipt, Payment}))
        return QStringLiteral("MoneyBillForm");
    if (billTypeIn(type, {OtherIncome, Expense}))
        return QStringLiteral("ExpenseBillForm");
    if (billTypeIn(type, {AccountAdjust, AccountTransfer}))
        return QStringLiteral("AccountBillForm");
    return QString();
}

void FormRoutes::goBillForm(BillType typeId, BillFormOptions options) {
    if (typeId == BillType::Opening)
        return;
    // The bill form takes the notice away once its bill is loaded; a form that does not open
    // (or needs no loading) must not leave it on screen.
    const QPointer<QWidget> notice = showLoadingBill();
    const auto dropNotice = [&notice] {
        if (notice && notice->isVisible()) // still the toast on screen
            Toast::dismissAll();
    };
    const QString formName = billFormName(typeId);
    if (formName.isEmpty()) {
        dropNotice();
        return;
    }
    BillFormArgs args;
    args.typeId = typeId;
    args.billId = options.billId;
    args.onSavedBill = std::move(options.onSavedBill);
    args.nextBillList = std::move(options.nextBillList);
    if (formName == QLatin1String("GoodsBillForm") || formName == QLatin1String("MoneyBillForm"))
        args.tpId = options.tpId;
    const QPointer<QWidget> form = FormRouteList::billForm(formName, args);
    newTab(form, route::named(formName), Firm::billTypeName(typeId), RouteArgs{{"typeId", billTypeNumber(typeId)}});
    if (!form || qobject_cast<PlaceholderForm *>(form.data()))
        dropNotice();
}

QCoro::Task<QVariant> FormRoutes::to(QWidget *page, ToOptions options) {
    std::unique_ptr<QWidget> owned(page);
    if (!page || !Firm::modulePower(pageName(page), options.arguments))
        co_return QVariant();
    QStackedWidget *nav = navigator();
    QWidget *host = DialogRoute::defaultHost();
    if (!nav || !host)
        co_return QVariant();
    // Windows share the route stack of the dialogs, so a dialog opened from a window lies over
    // it and `back` closes whichever is on top.
    auto *frame = new WindowFrame(owned.release(), options, QSizeF(host->size()));
    WindowProvider *provider = frame->provider();
    DialogRouteOptions ro;
    ro.kind = DialogRouteOptions::Kind::window;
    ro.barrierDismissible = options.barrierDismissible;
    ro.escapeCloses = true; // no in-app window traps the user; its guard still asks
    ro.maxWindow = options.maxWindow;
    ro.width = options.width;
    ro.height = options.height;
    ro.placeWindow = [provider](QSizeF area) {
        // New constraints size and centre the window again; a dragged position is lost.
        if (area.width() != provider->maxWidth || area.height() != provider->maxHeight)
            provider->reset(area);
        return provider->rect();
    };
    ro.moveWindow = [provider](double dx, double dy) {
        provider->left += dx;
        provider->top += dy;
        provider->notify();
    };
    DialogRoute *route = DialogRoute::push(frame, ro, host);
    QObject::connect(provider, &WindowProvider::changed, route, [route] { route->relayout(); });
    route->relayout();
    QVariant result = co_await route->result();
    co_return result;
}

void FormRoutes::back(const QVariant &result) {
    if (DialogRoute *top = DialogRoute::top())
        top->pop(result);
}

QList<WindowFrame *> FormRoutes::windows() {
    QList<WindowFrame *> out;
    for (DialogRoute *r : DialogRoute::stack())
        if (auto *f = qobject_cast<WindowFrame *>(r->content()))
            out << f;
    return out;
}

QCoro::Task<QVariant> FormRoutes::replace(QWidget *page) {
    delete page;
    Toast::show(tt(QStringLiteral("桌面版不支持该调用！")));
    co_return QVariant();
}

QCoro::Task<QVariant> FormRoutes::removeUntil(QWidget *page) {
    std::unique_ptr<QWidget> owned(page);
    QStackedWidget *nav = navigator();
    if (!page || !nav)
        co_return QVariant();
    const auto open = DialogRoute::stack();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        (*it)->pop();
    RouteTag *tag = RouteTag::attach(owned.get(), QString()); // a route without a name
    nav->addWidget(owned.release());
    nav->setCurrentWidget(page);
    for (int i = nav->count() - 1; i >= 0; --i) {
        QWidget *w = nav->widget(i);
        if (w == page)
            continue;
        nav->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    page->setFocus(Qt::OtherFocusReason);
    QVariant result = co_await RouteTag::wait(tag->completion);
    co_return result;
}


#include "moc_form_routes.cpp"
