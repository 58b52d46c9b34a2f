#pragma once
// Pieces the bill's section blocks (comment, delivery) build alike.
#include <QPointer>

class QFrame;
class QWidget;

namespace billsection {
// A thin grey rule between two rows.
QFrame *divider(QWidget *parent);
// A fresh body for `host`'s layout in place of `content`. The old one is hidden and goes later:
// the tap that led here may come from one of its controls.
QWidget *freshContent(QWidget *host, QPointer<QWidget> &content);
} // namespace billsection
