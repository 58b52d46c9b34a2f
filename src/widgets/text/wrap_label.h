#pragma once
// A plain-text label that wraps only where its text is wider than the room it may take
// (a word-wrapping label otherwise picks a narrow width of its own).
#include <QLabel>

class WrapLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrapLabel(const QString &text, QWidget *parent = nullptr);
    QSize sizeHint() const override;
};

// A tooltip that shows the text as it stands: text that Qt would take for markup is escaped
// (a name like "a<b>b</b>" is no bold "b").
QString plainToolTip(const QString &text);

// The width a text needs on one line (per line of its own), for a label's font.
int naturalTextWidth(const QLabel *label);
