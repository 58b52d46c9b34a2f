#include "widgets/text/super_rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {
// Any character but a line break, as a dot of the original's expressions.
const QString kAnyChar = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");

// One marker character after a backslash: special escapes keep their meaning, any other
// character stands for itself.
QString escapedChar(QChar c) {
    static const QString special = QStringLiteral("dDwWsSbBnrtfv0cxuk123456789");
    if (c.isLetterOrNumber() && c.unicode() < 128 && !special.contains(c))
        return QString(c);
    return QStringLiteral("\\") + c;
}

QString escapedPattern(const QString &m) {
    if (m.isEmpty())
        return {};
    const QString copy = escapedChar(m[0]) + m.mid(1);
    return copy + kAnyChar + QStringLiteral("*?") + copy;
}

QString plainPattern(const QString &m) { return m + kAnyChar + QStringLiteral("*?") + m; }

QList<QRegularExpressionMatch> allMatches(const QString &pattern, const QString &text) {
    QList<QRegularExpressionMatch> out;
    QRegularExpression re(pattern);
    if (pattern.isEmpty() || !re.isValid())
        return out; // an invalid expression finds nothing
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        auto m = it.next();
        if (m.capturedLength() == 0)
            continue;
        out.append(m);
    }
    return out;
}
} // namespace

QList<TextSpanPart> SuperRichText::buildSpans(const QList<MarkerText> &markers, const QString &text,
                                              const std::optional<TextStyle> &style) {
    QString joined;
    QMap<QString, TextSpanPart> table;
    for (const MarkerText &mt : markers) {
        // A marker of no ASCII character stands for itself in both patterns: a text holding it
        // less than twice matches neither, and the expressions need not be compiled.
        const bool literal = !mt.marker.isEmpty() &&
                             std::all_of(mt.marker.begin(), mt.marker.end(), [](QChar c) { return c.unicode() >= 0x80; });
        if (literal && text.count(mt.marker) < 2)
            continue;
        const QString escaped = escapedPattern(mt.marker);
        auto matches = allMatches(escaped, text);
        QString used = escaped;
        if (matches.isEmpty()) {
            used = plainPattern(mt.marker);
            matches = allMatches(used, text);
        }
        if (matches.isEmpty())
            continue;
        joined += used + QLatin1Char('|');
        for (const auto &m : matches) {
            QString shown = m.captured(0);
            shown.remove(mt.marker);
            // A marked part is drawn in its marker's style, never in the colour of `style`.
            table.insert(m.captured(0), TextSpanPart{shown, mt.style, true});
        }
    }
    if (!joined.isEmpty())
        joined.chop(1);

    QStringList pieces;
    QStringList found;
    if (joined.isEmpty()) {
        pieces << text;
    } else {
        QRegularExpression re(joined);
        int last = 0;
        auto it = re.globalMatch(text);
        while (it.hasNext()) {
            auto m = it.next();
            if (m.capturedLength() == 0)
                continue;
            pieces << text.mid(last, m.capturedStart() - last);
            found << m.captured(0);
            last = m.capturedEnd();
        }
        pieces << text.mid(last);
    }
    QList<TextSpanPart> spans;
    for (int i = 0; i < pieces.size(); ++i) {
        spans.append(TextSpanPart{pieces[i], style, false});
        if (i < found.size()) {
            auto hit = table.constFind(found[i]);
            if (hit != table.constEnd())
                spans.append(*hit);
        }
    }
    return spans;
}

QString SuperRichText::spansToHtml(const QList<TextSpanPart> &spans, const std::optional<TextStyle> &style) {
    QString body;
    for (const auto &s : spans) {
        if (s.text.isEmpty())
            continue;
        QString t = s.text.toHtmlEscaped();
        t.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        const QString css = s.style ? s.style->css() : QString();
        body += css.isEmpty() ? t : QStringLiteral("<span style=\"%1\">%2</span>").arg(css, t);
    }
    // The root carries only the size and weight of `style`.
    QString rootCss = style ? textStyle(style->size, QColor(), false).withWeight(style->weight).css() : QString();
    if (style && style->height > 0)
        rootCss += QStringLiteral("line-height:%1%;").arg(qRound(style->height * 100));
    return QStringLiteral("<div style=\"white-space:pre-wrap;%1\">%2</div>").arg(rootCss, body);
}

SuperRichText::SuperRichText(QList<MarkerText> markers, QString text, SuperRichTextParams params, QWidget *parent)
    : QLabel(parent), m_markers(std::move(markers)), m_source(std::move(text)), m_params(std::move(params)) {
    setTextFormat(Qt::RichText);
    setAlignment(m_params.textAlign | (m_params.textAlign & Qt::AlignVertical_Mask ? Qt::Alignment{} : Qt::AlignVCenter));
    setWordWrap(m_params.softWrap);
    if (m_params.selectable)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Links are never followed: server texts are shown, not acted on.
    setOpenExternalLinks(false);
    // The root passes on only size and weight; colours stay with the spans.
    if (m_params.style)
        setFont(m_params.style->font());
    apply();
}

void SuperRichText::setMarkedText(const QString &text) {
    m_source = text;
    apply();
}

QString SuperRichText::plainText() const {
    QString out;
    for (const auto &s : m_spans)
        out += s.text;
    return out;
}

void SuperRichText::apply() {
    m_spans = buildSpans(m_markers, m_source, m_params.style);
    m_html = spansToHtml(m_spans, m_params.style);
    m_linesHeightAt.clear();
    m_idealWidth.reset();
    if (m_params.maxLines && m_params.overflow != TextOverflow::visible && width() > 0)
        setText(elidedHtml(width()));
    else
        setText(m_html);
    updateGeometry();
}

int SuperRichText::linesHeight(int width) const {
    if (const auto known = m_linesHeightAt.constFind(width); known != m_linesHeightAt.cend())
        return *known;
    const int height = measureLinesHeight(width);
    if (m_linesHeightAt.size() > 64)
        m_linesHeightAt.clear();
    m_linesHeightAt.insert(width, height);
    return height;
}

int SuperRichText::measureLinesHeight(int width) const {
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setDocumentMargin(0);
    doc.setHtml(m_html);
    doc.setTextWidth(m_params.softWrap ? width : -1);
    doc.size(); // lays the text out
    int lines = 0;
    double height = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextLayout *l = b.layout();
        for (int i = 0; i < l->lineCount(); ++i) {
            if (lines == *m_params.maxLines)
                return qCeil(height);
            height = l->lineAt(i).rect().bottom() + l->position().y();
            ++lines;
        }
    }
    return qCeil(height);
}

QString SuperRichText::elidedHtml(int width) const {
    const bool ellipsis = m_params.overflow == TextOverflow::ellipsis;
    // The first `count` characters of the spans, and the ellipsis when it is asked for.
    const auto head = [&](int count) {
        QList<TextSpanPart> spans;
        int remaining = count;
        for (const auto &s : m_spans) {
            if (remaining <= 0)
                break;
            TextSpanPart part = s;
            part.text = s.text.left(remaining).remove(QLatin1Char('\n'));
            remaining -= int(s.text.left(remaining).size());
            spans.append(part);
        }
        if (ellipsis) {
            TextSpanPart dots{QStringLiteral("…"), spans.isEmpty() ? std::nullopt : spans.last().style, false};
            spans.append(dots);
        }
        return spansToHtml(spans, m_params.style);
    };
    if (!m_params.softWrap) {
        // One line that never wraps: cut where the line no longer fits the width.
        if (!ellipsis || idealWidth() <= width)
            return m_html;
        const auto fits = [&](int count) {
            QTextDocument d;
            d.setDefaultFont(font());
            d.setDocumentMargin(0);
            d.setHtml(head(count));
            return d.idealWidth() <= width;
        };
        int lo = 0, hi = int(plainText().size());
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        return head(lo);
    }
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setDocumentMargin(0);
    doc.setHtml(m_html);
    doc.setTextWidth(width);
    doc.size(); // lays the text out
    // Character position where the allowed lines end.
    int lines = 0;
    int cut = -1;
    for (QTextBlock b = doc.begin(); b.isValid() && cut < 0; b = b.next()) {
        QTextLayout *l = b.layout();
        for (int i = 0; i < l->lineCount(); ++i) {
            ++lines;
            if (lines == *m_params.maxLines && (i + 1 < l->lineCount() || b.next().isValid())) {
                const QTextLine line = l->lineAt(i);
                cut = b.position() + line.textStart() + line.textLength();
                break;
            }
        }
    }
    if (cut < 0)
        return m_html;
    // Cut the spans at `cut` characters, leaving room for the ellipsis.
    return head(cut - (ellipsis ? 1 : 0));
}

QSize SuperRichText::sizeHint() const {
    if (!wordWrap())
        return QLabel::sizeHint();
    // As wide as the text on one line, within the room allowed; wrapped below that.
    const QMargins m = contentsMargins();
    const int w = std::min(qCeil(idealWidth()) + 2 + m.left() + m.right(), maximumWidth());
    return QSize(w, heightForWidth(w));
}

qreal SuperRichText::idealWidth() const {
    if (!m_idealWidth) {
        QTextDocument doc;
        doc.setDefaultFont(font());
        doc.setDocumentMargin(0);
        doc.setHtml(m_html);
        m_idealWidth = doc.idealWidth();
    }
    return *m_idealWidth;
}

QSize SuperRichText::minimumSizeHint() const {
    QSize s = QLabel::minimumSizeHint();
    if (m_params.maxLines && m_params.overflow != TextOverflow::visible)
        s.setHeight(std::min(s.height(), linesHeight(std::max(1, s.width()))));
    return s;
}

int SuperRichText::heightForWidth(int w) const {
    const int h = QLabel::heightForWidth(w);
    if (m_params.maxLines && m_params.overflow != TextOverflow::visible)
        return std::min(h, linesHeight(w));
    return h;
}

void SuperRichText::resizeEvent(QResizeEvent *e) {
    QLabel::resizeEvent(e);
    if (m_params.maxLines && m_params.overflow != TextOverflow::visible && e->size().width() != e->oldSize().width()) {
        const QString html = elidedHtml(e->size().width());
        if (html != text())
            setText(html);
    }
}

void SuperRichText::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        m_linesHeightAt.clear();
        m_idealWidth.reset();
    }
    QLabel::changeEvent(e);
}

#include "moc_super_rich_text.cpp"
