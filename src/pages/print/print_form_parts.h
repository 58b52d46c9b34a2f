#pragma once
// Parts the desktop print windows (bill, report, label) build alike: the back title, the body
// row under the window title, the scrolling settings pane on its left, and a label card drawn
// in a preview strip.
#include <QString>
#include <Qt>
#include <functional>

class QHBoxLayout;
class QPainter;
class QPointF;
class QVBoxLayout;
class QWidget;
struct LabelPreviewCard;

namespace printform {

// A row with the back button ("‹  " and the text) that closes the window; the caller ends it.
QHBoxLayout *backTitle(QWidget *row, const QString &text, std::function<void()> onBack,
                       Qt::Alignment alignment = Qt::AlignCenter);
// The body's row, below the window's title, without spacing.
QHBoxLayout *bodyRow(QWidget *root);
// The left pane of `width` holding `settings` in a frameless scroll area; its column is returned.
QVBoxLayout *settingsPane(QHBoxLayout *row, int width, int top, QWidget *settings);
// One label card of a preview at `at`: its fields at the card's scale.
void paintCard(QPainter &p, const LabelPreviewCard &c, const QPointF &at);

} // namespace printform
