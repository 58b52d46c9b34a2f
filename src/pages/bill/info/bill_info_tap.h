#pragma once
// Small pieces shared by the bill page's body widgets: marked texts and labels or areas that
// report a tap and a long press (held 500 ms, or a right click on the desktop).
#include <QLabel>
#include <QMouseEvent>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace billinfo {

// "┋x┋" spans bold, "‡x‡" spans orange bold, line breaks kept; the rest is plain text.
inline QString marked(const QString &text)
{
    QString out;
    bool bold = false, orange = false;
    const QString escaped = text.toHtmlEscaped();
    for (const QChar c : escaped) {
        if (c == QChar(0x250B)) {
            out += bold ? QStringLiteral("</b>") : QStringLiteral("<b>");
            bold = !bold;
        } else if (c == QChar(0x2021)) {
            out += orange ? QStringLiteral("</b></span>") : QStringLiteral("<span style=\"color:#EEA300\"><b>");
            orange = !orange;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("<br>");
        } else {
            out += c;
        }
    }
    if (bold)
        out += QStringLiteral("</b>");
    if (orange)
        out += QStringLiteral("</b></span>");
    return out;
}

// Every occurrence of the search text drawn orange.
inline QString markSearch(const QString &text, const QString &search)
{
    QString html = text.toHtmlEscaped();
    if (!search.isEmpty())
        html.replace(search.toHtmlEscaped(),
                     QStringLiteral("<span style=\"color:#EEA300\">") + search.toHtmlEscaped() + QStringLiteral("</span>"),
                     Qt::CaseInsensitive);
    return html;
}

// Tap and long-press detection for any widget.
template <class Base> class Tappable : public Base {
public:
    std::function<void()> onTap;
    std::function<void()> onLongPress;
    template <class... A> explicit Tappable(A &&...args) : Base(std::forward<A>(args)...)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(500);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_long = true;
            if (onLongPress)
                onLongPress();
        });
    }
    void longPress()
    {
        if (onLongPress)
            onLongPress();
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_long = false;
        if (e->button() == Qt::RightButton && onLongPress) {
            m_long = true;
            onLongPress();
        } else if (e->button() == Qt::LeftButton && onLongPress) {
            m_timer.start();
        }
        if (onTap || onLongPress)
            e->accept();
        else
            Base::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        m_timer.stop();
        if (e->button() == Qt::LeftButton && !m_long && this->rect().contains(e->position().toPoint()) && onTap) {
            e->accept();
            onTap();
            return;
        }
        Base::mouseReleaseEvent(e);
    }

private:
    QTimer m_timer;
    bool m_long = false;
};

class TapLabel : public Tappable<QLabel> {
public:
    explicit TapLabel(const QString &html, QWidget *parent = nullptr) : Tappable<QLabel>(html, parent)
    {
        setTextFormat(Qt::RichText);
    }
};

using TapArea = Tappable<QWidget>;

} // namespace billinfo
