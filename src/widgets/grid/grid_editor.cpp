#include "widgets/grid/grid_editor.h"

#include "model/grid_editor_controller.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <cmath>

namespace {
const QChar kMarker = QChar(0x250B); // "┋"

// What the controller lets the cell editor hold.
class CellValidator : public QValidator {
public:
    CellValidator(const GridEditorController *c, QObject *parent) : QValidator(parent), m_c(c) {}
    State validate(QString &input, int &) const override { return m_c->acceptsText(input) ? Acceptable : Invalid; }

private:
    const GridEditorController *m_c;
};

QFont plainFont(double size) {
    QFont f = QApplication::font();
    f.setPixelSize(int(size));
    return f;
}
} // namespace

GridEditor::GridEditor(GridEditorController *controller, GridEditorStyle style, QWidget *corner, QWidget *parent)
    : QAbstractScrollArea(parent), m_c(controller), m_style(std::move(style)), m_corner(corner) {
    m_c->decimals = m_style.decimals;
    if (!m_style.valueColor.isValid())
        m_style.valueColor = WidgetTheme::primary();
    if (!m_style.lineColor.isValid())
        m_style.lineColor = WidgetTheme::outline();
    if (m_style.valueFont.pixelSize() <= 0) {
        m_style.valueFont = plainFont(13);
        m_style.valueFont.setBold(true);
    }
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(false);
    if (m_corner)
        m_corner->setParent(viewport());
    m_editor = new QLineEdit(viewport());
    m_editor->setFrame(false);
    m_editor->setValidator(new CellValidator(m_c, m_editor));
    m_editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_editor->hide();
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_c->editTextChanged(text))
            return;
        emit cellChanged(m_c->editColumnKey, m_c->editRowKey, m_c->editRow(), text);
    });
    connect(m_editor, &QLineEdit::returnPressed, this, [this] {
        m_c->completeEdit();
        ensureEditedVisible();
        placeEditor();
        viewport()->update();
    });
}

void GridEditor::mount() {
    m_c->resetEditing();
    m_c->normalize();
    m_mounted = true;
    m_focusCleared = false;
    refresh();
}

void GridEditor::showEvent(QShowEvent *event) {
    QAbstractScrollArea::showEvent(event);
    if (!m_mounted)
        mount();
}

void GridEditor::hideEvent(QHideEvent *event) {
    QAbstractScrollArea::hideEvent(event);
    // Put on screen again, the table is normalised again.
    if (!isVisibleTo(window()))
        m_mounted = false;
}

void GridEditor::refresh() {
    updateGeometryOfContent();
    placeEditor();
    viewport()->update();
}

double GridEditor::columnWidth() const {
    return GridEditorController::columnWidth(viewport()->width(), int(m_c->columns.size()));
}

void GridEditor::updateGeometryOfContent() {
    const double w = columnWidth();
    const int columns = int(m_c->columns.size());
    const int bodyRows = std::max(0, int(m_c->rows.size()) - 1);
    const int contentWidth = int(std::ceil(w * columns));
    const int contentHeight = headerHeight + bodyRows * rowHeight + 1;
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(int(w));
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight);
    if (m_corner)
        m_corner->setGeometry(0, 0, int(w), headerHeight);
}

QRect GridEditor::headerRect(int column) const {
    const double w = columnWidth();
    const int x = column == 0 ? 0 : int(std::lround(column * w)) - horizontalScrollBar()->value();
    return QRect(x, 0, int(std::lround(w)), headerHeight);
}

QRect GridEditor::deleteMarkRect(int column) const {
    const QRect h = headerRect(column);
    return QRect(h.right() - 17, h.top() + 3, 14, 14);
}

QRect GridEditor::cellRect(int row, int column) const {
    const QRect h = headerRect(column);
    const int y = headerHeight + (row - 1) * rowHeight - verticalScrollBar()->value();
    return QRect(h.left(), y, h.width(), rowHeight);
}

int GridEditor::columnAt(int x) const {
    const double w = columnWidth();
    if (x < w)
        return 0;
    const int c = int((x + horizontalScrollBar()->value()) / w);
    return c < m_c->columns.size() ? c : -1;
}

int GridEditor::rowAt(int y) const {
    if (y < headerHeight)
        return 0;
    const int r = 1 + (y - headerHeight + verticalScrollBar()->value()) / rowHeight;
    return r < m_c->rows.size() ? r : -1;
}

std::pair<QString, QString> GridEditor::splitTitle(const QString &title) {
    const qsizetype open = title.indexOf(kMarker);
    const qsizetype close = open < 0 ? -1 : title.indexOf(kMarker, open + 1);
    if (close < 0)
        return {title, QString()};
    return {title.left(open).trimmed(), title.mid(open + 1, close - open - 1)};
}

void GridEditor::drawTitle(QPainter &p, const QRect &r, const QString &title) const {
    const auto [main, marked] = splitTitle(title);
    const QRect inner = r.adjusted(int(m_c->columns.isEmpty() ? 10 : m_c->columns[0].cellInset), 0, -2, 0);
    p.setPen(WidgetTheme::text());
    p.setFont(plainFont(13));
    if (marked.isEmpty()) {
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, main);
        return;
    }
    p.drawText(inner.adjusted(0, 0, 0, -inner.height() / 2 + 2), Qt::AlignBottom | Qt::AlignLeft, main);
    p.setPen(WidgetTheme::hint());
    p.setFont(plainFont(10));
    p.drawText(inner.adjusted(0, inner.height() / 2, 0, 0), Qt::AlignTop | Qt::AlignLeft, marked);
}

void GridEditor::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    const double w = columnWidth();
    const int columns = int(m_c->columns.size());
    const int rows = int(m_c->rows.size());
    const int vs = verticalScrollBar()->value();
    const int firstRow = std::max(1, 1 + vs / rowHeight);
    const int lastRow = std::min(rows - 1, 1 + (vs + area.height() - headerHeight) / rowHeight);
    const QRect scrolled(int(w), 0, area.width() - int(w), area.height());
    m_paintedRows = 0;

    // Body cells of the scrolling columns.
    p.save();
    p.setClipRect(scrolled.adjusted(0, headerHeight, 0, 0));
    for (int r = firstRow; r <= lastRow; ++r) {
        ++m_paintedRows;
        for (int c = 1; c < columns; ++c) {
            const QRect cell = cellRect(r, c);
            if (cell.right() < w || cell.left() > area.width())
                continue;
            if (m_c->isEditing(r, c))
                continue; // the live editor covers it
            const GridColumn &col = m_c->columns[c];
            const bool marked = col.maskText.isEmpty() && m_c->value(m_c->rows[r].key, col.key) != 0;
            p.setFont(marked ? m_style.valueFont : plainFont(13));
            p.setPen(marked ? m_style.valueColor : WidgetTheme::text());
            p.drawText(cell.adjusted(int(col.cellInset), 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       m_c->cellText(r, c));
        }
    }
    p.restore();

    // Header buttons of the scrolling columns.
    p.save();
    p.setClipRect(scrolled.adjusted(0, 0, 0, -(area.height() - headerHeight)));
    for (int c = 1; c < columns; ++c) {
        const QRect h = headerRect(c);
        if (h.right() < w || h.left() > area.width())
            continue;
        const GridColumn &col = m_c->columns[c];
        p.setPen(WidgetTheme::text());
        p.setFont(plainFont(13));
        p.drawText(h.adjusted(int(col.cellInset), 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, col.title);
        if (col.canDelete)
            IconProvider::paint(&p, deleteMarkRect(c), deleteIcon, QColor(Qt::gray), 12);
    }
    p.restore();

    // The fixed column: row titles.
    p.save();
    p.setClipRect(QRect(0, headerHeight, int(w), area.height() - headerHeight));
    for (int r = firstRow; r <= lastRow; ++r)
        drawTitle(p, cellRect(r, 0), m_c->rows[r].title);
    p.restore();

    // Grid lines: around and between columns, under the header, between body rows, under the grid.
    p.setPen(QPen(m_style.lineColor, 1));
    const int bottom = std::min(area.height() - 1, headerHeight + (rows - 1) * rowHeight - vs);
    p.drawLine(0, 0, area.width(), 0);
    p.drawLine(0, headerHeight, area.width(), headerHeight);
    for (int c = 0; c <= columns; ++c) {
        const int x = c == 0 ? 0 : int(std::lround(c * w)) - horizontalScrollBar()->value();
        if (c > 0 && x < w)
            continue;
        p.drawLine(std::min(x, area.width() - 1), 0, std::min(x, area.width() - 1), bottom);
    }
    p.drawLine(int(w), 0, int(w), bottom);
    for (int r = firstRow; r < lastRow; ++r) {
        const int y = cellRect(r, 0).bottom() + 1;
        p.drawLine(0, y, area.width(), y);
    }
    p.drawLine(0, bottom, area.width(), bottom);

    if (!m_focusCleared) {
        m_focusCleared = true;
        // Only a focus the grid holds: a grid shown late (a late answer) must not take the
        // keyboard from the field the user is typing in.
        QTimer::singleShot(0, this, [this] {
            if (QWidget *f = QApplication::focusWidget(); f && (f == this || isAncestorOf(f)))
                f->clearFocus();
        });
    }
}

void GridEditor::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

void GridEditor::scrollContentsBy(int, int) {
    placeEditor();
    viewport()->update();
}

void GridEditor::placeEditor() {
    const int r = m_c->editRow();
    const int c = m_c->editColumn();
    if (r < 1 || c < 1 || !m_c->isEditing(r, c)) {
        m_editor->hide();
        return;
    }
    const QRect cell = cellRect(r, c).adjusted(1, 1, 0, 0);
    if (m_editor->text() != m_c->editText)
        m_editor->setText(m_c->editText);
    m_editor->setTextMargins(int(m_c->columns[c].cellInset) - 1, 0, 0, 0);
    m_editor->setGeometry(cell);
    const bool visible = cell.left() >= columnWidth() - 1 && cell.top() >= headerHeight;
    m_editor->setVisible(visible);
    if (visible && !m_editor->hasFocus()) {
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->selectAll();
    }
}

void GridEditor::ensureEditedVisible() {
    const int r = m_c->editRow();
    const int c = m_c->editColumn();
    if (r < 1 || c < 1)
        return;
    const QRect cell = cellRect(r, c);
    const int w = int(columnWidth());
    if (cell.left() < w)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (w - cell.left()));
    else if (cell.right() > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.right() - viewport()->width());
    if (cell.top() < headerHeight)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (headerHeight - cell.top()));
    else if (cell.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - viewport()->height());
}

void GridEditor::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    const int column = columnAt(pos.x());
    if (row < 0 || column < 0)
        return;
    if (row == 0) {
        if (column == 0)
            return;
        if (m_c->columns[column].canDelete && deleteMarkRect(column).contains(pos))
            emit deleteColumnTapped(column);
        else
            emit titleTapped(column);
        return;
    }
    if (column == 0) {
        emit rowTapped(row);
        return;
    }
    m_c->tapCell(row, column);
    m_editor->clearFocus();
    placeEditor();
    viewport()->update();
}

bool GridEditor::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (rowAt(help->pos().y()) > 0 && columnAt(help->pos().x()) == 0)
            QToolTip::showText(help->globalPos(), tt(QStringLiteral("点击修改，上面+号新增或删除")), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

#include "moc_grid_editor.cpp"
