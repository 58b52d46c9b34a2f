#pragma once
// The common row of the edit pages: a label column and a text field; and a label with a
// read-only value.
#include "widgets/editor/text_editor.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

struct ItemEditorParams {
    QWidget *label = nullptr;    // taken over
    QWidget *subLabel = nullptr; // under the label, taken over
    double labelWidth = 80;
    Qt::Orientation axis = Qt::Horizontal; // vertical: the label, 8 below it the field
    std::optional<QString> hintText;       // none: the editor's "请输入"
    Qt::Alignment textAlign = Qt::AlignLeft;
    std::optional<TextInputType> keyboardType;
    std::optional<int> decimalPlaces;
    std::optional<QList<TextInputFormatter>> inputFormatters; // given: replace number filtering
    std::optional<QColor> fillColor;
    std::optional<QColor> borderColor;
    std::optional<TextStyle> style; // its line height becomes 1.5
    std::optional<double> height;
    std::optional<int> maxLength;
    int maxLines = 1;
    bool expands = false; // the field fills its height with no line limit
    bool showClear = false;
    bool autofocus = false;
    TextEditingController *controller = nullptr; // the owner's; it must outlive the row
    std::optional<QString> iniValue;
    TextInputAction textInputAction = TextInputAction::next;
    std::function<void(const QString &)> onChanged;
    std::function<void(const QString &)> onSubmitted;
    std::function<void(const QString &)> onBlur;
    QWidget *trailing = nullptr; // after the field, taken over
    EdgeInsets padding;
    EdgeInsets margin;
};

class ItemEditor : public QWidget {
    Q_OBJECT
public:
    explicit ItemEditor(ItemEditorParams params = {}, QWidget *parent = nullptr);
    // What the row gives its text field.
    static TextEditorParams editorParams(const ItemEditorParams &p);
    TextEditor *editor() const { return m_editor; }
    QWidget *labelColumn() const { return m_labelColumn; }

private:
    ItemEditorParams m_p;
    QWidget *m_labelColumn = nullptr;
    TextEditor *m_editor = nullptr;
};

// A label at 13 pt as wide as its text, then the value in bold 13 pt filling the rest.
class ItemText : public QWidget {
    Q_OBJECT
public:
    ItemText(const QString &label, const QString &value, EdgeInsets padding = {},
             Qt::Alignment crossAlignment = Qt::AlignVCenter, QWidget *parent = nullptr);
    QLabel *labelText() const { return m_label; }
    QLabel *valueText() const { return m_value; }

private:
    QLabel *m_label = nullptr;
    QLabel *m_value = nullptr;
};
