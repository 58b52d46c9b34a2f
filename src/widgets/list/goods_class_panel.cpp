#include "widgets/list/goods_class_panel.h"

#include "model/goods/goods_class_model.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/input_dialog.h"
#include "widgets/list/context_menu.h"
#include "widgets/tovana/serial_text_queue.h"
#include "widgets/text/wrap_label.h"
#include "widgets/tovana/tree_panel_frame.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

namespace {
constexpr int kCheckIcon = 0xE61A;
constexpr int kArrowIcon = 0xE70C;
constexpr int kClassAddIcon = 0xE6E0;
const QColor kOrange = QColor::fromRgba(0xFFFB7135);
const QColor kArrowGrey = QColor::fromRgba(0xFFCCCCCC);

// One entry of a column: the name (orange and bold when marked) and its trailing mark.
class ClassEntryRow : public QWidget {
public:
    ClassEntryRow(GoodsClassPanel::Entry entry, int mark, std::function<void()> onTap)
        : m_entry(std::move(entry)), m_mark(mark), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("classEntry"));
        setProperty("classId", m_entry->id.value_or(0));
        setFixedHeight(GoodsClassPanel::kRowHeight);
        setCursor(Qt::PointingHandCursor);
        setToolTip(plainToolTip(m_entry->name));
    }
    QString shownName() const { return m_entry->name; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool marked = m_entry->isSelected;
        QFont f = textStyle(13).font();
        f.setBold(marked);
        p.setFont(f);
        p.setPen(marked ? kOrange : WidgetTheme::text());
        const QRect text = rect().adjusted(10, 0, -30, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(m_entry->name, Qt::ElideRight, text.width()));
        const QRectF markRect(width() - 28, 0, 24, height());
        if (m_mark == kCheckIcon)
            paintIconGlyph(p, markRect, kCheckIcon, 18, kOrange);
        else if (m_mark == kArrowIcon)
            paintIconGlyph(p, markRect, kArrowIcon, 20, marked ? kOrange : kArrowGrey);
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    GoodsClassPanel::Entry m_entry;
    int m_mark;
    std::function<void()> m_onTap;
};

QLabel *dialogTitle() {
    auto *title = new QLabel(tt(QStringLiteral("请输入分类名称")));
    title->setFont(textStyle(14.2).font());
    title->setAlignment(Qt::AlignCenter);
    return title;
}

bool isTop(const GoodsClassData &c) { return c.parId.value_or(0) == 0; }
} // namespace

GoodsClassPanel::GoodsClassPanel(Params params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("GoodsClassPanel"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *header = new QWidget(this);
    header->setFixedHeight(30);
    auto *headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 0);
    for (const QString &t : {QStringLiteral("一级分类"), QStringLiteral("二级分类"), QStringLiteral("三级分类")}) {
        auto *l = new QLabel(tt(t), header);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(textStyle(12).font());
        setTextColor(l, WidgetTheme::grey());
        headRow->addWidget(l, 1);
    }
    col->addWidget(header);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(0);
    for (int level = 0; level < kLevels; ++level) {
        if (level > 0) {
            auto *divider = new QFrame(this);
            divider->setFrameShape(QFrame::VLine);
            divider->setFixedWidth(1);
            columns->addWidget(divider);
        }
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("classColumn%1").arg(level));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *body = new QWidget;
        auto *lay = new QVBoxLayout(body);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        scroll->setWidget(body);
        m_scroll[level] = scroll;
        m_columnBody[level] = body;
        columns->addWidget(new MousePanScroll(scroll, {KeyType::Page}, Qt::Vertical, this), 1);
    }
    col->addLayout(columns, 1);
    loadGoodsClass(); // not awaited
}

QCoro::Task<void> GoodsClassPanel::loadGoodsClass() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<GoodsClassData>> list = co_await self(GoodsClassModel::loadList());
    if (!list)
        co_return;
    m_classList.clear();
    for (const GoodsClassData &c : *list)
        m_classList.append(std::make_shared<GoodsClassData>(c));
    m_sheetMap[0].clear();
    for (const Entry &e : std::as_const(m_classList))
        if (isTop(*e))
            m_sheetMap[0].append(e);
    if (m_p.goodsClass && m_p.goodsClass->id) {
        if (Entry given = findById(*m_p.goodsClass->id)) {
            m_currClass = given;
            setParentSelect(given);
        }
    }
    if (!m_p.style.editable) {
        auto all = std::make_shared<GoodsClassData>();
        all->id = 0;
        all->name = tt(QStringLiteral("全部"));
        m_sheetMap[0].prepend(all);
    }
    m_loaded = true;
    redraw();
}

GoodsClassPanel::Entry GoodsClassPanel::findById(qint64 id) const {
    for (const Entry &e : m_classList)
        if (e->id == id)
            return e;
    return nullptr;
}

void GoodsClassPanel::setParentSelect(const Entry &entry) {
    // Up the parents; a loop in the data stops after the three levels.
    Entry at = entry;
    for (int guard = 0; at && guard < 8; ++guard) {
        at->isSelected = true;
        at = at->parId ? findById(*at->parId) : nullptr;
    }
}

bool GoodsClassPanel::showsAddButton(int level) const {
    return m_currLevel && level - *m_currLevel < 2 && m_p.style.editable && m_p.style.addable;
}

void GoodsClassPanel::tapSheet(const Entry &entry, int level) {
    const ScreenWork::Ticket self = work().alive();
    bool chosen = false;
    m_currClass = entry;
    m_currLevel = level;
    for (const Entry &e : std::as_const(m_sheetMap[level]))
        e->isSelected = false;
    entry->isSelected = true;
    const qint64 id = entry->id.value_or(0);
    if (level < 2) {
        QList<Entry> next;
        for (const Entry &e : std::as_const(m_classList))
            if (e->parId.value_or(0) == id)
                next.append(e);
        m_sheetMap[level + 1] = next;
        if (level == 0)
            m_sheetMap[2].clear();
        if (next.isEmpty() && !m_p.style.editable && m_p.onSelected) {
            // Pick mode chooses a class without children at once.
            chosen = true;
            m_p.onSelected(*entry);
            if (!self)
                return;
        }
    }
    if (m_p.onChanged)
        m_p.onChanged(*m_currClass);
    if (!self)
        return;
    redraw();
    // "全部" and third-level classes are final choices; one tap makes at most one.
    if ((id == 0 || level == 2) && m_p.onSelected && !chosen)
        m_p.onSelected(*m_currClass);
}

void GoodsClassPanel::addPressed(int level) {
    Entry parent;
    if (level == 0) {
        parent = std::make_shared<GoodsClassData>();
        parent->id = 0;
    } else {
        for (const Entry &e : std::as_const(m_sheetMap[level - 1]))
            if (e->isSelected) {
                parent = e;
                break;
            }
        if (!parent) {
            Toast::show(tt(QStringLiteral("请选择上级分类")));
            return;
        }
    }
    addClassAction(parent, level); // not awaited
}

QCoro::Task<void> GoodsClassPanel::addClassAction(Entry parent, int level) {
    const ScreenWork::Ticket self = work().alive();
    SerialTextQueue queue([self, this, parent, level](QString name) -> QCoro::Task<void> {
        if (self)
            co_await this->addOne(parent, level, name);
    });
    InputDialogOptions o;
    o.iniValue = QString();
    o.maxLength = 50;
    o.continueInput = true;
    o.onOk = [queue](const QString &text) mutable {
        if (!text.isEmpty())
            queue.push(text);
    };
    co_await showInputDialog(dialogTitle(), o);
}

QCoro::Task<void> GoodsClassPanel::addOne(Entry parent, int level, QString name) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<GoodsClassData> added =
        co_await self(GoodsClassModel::addClass(parent->id.value_or(0), name));
    if (!self)
        co_return;
    if (!added) {
        Toast::show(tt(QStringLiteral("分类添加失败！")));
        co_return;
    }
    auto entry = std::make_shared<GoodsClassData>(*added);
    m_classList.append(entry);
    if (Entry p = findById(parent->id.value_or(0)); p && parent->id.value_or(0) != 0)
        p->sonCount += 1;
    m_sheetMap[level].append(entry);
    redraw();
}

QCoro::Task<void> GoodsClassPanel::editClass(Entry entry) {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    InputDialogOptions o;
    o.iniValue = entry->name;
    o.autoSelection = false;
    o.textAlign = Qt::AlignLeft;
    o.crossAxisAlignment = CrossAxisAlignment::start;
    o.maxLength = 50;
    const std::optional<QString> text = co_await busy(showInputDialog(dialogTitle(), o));
    if (!busy)
        co_return;
    if (!text || text->isEmpty()) {
        Toast::show(QStringLiteral("名称不能为空"));
        co_return;
    }
    // The new name is shown only once the service took it.
    const ScreenWork::Answer<bool> accepted = co_await busy(GoodsClassModel::editClass(entry->id.value_or(0), *text));
    if (!accepted.yes())
        co_return;
    entry->name = *text;
    redraw();
}

QCoro::Task<void> GoodsClassPanel::deleteClass(Entry entry, int level) {
    const ScreenWork::Busy busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const std::optional<QString> error = co_await busy(GoodsClassModel::delClass(entry->id.value_or(0)));
    if (!error)
        co_return;
    if (!error->isEmpty()) {
        TipsDialogOptions tips;
        tips.content = *error;
        showTipsDialog(tips); // not awaited
        co_return;
    }
    m_sheetMap[level].removeAll(entry);
    m_classList.removeAll(entry);
    if (entry->parId)
        if (Entry parent = findById(*entry->parId))
            parent->sonCount -= 1;
    m_currClass.reset();
    redraw();
}

QCoro::Task<void> GoodsClassPanel::topClass(Entry entry, int level) {
    const ScreenWork::Ticket self = work().alive();
    if (!(co_await self(GoodsClassModel::topClass(entry->id.value_or(0), entry->parId.value_or(0)))).held())
        co_return;
    // Only the column moves; the flat list keeps the loaded order.
    QList<Entry> &column = m_sheetMap[level];
    if (column.removeAll(entry) > 0)
        column.prepend(entry);
    redraw();
}

QList<QWidget *> GoodsClassPanel::menuEntries(const Entry &entry, int level) {
    const ScreenWork::Ticket self = work().alive();
    return {
        TreePanelFrame::menuButton(tt(QStringLiteral("修改")), [self, this, entry] { if (self) this->editClass(entry); },
                                   QStringLiteral("editClass")),
        TreePanelFrame::menuButton(tt(QStringLiteral("删除")), [self, this, entry, level] { if (self) this->deleteClass(entry, level); },
                                   QStringLiteral("deleteClass")),
        TreePanelFrame::menuButton(tt(QStringLiteral("置顶")), [self, this, entry, level] { if (self) this->topClass(entry, level); },
                                   QStringLiteral("topClass")),
    };
}

QWidget *GoodsClassPanel::entryRow(const Entry &entry, int level) {
    int mark = 0;
    const bool current = (m_currClass && m_currClass->id == entry->id) ||
                         (m_p.goodsClass && m_p.goodsClass->id == entry->id);
    if (entry->isSelected && current)
        mark = kCheckIcon;
    else if (entry->sonCount >= 1)
        mark = kArrowIcon;
    const ScreenWork::Ticket self = work().alive();
    auto *row = new ClassEntryRow(entry, mark, [self, this, entry, level] {
        if (self)
            this->tapSheet(entry, level);
    });
    row->setProperty("level", level);
    row->setProperty("mark", mark);
    // "全部" is no class of the service: it has no menu.
    if (entry->id.value_or(0) == 0)
        return row;
    return new ContextMenu(row, [self, this, entry, level](QWidget *) {
        return self ? this->menuEntries(entry, level) : QList<QWidget *>();
    });
}

void GoodsClassPanel::redraw() {
    for (int level = 0; level < kLevels; ++level) {
        QWidget *body = m_columnBody[level];
        auto *lay = static_cast<QVBoxLayout *>(body->layout());
        while (QLayoutItem *item = lay->takeAt(0)) {
            if (QWidget *w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        for (const Entry &e : std::as_const(m_sheetMap[level])) {
            QWidget *w = entryRow(e, level);
            lay->addWidget(w);
            w->show(); // at once, not at the layout's next pass
        }
        if (showsAddButton(level)) {
            ExIconButtonParams p;
            p.icon = kClassAddIcon;
            p.iconSize = 18;
            p.height = kRowHeight;
            const ScreenWork::Ticket self = work().alive();
            p.onPressed = [self, this, level] {
                if (self)
                    this->addPressed(level);
            };
            auto *add = new ExIconButton(p, body);
            add->setObjectName(QStringLiteral("addClassButton"));
            add->setProperty("level", level);
            lay->addWidget(add);
            add->show();
        }
        lay->addStretch(1);
    }
}

#include "moc_goods_class_panel.cpp"
