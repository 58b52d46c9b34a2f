#include "widgets/tovana/goods_class_sidebar.h"

#include "model/goods/goods_class_model.h"
#include "util/language.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>

namespace {
constexpr int kFolderIcon = 0xE647;
const QString kIndent = QStringLiteral("   ");

// One row: the class name (two lines at most) with its mark, over the tree lines that join it
// to its parent and to its first child.
class ClassLineNode : public QWidget {
public:
    ClassLineNode(GoodsClassSideBar::Entry entry, bool current, QColor accent, std::function<void()> onTap)
        : m_entry(std::move(entry)), m_current(current), m_accent(accent), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("classLine"));
        setProperty("classId", m_entry->id.value_or(0));
        setProperty("current", current);
        setCursor(Qt::PointingHandCursor);
        setFixedWidth(GoodsClassSideBar::kContentWidth);
        setFixedHeight(12 + textHeight() + 12);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeData &theme = WidgetTheme::theme();
        p.fillRect(rect(), m_current ? theme.cardColor : theme.disabledColor);
        paintLines(p);
        const QRect box = textBox();
        p.setFont(font());
        p.setPen(m_current ? m_accent : WidgetTheme::text());
        QFont f = nameFont();
        p.setFont(f);
        const QString shown = elided(f, box.width());
        p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, shown);
        if (m_entry->sonCount > 0) {
            const QRectF icon(box.right() + 1, box.top(), 14, box.height());
            paintIconGlyph(p, icon, kFolderIcon, 14, m_current ? m_accent : WidgetTheme::grey());
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    int indent() const { return int(m_entry->space.size()); }
    QFont nameFont() const {
        QFont f = textStyle(13.0 - indent() / 3.0).font();
        f.setBold(m_current);
        return f;
    }
    QRect textBox() const {
        const int left = (indent() + 1) * 4;
        const int iconRoom = m_entry->sonCount > 0 ? 15 : 0;
        return QRect(left, 12, std::max(10, width() - left - 4 - iconRoom), height() - 24);
    }
    int textHeight() const {
        const int left = (indent() + 1) * 4;
        const int w = std::max(10, GoodsClassSideBar::kContentWidth - left - 4 - (m_entry->sonCount > 0 ? 15 : 0));
        const QFontMetrics fm(nameFont());
        const int lines = std::min(2, std::max(1, fm.boundingRect(QRect(0, 0, w, 1000), Qt::TextWordWrap, m_entry->name).height() /
                                                     std::max(1, fm.lineSpacing())));
        return lines * fm.lineSpacing();
    }
    // The name cut to two lines with an ellipsis.
    QString elided(const QFont &f, int width) const {
        QTextLayout layout(m_entry->name, f);
        layout.beginLayout();
        QString out;
        for (int line = 0; line < 2; ++line) {
            QTextLine l = layout.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(width);
            const QString part = m_entry->name.mid(l.textStart(), l.textLength());
            if (line == 1 && l.textStart() + l.textLength() < m_entry->name.size())
                out += QFontMetrics(f).elidedText(m_entry->name.mid(l.textStart()), Qt::ElideRight, width);
            else
                out += part;
        }
        layout.endLayout();
        return out;
    }
    void paintLines(QPainter &p) const {
        p.setPen(QPen(QColor::fromRgba(0xFFBBBBBB), 1));
        const double h = height();
        const double L = indent();
        const double a = L * 3.6;
        if (m_entry->parId.value_or(0) != 0) {
            p.drawLine(QPointF(a, 0), QPointF(a, h / 2));
            p.drawLine(QPointF(a, h / 2), QPointF(a + 3.6, h / 2));
            if (!m_entry->lastChild)
                p.drawLine(QPointF(a, h / 2), QPointF(a, h));
            if (m_entry->parentLinkLine)
                p.drawLine(QPointF(a / 2, 0), QPointF(a / 2, h));
        }
        if (m_entry->expand) {
            const double x = 10.8 + L * 3.6;
            p.drawLine(QPointF(x, h - 12.96), QPointF(x, h));
        }
    }
    GoodsClassSideBar::Entry m_entry;
    bool m_current;
    QColor m_accent;
    std::function<void()> m_onTap;
};

GoodsClassSideBar::Entry allEntry() {
    auto all = std::make_shared<GoodsClassData>();
    all->id = 0;
    all->name = tt(QStringLiteral("全部"));
    return all;
}
} // namespace

GoodsClassSideBar::GoodsClassSideBar(Params params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("GoodsClassSideBar"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("classSideBarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("#classSideBarScroll{border-top-left-radius:10px;"
                                           "border-bottom-left-radius:10px;}"));
    m_body = new QWidget;
    auto *col = new QVBoxLayout(m_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_scroll->setWidget(m_body);
    lay->addWidget(m_scroll);
    setFixedWidth(kContentWidth + m_scroll->verticalScrollBar()->sizeHint().width());
    initGoodsClass(); // not awaited
}

QCoro::Task<void> GoodsClassSideBar::initGoodsClass() {
    // A later tap makes this answer stale (its class is no longer the one chosen).
    const auto self = m_work.latest(slot::goodsClass);
    const std::optional<QList<GoodsClassData>> top = co_await self(GoodsClassModel::loadList(0));
    if (!top)
        co_return;
    QList<Entry> list{allEntry()};
    for (const GoodsClassData &c : *top)
        list.append(std::make_shared<GoodsClassData>(c));
    m_classList = list;
    m_currClass = m_classList.first();
    redraw();
}

QCoro::Task<void> GoodsClassSideBar::tap(Entry entry) {
    if (entry == m_currClass && (entry->sonCount < 1 || entry->expand)) {
        clearChild(entry);
        co_return;
    }
    m_currClass = entry;
    co_await loadGoodsClass(entry->id.value_or(0));
}

void GoodsClassSideBar::clearChild(const Entry &entry) {
    if (entry->id.value_or(0) == 0)
        return;
    deleteChildren(entry);
    entry->expand = false;
    redraw();
}

void GoodsClassSideBar::deleteChildren(const Entry &entry) {
    const qint64 id = entry->id.value_or(0);
    const QList<Entry> shown = m_classList;
    for (const Entry &e : shown)
        if (e != entry && e->parId.value_or(0) == id && id != 0)
            deleteChildren(e);
    if (entry != m_currClass)
        m_classList.removeAll(entry);
}

QCoro::Task<void> GoodsClassSideBar::loadGoodsClass(qint64 id) {
    const auto self = m_work.latest(slot::goodsClass);
    const Entry entry = m_currClass;
    if (id == 0) {
        initGoodsClass(); // not awaited: the page hears of "全部" at once
    } else if (entry->expand) {
        deleteChildren(entry);
        entry->expand = false;
    } else {
        const std::optional<QList<GoodsClassData>> children = co_await self(GoodsClassModel::loadList(id));
        if (!children)
            co_return;
        const qsizetype at = m_classList.indexOf(entry);
        if (!children->isEmpty() && at >= 0) {
            deleteChildren(entry);
            QList<Entry> shown;
            for (const GoodsClassData &c : *children) {
                auto child = std::make_shared<GoodsClassData>(c);
                child->space = entry->space + kIndent;
                child->parentLinkLine = entry->parId.value_or(0) != 0 && !entry->lastChild;
                child->lastChild = false;
                child->expand = false;
                shown.append(child);
            }
            shown.last()->lastChild = true;
            const qsizetype pos = m_classList.indexOf(entry) + 1;
            for (qsizetype i = 0; i < shown.size(); ++i)
                m_classList.insert(pos + i, shown[i]);
            entry->expand = true;
        }
    }
    if (m_p.onChanged && entry)
        m_p.onChanged(*entry);
    if (self.ownerAlive()) // the page may close the bar when it hears of the class
        redraw();
}

bool GoodsClassSideBar::backRequest() {
    if (m_currClass && m_currClass->id.value_or(0) != 0 && !m_classList.isEmpty()) {
        m_currClass = m_classList.first();
        loadGoodsClass(0); // not awaited
        m_scroll->verticalScrollBar()->setValue(0);
        return true;
    }
    return false;
}

void GoodsClassSideBar::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // The page's back request comes here first when the page is a route of its own.
    if (m_backHooked)
        return;
    if (DialogRoute *route = DialogRoute::of(this)) {
        m_backHooked = true;
        const ScreenWork::Ticket self = work().alive();
        std::function<bool()> previous = route->willPop;
        route->willPop = [self, this, previous] {
            if (self && this->backRequest())
                return false;
            return previous ? previous() : true;
        };
    }
}

void GoodsClassSideBar::redraw() {
    auto *col = static_cast<QVBoxLayout *>(m_body->layout());
    while (QLayoutItem *item = col->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const QColor accent = m_p.color.value_or(RGB::primary);
    const ScreenWork::Ticket self = work().alive();
    for (const Entry &e : std::as_const(m_classList)) {
        auto *row = new ClassLineNode(e, e == m_currClass, accent, [self, this, e] {
            if (self)
                this->tap(e); // not awaited
        });
        col->addWidget(row);
        row->show(); // at once, not at the layout's next pass
    }
    col->addStretch(1);
}

#include "moc_goods_class_sidebar.cpp"
