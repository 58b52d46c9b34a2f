#include "widgets/button/menu_button.h"

#include "util/language.h"
#include "widgets/widget_theme.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidgetAction>

namespace {
constexpr int kEntryHeight = 48;

// One entry of the list: the element in a 48-high row that chooses its action on a click.
class MenuEntry : public QWidget {
public:
    MenuEntry(QWidget *content, QAction *action) : m_action(action) {
        setFixedHeight(kEntryHeight);
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        auto *lay = new QHBoxLayout(this);
        lay->setContentsMargins(16, 0, 16, 0);
        lay->addWidget(content);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_action->trigger();
    }
    void paintEvent(QPaintEvent *) override {
        if (!underMouse())
            return;
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, 30));
    }

private:
    QAction *m_action;
};

// The menu's box: its colour with rounded corners.
class PopupMenu : public QMenu {
public:
    PopupMenu(QColor color, double radius) : m_color(color), m_radius(radius) {
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("popupMenu"));
        setStyleSheet(QStringLiteral("QMenu{background:transparent;border:none;padding:8px 0;}"));
    }

protected:
    void paintEvent(QPaintEvent *e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        QMenu::paintEvent(e);
    }

private:
    QColor m_color;
    double m_radius;
};

// The control's one button, filling it; a press opens the menu while the control lives.
ExIconButton *ownButton(QWidget *owner, ExIconButtonParams b, ScreenWork::Ticket self, std::function<void()> open) {
    b.onPressed = [self, open] {
        if (self)
            open();
    };
    auto *button = new ExIconButton(b);
    auto *lay = new QHBoxLayout(owner);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(button);
    return button;
}
} // namespace

QCoro::Task<std::optional<int>> showPopupMenu(QWidget *anchor, const QList<QWidget *> &entries, QColor color,
                                              double radius) {
    auto *menu = new PopupMenu(color, radius);
    auto chosen = std::make_shared<std::optional<int>>();
    for (int i = 0; i < entries.size(); ++i) {
        auto *action = new QWidgetAction(menu);
        action->setDefaultWidget(new MenuEntry(entries.at(i), action));
        QObject::connect(action, &QAction::triggered, menu, [menu, chosen, i] {
            *chosen = i;
            menu->hide();
        });
        menu->addAction(action);
    }
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    QPointer<QMenu> alive(menu);
    menu->popup(at);
    // A chosen entry is noted before the menu hides.
    co_await qCoro(menu, &QMenu::aboutToHide);
    if (alive)
        alive->deleteLater();
    co_return *chosen;
}

// ---- MenuButton

MenuButton::MenuButton(MenuButtonParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    m_menuTextList = m_p.texts;
    m_captionBox = new QWidget;
    auto *cl = new QHBoxLayout(m_captionBox);
    cl->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel;
    m_caption->setObjectName(QStringLiteral("menuCaption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    cl->addWidget(m_caption);
    if (m_p.selectedIndex >= 0 && m_p.selectedIndex < m_p.texts.size())
        setCaption(m_p.texts.at(m_p.selectedIndex));
    else
        setCaption(std::nullopt);

    ExIconButtonParams b;
    b.icon = m_p.icon;
    b.child = m_captionBox;
    b.padding = m_p.padding;
    b.iconPadding = m_p.iconPadding;
    if (m_p.iconSize)
        b.iconSize = *m_p.iconSize;
    if (m_p.alignment)
        b.alignment = *m_p.alignment;
    b.iconColor = m_p.color;
    b.color = m_p.color;
    b.style = m_p.style.value_or(ButtonInfoStyle::RTI);
    b.enabled = true;
    b.skipTraversal = true;
    m_button = ownButton(this, b, work().alive(), [this] { open(); });
}

void MenuButton::setCaption(std::optional<QString> chosen) {
    if (!m_p.showChoice) {
        m_caption->clear();
        m_caption->hide();
        m_captionBox->setFixedSize(0, 0);
        return;
    }
    if (!chosen) {
        const TextStyle grey = textStyle(13, WidgetTheme::grey());
        m_caption->setText(tt(QStringLiteral("请选择")));
        m_caption->setFont(grey.font());
        setTextColor(m_caption, grey.color);
        return;
    }
    m_caption->setText(*chosen);
    m_caption->setFont(m_p.captionTextStyle.font());
    setTextColor(m_caption, m_p.captionTextStyle.color.isValid() ? m_p.captionTextStyle.color : WidgetTheme::text());
}

QString MenuButton::captionText() const { return m_caption->isVisible() || m_p.showChoice ? m_caption->text() : QString(); }

QCoro::Task<void> MenuButton::open() {
    const ScreenWork::Ticket self = work().alive();
    if (m_p.loader) {
        const std::optional<QStringList> loaded = co_await self(m_p.loader());
        if (!loaded)
            co_return;
        m_menuTextList = *loaded;
    }
    if (!isVisible())
        co_return;
    QList<QWidget *> entries;
    for (const QString &t : std::as_const(m_menuTextList))
        entries.append(plainLabel(t, m_p.itemTextStyle));
    const QStringList shown = m_menuTextList;
    const std::optional<int> index = co_await self(
        showPopupMenu(m_button, entries, m_p.menuColor.value_or(QColor::fromRgba(0xAA000000)), m_p.menuRadius));
    if (!index)
        co_return;
    if (m_p.onSelected)
        m_p.onSelected(*index);
    if (!self)
        co_return;
    // The caption is the entry that was shown and chosen (a loader may have changed the list).
    if (m_p.showChoice)
        setCaption(*index < shown.size() ? std::optional<QString>(shown.at(*index))
                                          : std::optional<QString>(QString()));
}

// ---- PopMenuButton

PopMenuButton::PopMenuButton(std::function<QList<QWidget *>()> entries, QWidget *child, std::function<void(int)> onSelected,
                             double menuRadius, QWidget *parent)
    : QWidget(parent), m_entries(std::move(entries)), m_onSelected(std::move(onSelected)), m_radius(menuRadius) {
    ExIconButtonParams b;
    b.icon = 0xE647;
    b.iconSize = 18;
    b.iconColor = QColor::fromRgba(0xFFFB7135);
    b.color = QColor::fromRgba(0xFFFB7135);
    b.child = child;
    b.alignment = Qt::AlignRight | Qt::AlignVCenter;
    b.style = ButtonInfoStyle::RTI;
    b.padding = EdgeInsets::only(0, 5, 5, 5);
    b.iconPadding = EdgeInsets::only(0, 0, 5, 0);
    m_button = ownButton(this, b, work().alive(), [this] { open(); });
}

QCoro::Task<void> PopMenuButton::open() {
    const ScreenWork::Ticket self = work().alive();
    // Made before the await: g++ 12 mishandles a braced temporary or ?: in a co_await expression.
    const QList<QWidget *> entries = m_entries ? m_entries() : QList<QWidget *>();
    const std::optional<int> index =
        co_await self(showPopupMenu(m_button, entries, QColor::fromRgba(0xAA000000), m_radius));
    if (index && m_onSelected)
        m_onSelected(*index);
}

// ---- SelectStockMenu

namespace {
WhseData allWarehouses() {
    WhseData all;
    all.id = 0;
    all.name = tt(QStringLiteral("全部仓库"));
    return all;
}
} // namespace

SelectStockMenu::SelectStockMenu(std::function<void(qint64)> onChanged, double width, Qt::Alignment alignment,
                                 QWidget *parent)
    : QWidget(parent) {
    m_list = {allWarehouses()};
    MenuButtonParams p;
    p.icon = 0xE64F;
    p.iconSize = 22;
    p.alignment = alignment;
    p.menuColor = QColor::fromRgba(0xAA000000);
    p.style = ButtonInfoStyle::RIT;
    p.selectedIndex = 0;
    p.showChoice = true;
    p.menuRadius = 10;
    p.texts = {m_list.first().name};
    p.padding = EdgeInsets::only(5, 5, 0, 5);
    p.itemTextStyle = textStyle(13, Qt::white);
    p.captionTextStyle = textStyle(13);
    p.iconPadding = EdgeInsets::only(0, 0, 5, 0);
    const ScreenWork::Ticket self = work().alive();
    p.loader = [self, this]() -> QCoro::Task<QStringList> {
        QStringList names;
        if (!self)
            co_return names;
        QList<WhseData> list{allWarehouses()};
        if (sessionWarehouses)
            list.append(sessionWarehouses());
        this->m_list = list;
        for (const WhseData &w : std::as_const(list))
            names.append(w.name);
        co_return names;
    };
    p.onSelected = [self, this, onChanged = std::move(onChanged)](int i) {
        if (!self || i < 0 || i >= this->m_list.size())
            return;
        if (onChanged)
            onChanged(this->m_list.at(i).id.value_or(0));
    };
    m_menu = new MenuButton(p);
    setFixedWidth(qRound(width));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(10, 0, 10, 0);
    lay->addWidget(m_menu, 0, alignment);
}

#include "moc_menu_button.cpp"
