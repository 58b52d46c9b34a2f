#include "widgets/grid/lattice_grid/ui/lattice_column_filter.h"

#include "ui/util/icon_provider.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_key_manager.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr char32_t kClearIcon = 0xE700;
constexpr int kFieldHeight = 24;
constexpr int kSpacing = 5;
} // namespace

bool LatticeColumnFilterField::event(QEvent *e) {
    // Tab moves between the filter fields, not between widgets.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void LatticeColumnFilterField::keyPressEvent(QKeyEvent *e) {
    if (onKey && onKey(e)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void LatticeColumnFilterField::keyReleaseEvent(QKeyEvent *e) { e->accept(); }

void LatticeColumnFilterField::mousePressEvent(QMouseEvent *e) {
    QLineEdit::mousePressEvent(e);
    if (onTap)
        onTap();
}

LatticeColumnFilter::LatticeColumnFilter(LatticeGridStateManager &stateManager, LatticeColumnPtr column, QWidget *parent)
    : QWidget(parent), m_state(stateManager), m_column(std::move(column)) {
    setObjectName(QStringLiteral("column_filter_%1").arg(m_column->key));
    m_field = new LatticeColumnFilterField(this);
    m_field->setFrame(false);
    m_field->setTextMargins(5, 0, 5, 0);
    m_clear = new QToolButton(m_field);
    m_clear->setAutoRaise(true);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setIcon(IconProvider::icon(kClearIcon, m_state.configuration().style.iconColor, 16));
    m_clear->setIconSize(QSize(16, 16));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_clear->hide();
    m_filter = std::make_unique<LatticeColumnFilterState>(m_state, m_column, m_field);

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        m_filter->onChanged(text);
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_field->clear();
        m_clear->hide();
        m_filter->onChanged(QString());
    });
    m_field->onTap = [this] { m_filter->onTap(); };
    m_field->onKey = [this](QKeyEvent *e) {
        const auto ev = LatticeKeyManagerEvent::fromKeyEvent(m_field, *e);
        const auto result = m_filter->handleKey(ev, m_field->text());
        // A key the field keeps never reaches the grid: the skip ends here.
        if (result == LatticeColumnFilterState::KeyResult::ignored) {
            if (auto *keys = m_state.keyManager(); keys && keys->eventResult().isSkipping())
                keys->eventResult().consume();
            return false;
        }
        return true;
    };
    updateState();
}

LatticeColumnFilter::~LatticeColumnFilter() {
    if (m_column->filterFocusNode == m_field)
        m_column->filterFocusNode = nullptr;
}

void LatticeColumnFilter::updateState() {
    m_filter->updateState(m_field->hasFocus());
    if (!m_field->hasFocus() && m_field->text() != m_filter->text()) {
        m_field->setText(m_filter->text());
    }
    m_clear->setVisible(!m_field->text().isEmpty());
    applyLook();
    layoutField();
}

void LatticeColumnFilter::applyLook() {
    const auto &style = m_state.configuration().style;
    const bool enabled = m_filter->enabled();
    m_field->setReadOnly(!enabled);
    m_field->setPlaceholderText(m_filter->hintText());
    m_field->setFont(style.cellTextStyle.font);
    QPalette pal = m_field->palette();
    pal.setColor(QPalette::Base, enabled ? style.cellColorInEditState : style.cellColorInReadOnlyState);
    pal.setColor(QPalette::Text, style.cellTextStyle.color);
    m_field->setPalette(pal);
}

void LatticeColumnFilter::layoutField() {
    const QRect inner = rect().adjusted(kSpacing, kSpacing, -kSpacing, -kSpacing);
    const int h = std::min(kFieldHeight, std::max(0, inner.height()));
    m_field->setGeometry(inner.left(), inner.top() + (inner.height() - h) / 2, std::max(0, inner.width()), h);
    const int bw = std::max(20, h);
    m_clear->setGeometry(m_field->width() - bw, 0, bw, h);
    m_field->setTextMargins(5, 0, m_clear->isVisible() ? bw : 5, 0);
}

void LatticeColumnFilter::resizeEvent(QResizeEvent *) { layoutField(); }

void LatticeColumnFilter::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QColor line = m_state.configuration().style.cellBorderColor;
    p.fillRect(QRect(0, 0, width(), 1), line);
    if (layoutDirection() == Qt::RightToLeft)
        p.fillRect(QRect(0, 0, 1, height()), line);
    else
        p.fillRect(QRect(width() - 1, 0, 1, height()), line);
}

#include "moc_lattice_column_filter.cpp"
