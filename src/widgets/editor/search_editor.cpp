#include "widgets/editor/search_editor.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

SearchEditor::SearchEditor(SearchEditorParams p, QWidget *parent) : QWidget(parent), m_p(std::move(p)) {
    auto *icon = new QWidget;
    auto *il = new QHBoxLayout(icon);
    il->setContentsMargins(6, 0, 6, 0);
    il->addWidget(new ExIcon(kSearchIcon, WidgetTheme::grey(), 20));
    TextEditorParams ep;
    ep.width = m_p.width;
    ep.height = m_p.height;
    ep.maxLines = 1;
    ep.maxLength = kMaxLength;
    ep.textAlign = Qt::AlignLeft | Qt::AlignVCenter;
    ep.hintText = m_p.hint.value_or(tt(QStringLiteral("输入名称，编号，电话等查找")));
    ep.hintStyle = textStyle(11);
    ep.fillColor = m_p.fillColor;
    ep.borderRadius = BorderRadius::circular(30);
    ep.borderColor = WidgetTheme::outline();
    ep.hoverColor = QColor::fromRgba(0x0C000000);
    ep.contentPadding = EdgeInsets::all(4);
    ep.prefixIcon = icon;
    ep.showClear = true;
    ep.textInputAction = TextInputAction::next;
    ep.autofocus = false;
    ep.autoSelection = false;
    ep.onChanged = [this](const QString &s) { textChanged(s); };
    m_editor = new TextEditor(ep);
    m_editor->setObjectName(QStringLiteral("searchField"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(10, 0, 10, 0);
    lay->addWidget(m_editor);
}

void SearchEditor::textChanged(const QString &s) {
    if (s == QLatin1String(" "))
        return;
    ++m_pending;
    const ScreenWork::Ticket self = work().alive();
    auto expired = [self, this, s] {
        if (!self)
            return;
        if (--this->m_pending == 0 && !s.isEmpty() && this->m_p.onSearch)
            this->m_p.onSearch(s);
    };
    if (m_p.delay)
        m_p.delay(kDelayMs, expired);
    else
        QTimer::singleShot(kDelayMs, this, expired);
    if (s.isEmpty() && m_p.onSearch)
        m_p.onSearch(s);
}

#include "moc_search_editor.cpp"
