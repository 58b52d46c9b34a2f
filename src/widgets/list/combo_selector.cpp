#include "widgets/list/combo_selector.h"

#include "model/config/tp_model.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMarker = QStringLiteral("‡");

std::optional<qint64> rowId(const Json &row) {
    const Json &v = selector::member(row, QStringLiteral("id"));
    if (v.is_number_integer())
        return v.get<qint64>();
    return std::nullopt;
}

// Calls `onRight` for a press of the secondary button on the watched widget.
class RightPressFilter : public QObject {
public:
    RightPressFilter(QObject *parent, std::function<void()> onRight) : QObject(parent), m_onRight(std::move(onRight)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
            if (m_onRight)
                m_onRight();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_onRight;
};

// The popup's body: the overlay sizes a popup by its hint, so the hint is the size set.
class PopupBody : public QWidget {
public:
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

// One change of a partner's pin at a time; once it is answered the popup closes, while the
// selector is there.
template <class Change>
QCoro::Task<void> changePin(ScreenWork &work, qint64 id, Change change, std::function<void()> done) {
    const ScreenWork::Busy busy = work.once({slot::status, id});
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work.alive();
    auto answer = change(id);
    co_await self(std::move(answer));
    if (self) // answered, whatever the answer, while the selector is there
        done();
}
} // namespace

ComboSelector::ComboSelector(ComboSelectorParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("comboSelector"));
    TextEditorParams ep;
    ep.showClear = false;
    ep.autoSelection = true;
    ep.iniValue = m_p.text.value_or(QString());
    ep.height = 28;
    ep.hintText = QString();
    ep.style = textStyle(14, m_p.editable ? WidgetTheme::text() : WidgetTheme::grey());
    ep.onChanged = [this](const QString &text) { textChanged(text); };
    ep.onSubmitted = [this](const QString &) { submitted(); };
    m_editor = new TextEditor(ep);
    m_editor->setObjectName(QStringLiteral("comboField"));
    if (QWidget *f = m_editor->field())
        f->installEventFilter(this);

    ExIconButtonParams dp;
    dp.icon = kDropIcon;
    dp.iconSize = 18;
    dp.padding = EdgeInsets::all(2);
    dp.skipTraversal = true;
    dp.onPressed = [this] {
        m_searchStr.clear();
        // The arrow takes no focus of its own: the keyboard follows the click into this field.
        if (QWidget *f = m_editor->field())
            f->setFocus(Qt::MouseFocusReason);
        showComboList();
    };
    m_drop = new ExIconButton(dp);
    m_drop->setObjectName(QStringLiteral("comboDrop"));

    FlexParams fp;
    fp.height = 30;
    fp.flexList = {1, 0};
    fp.border = Border::all(WidgetTheme::outline());
    fp.borderRadius = BorderRadius::circular(5);
    auto *field = new FlexList({m_editor, m_drop}, fp);
    field->setObjectName(QStringLiteral("comboFieldArea"));
    m_field = field;

    QList<QWidget *> items;
    if (m_p.label)
        items << m_p.label;
    items << field;
    FlexParams rp;
    rp.height = 30;
    rp.width = m_p.width;
    rp.flexList = m_p.label ? QList<int>{0, 1} : QList<int>{1};
    auto *row = new FlexList(items, rp);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(row);
}

ComboSelector::~ComboSelector() { m_overlay.close(); }

void ComboSelector::setText(const std::optional<QString> &text) {
    const QString t = text.value_or(QString());
    m_p.text = text;
    if (m_editor->text() != t)
        m_editor->controller()->setText(t);
}

bool ComboSelector::typing() const { return m_editor->text() != m_p.text.value_or(QString()); }

QCoro::Task<void> ComboSelector::loadList(bool reset) {
    if (!reset && (m_loading || m_finished))
        co_return;
    if (reset) {
        // A reset gets its own load; the one still running is dropped when it completes.
        m_listTicket = m_work.latest(slot::list);
        m_page = 1;
        m_finished = false;
        m_rows.clear();
        m_rowsFor.reset();
    }
    m_loading = true;
    const auto self = m_listTicket;
    const QString search = m_searchStr;
    if (reset && m_p.topLoader) {
        auto top = m_p.topLoader;
        std::optional<QList<Json>> pinned = co_await self(top());
        if (!self)
            co_return;
        m_pinned = pinned.value_or(QList<Json>());
    }
    if (reset && !m_pinned.isEmpty()) {
        const QString needle = search.toUpper();
        for (const Json &p : m_pinned) {
            const QString sub = selector::textOf(p, m_p.subKey).toUpper();
            const QString name = selector::textOf(p, QStringLiteral("name")).toUpper();
            if (sub.contains(needle) || name.contains(needle))
                m_rows.append(p);
        }
    }
    std::optional<QList<Json>> got;
    if (m_p.loader) {
        auto loader = m_p.loader;
        const int page = m_page;
        const std::optional<QList<Json>> answer = co_await self(loader(page, kPageSize, search));
        if (!self)
            co_return;
        got = answer;
    } else if (!self) {
        co_return;
    }
    m_loading = false;
    if (!got) {
        m_finished = true;
        m_rowsFor = search;
        co_return;
    }
    int removed = 0;
    QList<Json> kept;
    for (const Json &row : *got) {
        bool duplicate = false;
        if (const auto id = rowId(row)) {
            for (const Json &p : m_pinned)
                if (rowId(p) == id) {
                    duplicate = true;
                    break;
                }
        }
        if (duplicate)
            ++removed;
        else
            kept.append(row);
    }
    m_finished = removed + kept.size() < kPageSize;
    ++m_page;
    m_rows.append(kept);
    m_rowsFor = search;
}

QCoro::Task<void> ComboSelector::showComboList() {
    // The reset takes its ticket before its first pause: an opening overtaken by a newer load
    // (typing, clearing, Enter) shows nothing, so a late answer never reopens the list.
    auto loading = loadList(true);
    const auto ticket = m_listTicket;
    if (!co_await ticket(std::move(loading)) || !isVisible())
        co_return;
    buildPopup();
}

void ComboSelector::closePopup() {
    m_overlay.close();
    m_rowWidgets.clear();
    m_pinButtons.clear();
}

void ComboSelector::buildPopup() {
    closePopup();
    QWidget *area = m_field;
    QWidget *win = window();
    const QPoint corner = area->mapTo(win, QPoint(0, area->height())) + QPoint(0, 5);

    auto *content = new PopupBody;
    content->setObjectName(QStringLiteral("comboPopup"));
    auto *cl = new QVBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    m_listBox = new QWidget;
    m_listLayout = new QVBoxLayout(m_listBox);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_list = new QScrollArea;
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidget(m_listBox);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { listenScroll(); });
    cl->addWidget(new MousePanScroll(m_list, {KeyType::Page}));
    fillPopup();

    const int entries = int(m_rows.size()) + 1;
    const int room = std::max(kRowHeight, win->height() - corner.y());
    content->setFixedSize(area->width(), std::min(room, entries * kRowHeight));
    OverlayShowOptions o;
    o.duration = 0;
    o.width = area->width();
    o.height = content->height();
    o.alignment = Qt::AlignTop | Qt::AlignLeft;
    m_overlay.show(content, this, QPointF(corner), o);
    ++m_openings;
}

void ComboSelector::fillPopup() {
    if (!m_listLayout)
        return;
    QScrollBar *bar = m_list->verticalScrollBar();
    const int keep = bar->value();
    const QSignalBlocker block(bar);
    // Rows already built stay (a further page only appends); the last entry and the stretch
    // under it are made again.
    if (m_rowWidgets.size() > m_rows.size()) {
        selector::clearLayout(m_listLayout);
        m_rowWidgets.clear();
        m_pinButtons.clear();
    } else {
        selector::dropTail(m_listLayout, int(m_listLayout->count() - m_rowWidgets.size()));
    }
    m_notFound = nullptr;
    const TextStyle mark = textStyle(14, WidgetTheme::highlight(), true);
    for (int i = int(m_rowWidgets.size()); i < m_rows.size(); ++i) {
        const Json row = m_rows.at(i);
        SuperRichTextParams np;
        np.maxLines = 1;
        np.overflow = TextOverflow::ellipsis;
        QList<QWidget *> lines{new SuperRichText({MarkerText(kMarker, mark)},
                                                  selector::markMatches(selector::textOf(row, QStringLiteral("name")),
                                                                        m_searchStr, kMarker),
                                                  np)};
        const QString sub = selector::textOf(row, m_p.subKey);
        if (!sub.isEmpty()) {
            np.style = textStyle(11, WidgetTheme::grey());
            lines << new SuperRichText({MarkerText(kMarker, mark.withSize(11))},
                                       selector::markMatches(sub, m_searchStr, kMarker), np);
        }
        FlexParams cp;
        cp.axis = FlexAxis::column;
        cp.crossAxisAlignment = CrossAxisAlignment::start;
        cp.mainAxisAlignment = MainAxisAlignment::center;
        auto *text = new FlexList(lines, cp);
        QList<QWidget *> parts{text};
        const auto id = rowId(row);
        if (id && m_p.topLoader) {
            const bool pinnedRow = isPinned(row);
            ExIconButtonParams pp;
            pp.icon = pinnedRow ? kPinnedIcon : kPinIcon;
            pp.iconSize = 16;
            pp.color = pinnedRow ? WidgetTheme::primary() : WidgetTheme::grey();
            pp.tooltip = pinnedRow ? tt(QStringLiteral("右键取消置顶")) : tt(QStringLiteral("置顶"));
            const qint64 pid = *id;
            pp.onPressed = [this, pid] { pin(pid); };
            auto *pinButton = new ExIconButton(pp);
            pinButton->setObjectName(QStringLiteral("comboPin"));
            pinButton->setProperty("pinned", pinnedRow);
            if (pinnedRow)
                pinButton->installEventFilter(new RightPressFilter(pinButton, [this, pid] { unpin(pid); }));
            m_pinButtons.append(pinButton);
            parts << pinButton;
        }
        FlexParams rp;
        rp.flexList = parts.size() > 1 ? QList<int>{1, 0} : QList<int>{1};
        auto *content = new FlexList(parts, rp);
        ExIconButtonParams bp;
        bp.child = content;
        bp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bp.padding = EdgeInsets::symmetric(8, 2);
        bp.borderRadius = BorderRadius{};
        bp.skipTraversal = false;
        bp.onPressed = [this, row] { choose(row); };
        auto *button = new ExIconButton(bp);
        button->setObjectName(QStringLiteral("comboRow"));
        button->setFixedHeight(kRowHeight);
        button->installEventFilter(this);
        m_rowWidgets.append(button);
        m_listLayout->addWidget(button);
    }
    if (m_p.onAdd) {
        if (m_loading && !m_finished) {
            ListFooterParams fp;
            fp.loading = true;
            fp.height = kRowHeight;
            m_listLayout->addWidget(new ListFooter(fp));
        } else {
            ExIconButtonParams ap;
            ap.icon = kAddIcon;
            ap.text = tt(QStringLiteral("没找到？"));
            ap.style = ButtonInfoStyle::RIT;
            ap.color = WidgetTheme::primary();
            ap.skipTraversal = false;
            ap.onPressedTask = [this] { return notFound(); };
            m_notFound = new ExIconButton(ap);
            m_notFound->setObjectName(QStringLiteral("comboNotFound"));
            m_notFound->setFixedHeight(kRowHeight);
            m_notFound->installEventFilter(this);
            m_listLayout->addWidget(m_notFound);
        }
    }
    m_listLayout->addStretch();
    m_listBox->adjustSize();
    bar->setValue(keep);
}

void ComboSelector::listenScroll() {
    QScrollBar *bar = m_list->verticalScrollBar();
    if (bar->maximum() <= 0 || bar->value() < bar->maximum() || m_loading || m_finished)
        return;
    const ScreenWork::Ticket self = work().alive();
    [](ScreenWork::Ticket self, ComboSelector *owner) -> QCoro::Task<void> {
        if (co_await self(owner->loadList(false)))
            owner->fillPopup();
    }(self, this);
}

bool ComboSelector::isPinned(const Json &row) const {
    const auto id = rowId(row);
    if (!id)
        return false;
    for (const Json &p : m_pinned)
        if (rowId(p) == id)
            return true;
    return false;
}

void ComboSelector::textChanged(const QString &text) {
    // Every change outdates the pauses still running; only the latest text is searched.
    const ScreenWork::Ticket self = m_work.latest(slot::typing);
    if (text.isEmpty()) {
        m_searchStr.clear();
        if (m_p.onClear)
            m_p.onClear();
        showComboList();
        return;
    }
    QTimer::singleShot(kDebounceMs, this, [this, text, self] {
        if (self && isVisible()) {
            m_searchStr = text;
            showComboList();
        }
    });
}

void ComboSelector::submitted() {
    closePopup();
    // The choice belongs to the text in the field: a pause or a load still running for it (or
    // rows of an older text) is waited for with a search of this text.
    const QString text = m_editor->text();
    const bool current = text == m_searchStr && !m_loading && m_rowsFor == text;
    // With the rows at hand the choice is made at once, and it takes the focus from the field:
    // the focus moves on first, so that it ends on the next field all the same (also when the
    // owner rebuilds its controls on the choice).
    if (current && m_rows.size() == 1 && m_editor->field() && m_editor->field()->hasFocus())
        focusNextChild();
    [](ScreenWork::Ticket self, ComboSelector *owner, QString text, bool current) -> QCoro::Task<void> {
        if (!current) {
            owner->m_work.drop(slot::typing);
            owner->m_searchStr = text;
            if (!co_await self(owner->loadList(true)) || owner->m_editor->text() != text ||
                owner->m_searchStr != text || owner->m_loading)
                co_return;
        }
        const QList<Json> rows = owner->m_rows;
        if (rows.size() == 1)
            owner->choose(rows.first());
    }(work().alive(), this, text, current);
    // The editor moves the focus on to the next field.
}

void ComboSelector::choose(const Json &row) {
    closePopup();
    if (QWidget *f = QApplication::focusWidget(); f && (f == m_editor->field() || isAncestorOf(f)))
        f->clearFocus();
    m_p.text = selector::textOf(row, QStringLiteral("name"));
    m_editor->controller()->setText(*m_p.text);
    if (m_p.onSelected)
        m_p.onSelected(row);
}

QCoro::Task<void> ComboSelector::pin(qint64 id) {
    return changePin(work(), id, TpModel::setTopTp, [this] { closePopup(); });
}

QCoro::Task<void> ComboSelector::unpin(qint64 id) {
    return changePin(work(), id, TpModel::removeTopTp, [this] { closePopup(); });
}

QCoro::Task<void> ComboSelector::notFound() {
    const QString text = m_rows.isEmpty() ? m_editor->text() : QString();
    closePopup();
    if (!m_p.onAdd)
        co_return;
    auto add = m_p.onAdd;
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(add(text)))
        this->setText(this->m_p.text);
}

void ComboSelector::focusRow(int delta) {
    QList<QWidget *> targets = m_rowWidgets;
    if (m_notFound)
        targets << m_notFound;
    if (targets.isEmpty())
        return;
    const int at = int(targets.indexOf(QApplication::focusWidget()));
    const int next = at < 0 ? 0 : std::clamp(at + delta, 0, int(targets.size()) - 1);
    targets.at(next)->setFocus(Qt::OtherFocusReason);
    if (m_list)
        m_list->ensureWidgetVisible(targets.at(next), 0, 0);
}

bool ComboSelector::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_editor->field()) {
        if (key->key() != Qt::Key_Down)
            return false;
        if (!popupOpen()) {
            const ScreenWork::Ticket self = work().alive();
            [](ScreenWork::Ticket self, ComboSelector *owner) -> QCoro::Task<void> {
                if (!co_await self(owner->showComboList()))
                    co_return;
                QTimer::singleShot(kDebounceMs, owner, [self, owner] {
                    if (self && owner->popupOpen())
                        owner->focusRow(0);
                });
            }(self, this);
        } else {
            focusRow(1);
        }
        return true;
    }
    // A row of the open list.
    switch (key->key()) {
    case Qt::Key_Down:
        focusRow(1);
        return true;
    case Qt::Key_Up:
        focusRow(-1);
        return true;
    case Qt::Key_Escape:
        closePopup();
        m_editor->field()->setFocus();
        return true;
    default:
        return false;
    }
}

#include "moc_combo_selector.cpp"
