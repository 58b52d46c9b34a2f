#include "widgets/editor/item_editor.h"

#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QLabel>

TextEditorParams ItemEditor::editorParams(const ItemEditorParams &p) {
    TextEditorParams e;
    e.controller = p.controller;
    e.iniValue = p.iniValue;
    e.hintText = p.hintText;
    e.keyboardType = p.keyboardType;
    e.decimalPlaces = p.decimalPlaces;
    e.inputFormatters = p.inputFormatters;
    e.textAlign = p.textAlign;
    if (p.style) {
        TextStyle s = *p.style;
        s.height = 1.5;
        e.style = s;
    }
    e.fillColor = p.fillColor;
    e.borderColor = p.borderColor;
    if (p.height)
        e.height = p.height;
    e.maxLength = p.maxLength;
    e.maxLines = p.expands ? 0 : p.maxLines;
    e.expands = p.expands;
    e.autofocus = p.autofocus;
    e.showClear = p.showClear;
    e.textInputAction = p.textInputAction;
    e.onChanged = p.onChanged;
    e.onSubmitted = p.onSubmitted;
    e.onBlur = p.onBlur;
    e.autoSelection = true;
    e.readOnly = false;
    e.obscureText = false;
    e.contentPadding = EdgeInsets::all(4);
    e.hoverColor = QColor::fromRgba(0x0C000000);
    // Clearing empties the owner's text as well.
    if (TextEditingController *c = p.controller)
        e.onClear = [c] { c->clear(); };
    return e;
}

ItemEditor::ItemEditor(ItemEditorParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    const bool horizontal = m_p.axis == Qt::Horizontal;
    QBoxLayout *outer = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    outer->setContentsMargins((m_p.margin + m_p.padding).margins());
    outer->setSpacing(0);

    m_labelColumn = new QWidget;
    m_labelColumn->setObjectName(QStringLiteral("labelColumn"));
    auto *col = new QVBoxLayout(m_labelColumn);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (m_p.label)
        col->addWidget(m_p.label, 0, Qt::AlignLeft);
    if (m_p.subLabel)
        col->addWidget(m_p.subLabel, 0, Qt::AlignLeft);
    if (horizontal)
        m_labelColumn->setFixedWidth(qRound(m_p.labelWidth));
    outer->addWidget(m_labelColumn, 0, horizontal ? Qt::AlignVCenter : Qt::AlignLeft);
    if (!horizontal)
        outer->addSpacing(8);

    auto *fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(0);
    m_editor = new TextEditor(editorParams(m_p));
    fieldRow->addWidget(m_editor, 1);
    if (m_p.trailing)
        fieldRow->addWidget(m_p.trailing);
    outer->addLayout(fieldRow, 1);
}

ItemText::ItemText(const QString &label, const QString &value, EdgeInsets padding, Qt::Alignment crossAlignment,
                   QWidget *parent)
    : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding.margins());
    row->setSpacing(0);
    m_label = new QLabel(label);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(textStyle(13).font());
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_value = new QLabel(value);
    m_value->setTextFormat(Qt::PlainText);
    m_value->setFont(textStyle(13, {}, true).font());
    m_value->setWordWrap(true);
    row->addWidget(m_label, 0, crossAlignment);
    row->addWidget(m_value, 1, crossAlignment);
}

#include "moc_item_editor.cpp"
