#pragma once
// A label with a from-to pair of number fields, and a whole number between a minus and a plus
// button kept between a least value and a maximum.
#include "widgets/editor/text_editor.h"

#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class QLabel;

class ScopeEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    // The owner reads both controllers when it applies its filter; neither bound is checked.
    ScopeEditor(QWidget *label, TextEditingController *minCtrl, TextEditingController *maxCtrl,
                QWidget *parent = nullptr);
    static TextEditorParams fieldParams(TextEditingController *controller, const QString &hint);
    TextEditor *minEditor() const { return m_min; }
    TextEditor *maxEditor() const { return m_max; }

private:
    TextEditor *m_min = nullptr;
    TextEditor *m_max = nullptr;
};

struct ScopeIntEditorParams {
    std::optional<int> value; // none: 0
    int min = 1;
    int max = 1;
    std::function<void(int)> onChanged;
    std::optional<double> iconSize;
    EdgeInsets iconPadding = EdgeInsets::all(3);
};

class ScopeIntEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kMinusIcon = 0xE603;
    static constexpr char32_t kPlusIcon = 0xE6E0;
    static QColor orange() { return QColor::fromRgba(0xFFEEA300); }

    explicit ScopeIntEditor(ScopeIntEditorParams params = {}, QWidget *parent = nullptr);
    // The value from creation on; the owner's later values are not taken over.
    int value() const { return m_value; }
    void minus();
    void plus();
    ExIconButton *minusButton() const { return m_minus; }
    ExIconButton *plusButton() const { return m_plus; }
    QLabel *valueLabel() const { return m_label; }

private:
    void changed();
    ScopeIntEditorParams m_p;
    int m_value;
    ExIconButton *m_minus = nullptr;
    ExIconButton *m_plus = nullptr;
    QLabel *m_label = nullptr;
};
