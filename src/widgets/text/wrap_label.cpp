#include "widgets/text/wrap_label.h"

#include <QTextDocument>

int naturalTextWidth(const QLabel *label) {
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    if (label->textFormat() == Qt::PlainText)
        doc.setPlainText(label->text());
    else
        doc.setHtml(label->text());
    return qCeil(doc.idealWidth()) + 2;
}

WrapLabel::WrapLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QSize WrapLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    const int w = std::min(naturalTextWidth(this) + m.left() + m.right(), maximumWidth());
    return QSize(w, heightForWidth(w));
}

QString plainToolTip(const QString &text) {
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

#include "moc_wrap_label.cpp"
