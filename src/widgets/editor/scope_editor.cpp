#include "widgets/editor/scope_editor.h"

#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QLabel>

TextEditorParams ScopeEditor::fieldParams(TextEditingController *controller, const QString &hint) {
    TextEditorParams e;
    e.controller = controller;
    e.hintText = hint;
    // Decimals and no sign: at most the default four places.
    e.keyboardType = TextInputType::numberWithOptions(false, true);
    e.style = textStyle(13, {}, true);
    e.textAlign = Qt::AlignCenter;
    e.maxLines = 1;
    e.maxLength = 10;
    e.height = 30;
    e.fillColor = WidgetTheme::canvas();
    e.borderRadius = BorderRadius::circular(6);
    e.contentPadding = EdgeInsets::all(4);
    e.showClear = false;
    e.autoSelection = true;
    e.textInputAction = TextInputAction::next;
    e.hoverColor = QColor::fromRgba(0x0C000000);
    return e;
}

ScopeEditor::ScopeEditor(QWidget *label, TextEditingController *minCtrl, TextEditingController *maxCtrl, QWidget *parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(0);
    auto *labelBox = new QWidget;
    labelBox->setFixedWidth(95);
    auto *l = new QHBoxLayout(labelBox);
    l->setContentsMargins(0, 0, 0, 0);
    if (label)
        l->addWidget(label);
    row->addWidget(labelBox);
    m_min = new TextEditor(fieldParams(minCtrl, QStringLiteral("0")));
    m_min->setObjectName(QStringLiteral("minEditor"));
    m_max = new TextEditor(fieldParams(maxCtrl, QStringLiteral("9999999")));
    m_max->setObjectName(QStringLiteral("maxEditor"));
    row->addWidget(m_min, 1);
    row->addSpacing(5);
    row->addWidget(new QLabel(QStringLiteral("~")));
    row->addSpacing(5);
    row->addWidget(m_max, 1);
}

ScopeIntEditor::ScopeIntEditor(ScopeIntEditorParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params)), m_value(m_p.value.value_or(0)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto button = [this](char32_t icon, std::function<void()> act) {
        ExIconButtonParams b;
        b.icon = int(icon);
        b.iconColor = orange();
        if (m_p.iconSize)
            b.iconSize = *m_p.iconSize;
        b.iconPadding = m_p.iconPadding;
        b.padding = EdgeInsets{};
        b.skipTraversal = false;
        b.onPressed = std::move(act);
        return new ExIconButton(b);
    };
    m_minus = button(kMinusIcon, [this] { minus(); });
    m_minus->setObjectName(QStringLiteral("minus"));
    m_label = new QLabel(toIntStr(m_value));
    m_label->setObjectName(QStringLiteral("value"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(textStyle(13.6, {}, true).font());
    setTextColor(m_label, orange());
    m_plus = button(kPlusIcon, [this] { plus(); });
    m_plus->setObjectName(QStringLiteral("plus"));
    row->addWidget(m_minus);
    row->addWidget(m_label, 1);
    row->addWidget(m_plus);
}

void ScopeIntEditor::minus() {
    if (m_value <= m_p.min)
        return;
    --m_value;
    changed();
}

void ScopeIntEditor::plus() {
    if (m_value >= m_p.max)
        return;
    ++m_value;
    changed();
}

void ScopeIntEditor::changed() {
    m_label->setText(toIntStr(m_value));
    if (m_p.onChanged)
        m_p.onChanged(m_value);
}

#include "moc_scope_editor.cpp"
