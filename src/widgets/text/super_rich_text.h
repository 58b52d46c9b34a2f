#pragma once
// A text whose parts between two copies of a marker are drawn in that marker's style.
#include "widgets/widget_theme.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QMap>

class QRegularExpressionMatch;

struct MarkerText {
    MarkerText(QString marker, TextStyle style) : marker(std::move(marker)), style(std::move(style)) {}
    QString marker;
    TextStyle style;
};

enum class TextOverflow { visible, clip, ellipsis, fade };

struct TextSpanPart {
    QString text;
    std::optional<TextStyle> style; // none: the surrounding text style
    bool marked = false;
};

struct SuperRichTextParams {
    std::optional<TextStyle> style;
    Qt::Alignment textAlign = Qt::AlignLeft;
    bool softWrap = true;
    TextOverflow overflow = TextOverflow::visible;
    std::optional<int> maxLines;
    bool selectable = false;
};

class SuperRichText : public QLabel {
    Q_OBJECT
public:
    SuperRichText(QList<MarkerText> markers, QString text, SuperRichTextParams params = {}, QWidget *parent = nullptr);

    // The spans of a text, in order (what build makes); empty pieces are kept.
    static QList<TextSpanPart> buildSpans(const QList<MarkerText> &markers, const QString &text,
                                          const std::optional<TextStyle> &style);
    // The spans as rich text, every text escaped.
    static QString spansToHtml(const QList<TextSpanPart> &spans, const std::optional<TextStyle> &style);

    const QList<TextSpanPart> &spans() const { return m_spans; }
    // The text as shown (markers removed).
    QString plainText() const;
    void setMarkedText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int w) const override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void apply();
    QString elidedHtml(int width) const;
    // The width of the whole text on one line.
    qreal idealWidth() const;
    int linesHeight(int width) const;
    int measureLinesHeight(int width) const;

    QList<MarkerText> m_markers;
    QString m_source;
    SuperRichTextParams m_params;
    QList<TextSpanPart> m_spans;
    QString m_html;
    // A layout pass asks the same widths many times; each answer lays the whole text out.
    // Forgotten when the text or the font changes.
    mutable QHash<int, int> m_linesHeightAt;
    mutable std::optional<qreal> m_idealWidth;
};
