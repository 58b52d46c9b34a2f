#include "widgets/list/list_sheet.h"

#include "util/language.h"
#include "widgets/widget_theme.h"
#include "widgets/dialog/dialog_route.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr double kRadius = 9;

// The rounded panel behind the list.
class SheetPanel : public QWidget {
public:
    SheetPanel(QColor color, BorderRadius radius) : m_color(color), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRectPath(QRectF(rect()), m_radius), m_color);
    }

private:
    QColor m_color;
    BorderRadius m_radius;
};

// The add bar: card-coloured, its label in a dashed frame.
class AddButton : public QAbstractButton {
public:
    explicit AddButton(QWidget *parent = nullptr) : QAbstractButton(parent) {
        setText(QStringLiteral("+ ") + tt(QStringLiteral("增加")));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        m_splash = WidgetTheme::splash();
    }
    QSize sizeHint() const override { return QSize(200, ShowListWidget::kAddHeight); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), WidgetTheme::card());
        const QRectF frame = QRectF(rect()).adjusted(10, 10, -10, -10);
        QPen pen(m_splash, 1, Qt::DashLine);
        p.setPen(pen);
        p.drawRoundedRect(frame, 5, 5);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(frame, Qt::AlignCenter, text());
        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 1));
            p.drawRoundedRect(frame.adjusted(2, 2, -2, -2), 4, 4);
        }
    }
    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            click();
        else
            QAbstractButton::keyPressEvent(e);
    }

private:
    QColor m_splash;
};
} // namespace

// ---- ListSheetEntry

ListSheetEntry::ListSheetEntry(QWidget *content, int index, QWidget *parent) : QAbstractButton(parent), m_index(index) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (content)
        l->addWidget(content);
}

QSize ListSheetEntry::sizeHint() const { return layout()->sizeHint(); }
QSize ListSheetEntry::minimumSizeHint() const { return layout()->minimumSize(); }

void ListSheetEntry::paintEvent(QPaintEvent *) {
    if (!m_hover && !isDown() && !hasFocus())
        return;
    QPainter p(this);
    QColor c = palette().color(QPalette::Text);
    c.setAlphaF(isDown() ? 0.12 : 0.06);
    p.fillRect(rect(), c);
}

void ListSheetEntry::keyPressEvent(QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        return;
    case Qt::Key_Down:
        focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    default:
        QAbstractButton::keyPressEvent(e);
    }
}

void ListSheetEntry::enterEvent(QEnterEvent *) {
    m_hover = true;
    update();
}

void ListSheetEntry::leaveEvent(QEvent *) {
    m_hover = false;
    update();
}

// ---- ShowListWidget

double ShowListWidget::maxPanelHeight(std::optional<double> maxHeight, double windowHeight, double offsetHeight) {
    return std::min(maxHeight.value_or(windowHeight), windowHeight * 0.8 - offsetHeight);
}

ShowListWidget::ShowListWidget(SheetPosition position, ListSheetOptions options, QSize window, QWidget *parent)
    : QWidget(parent), m_position(position), m_o(std::move(options)) {
    setFocusPolicy(Qt::StrongFocus);
    resize(window);
    auto *panel = new SheetPanel(m_o.backColor.value_or(WidgetTheme::card()), m_o.borderRadius.value_or(BorderRadius::circular(kRadius)));
    panel->setParent(this);
    m_panel = panel;
    auto *col = new QVBoxLayout(m_panel);
    col->setSpacing(0);
    col->setContentsMargins(
        m_o.padding.value_or(m_o.itemCount > 0 ? EdgeInsets::symmetric(0, 10) : EdgeInsets()).margins());

    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setSpacing(0);
    listLayout->setContentsMargins(0, 0, 0, 0);
    if (m_o.children) {
        listLayout->setContentsMargins(0, 5, 0, 5);
        for (QWidget *child : std::as_const(*m_o.children)) {
            if (!child)
                continue;
            listLayout->addWidget(child);
            m_entries.append(child);
        }
    } else {
        for (int i = 0; i < m_o.itemCount; ++i) {
            QWidget *content = m_o.builder ? m_o.builder(this, i) : nullptr;
            auto *entry = new ListSheetEntry(content, i);
            if (!content)
                entry->setMinimumHeight(0);
            connect(entry, &QAbstractButton::clicked, this, [this, i] {
                if (m_o.clickRet)
                    close(i);
            });
            listLayout->addWidget(entry);
            m_entries.append(entry);
        }
    }
    listLayout->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    m_scroll->setWidget(list);

    if (m_o.titleWidget && m_position == SheetPosition::bottom)
        col->addWidget(m_o.titleWidget);
    col->addWidget(m_scroll, 1);
    if (m_o.titleWidget && m_position == SheetPosition::top)
        col->addWidget(m_o.titleWidget);

    if (m_o.onAdd) {
        m_add = new AddButton(this);
        connect(m_add, &QAbstractButton::clicked, this, [this] {
            // The sheet stays open.
            if (m_o.onAdd)
                m_o.onAdd();
        });
    }
    layoutPanel();
}

ShowListWidget *ShowListWidget::of(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *page = qobject_cast<ShowListWidget *>(const_cast<QWidget *>(w)))
            return page;
    return nullptr;
}

void ShowListWidget::close(const QVariant &result) {
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed(result);
    if (DialogRoute *route = DialogRoute::of(this))
        route->pop(result);
}

void ShowListWidget::layoutPanel() {
    const QWidget *win = window();
    const double windowHeight = win && win != this ? win->height() : height();
    m_maxPanel = maxPanelHeight(m_o.maxHeight, windowHeight, m_o.offsetHeight);
    const int w = std::max(0, std::min(kMaxWidth, width() - 2 * kSideGap));
    // Shrink-wrapped: as high as the entries, within the greatest height.
    const QMargins m = m_panel->layout()->contentsMargins();
    QWidget *list = m_scroll->widget();
    int content = list->hasHeightForWidth() ? list->heightForWidth(w) : list->sizeHint().height();
    if (m_o.titleWidget)
        content += m_o.titleWidget->sizeHint().height();
    const int h = std::max(0, std::min(int(content + m.top() + m.bottom()), int(m_maxPanel)));
    const int addH = m_add ? kAddHeight : 0;
    const int x = (width() - w) / 2;
    const int y = std::max(0, (height() - h - addH) / 2);
    m_panel->setGeometry(x, y, w, h);
    if (m_add)
        m_add->setGeometry(x, y + h, w, addH);
}

QSize ShowListWidget::sizeHint() const {
    return QSize(kMaxWidth + 2 * kSideGap, m_panel->height() + (m_add ? kAddHeight : 0));
}

void ShowListWidget::resizeEvent(QResizeEvent *) { layoutPanel(); }

void ShowListWidget::focusInitial() {
    if (m_entries.isEmpty())
        return;
    int at = 0;
    if (m_o.scrollToIndex && !m_o.children)
        at = std::clamp(*m_o.scrollToIndex, 0, int(m_entries.size()) - 1);
    if (m_entries[at]->focusPolicy() & Qt::TabFocus)
        m_entries[at]->setFocus(Qt::OtherFocusReason);
}

void ShowListWidget::showEvent(QShowEvent *) {
    layoutPanel();
    if (m_o.scrollToIndex && !m_o.children && !m_scrolled && !m_entries.isEmpty()) {
        m_scrolled = true;
        // After the first frame, bring the entry two past the given one into view.
        QTimer::singleShot(0, this, [this] {
            const int target = std::clamp(*m_o.scrollToIndex + 2, 0, int(m_entries.size()) - 1);
            m_scroll->ensureWidgetVisible(m_entries[target], 0, 0);
        });
    }
}

void ShowListWidget::mousePressEvent(QMouseEvent *e) {
    // A press that no entry or button took.
    e->accept();
    close();
}

void ShowListWidget::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

QCoro::Task<std::optional<int>> showListSheet(SheetPosition position, ListSheetOptions options, QWidget *context) {
    QWidget *host = context ? context->window() : DialogRoute::defaultHost();
    if (!host)
        co_return std::nullopt;
    // An in-app window over the dimmed frame; a press beside it closes it.
    auto *page = new ShowListWidget(position, std::move(options), host->size());
    DialogRouteOptions route;
    route.kind = DialogRouteOptions::Kind::window;
    route.barrierDismissible = true;
    DialogRoute *r = DialogRoute::push(page, route, host);
    page->focusInitial();
    const QVariant result = co_await r->result();
    if (!result.isValid() || (result.typeId() != QMetaType::Int && result.typeId() != QMetaType::LongLong))
        co_return std::nullopt;
    co_return result.toInt();
}

#include "moc_list_sheet.cpp"
