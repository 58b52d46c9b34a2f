#pragma once
// A labelled one-line text field with an optional select button at its right and a search
// callback that runs once typing has paused.
#include "widgets/editor/text_editor.h"

#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class QTimer;

struct SelectEditorParams {
    QString hintText = QStringLiteral("请输入"); // shown as it stands
    Qt::Alignment textAlign = Qt::AlignRight;
    std::optional<TextInputType> keyboardType;
    double height = 56;
    EdgeInsets padding;                         // of the row
    QWidget *label = nullptr;                   // before the field
    double labelWidth = 80;
    TextEditingController *controller = nullptr;
    std::function<void()> onSelect;             // none: no select button
    std::optional<QColor> borderColor;          // a line under the row
    bool showClear = false;
    std::optional<TextStyle> style;             // none: the small bold primary style
    EdgeInsets fieldPadding;
    EdgeInsets contentPadding = EdgeInsets::all(4);
    QColor iconColor = QColor::fromRgba(0xFF353535);
    std::function<void()> onFocus;
    std::function<void(const QString &)> onSearch;
    std::optional<int> maxLength;
    bool autoSelection = false;
    std::optional<int> decimalPlaces;
};

class SelectEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 300;
    static constexpr char32_t kSelectIcon = 0xE70C;

    explicit SelectEditor(SelectEditorParams params = {}, QWidget *parent = nullptr);

    TextEditor *editor() const { return m_editor; }
    ExIconButton *selectButton() const { return m_select; }
    int pendingSearches() const { return m_pending; } // changes waiting for the pause
    // Drops the search still waiting for the pause: a pick made meanwhile has the last word.
    void dropPendingSearch();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void changed(const QString &text);
    SelectEditorParams m_p;
    TextEditor *m_editor = nullptr;
    ExIconButton *m_select = nullptr;
    QTimer *m_search = nullptr; // the pause after the last change
    int m_pending = 0;
    QString m_searchText;
};
