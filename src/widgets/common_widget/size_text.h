#pragma once
// A text drawn at its style's size when it fits, else at the largest smaller size (in steps of
// 1, down to 9) that fits the room.
#include "widgets/widget_theme.h"

#include <QWidget>

class SizeText : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinFontSize = 9;
    SizeText(QString text, TextStyle style = {}, Qt::Alignment align = Qt::AlignLeft,
             std::optional<int> lines = std::nullopt, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    // The logical font size the text is drawn at in the current size.
    double shownFontSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double baseSize() const;
    bool fits(double size, const QSize &room) const;
    QRect layoutRect(double size, int width) const;

    QString m_text;
    TextStyle m_style;
    Qt::Alignment m_align;
    std::optional<int> m_lines;
};
