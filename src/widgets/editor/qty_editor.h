#pragma once
// A quantity between a minus and a plus button; a click on the number asks for a typed
// quantity. The owner does the counting and hands the new quantity back.
#include "widgets/editor/text_editor.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class SuperRichText;
class QHBoxLayout;

// What the quantity dialog is asked for.
struct QtyInputRequest {
    QString title;
    TextInputType keyboardType;
    bool autoSelection = true;
    std::optional<int> decimalPlaces;
    QString iniValue;
};

struct QtyEditorParams {
    std::optional<double> qty; // none counts as 0
    std::function<void()> onMinus;
    std::function<void()> onPlus;
    std::function<void(const QString &)> onInput; // the typed text, as typed
    bool specMode = false;                         // every part runs onSpec
    std::function<void()> onSpec;
    bool alwaysShowMinus = false;
    bool showZero = false;
    std::optional<QString> emptyText; // at 0; none: "选规格" translated in spec mode, else ""
    bool signed_ = false;             // a negative quantity may be typed
    std::optional<double> numberWidth; // none: all the room between the buttons
    std::optional<TextStyle> numberStyle;
    double iconSize = 28;
    std::optional<QColor> iconColor; // none: grey
    EdgeInsets buttonPadding;
    EdgeInsets iconPadding;
};

class QtyEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kMinusIcon = 0xE738;
    static constexpr char32_t kPlusIcon = 0xE6E1;
    static constexpr char32_t kSpecIcon = 0xE70D;
    static QColor emptyColor() { return QColor::fromRgba(0xFFCCCCCC); }

    explicit QtyEditor(QtyEditorParams params = {}, QWidget *parent = nullptr);

    // The owner's new quantity.
    void setQty(std::optional<double> qty);
    double qty() const { return m_p.qty.value_or(0); }
    // What the middle shows, and whether it is the quantity (not the empty text).
    QString shownText() const;
    bool showsNumber() const;
    bool showsMinus() const;
    // What the dialog is asked for on a click on the number.
    QtyInputRequest inputRequest() const;

    ExIconButton *minusButton() const { return m_minus; }
    QWidget *minusBlank() const { return m_blank; }
    ExIconButton *numberButton() const { return m_number; }
    SuperRichText *numberText() const { return m_text; }
    ExIconButton *plusButton() const { return m_plus; }
    // A click on the number (what the number button does).
    QCoro::Task<void> numberClicked();

private:
    void rebuild();
    void minusClicked();
    void plusClicked();
    QtyEditorParams m_p;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_minus = nullptr;
    QWidget *m_blank = nullptr;
    ExIconButton *m_number = nullptr;
    SuperRichText *m_text = nullptr;
    ExIconButton *m_plus = nullptr;
    bool m_asking = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
