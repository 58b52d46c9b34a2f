#include "pages/mall/view/limit_view_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_model.h"
#include "pages/mall/promote/limit_info_page.h"
#include "pages/mall/view/button_view_page.h"
#include "pages/mall/widgets/goods_column_widget.h"
#include "pages/mall/widgets/mall_promote_widget.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>

QWidget *promoteSheetRow(const QString &name, const QString &dates, std::optional<TextStyle> style) {
    auto *w = new QWidget();
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(10, 5, 10, 5);
    col->setSpacing(2);
    col->addWidget(plainLabel(name, style.value_or(textStyle(13)), QStringLiteral("promoteName")));
    col->addWidget(plainLabel(dates, textStyle(11, WidgetTheme::grey()), QStringLiteral("promoteDates")));
    return w;
}

namespace limitviewpage {
// The tile itself: it paints nothing of its own, the card is behind it.
class TileButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

// The scrolling preview of the discount and special-price pages, drawn again at a new width.
class PreviewScroll : public QScrollArea {
public:
    std::function<void()> onWidth;

protected:
    void resizeEvent(QResizeEvent *e) override {
        QScrollArea::resizeEvent(e);
        if (e->size().width() != e->oldSize().width() && onWidth)
            onWidth();
    }
};

// The sheet now open over the window, if any.
ShowListWidget *openSheet() {
    const QList<DialogRoute *> stack = DialogRoute::stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (auto *sheet = (*it)->findChild<ShowListWidget *>())
            return sheet;
    return nullptr;
}
} // namespace limitviewpage

PromoteViewPage::PromoteViewPage(PromoteElementKind kind, MallHomeData *home, QWidget *parent)
    : InfoPageState(parent), m_kind(kind), m_ownRow(MallPromoteElement::newRow()), m_row(home ? home : &m_ownRow) {
    if (home)
        m_given = *home;
}

QWidget *PromoteViewPage::title() { return mallEditorTitle(titleText()); }

void PromoteViewPage::setCols(int cols) {
    m_row->goodsCols = qBound(MallPromoteElement::kMinCols, cols, MallPromoteElement::kMaxCols);
    redrawPreview();
}

void PromoteViewPage::setRows(int rows) {
    m_row->goodsRows = qBound(MallPromoteElement::kMinRows, rows, MallPromoteElement::kMaxRows);
    redrawPreview();
}

void PromoteViewPage::redrawPreview() {
    if (!m_previewHolder)
        return;
    const Fields f = fields();
    MallPromoteParams p;
    p.beginDate = f.beginDate.value_or(QString());
    p.endDate = f.endDate.value_or(QString());
    p.status = f.status.value_or(0);
    p.name = f.name.value_or(QString());
    if (withTimes()) {
        p.dayBeginTime = f.dayBeginTime.value_or(QString());
        p.dayEndTime = f.dayEndTime.value_or(QString());
    }
    p.goodsCols = int(m_row->goodsCols.value_or(2));
    p.goodsRows = int(m_row->goodsRows.value_or(1));
    p.placeholder = true;
    const int shown = m_previewScroll ? m_previewScroll->viewport()->width() : 0;
    p.width = shown > 100 ? shown : 380;
    m_preview = new MallPromoteWidget(p);
    mallReplacePreview(m_previewHolder, m_preview);
}

QWidget *PromoteViewPage::buildBody() {
    auto *body = new QWidget();
    auto *col = new QVBoxLayout(body);
    const Fields f = fields();
    // A rounded card behind the tile (and, on the spend-threshold page, its steppers).
    auto *card = new MallFillBox();
    card->setObjectName(QStringLiteral("promoteCard"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    auto *tile = new limitviewpage::TileButton();
    tile->setObjectName(QStringLiteral("promoteTile"));
    cardColumn->addWidget(tile);
    auto *tl = new QHBoxLayout(tile);
    tl->setContentsMargins(10, 10, 10, 10);
    auto *texts = new QVBoxLayout();
    texts->addWidget(plainLabel(f.id ? f.name.value_or(QString()) : emptyTileText(), textStyle(14, {}, true),
                                QStringLiteral("tileTitle")));
    texts->addWidget(plainLabel(MallPromoteElement::dateLine(f.beginDate, f.dayBeginTime, f.endDate, f.dayEndTime,
                                                             withTimes()),
                                textStyle(12, WidgetTheme::grey()), QStringLiteral("tileDates")));
    tl->addLayout(texts, 1);
    tl->addWidget(mallIconLabel(59148, 16, WidgetTheme::grey()));
    tile->setMinimumHeight(60);
    connect(tile, &QPushButton::clicked, this, [this] { choosePromotion(); });
    col->addWidget(card);
    QWidget *cols = mallStepper(tt("货品显示列数"), int(m_row->goodsCols.value_or(2)), MallPromoteElement::kMinCols,
                                MallPromoteElement::kMaxCols, 10, [this](int v) { setCols(v); }, "colsStepper");
    QWidget *rows = mallStepper(tt("货品显示行数"), int(m_row->goodsRows.value_or(1)), MallPromoteElement::kMinRows,
                                MallPromoteElement::kMaxRows, 10, [this](int v) { setRows(v); }, "rowsStepper");
    m_previewHolder = mallPreviewHolder();
    m_previewScroll = nullptr;
    if (m_kind == PromoteElementKind::reach) {
        // One card for the tile and the steppers; the whole page scrolls.
        cardColumn->addWidget(cols);
        cardColumn->addWidget(rows);
        col->addWidget(plainLabel(tt("效果预览"), textStyle(11, WidgetTheme::grey())));
        col->addWidget(m_previewHolder);
        redrawPreview();
        col->addStretch(1);
        return body;
    }
    // The tile alone in its card, the steppers below, the preview scrolls in the rest.
    col->addWidget(cols);
    col->addWidget(rows);
    auto *scroll = new limitviewpage::PreviewScroll();
    scroll->setObjectName(QStringLiteral("previewScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_previewHolder);
    const ScreenWork::Ticket self = work().alive();
    scroll->onWidth = [self, this] {
        if (self)
            this->redrawPreview();
    };
    m_previewScroll = scroll;
    col->addWidget(scroll, 1);
    redrawPreview();
    return body;
}

QCoro::Task<void> PromoteViewPage::choosePromotion() {
    const ScreenWork::Ticket self = work().alive();
    if (!co_await self(loadRows()))
        co_return;
    ListSheetOptions o;
    o.borderRadius = BorderRadius{5, 5, 0, 0};
    o.itemCount = rowCount();
    o.builder = [self, this](QWidget *, int index) -> QWidget * { return self ? this->rowWidget(index) : new QWidget(); };
    o.onAdd = [self, this] {
        if (!self)
            return;
        [](ScreenWork::Ticket alive, PromoteViewPage *page) -> QCoro::Task<void> {
            const ScreenWork::Answer<bool> added = co_await alive(page->addPromotion());
            if (!added.held())
                co_return;
            const bool made = added.answer();
            if (made)
                page->rebuildBody();
            if (made || !page->sheetStaysWithoutPromotion())
                if (ShowListWidget *sheet = limitviewpage::openSheet())
                    sheet->close();
        }(self, this);
    };
    const std::optional<int> chosen = co_await self(showListSheet(SheetPosition::bottom, std::move(o), this));
    if (!chosen || *chosen < 0 || *chosen >= rowCount())
        co_return;
    takeRowAt(*chosen);
    rebuildBody();
}

QCoro::Task<void> PromoteViewPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    const Fields f = fields();
    if (!f.id) {
        Toast::show(tt("请先选择促销方案"));
        co_return;
    }
    const bool saved = (co_await self(MallPromoteElement::save(m_kind, m_given, *f.id, *m_row))).yes();
    if (!saved)
        co_return;
    Toast::show(tt("保存成功！"));
    Routes::inst().back(true);
}

// ---- LimitViewPage

LimitViewPage::LimitViewPage(MallLimitEntity *record, MallHomeData *home, QWidget *parent)
    : PromoteKindViewPage(PromoteElementKind::limit, record, home, &MallModel::getLimitList,
                          [] { return static_cast<QWidget *>(new LimitInfoPage(std::nullopt)); }, tt("限时折扣"),
                          tt("选择限时折扣方案"), parent) {
    setObjectName(QStringLiteral("LimitViewPage"));
}

#include "moc_limit_view_page.cpp"
