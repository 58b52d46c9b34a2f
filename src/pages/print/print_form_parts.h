#pragma once
// Parts the desktop print windows (bill, report, label) build alike: the back title, the body
// row under the window title, the scrolling settings pane on its left, and a label card drawn
// in a preview strip.
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <Qt>
#include <functional>

class ExIconButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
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
// A back title (see backTitle) filling the window's title row.
QWidget *backTitleRow(const QString &text, std::function<void()> onBack, Qt::Alignment alignment = Qt::AlignCenter);
// The settings' column, without margins, in `settings` (for settingsPane).
QVBoxLayout *settingsColumn(QWidget *settings);
// The preview side of a print window on `background`: the loading text over the scroll area
// (hidden until a preview comes); the buttons' column goes at its right.
struct PreviewSide {
    QWidget *panel;
    QHBoxLayout *row;
    QLabel *loading;
    QScrollArea *scroll;
};
PreviewSide previewSide(const QColor &background);
void addSideButtons(QHBoxLayout *row, const QList<ExIconButton *> &buttons);
// One label card of a preview at `at`: its fields at the card's scale.
void paintCard(QPainter &p, const LabelPreviewCard &c, const QPointF &at);

// A template picker's parts: its title at the left, its "添加" header button, and the grid of
// its cards in the body.
QLabel *pickerTitle(const QString &text);
ExIconButton *pickerAddButton(const QString &name, std::function<QCoro::Task<void>()> onPress);
QGridLayout *pickerGrid(QWidget *body, int rowSpacing);

} // namespace printform
