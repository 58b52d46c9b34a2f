#include "widgets/list/selector_pieces.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/list/row_stack.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace selector {

namespace {
class GrowWatch : public QObject {
public:
    GrowWatch(QWidget *viewport, std::function<void()> refill) : QObject(viewport), m_refill(std::move(refill)) {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Show ||
            (e->type() == QEvent::Resize &&
             static_cast<QResizeEvent *>(e)->size().height() > static_cast<QResizeEvent *>(e)->oldSize().height()))
            m_refill();
        return false;
    }

private:
    std::function<void()> m_refill;
};
} // namespace

QFrame *divider() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, WidgetTheme::outline());
    line->setPalette(pal);
    return line;
}

ExIconButton *chip(const QString &text, bool highlighted, std::function<void()> onPressed) {
    ExIconButtonParams p;
    p.text = text;
    p.textStyle = textStyle(13, highlighted ? QColor(Qt::white) : WidgetTheme::text(), false);
    p.fillColor = highlighted ? WidgetTheme::primary() : WidgetTheme::canvas();
    p.borderRadius = BorderRadius::circular(13);
    p.padding = EdgeInsets::symmetric(10, 4);
    p.onPressed = std::move(onPressed);
    return new ExIconButton(p);
}

QWidget *panelHeader(const QString &title, std::function<void()> onDelete) {
    auto *label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textStyle(13, {}, true).font());
    QList<QWidget *> items{label};
    if (onDelete) {
        ExIconButtonParams p;
        p.icon = 0xE70A;
        p.iconSize = 18;
        p.color = WidgetTheme::grey();
        p.onPressed = std::move(onDelete);
        auto *del = new ExIconButton(p);
        del->setObjectName(QStringLiteral("recentDelete"));
        items << del;
    }
    FlexParams fp;
    fp.mainAxisAlignment = MainAxisAlignment::spaceBetween;
    fp.padding = EdgeInsets::symmetric(10, 4);
    return new FlexList(items, fp);
}

QString markMatches(const QString &text, const QString &search, const QString &marker) {
    if (search.isEmpty())
        return text;
    QString out = text;
    out.replace(search, marker + search + marker);
    return out;
}

void clearLayout(QLayout *layout) {
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

void dropTail(QLayout *layout, int count) {
    for (int k = 0; k < count && layout->count() > 0; ++k) {
        QLayoutItem *item = layout->takeAt(layout->count() - 1);
        if (QWidget *w = item->widget())
            w->hide(), w->deleteLater();
        delete item;
    }
}

void loadWhileNotFilled(QObject *context, QScrollArea *view, std::function<bool()> wanted,
                        std::function<void()> loadMore) {
    QPointer<QScrollArea> v(view);
    QTimer::singleShot(0, context, [v, wanted = std::move(wanted), loadMore = std::move(loadMore)] {
        if (!v || !v->isVisible() || !wanted())
            return;
        const QWidget *content = v->widget();
        if (v->verticalScrollBar()->maximum() <= 0 && content && content->sizeHint().height() <= v->viewport()->height())
            loadMore();
    });
}

void refillWhenGrown(QScrollArea *view, std::function<void()> refill) {
    new GrowWatch(view->viewport(), std::move(refill));
}

const Json &member(const Json &record, const QString &key) {
    static const Json none;
    if (!record.is_object())
        return none;
    const auto it = record.find(key.toStdString());
    return it == record.end() ? none : *it;
}

QString textOf(const Json &record, const QString &key) {
    const Json &v = member(record, key);
    if (v.is_null())
        return {};
    if (v.is_string())
        return jsonQString(v.get<std::string>());
    return jsonText(v);
}

QScrollArea *rowList(QWidget *&box, QVBoxLayout *&layout, RowStack *&stack) {
    box = new QWidget;
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    stack = new RowStack({.dividers = true});
    layout->addWidget(stack);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(box);
    return scroll;
}

ListFooter *appendFooter(QVBoxLayout *layout, bool finished, qint64 total) {
    ListFooterParams fp;
    // The total is said only once the list has ended.
    fp.finished = finished;
    fp.loading = !finished;
    fp.total = total;
    auto *footer = new ListFooter(fp);
    layout->addWidget(footer);
    layout->addStretch();
    return footer;
}

bool atEnd(QScrollArea *view) {
    const QScrollBar *bar = view->verticalScrollBar();
    return bar->maximum() > 0 && bar->value() >= bar->maximum();
}

} // namespace selector
