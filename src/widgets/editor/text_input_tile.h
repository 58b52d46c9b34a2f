#pragma once
// A titled text row: the title with a grey note above a one-line text field.
#include "widgets/editor/text_editor.h"

#include <QWidget>
#include <optional>

class SuperRichText;

class TextInputTile : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kAddIcon = 0xE622;

    // The caller reads the text from the controller. Without a value only an add icon shows.
    TextInputTile(const QString &title, const QString &note, std::optional<QString> value,
                  TextEditingController *controller, QWidget *parent = nullptr);

    SuperRichText *titleLabel() const { return m_title; }
    TextEditor *editor() const { return m_editor; }

private:
    std::optional<QString> m_value;
    SuperRichText *m_title = nullptr;
    TextEditor *m_editor = nullptr;
};
