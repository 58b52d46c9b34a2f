#include "widgets/editor/text_input_tile.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/text/super_rich_text.h"

#include <QVBoxLayout>

TextInputTile::TextInputTile(const QString &title, const QString &note, std::optional<QString> value,
                             TextEditingController *controller, QWidget *parent)
    : QWidget(parent), m_value(std::move(value)) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The title between the markers in bold 13, the note after it in grey 11.
    const QList<MarkerText> markers{MarkerText(QStringLiteral("┋"), textStyle(13, QColor(), true))};
    SuperRichTextParams params;
    params.style = textStyle(11, WidgetTheme::grey());
    m_title = new SuperRichText(markers, QStringLiteral("┋%1┋%2").arg(title, note), params);
    col->addWidget(m_title);

    if (!m_value) {
        col->addWidget(new ExIcon(int(kAddIcon), std::nullopt, 24), 0, Qt::AlignLeft);
        return;
    }
    TextEditorParams p;
    p.controller = controller;
    p.iniValue = m_value;
    p.autoSelection = true;
    p.showClear = false;
    p.textInputAction = TextInputAction::next;
    p.height = 40;
    p.padding = EdgeInsets::all(5);
    p.margin = EdgeInsets::symmetric(0, 10);
    p.fillColor = WidgetTheme::canvas();
    p.borderRadius = BorderRadius::circular(5);
    p.contentPadding = EdgeInsets::all(4);
    p.style = textStyle(13, QColor::fromRgba(0xFFEEA300));
    p.textAlign = Qt::AlignLeft;
    p.maxLines = 1;
    m_editor = new TextEditor(std::move(p));
    col->addWidget(m_editor);
}

#include "moc_text_input_tile.cpp"
