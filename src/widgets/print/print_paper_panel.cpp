// The page panel, its division tiles and the paper sketch.
#include "widgets/print/print_widgets.h"

#include "util/dialog_hooks.h"
#include "util/dialog_tips.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/print/print_panel_parts.h"
#include "widgets/widget_theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
QLabel *paperPanelLabel(const QString &text) {
    auto *l = new QLabel(text);
    l->setMinimumWidth(70);
    return l;
}

// The sketch of a tile: paints DrawPrintPage into its size, a click taps the tile.
class PaperSketchWidget : public QWidget {
public:
    PaperSketchWidget(DrawPrintPage painter, bool selected, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_painter(std::move(painter)), m_selected(selected), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(60);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_painter.paint(p, size());
        if (m_selected) {
            QFont f = font();
            f.setPixelSize(26);
            p.setFont(f);
            p.setPen(m_painter.color);
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("✓"));
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *e) override {
        if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_onTap)
            m_onTap();
        else
            QWidget::keyPressEvent(e);
    }

private:
    DrawPrintPage m_painter;
    bool m_selected;
    std::function<void()> m_onTap;
};
} // namespace

// ---- the sketch

QList<DrawPrintPage::Stroke> DrawPrintPage::strokes(const QSizeF &size) const {
    const double w = size.width();
    const double h = size.height();
    QList<Stroke> out;
    Stroke outline;
    outline.kind = Stroke::Kind::Rect;
    outline.rect = QRectF(0, 0, w, h);
    outline.width = lineWidth * 0.5;
    out << outline;
    for (double x : {10.0, w - 10}) {
        Stroke s;
        s.line = QLineF(x, 0, x, h);
        s.width = lineWidth * 0.4;
        out << s;
    }
    for (int i = 1; i < division; ++i) {
        Stroke s;
        const double y = h * i / division;
        s.line = QLineF(10, y, w - 10, y);
        s.width = lineWidth * 0.4;
        out << s;
    }
    for (int d = 1; 10.0 * d < h; ++d) {
        for (double cx : {5.0, w - 5}) {
            Stroke s;
            s.kind = Stroke::Kind::Circle;
            s.rect = QRectF(cx - 3, 10.0 * d - 3, 6, 6);
            s.width = lineWidth * 0.2;
            out << s;
        }
    }
    return out;
}

void DrawPrintPage::paint(QPainter &p, const QSizeF &size) const {
    p.save();
    p.setBrush(Qt::NoBrush);
    for (const Stroke &s : strokes(size)) {
        p.setPen(QPen(color, s.width));
        switch (s.kind) {
        case Stroke::Kind::Rect:
            p.drawRect(s.rect);
            break;
        case Stroke::Kind::Line:
            p.drawLine(s.line);
            break;
        case Stroke::Kind::Circle:
            p.drawEllipse(s.rect);
            break;
        }
    }
    p.restore();
}

// ---- the division tile

DivPrintPageWidget::DivPrintPageWidget(int division, bool selected, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_division(division), m_selected(selected) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(7);
    m_sketch = new PaperSketchWidget(painter(), selected, std::move(onTap), this);
    col->addWidget(m_sketch, 1);
    auto *label = new QLabel(labelText(), this);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    if (selected) {
        f.setBold(true);
        label->setStyleSheet(QStringLiteral("color: %1").arg(WidgetTheme::primary().name()));
    } else {
        f.setPixelSize(12);
        label->setStyleSheet(QStringLiteral("color: grey"));
    }
    label->setFont(f);
    col->addWidget(label);
    setFixedHeight(100);
}

QString DivPrintPageWidget::labelText() const {
    if (m_division == 1)
        return tt(QStringLiteral("一等分"));
    if (m_division == 2)
        return tt(QStringLiteral("二等分"));
    return tt(QStringLiteral("三等分"));
}

DrawPrintPage DivPrintPageWidget::painter() const {
    return m_selected ? DrawPrintPage(WidgetTheme::primary(), m_division, 2.5)
                      : DrawPrintPage(QColor(Qt::darkGray), m_division, 1.0);
}

// ---- the page panel

SelectPrintPaper::SelectPrintPaper(PrintPageType *pageType, OnChanged onChanged, bool billOptions, QWidget *parent)
    : QWidget(parent), m_page(pageType), m_onChanged(std::move(onChanged)), m_billOptions(billOptions) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    build();
}

void SelectPrintPaper::setPageType(PrintPageType *pageType) {
    m_page = pageType;
    refresh();
}

QStringList SelectPrintPaper::printModeLabels() {
    return {tt(QStringLiteral("连续")), tt(QStringLiteral("连续+等分")), tt(QStringLiteral("分页")),
            tt(QStringLiteral("分页+小计"))};
}

QStringList SelectPrintPaper::pageNoLabels() {
    return {tt(QStringLiteral("不显示")), tt(QStringLiteral("左上")), tt(QStringLiteral("右上")),
            tt(QStringLiteral("左下")), tt(QStringLiteral("右下"))};
}

void SelectPrintPaper::refresh() { buildOnNextTurn(this, work().alive(), [this] { build(); }); }

void SelectPrintPaper::build() {
    if (m_content)
        m_content->deleteLater();
    m_margins.clear();
    m_modes.clear();
    m_tiles.clear();
    m_orientation.clear();
    m_paperButton = nullptr;
    m_pageNo = nullptr;
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    if (!m_page)
        return;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(panelHeading(tt(QStringLiteral("页面设置"))));

    ExIconButtonParams paper;
    paper.text = m_page->title() + QStringLiteral("  ▾");
    paper.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    paper.borderColor = WidgetTheme::outline();
    paper.padding = EdgeInsets::symmetric(8, 6);
    paper.skipTraversal = false;
    paper.onPressed = [this] { openPaperList(); };
    m_paperButton = new ExIconButton(paper);
    col->addWidget(m_paperButton);

    const QList<std::pair<Margin, QString>> margins{{Margin::left, tt(QStringLiteral("左边距"))},
                                                     {Margin::right, tt(QStringLiteral("右边距"))},
                                                     {Margin::top, tt(QStringLiteral("上边距"))},
                                                     {Margin::bottom, tt(QStringLiteral("下边距"))}};
    for (const auto &[side, label] : margins) {
        SliderBarVertParams s;
        s.leading = paperPanelLabel(label);
        s.min = 0;
        s.max = 60;
        s.divisions = 60;
        s.decimals = 1;
        s.value = side == Margin::left    ? m_page->mLeft
                  : side == Margin::right ? m_page->mRight
                  : side == Margin::top   ? m_page->mTop
                                          : m_page->mBottom;
        const Margin which = side;
        s.onChanged = [this, which](double v) { setMargin(which, v); };
        auto *slider = new SliderBarVert(s);
        m_margins << slider;
        col->addWidget(slider);
    }

    if (m_billOptions) {
        col->addWidget(paperPanelLabel(tt(QStringLiteral("分页模式"))));
        auto *modes = new QHBoxLayout;
        const QStringList labels = printModeLabels();
        const QStringList tips{tt(QStringLiteral("打印内容连续，上下页间距为0")),
                               tt(QStringLiteral("打印内容根据等分隔开，上下间距有效，网格封闭")),
                               tt(QStringLiteral("打印内容等分成多页，每页呈现表头表尾表体")),
                               tt(QStringLiteral("如果模板添加了合计行，则分页显示小计"))};
        for (int m = 0; m < 4; ++m) {
            auto *box = new QCheckBox(labels[m]);
            box->setToolTip(tips[m]);
            box->setChecked(m_page->printType == m);
            QFont f = box->font();
            f.setBold(m_page->printType == m);
            box->setFont(f);
            connect(box, &QCheckBox::clicked, this, [this, m] {
                setPrintMode(m);
                refresh();
            });
            m_modes << box;
            modes->addWidget(box);
        }
        col->addLayout(modes);
    }

    col->addWidget(paperPanelLabel(tt(QStringLiteral("高度等分"))));
    auto *tiles = new QHBoxLayout;
    for (int n = 1; n <= 3; ++n) {
        auto *tile = new DivPrintPageWidget(n, m_page->pageDiv == n, [this, n] { chooseDivision(n); });
        m_tiles << tile;
        tiles->addWidget(tile, 1);
    }
    col->addLayout(tiles);

    col->addWidget(paperPanelLabel(tt(QStringLiteral("纸张方向"))));
    auto *orient = new QHBoxLayout;
    for (bool landscape : {false, true}) {
        const bool current = m_page->landscape == landscape;
        ExIconButtonParams b;
        b.text = tt(landscape ? QStringLiteral("横向") : QStringLiteral("纵向"));
        b.textStyle = textStyle(14, current ? WidgetTheme::primary() : QColor(Qt::gray), current);
        b.borderColor = current ? WidgetTheme::primary() : WidgetTheme::outline();
        b.padding = EdgeInsets::symmetric(12, 5);
        b.skipTraversal = false;
        b.onPressed = [this, landscape] { chooseLandscape(landscape); };
        auto *button = new ExIconButton(b);
        m_orientation << button;
        orient->addWidget(button);
    }
    orient->addStretch(1);
    col->addLayout(orient);

    if (m_billOptions) {
        auto *row = new QHBoxLayout;
        row->addWidget(paperPanelLabel(tt(QStringLiteral("显示页号"))));
        m_pageNo = new QComboBox;
        m_pageNo->addItems(pageNoLabels());
        m_pageNo->setCurrentIndex(qBound(0, m_page->pageNo, 4));
        connect(m_pageNo, &QComboBox::activated, this, [this](int i) { setPageNo(i); });
        row->addWidget(m_pageNo, 1);
        col->addLayout(row);
    }
}

void SelectPrintPaper::changed() {
    if (m_onChanged)
        m_onChanged(m_page);
}

void SelectPrintPaper::openPaperList() {
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < kPageTypeCount; ++i)
        menu->addAction(PAGE_TYPES()[i].title(), this, [this, i] { pickPaper(i); });
    menu->addSeparator();
    menu->addAction(tt(QStringLiteral("返回")));
    menu->popup(m_paperButton ? m_paperButton->mapToGlobal(QPoint(0, m_paperButton->height())) : QCursor::pos());
}

bool SelectPrintPaper::pickPaper(int index) {
    if (!isPageTypeIndex(index))
        return false;
    PrintPageType &row = PAGE_TYPES()[index];
    if (row.landscape && (row.isReceipt || row.printType == 0)) {
        Toast::show(tt(QStringLiteral("该类型纸张不支持页面横向展示")));
        return false;
    }
    if (m_onChanged)
        m_onChanged(&row);
    return true;
}

bool SelectPrintPaper::setMargin(Margin side, double value) {
    if (!m_page)
        return false;
    double &m = side == Margin::left    ? m_page->mLeft
                : side == Margin::right ? m_page->mRight
                : side == Margin::top   ? m_page->mTop
                                        : m_page->mBottom;
    if (m == value)
        return false;
    m = value;
    changed();
    return true;
}

bool SelectPrintPaper::setPrintMode(int mode) {
    if (!m_page || m_page->printType == mode)
        return false;
    m_page->printType = mode;
    changed();
    return true;
}

QCoro::Task<bool> SelectPrintPaper::chooseDivision(int division) {
    if (!m_page)
        co_return false;
    if (m_page->landscape && (division == 2 || division == 3)) {
        // Texts made outside the co_await (g++ 12 rejects a literal's array in its operand).
        const QString tips = ttArgs(QStringLiteral("现在的纸张方向是横向，不支持%s等分。"), {QString::number(division)});
        co_await DialogTips::show(tips);
        co_return false;
    }
    if (m_page->pageDiv == division)
        co_return false;
    m_page->pageDiv = division;
    changed();
    refresh();
    co_return true;
}

QCoro::Task<bool> SelectPrintPaper::chooseLandscape(bool landscape) {
    if (!m_page)
        co_return false;
    if (!landscape)
        co_return _changePrintLandscape(false);
    if (m_page->isReceipt || m_page->pageDiv != 1) {
        const QString tips = m_page->isReceipt ? tt(QStringLiteral("连续打印类纸张不支持页面横向展示"))
                                               : tt(QStringLiteral("只有一等分才能实现横向纸张"));
        co_await DialogTips::show(tips);
        co_return false;
    }
    co_return _changePrintLandscape(true);
}

bool SelectPrintPaper::_changePrintLandscape(bool landscape) {
    if (!m_page || m_page->landscape == landscape)
        return false;
    m_page->landscape = landscape;
    changed();
    refresh();
    return true;
}

bool SelectPrintPaper::setPageNo(int position) {
    if (!m_page || m_page->pageNo == position)
        return false;
    m_page->pageNo = position;
    changed();
    return true;
}
