#include "widgets/editor/select_editor.h"

#include "widgets/button/ex_icon_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

SelectEditor::SelectEditor(SelectEditorParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setFixedHeight(qRound(m_p.height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_p.padding.margins());
    row->setSpacing(0);
    if (m_p.label) {
        auto *box = new QWidget;
        box->setFixedWidth(qRound(m_p.labelWidth));
        auto *l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m_p.label);
        row->addWidget(box);
    }

    TextEditorParams e;
    e.autoSelection = m_p.autoSelection;
    e.showClear = m_p.showClear;
    e.controller = m_p.controller;
    e.hintText = m_p.hintText;
    e.keyboardType = m_p.keyboardType;
    e.style = m_p.style.value_or(TST::smallPrimaryBold());
    e.textAlign = m_p.textAlign;
    e.maxLength = m_p.maxLength;
    e.decimalPlaces = m_p.decimalPlaces;
    e.padding = m_p.fieldPadding;
    e.contentPadding = m_p.contentPadding;
    e.height = 40;
    e.fillColor = QColor(Qt::transparent);
    e.maxLines = 1;
    e.textInputAction = TextInputAction::next;
    e.onFocus = m_p.onFocus;
    e.onChanged = [this](const QString &text) { changed(text); };
    m_editor = new TextEditor(std::move(e));
    row->addWidget(m_editor, 1);

    if (m_p.onSelect) {
        ExIconButtonParams b;
        b.icon = int(kSelectIcon);
        b.iconSize = 20;
        b.iconColor = m_p.iconColor;
        b.padding = EdgeInsets::only(10, 0, 0, 0);
        b.iconPadding = EdgeInsets();
        b.alignment = Qt::AlignRight | Qt::AlignVCenter;
        b.height = m_p.height - m_p.padding.vertical();
        b.onPressed = [this] {
            // The picker opens with no field holding the keyboard.
            if (QWidget *f = QApplication::focusWidget())
                f->clearFocus();
            if (m_p.onSelect)
                m_p.onSelect();
        };
        m_select = new ExIconButton(b);
        row->addWidget(m_select, 0, Qt::AlignRight);
    }
}

void SelectEditor::changed(const QString &text) {
    if (!m_p.onSearch)
        return;
    // Searches once the text has not changed for the delay, with the last text; a search
    // still pending when the editor goes away is dropped with it.
    if (!m_search) {
        m_search = new QTimer(this);
        m_search->setSingleShot(true);
        m_search->setInterval(kSearchDelayMs);
        connect(m_search, &QTimer::timeout, this, [this] {
            m_pending = 0;
            if (m_p.onSearch)
                m_p.onSearch(m_searchText);
        });
    }
    ++m_pending;
    m_searchText = text;
    m_search->start();
}

void SelectEditor::dropPendingSearch() {
    m_pending = 0;
    if (m_search)
        m_search->stop();
}

void SelectEditor::paintEvent(QPaintEvent *) {
    if (!m_p.borderColor)
        return;
    QPainter p(this);
    p.setPen(QPen(*m_p.borderColor, 1));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

#include "moc_select_editor.cpp"
