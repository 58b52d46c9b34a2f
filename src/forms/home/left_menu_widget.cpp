#include "forms/home/left_menu_widget.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/home/module_model.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/state_notify.h"
#include "util/toast.h"
#include "util/url_encrypt_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/share_chooser.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QStackedWidget>
#include <cstdlib>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr QRgb kGrey = 0xFFA5A5A5;

MenuItem mod(qint64 id, bool window = false) { return {MenuItem::Kind::module, id, window}; }
MenuItem win(qint64 id) { return mod(id, true); }
MenuItem bill(qint64 type) { return {MenuItem::Kind::bills, type, false}; }

QList<MenuItem> mods(std::initializer_list<qint64> ids) {
    QList<MenuItem> out;
    for (qint64 id : ids)
        out << mod(id);
    return out;
}

QList<MenuItem> bills(std::initializer_list<qint64> types) {
    QList<MenuItem> out;
    for (qint64 t : types)
        out << bill(t);
    return out;
}

std::optional<bool> typeOpen(qint64 id) {
    if (id == 105)
        return Firm::config ? Firm::config->colorTypeOpen : true;
    if (id == 106)
        return Firm::config ? Firm::config->sizeTypeOpen : true;
    return std::nullopt;
}

} // namespace

MenuEntry::MenuEntry(const QString &text, bool enabled, QWidget *parent)
    : QLabel(text, parent), m_enabled(enabled),
      m_color(enabled ? WidgetTheme::text() : QColor::fromRgba(kGrey)) {
    setObjectName(QStringLiteral("menuEntry"));
    setTextFormat(Qt::PlainText); // module and bill type names from the service
    setContentsMargins(8, 6, 8, 6);
    setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    restyle(false);
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(ExIconButton::kLongPressMs);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        if (!m_enabled || !onLongPress)
            return;
        m_longPressed = true;
        onLongPress();
    });
}

void MenuEntry::restyle(bool hover) {
    m_hover = hover;
    QString css = QStringLiteral("color:%1;font-size:13px;border-radius:4px;").arg(m_color.name(QColor::HexArgb));
    if (hover && m_enabled)
        css += QStringLiteral("background:%1;").arg(WidgetTheme::primary().lighter(185).name());
    // The keyboard's place: a frame in the primary colour (the margin keeps the text still).
    css += hasFocus() ? QStringLiteral("border:1px solid %1;").arg(WidgetTheme::primary().name())
                      : QStringLiteral("border:1px solid transparent;");
    setStyleSheet(css);
}

void MenuEntry::focusInEvent(QFocusEvent *e) {
    QLabel::focusInEvent(e);
    restyle(m_hover);
}

void MenuEntry::focusOutEvent(QFocusEvent *e) {
    QLabel::focusOutEvent(e);
    restyle(m_hover);
}

void MenuEntry::setRefusal(const QString &why) {
    m_refusal = why;
    setToolTip(why);
}

void MenuEntry::mousePressEvent(QMouseEvent *e) {
    QLabel::mousePressEvent(e);
    m_longPressed = false;
    if (e->button() == Qt::LeftButton && m_enabled && onLongPress)
        m_longPress->start();
}

void MenuEntry::mouseReleaseEvent(QMouseEvent *e) {
    QLabel::mouseReleaseEvent(e);
    m_longPress->stop();
    const bool wasLong = std::exchange(m_longPressed, false);
    // Its panel closed on the press before (hidden, freed later): a second press of a double
    // click is part of that one.
    if (e->button() != Qt::LeftButton || wasLong || !isVisible() || !rect().contains(e->position().toPoint()))
        return;
    if (m_enabled && onClick)
        onClick();
    else if (!m_enabled && !m_refusal.isEmpty())
        Toast::show(m_refusal); // never a press that says nothing
}

namespace {
// The entry the arrow key leads to inside one panel: up and down go through the entries in the
// panel's order (column after column, as Tab does), left and right to the nearest entry of the
// column beside; none at the panel's edge.
MenuEntry *entryTowards(MenuEntry *from, int key) {
    QWidget *panel = from->parentWidget();
    if (!panel)
        return nullptr;
    QList<MenuEntry *> entries;
    for (MenuEntry *e : panel->findChildren<MenuEntry *>())
        if (e->isVisible() && e->focusPolicy() != Qt::NoFocus)
            entries << e;
    const qsizetype at = entries.indexOf(from);
    if (at < 0)
        return nullptr;
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        const qsizetype next = at + (key == Qt::Key_Down ? 1 : -1);
        return next >= 0 && next < entries.size() ? entries[next] : nullptr;
    }
    const QRect me = from->geometry();
    MenuEntry *best = nullptr;
    int bestColumn = 0, bestRow = 0;
    for (MenuEntry *e : std::as_const(entries)) {
        const QRect r = e->geometry();
        const int column = key == Qt::Key_Right ? r.left() - me.right() : me.left() - r.right();
        if (column <= 0)
            continue;
        const int row = std::abs(r.center().y() - me.center().y());
        if (!best || column < bestColumn || (column == bestColumn && row < bestRow)) {
            best = e;
            bestColumn = column;
            bestRow = row;
        }
    }
    return best;
}
} // namespace

void MenuEntry::keyPressEvent(QKeyEvent *e) {
    if (m_enabled && onClick && isVisible() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        onClick();
        return;
    }
    if (e->modifiers() == Qt::NoModifier &&
        (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up || e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
        if (MenuEntry *next = entryTowards(this, e->key()))
            next->setFocus(Qt::TabFocusReason);
        e->accept();
        return;
    }
    QLabel::keyPressEvent(e);
}

void MenuEntry::enterEvent(QEnterEvent *e) {
    QLabel::enterEvent(e);
    restyle(true);
}

void MenuEntry::leaveEvent(QEvent *e) {
    QLabel::leaveEvent(e);
    restyle(false);
}

const QList<MenuGroup> &LeftMenuWidget::groups() {
    static const QList<MenuGroup> table = [] {
        QList<MenuGroup> g;
        g << MenuGroup{QStringLiteral("货品"), 0xE779,
                       {mods({101, 108, 109, 110}), mods({102, 103, 105, 106, 107}), mods({111})}};
        g << MenuGroup{QStringLiteral("进货"), 0xE80A,
                       {mods({202, 204, 211, 203}), mods({201, 206}), mods({205, 207, 208, 209, 210, 212})}};
        g << MenuGroup{QStringLiteral("销售"), 0xE691,
                       {mods({303, 304, 318, 305}), mods({301, 302, 312}),
                        mods({306, 307, 313, 314, 316, 315, 319, 308, 309, 310, 311, 317})}};
        g << MenuGroup{QStringLiteral("库存"), 0xE7BD,
                       {mods({406, 404, 405, 403, 407, 419, 111, 401}), mods({402, 408, 409, 410, 420, 421}),
                        mods({411, 413, 414, 415, 416, 417, 418})}};
        g << MenuGroup{QStringLiteral("资金"), 0xE65A,
                       {mods({505, 506, 510, 511}), mods({501, 502, 503, 504}), mods({507, 513, 508, 509, 512})}};
        g << MenuGroup{QStringLiteral("统计"), 0xE6DB,
                       {mods({205, 207, 208, 209, 212}), mods({306, 307, 313, 308, 309, 310, 311, 314, 315, 319}),
                        mods({402, 408, 409, 410, 413, 414, 415, 416, 417, 418, 420, 421}),
                        mods({507, 513, 508, 509, 512, 422, 411, 608})}};
        g << MenuGroup{QStringLiteral("商城"), 0xE77F,
                       {{mod(704), mod(702), win(703), win(705)},
                        {win(707), win(708), win(709), win(706), MenuItem{MenuItem::Kind::share, 701, false}},
                        {mod(710), mod(711), mod(712), mod(713), win(714), win(715), win(717), mod(716)}}};
        g << MenuGroup{QStringLiteral("单据"), 0xE769,
                       {bills({0, 1, 2, 3, 4, 5, 6}), bills({7, 10, 9, 8, 11, 12}), bills({13, 14, 16, 15, 17, 18}),
                        mods({422, 513})}};
        g << MenuGroup{QStringLiteral("系统"), 0xE7AD,
                       {{win(601), mod(602), win(603), win(609), win(610), win(605), win(606)},
                        {win(604), MenuItem{MenuItem::Kind::feedback, 0, true}, MenuItem{MenuItem::Kind::about, 0, true}}}};
        return g;
    }();
    return table;
}

LeftMenuWidget::LeftMenuWidget(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LeftMenuWidget"));
    m_rail = new QVBoxLayout(this);
    m_rail->setContentsMargins(4, 8, 4, 8);
    m_rail->setSpacing(4);
    build();
    // On a turn of its own: the firm's data, which brings this at sign-in, comes while the home
    // tab is being built.
    StateNotify::inst().listen(QStringLiteral("refreshHomePage"), this, [this](const QVariant &) {
        if (isVisible())
            buildSoon();
    });
}

LeftMenuWidget::~LeftMenuWidget() {
    m_sheet.close();
    StateNotify::inst().cancel(QStringLiteral("refreshHomePage"), this);
}

void LeftMenuWidget::buildSoon() {
    inTurns(this, m_work.latest(slot::layout), [this] {
        build();
        return false;
    });
}

void LeftMenuWidget::build() {
    while (QLayoutItem *item = m_rail->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_groupButtons.clear();
    const QColor white(Qt::white);
    ExIconButtonParams t;
    // Its own glyphs: "menu_open" while expanded (not the close-all-tabs icon), "menu" folded.
    t.icon = m_expanded ? 0xE7D7 : 0xE7D2;
    t.iconSize = 23;
    t.iconColor = white;
    t.tooltip = tt(m_expanded ? QStringLiteral("收起") : QStringLiteral("展开"));
    t.skipTraversal = false;
    t.onPressed = [this] { toggle(); };
    m_toggle = new ExIconButton(t, this);
    m_toggle->setObjectName(QStringLiteral("menuToggle"));
    m_toggle->installEventFilter(this);
    m_rail->addWidget(m_toggle, 0, Qt::AlignHCenter);

    const QList<MenuGroup> &table = groups();
    for (int i = 0; i < table.size(); ++i) {
        ExIconButtonParams b;
        b.icon = table[i].icon;
        b.iconColor = white;
        b.iconSize = 20;
        b.style = ButtonInfoStyle::RIT;
        if (m_expanded && !m_compactRail) {
            b.text = QStringLiteral(" ") + tt(table[i].label);
            b.textStyle = textStyle(14, white);
        }
        b.tooltip = tt(table[i].label);
        b.padding = EdgeInsets::symmetric(6, m_compactRail ? 1 : 10);
        b.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        b.skipTraversal = false; // the menu is reached by the keyboard too (Tab, F10)
        b.onPressed = [this, i] {
            showGroup(i, true);
            // Opened from the keyboard: the focus goes into the panel's first entry.
            if (m_groupButtons.value(i) && m_groupButtons[i]->hasFocus())
                if (const QList<MenuEntry *> entries = panelEntries(); !entries.isEmpty())
                    for (MenuEntry *e : entries)
                        if (e->focusPolicy() != Qt::NoFocus) {
                            e->setFocus(Qt::TabFocusReason);
                            break;
                        }
        };
        auto *btn = new ExIconButton(b, this);
        btn->setObjectName(QStringLiteral("menuGroup"));
        btn->setProperty("groupIndex", i);
        // The button's own focus tint is dark on a dark rail: the keyboard's place is a light
        // frame over it.
        auto *ring = new QFrame(btn);
        ring->setObjectName(QStringLiteral("menuGroupFocus"));
        ring->setAttribute(Qt::WA_TransparentForMouseEvents);
        ring->setStyleSheet(QStringLiteral("#menuGroupFocus{border:2px solid white;border-radius:5px;"
                                           "background:rgba(255,255,255,50);}"));
        ring->hide();
        btn->installEventFilter(this);
        m_rail->addWidget(btn);
        m_groupButtons << btn;
    }
    m_rail->addStretch(1);

    m_logoArea = new QWidget(this);
    m_logoArea->setObjectName(QStringLiteral("menuLogo"));
    m_logoArea->setCursor(Qt::PointingHandCursor);
    m_logoArea->installEventFilter(this);
    auto *logoLay = new QVBoxLayout(m_logoArea);
    logoLay->setContentsMargins(0, 0, 0, 0);
    auto *logo = new QLabel(m_logoArea);
    const QPixmap pm(QStringLiteral(":/assets/images/logo.png"));
    if (!pm.isNull())
        logo->setPixmap(pm.scaledToWidth(55, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    logoLay->addWidget(logo);
    m_version = new QLabel(QStringLiteral("v ") + QCoreApplication::applicationVersion(), m_logoArea);
    m_version->setObjectName(QStringLiteral("menuVersion"));
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setStyleSheet(QStringLiteral("color:white;font-size:11px;"));
    logoLay->addWidget(m_version);
    m_rail->addWidget(m_logoArea);
    fitRail();

    setAttribute(Qt::WA_StyledBackground, true);
    if (WidgetTheme::isDark())
        setStyleSheet(QStringLiteral("#LeftMenuWidget{background:#2B2B2B;border-radius:10px;}"));
    else {
        const QColor deep = WidgetTheme::deepPrimary();
        QColor top = deep;
        top.setAlphaF(0.9);
        setStyleSheet(QStringLiteral("#LeftMenuWidget{border-radius:10px;background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
                                     "stop:0 %1,stop:1 %2);}")
                          .arg(top.name(QColor::HexArgb), deep.name(QColor::HexArgb)));
    }
}

void LeftMenuWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitRail();
}

int LeftMenuWidget::railNeed() const {
    const QMargins margins = m_rail->contentsMargins();
    int need = margins.top() + margins.bottom();
    for (int i = 0; i < m_rail->count(); ++i)
        if (QWidget *w = m_rail->itemAt(i)->widget(); w && w != m_logoArea)
            need += w->sizeHint().height() + m_rail->spacing();
    return need;
}

void LeftMenuWidget::fitRail() {
    if (!m_logoArea)
        return;
    const int need = railNeed();
    if (!m_compactRail) {
        m_roomyNeed = need;
        m_roomyWidth = sizeHint().width();
    }
    // Rebuilt on a later turn: this runs inside a resize or a build.
    // Too low or too narrow for the captions: the buttons show their icons only (the tooltip
    // names them), closer together.
    const bool compact = height() < m_roomyNeed || (m_expanded && width() < m_roomyWidth);
    if (compact != m_compactRail && height() > 0) {
        m_compactRail = compact;
        buildSoon();
        return;
    }
    m_logoArea->setVisible(height() >= need + m_logoArea->sizeHint().height());
}

void LeftMenuWidget::toggle() {
    m_expanded = !m_expanded;
    closePanel();
    build();
}

namespace {
// The shop's share chooser: a web-shop link or the mini-program's home page.
QCoro::Task<void> leftMenuShareMall() {
    const QString firmName = Firm::data.firmName;
    // Named, not temporaries of the co_await (the compiler destroys such captures twice).
    const auto miniProgram = [firmName] {
        const QString path = QStringLiteral("pages/home/index?firmId=") + QString::number(Firm::data.firmId.value_or(0)) +
                             QStringLiteral("&server=") + ServerArea::currArea().key;
        CommonModel::shareWechatMall(firmName + tt(QStringLiteral("在线商城")), path);
    };
    const auto webMall = [firmName] {
        CommonModel::shareWebMall(UrlEncryptUtil::generateShareUrl(),
                                  firmName + QLatin1Char('\n') + tt(QStringLiteral("网页商城")));
    };
    co_await shareDialog(miniProgram, webMall, tt(QStringLiteral("分享商城")));
}
} // namespace

bool LeftMenuWidget::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut || event->type() == QEvent::Resize) {
        if (auto *btn = qobject_cast<ExIconButton *>(watched); btn && m_groupButtons.contains(btn))
            if (auto *ring = btn->findChild<QFrame *>(QStringLiteral("menuGroupFocus"), Qt::FindDirectChildrenOnly)) {
                ring->setGeometry(btn->rect());
                ring->setVisible(btn->hasFocus());
                ring->raise();
            }
    }
    if (event->type() == QEvent::KeyPress && watched == m_sheet.popup() &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape leaves the panel for the group's button, where the keyboard came from.
        const int group = m_shownGroup;
        closePanel();
        if (ExIconButton *btn = m_groupButtons.value(group))
            btn->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (event->type() == QEvent::Leave && watched == m_sheet.popup()) {
        // A question asked from the panel (a long press) takes the pointer: the panel stays.
        QTimer::singleShot(0, this, [this] {
            if (!DialogRoute::top())
                closePanel();
        });
    } else if (event->type() == QEvent::Enter) {
        if (watched == m_toggle || watched == m_logoArea) {
            closePanel();
        } else if (auto *btn = qobject_cast<ExIconButton *>(watched); btn && m_groupButtons.contains(btn)) {
            showGroup(btn->property("groupIndex").toInt());
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_logoArea) {
        // As "关于我们" does: a page not built yet opens as a window that says so, never nothing.
        FormRoutes::instance().to(FormRouteList::buildForm(route::AboutPage));
    }
    return QWidget::eventFilter(watched, event);
}

MenuEntry *LeftMenuWidget::entryFor(const MenuItem &item, QWidget *parent) const {
    auto *self = const_cast<LeftMenuWidget *>(this);
    switch (item.kind) {
    case MenuItem::Kind::module: {
        const ModuleData *m = Firm::moduleList.find(item.id);
        if (!m)
            return nullptr;
        if (const std::optional<bool> open = typeOpen(item.id); open && !*open)
            return nullptr;
        const QString text = (item.id == 105 || item.id == 106) ? ModuleModel::shownName(*m) : m->name.value_or(QString());
        auto *e = new MenuEntry(text, m->power.value_or(false), parent);
        if (!m->power.value_or(false))
            e->setRefusal(tt(QStringLiteral("你没有权限进入此模块！")));
        e->moduleId = item.id;
        const qint64 id = item.id;
        const bool window = item.window;
        e->onClick = [self, id, window] { self->openModule(id, window); };
        // Held: the module joins the home page's frequent ones (one already there stays); the
        // panel stays open.
        e->onLongPress = [id] {
            if (const ModuleData *m = Firm::moduleList.find(id); m && m->power.value_or(false) && !m->sortId)
                ModuleServices::changeOften(*m, false);
        };
        return e;
    }
    case MenuItem::Kind::bills: {
        const QString text = item.id == 0 ? tt(QStringLiteral("全部")) : Firm::billTypeName(item.id);
        auto *e = new MenuEntry(text, true, parent);
        const qint64 type = item.id;
        e->onClick = [self, type, text] {
            // The types only narrow the bill centre: the right is the one of the bill-centre module,
            // which keeps no type of its own (a map of types would match no module).
            RouteArgs args;
            if (type != 0)
                args["typeList"] = RouteArgs::array({type});
            if (!Firm::findModule(route::BillListForm.text(), RouteArgs()).id) {
                Toast::show(tt(QStringLiteral("功能暂未开放"))); // never a click that does nothing
                return;
            }
            // The tab says which bills it lists; "全部" keeps the bill centre's name.
            FormRoutes::newTab(FormRouteList::buildForm(route::BillListForm, args), route::BillListForm,
                               type != 0 && !text.isEmpty() ? std::optional<QString>(text) : std::nullopt);
            self->closePanel();
        };
        return e;
    }
    case MenuItem::Kind::share: {
        const ModuleData *m = Firm::moduleList.find(701);
        if (!m)
            return nullptr;
        const bool power = m->power.value_or(false);
        auto *e = new MenuEntry(tt(QStringLiteral("分享商城")), power, parent);
        if (!power)
            e->setRefusal(tt(QStringLiteral("你没有权限进入此模块！")));
        e->onClick = [self] {
            self->closePanel();
            leftMenuShareMall();
        };
        return e;
    }
    case MenuItem::Kind::feedback:
    case MenuItem::Kind::about: {
        const bool feedback = item.kind == MenuItem::Kind::feedback;
        auto *e = new MenuEntry(tt(feedback ? QStringLiteral("意见反馈") : QStringLiteral("关于我们")), true, parent);
        const RouteName &route = feedback ? route::FeedBackPage : route::AboutPage;
        e->onClick = [self, &route] {
            self->closePanel();
            FormRoutes::instance().to(FormRouteList::buildForm(route));
        };
        return e;
    }
    }
    return nullptr;
}

void LeftMenuWidget::openModule(qint64 id, bool window) {
    const ModuleData *m = Firm::moduleList.find(id);
    if (!m)
        return;
    const QString name = m->formNames.split(QLatin1Char(',')).value(0).trimmed();
    if (name.isEmpty()) {
        Toast::show(tt(QStringLiteral("功能暂未开放")));
        return;
    }
    const RouteArgs args = m->formArguments.value_or(RouteArgs());
    if (window) {
        const RouteBuilder *b = Routes::routesList.find(QLatin1Char('/') + name);
        QWidget *page = b ? (*b)(Routes::navigator(), args) : nullptr;
        if (!page) {
            Toast::show(tt(QStringLiteral("功能暂未开放")));
            return;
        }
        ToOptions o;
        o.arguments = args;
        FormRoutes::instance().to(page, o);
    } else {
        FormRoutes::instance().openNamed(name, args);
    }
    closePanel();
}

QWidget *LeftMenuWidget::buildPanel(int index) const {
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("menuPanel"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(16);
    for (const QList<MenuItem> &column : groups().value(index).columns) {
        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        for (const MenuItem &item : column)
            if (MenuEntry *e = entryFor(item, panel))
                col->addWidget(e);
        col->addStretch(1);
        row->addLayout(col);
    }
    return panel;
}

void LeftMenuWidget::showGroup(int index, bool clicked) {
    if (index < 0 || index >= m_groupButtons.size())
        return;
    closePanel();
    QWidget *panel = buildPanel(index);
    ExIconButton *btn = m_groupButtons[index];
    QWidget *win = window();
    const QPoint at = btn->mapTo(win, QPoint(btn->width() + (clicked ? 5 : 2), 0));
    OverlayShowOptions o;
    o.height = 200;
    o.duration = 160;
    o.borderRadius = BorderRadius{0, 8, 8, 8};
    m_sheet.show(panel, win, QPointF(at), o);
    m_sheet.tag = QString::number(index);
    m_shownGroup = index;
    if (QWidget *card = m_sheet.popup())
        card->installEventFilter(this);
}

void LeftMenuWidget::focusMenu() {
    if (!m_groupButtons.isEmpty())
        m_groupButtons.first()->setFocus(Qt::ShortcutFocusReason);
}

void LeftMenuWidget::closePanel() {
    m_sheet.close();
    m_shownGroup = -1;
}

QWidget *LeftMenuWidget::panel() const { return m_sheet.popup(); }

QList<MenuEntry *> LeftMenuWidget::panelEntries() const {
    QWidget *p = m_sheet.popup();
    return p ? p->findChildren<MenuEntry *>() : QList<MenuEntry *>();
}

#include "moc_left_menu_widget.cpp"
