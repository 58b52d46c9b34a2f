#pragma once
// Pieces the bill's section blocks (comment, delivery) build alike.
#include "util/screen_work.h"

#include <QPointer>
#include <QWidget>

class BM;
class ExIconButton;
struct ExIconButtonParams;
class QFrame;
class QString;
class QWidget;

namespace billsection {
// A thin grey rule between two rows.
QFrame *divider(QWidget *parent);
// A fresh body for `host`'s layout in place of `content`. The old one is hidden and goes later:
// the tap that led here may come from one of its controls.
QWidget *freshContent(QWidget *host, QPointer<QWidget> &content);
// A value that opens its editor: the caption, then the list icon; inert when not editable.
// `press` brings what the press runs.
ExIconButton *valueButton(const QString &name, QWidget *caption, bool withIcon, bool enabled, ExIconButtonParams press,
                          QWidget *parent);

// A section block of the bill: its bill, a column whose body is built again on each change,
// and the work the body starts (its continuations end with the block).
class Block : public QWidget {
public:
    // Whether the block edits the bill: its delivery and comment fields.
    bool editable() const;
    ScreenWork &work() { return m_work; }

protected:
    Block(BM *bill, const QString &name, QWidget *parent);
    // A fresh body in place of the old one.
    QWidget *freshContent() { return billsection::freshContent(this, m_content); }

    BM *m_bill;

private:
    QPointer<QWidget> m_content;
    ScreenWork m_work;
};
} // namespace billsection
