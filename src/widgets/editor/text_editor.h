#pragma once
// The application's text field: a default hint, a clear button, select-all on focus, number
// filtering by the firm's decimal character, focus callbacks, moving on to the next field on
// Enter, and one look (filled, rounded, optional outline).
#include "ui/util/theme_provider.h"
#include "widgets/common_widget/box_decoration.h"
#include "util/num_util.h"
#include "util/screen_work.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QPlainTextEdit;
class ExIconButton;
class QHBoxLayout;

// The kind of text a field takes; number fields may allow a sign and decimals.
struct TextInputType {
    enum Kind { text, multiline, number, phone, datetime, emailAddress, url, visiblePassword, name, streetAddress };
    Kind kind = text;
    bool sign = false;
    bool decimal = false;

    static TextInputType numberWithOptions(bool sign = false, bool decimal = false) {
        return {number, sign, decimal};
    }
    bool allowsSignOrDecimal() const { return kind == number && (sign || decimal); }
    bool operator==(const TextInputType &) const = default;
};

// What Enter does besides submitting.
enum class TextInputAction { none, done, go, search, send, next, previous, newline };

// Applied to every edit by the user: old text, new text -> the text the field keeps.
using TextInputFormatter = std::function<QString(const QString &oldText, const QString &newText)>;

// The text shared by a field and its owner; the owner reads and sets it here.
class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(const QString &text = QString(), QObject *parent = nullptr);
    QString text() const { return m_text; }
    // Sets the text (no filtering, no change callback); the cursor goes to its end.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    int selectionStart() const { return m_selStart; }
    int selectionEnd() const { return m_selEnd; }
    void setSelection(int start, int end);
    void selectAll() { setSelection(0, int(m_text.size())); }

Q_SIGNALS:
    void textChanged(const QString &text);
    void selectionChanged();

private:
    friend class TextEditor;
    void setFromField(const QString &text, int selStart, int selEnd);
    QString m_text;
    int m_selStart = 0;
    int m_selEnd = 0;
};

// A complete decoration in place of the field's own (no default hint, clear button, fill or
// outline then).
struct InputDecoration {
    std::optional<QString> hintText;
    std::optional<TextStyle> hintStyle;
    std::optional<QColor> fillColor;
    std::optional<QColor> borderColor;
    std::optional<BorderRadius> borderRadius;
    EdgeInsets contentPadding;
    QWidget *prefix = nullptr;
    QWidget *suffix = nullptr;
};

struct TextEditorParams {
    std::optional<TextStyle> hintStyle;         // drawn at normal weight; none: the theme's
    bool autoSelection = true;                  // select all whenever the field gains focus
    std::function<void()> onFocus;
    std::function<void(const QString &)> onBlur;
    bool showClear = false;
    std::optional<double> height = 40;          // of the box; none: as laid out
    std::optional<double> width;
    std::optional<QString> iniValue;            // when no controller is given
    TextEditingController *controller = nullptr; // the caller's; it must outlive the field
    std::function<void()> onClear;
    std::function<void(const QString &)> onSubmitted;
    TextInputAction textInputAction = TextInputAction::next;
    std::function<void(const QString &)> onChanged;
    std::optional<int> decimalPlaces;           // none: 4
    EdgeInsets padding;
    EdgeInsets margin;
    std::optional<QColor> fillColor;            // filled only when given
    std::optional<BorderRadius> borderRadius;   // none: all 5
    std::optional<QColor> borderColor;          // none: no outline line
    EdgeInsets contentPadding = EdgeInsets::all(4);
    std::optional<QString> hintText;            // none: "请输入" translated
    std::optional<TextInputType> keyboardType;
    std::optional<TextStyle> style;
    std::optional<Qt::Alignment> textAlign;
    bool autofocus = false;
    bool readOnly = false;
    int maxLines = 1;
    std::optional<int> maxLength;
    std::function<void()> onEditingComplete;
    std::optional<QList<TextInputFormatter>> inputFormatters; // given: replace number filtering
    std::function<void()> onTap;
    std::optional<bool> enabled;
    bool expands = false;
    bool obscureText = false;
    QWidget *prefixIcon = nullptr;              // at most 50 wide
    QColor hoverColor = QColor::fromRgba(0x0C000000);
    std::optional<InputDecoration> decoration;
};

class TextEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultDecimalPlaces = 4;
    static constexpr char32_t kClearIcon = 0xE700;

    explicit TextEditor(TextEditorParams params = {}, QWidget *parent = nullptr);
    ~TextEditor() override;

    // The allow-list pattern of number input for a decimal character and number of places.
    static QString numberPattern(const QString &decimalChar, int places, bool sign);
    // The text made of the pattern's matches in it.
    static QString filterNumber(const QString &text, const QString &decimalChar, int places, bool sign);

    QString text() const;
    // Where the user left a one-line field: its text, caret and selection (start -1: none).
    struct Caret {
        QString text;
        int cursor = 0;
        int selStart = -1;
        int selLength = 0;
    };
    Caret caret() const;
    // A field built again in place of one that held the keyboard: takes the focus and the
    // caret and selection as they were (not the selection a focus makes); with `typed`, the
    // old text too, as the user's edit.
    void takeKeyboard(const Caret &was, bool typed);
    // Puts a text in place of the field's as the user's edit (a paste button): through the
    // length limit and the number or the caller's formatters, reported by onChanged.
    void replaceAsTyped(const QString &text);
    TextEditingController *controller() const { return m_controller; }
    const TextEditorParams &params() const { return m_p; }
    // The one-line or the multi-line field (one of them is null).
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_plain; }
    QWidget *field() const;
    ExIconButton *clearButton() const { return m_clear; }
    bool fieldHasFocus() const { return m_hasFocus; }
    // The keyboard type in force: the given one, else one-line or multi-line text.
    TextInputType effectiveKeyboardType() const;
    QString shownHint() const;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void buildField();
    void userEdited(const QString &newText);
    QString formatted(const QString &oldText, QString text) const;
    // A paste (an insert of more than one character) as the field keeps it, with the cursor at
    // the end of what it took; nothing for a key.
    std::optional<std::pair<QString, int>> fittedInsert(const QString &newText) const;
    void controllerChanged(const QString &text);
    void setFieldText(const QString &text);
    void submit();
    void clearPressed();
    void updateClear();
    void focusChanged(QWidget *now);
    QList<TextInputFormatter> formatters() const;
    // The field reads typed numbers (no formatters of the caller's): how it takes a key.
    std::optional<TypedNumber::KeyField> numberKeys() const;
    QRect decorRect() const;

    TextEditorParams m_p;
    TextEditingController *m_controller = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    ExIconButton *m_clear = nullptr;
    QHBoxLayout *m_row = nullptr;
    QString m_lastText;
    bool m_pointMark = false; // m_lastText's decimal mark was typed as "."
    bool m_hasFocus = false;
    bool m_showClear = false;
    bool m_hover = false;
    bool m_settingText = false;
    bool m_autofocusDone = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
