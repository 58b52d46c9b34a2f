#include "widgets/editor/text_editor.h"

#include "ui/util/number_field_width.h"

#include "util/firm_format.h"
#include "util/num_util.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <ranges>

// ---- TextEditingController

TextEditingController::TextEditingController(const QString &text, QObject *parent)
    : QObject(parent), m_text(text), m_selStart(int(text.size())), m_selEnd(int(text.size())) {}

void TextEditingController::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    m_selStart = m_selEnd = int(text.size());
    Q_EMIT textChanged(m_text);
    Q_EMIT selectionChanged();
}

void TextEditingController::setSelection(int start, int end) {
    const int n = int(m_text.size());
    start = std::clamp(start, 0, n);
    end = std::clamp(end, 0, n);
    if (start == m_selStart && end == m_selEnd)
        return;
    m_selStart = start;
    m_selEnd = end;
    Q_EMIT selectionChanged();
}

void TextEditingController::setFromField(const QString &text, int selStart, int selEnd) {
    const bool changed = text != m_text;
    m_text = text;
    m_selStart = selStart;
    m_selEnd = selEnd;
    if (changed)
        Q_EMIT textChanged(m_text);
    Q_EMIT selectionChanged();
}

// ---- number filtering

QString TextEditor::numberPattern(const QString &decimalChar, int places, bool sign) {
    return TypedNumber::pattern(decimalChar.isEmpty() ? QChar(u'.') : decimalChar.front(), places, sign);
}

QString TextEditor::filterNumber(const QString &text, const QString &decimalChar, int places, bool sign) {
    const QRegularExpression re(numberPattern(decimalChar, places, sign));
    return re.match(text).captured(0);
}

// ---- TextEditor

namespace {
const char *kLineSheet = "QLineEdit{background:transparent;border:none;padding:0px;lineedit-password-character:8226;}";
const char *kPlainSheet = "QPlainTextEdit{background:transparent;border:none;}";

const QRegularExpression &textEditorLineBreaks() {
    static const QRegularExpression re(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    return re;
}

// A pasted text as one line takes it: no key types a line break there, so the breaks at its
// end go and those inside become a blank.
QString textEditorOneLine(QString text) {
    static const QRegularExpression trailing(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+$"));
    text.remove(trailing);
    text.replace(textEditorLineBreaks(), QStringLiteral(" "));
    return text;
}
} // namespace

TextEditor::TextEditor(TextEditorParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    m_controller = m_p.controller ? m_p.controller : new TextEditingController(m_p.iniValue.value_or(QString()), this);
    m_showClear = m_p.showClear && !m_p.decoration;
    m_lastText = m_controller->text();
    setAttribute(Qt::WA_Hover);
    buildField();
    connect(m_controller, &TextEditingController::textChanged, this, &TextEditor::controllerChanged);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
    connect(m_controller, &TextEditingController::selectionChanged, this, [this] {
        if (m_settingText || !m_line)
            return;
        m_line->setSelection(m_controller->selectionStart(),
                             m_controller->selectionEnd() - m_controller->selectionStart());
    });
    if (m_p.height)
        setFixedHeight(qRound(*m_p.height + m_p.margin.vertical()));
    if (m_p.width) {
        int width = qRound(*m_p.width + m_p.margin.horizontal());
        if (m_line && effectiveKeyboardType().allowsSignOrDecimal())
            width = std::max(width, m_row->minimumSize().width()); // never narrower than its value
        setFixedWidth(width);
    }
    updateClear();
}

TextEditor::~TextEditor() {
    // The field outlives this part of the object while QWidget deletes it: it must not call back.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    if (QWidget *f = field())
        f->disconnect(this);
    if (m_plain)
        m_plain->document()->disconnect(this);
}

QWidget *TextEditor::field() const {
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_plain);
}

TextInputType TextEditor::effectiveKeyboardType() const {
    if (m_p.keyboardType)
        return *m_p.keyboardType;
    return {m_p.maxLines == 1 ? TextInputType::text : TextInputType::multiline};
}

QString TextEditor::shownHint() const {
    if (m_p.decoration)
        return m_p.decoration->hintText.value_or(QString());
    return m_p.hintText.value_or(tt(QStringLiteral("请输入")));
}

std::optional<TypedNumber::KeyField> TextEditor::numberKeys() const {
    if (m_p.inputFormatters || !effectiveKeyboardType().allowsSignOrDecimal())
        return std::nullopt;
    return TypedNumber::KeyField{m_p.decimalPlaces.value_or(kDefaultDecimalPlaces), false, m_pointMark};
}

QList<TextInputFormatter> TextEditor::formatters() const {
    QList<TextInputFormatter> list;
    if (m_p.inputFormatters) {
        list = *m_p.inputFormatters;
    } else if (const std::optional<TypedNumber::KeyField> keys = numberKeys()) {
        // The firm's style, read at each key: the same style the field's value is parsed by.
        const bool sign = effectiveKeyboardType().sign;
        list.append([keys = *keys, sign](const QString &oldText, const QString &text) {
            const std::optional<QString> whole = TypedNumber::pasted(oldText, text, keys.decimals, sign);
            if (!whole)
                return oldText;
            const QString keyed = keys.decimals > 0 ? TypedNumber::typedMark(oldText, *whole, keys).text : *whole;
            const QString kept = TypedNumber::filter(keyed, keys.decimals, sign);
            // A key refused inside the number leaves it as it was: the filter would cut what
            // follows the key. Typed over a selection it replaces it, as any key does.
            const TextChange change = textChange(oldText, text);
            if (kept != keyed && change.inserted == 1 && change.removed == 0 &&
                TypedNumber::filter(oldText, keys.decimals, sign) == oldText)
                return oldText;
            return kept;
        });
    }
    if (m_p.maxLength) {
        // Typing only: a text the owner sets is shown whole. A number field counts the digits
        // of its value, so a sign or a decimal mark never cuts one.
        const int max = std::max(0, *m_p.maxLength);
        if (m_plain) {
            list.append([max](const QString &, const QString &text) { return text.left(max); });
        } else {
            const bool number = effectiveKeyboardType().kind == TextInputType::number;
            list.append([max, number](const QString &oldText, const QString &text) {
                const auto length = [number](const QString &t) {
                    return number ? TypedNumber::digitCount(t) : int(t.size());
                };
                if (length(text) <= max || length(text) <= length(oldText))
                    return text;
                return oldText;
            });
        }
    }
    return list;
}

void TextEditor::buildField() {
    const TextInputType type = effectiveKeyboardType();
    const bool multi = m_p.maxLines != 1 || type.kind == TextInputType::multiline || m_p.expands;
    QPalette pal = palette();
    if (m_p.style && m_p.style->color.isValid())
        pal.setColor(QPalette::Text, m_p.style->color);
    const std::optional<TextStyle> hintStyle = m_p.decoration ? m_p.decoration->hintStyle : m_p.hintStyle;
    if (hintStyle && hintStyle->color.isValid())
        pal.setColor(QPalette::PlaceholderText, hintStyle->color);

    QWidget *f = nullptr;
    if (multi) {
        m_plain = new QPlainTextEdit;
        m_plain->setStyleSheet(QLatin1String(kPlainSheet));
        m_plain->setFrameShape(QFrame::NoFrame);
        m_plain->setPlainText(m_controller->text());
        m_plain->setPlaceholderText(shownHint());
        m_plain->setTabChangesFocus(true);
        m_plain->setReadOnly(m_p.readOnly);
        m_plain->viewport()->setAutoFillBackground(false);
        m_plain->viewport()->installEventFilter(this);
        if (m_p.textAlign) {
            QTextOption opt = m_plain->document()->defaultTextOption();
            opt.setAlignment(*m_p.textAlign);
            m_plain->document()->setDefaultTextOption(opt);
        }
        connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingText)
                userEdited(m_plain->toPlainText());
        });
        f = m_plain;
    } else {
        m_line = new QLineEdit;
        m_line->setStyleSheet(QLatin1String(kLineSheet));
        m_line->setFrame(false);
        m_line->setText(m_controller->text());
        m_line->setPlaceholderText(shownHint());
        m_line->setReadOnly(m_p.readOnly);
        if (m_p.obscureText)
            m_line->setEchoMode(QLineEdit::Password);
        m_line->setAlignment((m_p.textAlign.value_or(Qt::AlignLeft) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        if (type.kind == TextInputType::number || type.kind == TextInputType::phone)
            m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(m_line, &QLineEdit::textEdited, this, &TextEditor::userEdited);
        connect(m_line, &QLineEdit::returnPressed, this, &TextEditor::submit);
        connect(m_line, &QLineEdit::selectionChanged, this, [this] {
            if (m_settingText)
                return;
            const int start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
            const int end = m_line->hasSelectedText() ? m_line->selectionEnd() : m_line->cursorPosition();
            m_settingText = true;
            m_controller->setSelection(start, end);
            m_settingText = false;
        });
        f = m_line;
    }
    f->setPalette(pal);
    if (m_p.style)
        f->setFont(m_p.style->font());
    if (m_line && type.allowsSignOrDecimal()) {
        // An amount, price or quantity field shows the widest value it takes whole.
        const bool decimal = type.decimal && m_p.decimalPlaces.value_or(kDefaultDecimalPlaces) > 0;
        m_line->setMinimumWidth(lineFieldWidth(m_line, widestNumberText(m_p.maxLength, type.sign, decimal)));
    }
    if (m_p.enabled)
        f->setEnabled(*m_p.enabled);
    f->installEventFilter(this);
    setFocusProxy(f);
    setFocusPolicy(f->focusPolicy());

    m_row = new QHBoxLayout(this);
    m_row->setSpacing(0);
    const EdgeInsets inner = m_p.decoration ? m_p.decoration->contentPadding : m_p.contentPadding;
    m_row->setContentsMargins((m_p.margin + m_p.padding + inner).margins());
    QWidget *prefix = m_p.decoration ? m_p.decoration->prefix : m_p.prefixIcon;
    if (prefix) {
        prefix->setMaximumWidth(50);
        m_row->addWidget(prefix, 0, Qt::AlignVCenter);
    }
    m_row->addWidget(f, 1, multi ? Qt::Alignment() : Qt::AlignVCenter);
    if (m_p.decoration) {
        if (QWidget *suffix = m_p.decoration->suffix) {
            suffix->setMaximumWidth(50);
            m_row->addWidget(suffix, 0, Qt::AlignVCenter);
        }
    } else if (m_showClear) {
        ExIconButtonParams b;
        b.icon = int(kClearIcon);
        b.iconSize = 20;
        b.padding = EdgeInsets::symmetric(5, 0);
        b.iconPadding = EdgeInsets();
        b.borderRadius = BorderRadius::circular(1000);
        b.skipTraversal = true;
        b.onPressed = [this] { clearPressed(); };
        m_clear = new ExIconButton(b);
        m_clear->setFocusPolicy(Qt::NoFocus);
        m_clear->setMaximumWidth(50);
        m_row->addWidget(m_clear, 0, Qt::AlignVCenter);
    }
}

QString TextEditor::text() const { return m_controller->text(); }

void TextEditor::setFieldText(const QString &text) {
    m_settingText = true;
    if (m_line) {
        m_line->setText(text);
    } else {
        m_plain->setPlainText(text);
        m_plain->moveCursor(QTextCursor::End);
    }
    m_settingText = false;
}

QString TextEditor::formatted(const QString &oldText, QString text) const {
    for (const TextInputFormatter &f : formatters())
        text = f(oldText, text);
    return text;
}

std::optional<std::pair<QString, int>> TextEditor::fittedInsert(const QString &newText) const {
    const TextChange change = textChange(m_lastText, newText);
    QString inserted = newText.mid(change.at, change.inserted);
    const bool breaks = m_line && inserted.contains(textEditorLineBreaks());
    if (change.inserted <= 1 && !breaks)
        return std::nullopt; // a key: the formatters alone decide
    if (breaks)
        inserted = textEditorOneLine(inserted);
    const QString head = m_lastText.left(change.at);
    const QString tail = m_lastText.mid(change.at + change.removed);
    const auto with = [&](qsizetype k) { return head + inserted.left(k) + tail; };
    const auto takes = [&](qsizetype k) {
        const QString t = with(k);
        return formatted(m_lastText, t) == t;
    };
    const QString whole = formatted(m_lastText, with(inserted.size()));
    if (whole == with(inserted.size()))
        return std::pair{whole, int(head.size() + inserted.size())};
    // What the formatters make of the whole paste, when it keeps the text around the insert.
    const bool wholeKeeps = whole.size() >= head.size() + tail.size() && whole.startsWith(head) && whole.endsWith(tail);
    const std::pair<QString, int> asFormatted{whole, int(wholeKeeps ? whole.size() - tail.size() : whole.size())};
    // A number is taken whole or not at all: a part of it would be another value.
    if (!takes(0) || numberKeys())
        return asFormatted;
    // As typing it would: as much of the insert as the field takes whole (a length limit fills
    // up, a caller's filter keeps the part before the first character it refuses), the text
    // around it kept. A formatter that drops or rewrites characters (blanks, upper case) keeps its
    // own result when that holds more.
    const auto counts = std::views::iota(qsizetype(1), qsizetype(inserted.size()));
    const auto refused = std::ranges::partition_point(counts, takes);
    const qsizetype lo = (refused == counts.end() ? inserted.size() : *refused) - 1;
    if (wholeKeeps && whole.size() > head.size() + lo + tail.size())
        return asFormatted;
    return std::pair{with(lo), int(head.size() + lo)};
}

void TextEditor::userEdited(const QString &newText) {
    QString out;
    std::optional<int> placed;
    if (const auto fit = fittedInsert(newText)) {
        out = fit->first;
        placed = fit->second;
    } else {
        out = formatted(m_lastText, newText);
    }
    if (out != newText) {
        // Keep the cursor where the user was typing, among the characters that stay.
        const int cursor = m_line ? m_line->cursorPosition() : m_plain->textCursor().position();
        int pos = placed ? *placed
                  : out.size() <= newText.size() && newText.startsWith(out)
                      ? std::min(cursor, int(out.size()))
                      : int(out.size()) - (int(newText.size()) - cursor);
        pos = std::clamp(pos, 0, int(out.size()));
        setFieldText(out);
        if (m_line) {
            m_line->setCursorPosition(pos);
        } else {
            QTextCursor c = m_plain->textCursor();
            c.setPosition(pos);
            m_plain->setTextCursor(c);
        }
    }
    if (out == m_lastText)
        return;
    if (const std::optional<TypedNumber::KeyField> keys = numberKeys(); keys && keys->decimals > 0)
        m_pointMark = TypedNumber::typedMark(m_lastText, newText, *keys).pointMark &&
                      out.contains(TypedNumber::decimalMark(firmFormat().currencyStyle));
    m_lastText = out;
    const int cursor = m_line ? m_line->cursorPosition() : m_plain->textCursor().position();
    m_settingText = true;
    m_controller->setFromField(out, cursor, cursor);
    m_settingText = false;
    updateClear();
    if (m_p.onChanged)
        m_p.onChanged(out);
}

TextEditor::Caret TextEditor::caret() const {
    if (!m_line)
        return {text()};
    return {m_line->text(), m_line->cursorPosition(), m_line->selectionStart(), int(m_line->selectionLength())};
}

void TextEditor::takeKeyboard(const Caret &was, bool typed) {
    QWidget *f = field();
    if (!f)
        return;
    f->setFocus(Qt::OtherFocusReason);
    if (!m_line)
        return;
    if (typed && m_line->text() != was.text)
        replaceAsTyped(was.text);
    const auto place = [this, was] {
        if (!m_hasFocus || m_line->text() != was.text)
            return;
        if (was.selStart >= 0 && was.selLength > 0) {
            // The caret stays at the end it was at.
            if (was.cursor == was.selStart)
                m_line->setSelection(was.selStart + was.selLength, -was.selLength);
            else
                m_line->setSelection(was.selStart, was.selLength);
        } else {
            m_line->setCursorPosition(was.cursor);
        }
    };
    place();
    // Once more after the selection the focus makes a turn later.
    QTimer::singleShot(0, this, place);
}

void TextEditor::replaceAsTyped(const QString &text) {
    if (m_p.readOnly || text == m_lastText)
        return;
    setFieldText(text);
    userEdited(text);
}

void TextEditor::controllerChanged(const QString &text) {
    if (m_settingText)
        return;
    m_lastText = text;
    m_pointMark = false;
    const QString shown = m_line ? m_line->text() : m_plain->toPlainText();
    if (shown != text)
        setFieldText(text);
    updateClear();
}

void TextEditor::clearPressed() {
    m_lastText.clear();
    m_pointMark = false;
    setFieldText(QString());
    m_settingText = true;
    m_controller->setFromField(QString(), 0, 0);
    m_settingText = false;
    updateClear();
    update();
    if (m_p.onChanged)
        m_p.onChanged(QString());
    if (m_p.onClear)
        m_p.onClear();
}

void TextEditor::focusChanged(QWidget *now) {
    QWidget *f = field();
    if (now == f) {
        if (m_hasFocus)
            return;
        m_hasFocus = true;
        updateClear();
        if (m_p.onFocus)
            m_p.onFocus();
        // Select all, or (the field itself selects on Tab) nothing; once more after the
        // click or key that focused the field has been handled, unless keys typed meanwhile
        // changed the text: a selection then would let the next key replace what was typed.
        const QString focusedOn = m_line ? m_line->text() : m_plain->toPlainText();
        auto select = [this, focusedOn] {
            if (!m_hasFocus || (m_line ? m_line->text() : m_plain->toPlainText()) != focusedOn)
                return;
            if (m_line) {
                if (m_p.autoSelection)
                    m_line->selectAll();
                else
                    m_line->deselect();
            } else if (m_p.autoSelection) {
                m_plain->selectAll();
            }
        };
        select();
        QTimer::singleShot(0, this, select);
        return;
    }
    if (!m_hasFocus)
        return;
    // Leaving the window, or a popup of the field, is no loss of focus.
    if (!now && !QApplication::activeWindow())
        return;
    if (now && now->window()->windowType() == Qt::Popup)
        return;
    m_hasFocus = false;
    updateClear();
    if (m_p.onBlur)
        m_p.onBlur(text());
}

void TextEditor::updateClear() {
    if (m_clear)
        m_clear->setVisible(m_showClear && m_hasFocus && !m_controller->text().isEmpty());
}

void TextEditor::submit() {
    const ScreenWork::Ticket self = work().alive();
    if (m_p.onEditingComplete)
        m_p.onEditingComplete();
    if (self && m_p.onSubmitted)
        m_p.onSubmitted(text());
    if (self && m_p.textInputAction == TextInputAction::next && m_hasFocus)
        focusNextChild();
}

bool TextEditor::eventFilter(QObject *watched, QEvent *event) {
    QWidget *f = field();
    const bool onField = watched == f;
    const bool onViewport = m_plain && watched == m_plain->viewport();
    if (!onField && !onViewport)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_p.onTap)
            m_p.onTap();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QRect TextEditor::decorRect() const {
    return (m_p.margin + m_p.padding).deflate(QRectF(rect())).toRect();
}

void TextEditor::paintEvent(QPaintEvent *) {
    const std::optional<QColor> fill = m_p.decoration ? m_p.decoration->fillColor : m_p.fillColor;
    const std::optional<QColor> border = m_p.decoration ? m_p.decoration->borderColor : m_p.borderColor;
    const BorderRadius radius =
        (m_p.decoration ? m_p.decoration->borderRadius : m_p.borderRadius).value_or(BorderRadius::circular(5));
    if (!fill && !border)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedRectPath(QRectF(decorRect()).adjusted(0.5, 0.5, -0.5, -0.5), radius);
    if (fill) {
        p.fillPath(path, *fill);
        if (m_hover && isEnabled())
            p.fillPath(path, m_p.hoverColor);
    }
    if (border) {
        p.setPen(QPen(*border, 1));
        p.drawPath(path);
    }
}

void TextEditor::enterEvent(QEnterEvent *) {
    m_hover = true;
    update();
}

void TextEditor::leaveEvent(QEvent *) {
    m_hover = false;
    update();
}

void TextEditor::showEvent(QShowEvent *) {
    if (m_p.autofocus && !m_autofocusDone) {
        m_autofocusDone = true;
        field()->setFocus(Qt::OtherFocusReason);
    }
}

QSize TextEditor::sizeHint() const {
    QSize s = QWidget::sizeHint();
    if (m_p.height)
        s.setHeight(qRound(*m_p.height + m_p.margin.vertical()));
    if (m_p.width)
        s.setWidth(qRound(*m_p.width + m_p.margin.horizontal()));
    return s;
}

#include "moc_text_editor.cpp"
