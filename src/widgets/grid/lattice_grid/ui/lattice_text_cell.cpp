#include "widgets/grid/lattice_grid/ui/lattice_text_cell.h"

#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/toast.h"
#include "widgets/grid/lattice_grid/helper/lattice_cell_input.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_key_manager.h"

#include <QKeyEvent>

LatticeTextCell::LatticeTextCell(LatticeGridStateManager &stateManager, LatticeCell *cell, LatticeColumn *column,
                                 LatticeRowPtr row, QWidget *parent)
    : QLineEdit(parent), m_state(stateManager), m_cell(cell), m_column(column), m_row(std::move(row)) {
    if (m_column && m_column->type->isInt())
        m_kind = Kind::integer;
    else if (m_column && m_column->type->isDouble())
        m_kind = Kind::decimal;
    setFrame(false);
    m_state.setTextEditingController(this);
    m_initialText = m_column ? m_column->formattedValueForDisplayInEditing(m_cell) : QString();
    QLineEdit::setText(m_initialText);
    m_shown = m_initialText;
    m_initialValue = m_cell ? m_cell->value() : QVariant();
    m_burstText = m_initialText;
    m_keyClock.start();
    if (m_column) {
        setPlaceholderText(m_column->hintText);
        setReadOnly(m_column->isCellReadOnly(m_row.get(), m_cell));
        switch (m_column->textAlign) {
        case LatticeColumnTextAlign::center: setAlignment(Qt::AlignCenter); break;
        case LatticeColumnTextAlign::right:
        case LatticeColumnTextAlign::end: setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
        default: setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
        }
    }
    connect(this, &QLineEdit::textChanged, this, &LatticeTextCell::handleOnChanged);
}

LatticeTextCell::~LatticeTextCell() {
    if (m_state.textEditingController() == this)
        m_state.setTextEditingController(nullptr);
}

std::optional<QPointF> LatticeTextCell::offset() const {
    if (!isVisible() && !testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    return QPointF(mapToGlobal(QPoint(0, height())));
}

void LatticeTextCell::applyKeepFocus() {
    if (!m_state.keepFocus())
        return;
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void LatticeTextCell::setText(const QString &text) {
    // The key that started editing: a number editor reads it as typed over its whole text.
    if (m_kind == Kind::text) {
        QLineEdit::setText(filtered(text));
        return;
    }
    m_lastKeyAt = m_keyClock.elapsed();
    m_burstText = QLineEdit::text();
    m_typing = true;
    QLineEdit::setText(text);
    m_typing = false;
    if (m_refused) {
        m_refused = false;
        m_refusing = true;
    }
}

void LatticeTextCell::startKey() {
    const qint64 now = m_keyClock.elapsed();
    m_inBurst = m_lastKeyAt >= 0 && now - m_lastKeyAt < kBurstGapMs;
    m_lastKeyAt = now;
    if (!m_inBurst)
        m_refusing = false;
}

void LatticeTextCell::refuseBurst() {
    m_refused = true;
    m_filtering = true;
    QLineEdit::setText(m_burstText);
    m_filtering = false;
    m_shown = m_burstText;
    m_pointMark = false;
    if (m_cell && m_column && m_burstText != m_column->formattedValueForType(m_cell->value()))
        m_state.changeCellValue(m_cell, m_burstText == m_initialText ? m_initialValue : QVariant(m_burstText),
                                offset());
    Toast::show(tt(QStringLiteral("请输入正确的数值")));
}

bool LatticeTextCell::pointGroups() { return TypedNumber::groupMark(firmFormat().currencyStyle) == QLatin1String("."); }

QString LatticeTextCell::filtered(const QString &text) const {
    switch (m_kind) {
    case Kind::integer: return LatticeCellInput::allow(text, LatticeCellInput::intPattern());
    case Kind::decimal: {
        const auto *d = m_column->type->asDouble();
        const int style = firmFormat().currencyStyle;
        return LatticeCellInput::allow(text, LatticeCellInput::doublePattern(d ? d->decimalPoint : 4,
                                                                             d && d->negative,
                                                                             QString(TypedNumber::decimalMark(style)),
                                                                             pointGroups() ? QChar(u'.') : QChar()));
    }
    case Kind::text: {
        QString out = text;
        if (m_column) {
            for (const QRegularExpression &p : m_column->inputFormatter)
                out = LatticeCellInput::allow(out, p);
        }
        return out;
    }
    }
    return text;
}

void LatticeTextCell::handleOnChanged(const QString &text) {
    if (m_filtering)
        return;
    // Keys are read as in every number field: a "." typed by habit where the firm writes another
    // decimal mark is that mark (the filter would keep 2.5 as 25), and "1.234,5" typed as the firm
    // writes it keeps its group mark. A paste is taken whole or not at all.
    const auto *d = m_kind == Kind::decimal ? m_column->type->asDouble() : nullptr;
    const int places = d ? d->decimalPoint : 4;
    const bool decimals = m_kind == Kind::decimal && places > 0;
    QString edited = text;
    if (m_kind == Kind::decimal)
        edited = TypedNumber::pasted(m_shown, text, std::max(0, places), d && d->negative).value_or(m_shown);
    const TypedNumber::Keyed keyed = decimals ? TypedNumber::typedMark(m_shown, edited, {places, pointGroups(), m_pointMark})
                                              : TypedNumber::Keyed{edited};
    const QString kept = filtered(keyed.text);
    // A typed key the number does not take (a letter, a decimal past its places) is refused,
    // not dropped without a word: a code scanned into a quantity must not leave its digits.
    // A group mark typed as the firm writes its figures ("1 234,5") changes no figure: it may go.
    const auto figure = [](QString t) {
        const QString group = TypedNumber::groupMark(firmFormat().currencyStyle);
        if (!group.isEmpty() && group != QString(TypedNumber::decimalMark(firmFormat().currencyStyle)))
            t.remove(group);
        t.remove(u' ');
        t.remove(QChar(0xA0));
        return t;
    };
    if (m_typing && m_kind != Kind::text && (edited != text || (kept != keyed.text && figure(kept) != figure(keyed.text)))) {
        refuseBurst();
        return;
    }
    m_pointMark = keyed.pointMark && kept.contains(TypedNumber::decimalMark(firmFormat().currencyStyle));
    m_shown = kept;
    if (kept != text) {
        // Drop what the editor does not accept; the caret stays where the typing was.
        const int caret = std::min<int>(int(kept.size()), cursorPosition());
        m_filtering = true;
        QLineEdit::setText(kept);
        setCursorPosition(caret);
        m_filtering = false;
    }
    if (!m_cell || !m_column)
        return;
    if (kept != m_column->formattedValueForType(m_cell->value()))
        m_state.changeCellValue(m_cell, kept, offset());
}

bool LatticeTextCell::moveHorizontal(const LatticeKeyManagerEvent &event) const {
    if (!event.isHorizontal())
        return false;
    if (m_column && m_column->readOnly)
        return true;
    if (hasSelectedText())
        return false;
    if (event.key == Qt::Key_Left)
        return cursorPosition() == 0;
    return cursorPosition() == int(QLineEdit::text().size());
}

void LatticeTextCell::restoreText() {
    m_filtering = true;
    // The text it opened with: the value's own text could show a figure the column masks.
    QLineEdit::setText(m_initialText);
    m_shown = m_initialText;
    m_pointMark = false;
    m_filtering = false;
    m_state.changeCellValue(m_state.currentCell(), m_initialValue, offset());
}

void LatticeTextCell::keyPressEvent(QKeyEvent *event) {
    m_state.keyPressed().shift = event->modifiers() & Qt::ShiftModifier;
    m_state.keyPressed().ctrl = event->modifiers() & Qt::ControlModifier;
    const LatticeKeyManagerEvent e = LatticeKeyManagerEvent::fromKeyEvent(this, *event);
    LatticeGridKeyManager *keys = m_state.keyManager();
    const bool character = m_kind != Kind::text && !event->text().isEmpty() && event->text().front().isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (character || e.isEnter()) {
        startKey();
        if (m_refusing) {
            // The rest of the refused burst, its Enter too, goes nowhere.
            if (e.isEnter())
                m_refusing = false;
            event->accept();
            return;
        }
        if (character && !m_inBurst)
            m_burstText = QLineEdit::text();
    }
    if (e.key == Qt::Key_Down && m_column && m_column->type->kind() == LatticeColumnKind::select) {
        // Arrow down opens the column's pick list; the key goes no further.
        if (m_cell)
            m_column->type->asSelect()->popSelectList(m_cell, *m_column, this, m_state);
        event->accept();
        return;
    }
    const bool toGrid = e.isVertical() || moveHorizontal(e) || e.isTab() || e.isEnter() || e.key == Qt::Key_Escape ||
                        e.key == Qt::Key_F3;
    if (!toGrid || !keys) {
        if (keys)
            keys->eventResult().skip();
        m_typing = character;
        QLineEdit::keyPressEvent(event);
        m_typing = false;
        if (m_refused) {
            m_refused = false;
            m_refusing = true;
        }
        // Kept by the text field: the grid never sees this key, so the skip ends here; a key
        // the field ignores goes up to the grid, which lets it pass on.
        if (keys && event->isAccepted())
            keys->eventResult().consume();
        return;
    }
    if (e.isEnter()) {
        event->ignore(); // up to the grid's focus handler, which hands it to the key stream
        return;
    }
    if (e.key == Qt::Key_Escape)
        restoreText();
    keys->addEvent(e);
    event->accept();
}

void LatticeTextCell::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

bool LatticeTextCell::event(QEvent *event) {
    // Tab moves between cells (through the key manager), not between widgets; with Ctrl it
    // leaves the grid.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier)) {
            k->ignore(); // on to the grid, which lets the focus out
            return false;
        }
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void LatticeTextCell::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    focusListener();
}

void LatticeTextCell::mousePressEvent(QMouseEvent *event) {
    QLineEdit::mousePressEvent(event);
    m_state.setKeepFocus(true);
    focusListener();
}

void LatticeTextCell::mouseDoubleClickEvent(QMouseEvent *event) {
    QLineEdit::mouseDoubleClickEvent(event);
    selectAll();
}

void LatticeTextCell::focusListener() {
    if (!m_state.callbacks().onFocusedCell || !hasFocus())
        return;
    m_state.callbacks().onFocusedCell(LatticeGridOnFocusedCellEvent{m_column, m_row, m_cell, offset()});
}

#include "moc_lattice_text_cell.cpp"
