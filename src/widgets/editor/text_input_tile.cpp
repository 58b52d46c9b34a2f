#include "widgets/editor/text_input_tile.h"

#include "util/icon_provider.h"

#include <QLabel>
#include <QVBoxLayout>

TextInputTile::TextInputTile(const QString &title, const QString &note, std::optional<QString> value,
                             TextEditingController *controller, QWidget *parent)
    : QWidget(parent), m_value(std::move(value)) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_title = new QLabel;
    m_title->setTextFormat(Qt::RichText);
    const TextStyle titleStyle = TextStyle().withSize(13).withWeight(700);
    const TextStyle noteStyle = TextStyle().withSize(11).withColor(QColor::fromRgba(0xFFA5A5A5));
    m_title->setText(QStringLiteral("<span style=\"%1\">%2</span><span style=\"%3\">%4</span>")
                         .arg(titleStyle.css(), title.toHtmlEscaped(), noteStyle.css(), note.toHtmlEscaped()));
    col->addWidget(m_title);

    if (!m_value) {
        auto *add = new QLabel;
        add->setPixmap(IconProvider::pixmap(kAddIcon, 24, palette().color(QPalette::WindowText), devicePixelRatioF()));
        col->addWidget(add, 0, Qt::AlignLeft);
        return;
    }
    TextEditorParams p;
    p.controller = controller;
    p.iniValue = m_value;
    p.autoSelection = true;
    p.showClear = false;
    p.textInputAction = TextInputAction::next;
    p.height = 40;
    p.padding = QMargins(5, 5, 5, 5);
    p.margin = QMargins(0, 10, 0, 10);
    p.fillColor = ThemeProvider::getTheme().canvasColor;
    p.borderRadius = 5;
    p.contentPadding = QMargins(4, 4, 4, 4);
    p.style = TextStyle().withSize(13).withColor(QColor::fromRgba(0xFFEEA300));
    p.textAlign = Qt::AlignLeft;
    p.maxLines = 1;
    m_editor = new TextEditor(std::move(p));
    col->addWidget(m_editor);
}
