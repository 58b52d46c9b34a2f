#pragma once
// Small pieces the goods-picking pages share.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QString>
#include <functional>

class BM;
class QContextMenuEvent;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace billpickui {
void clearLayout(QLayout *layout);
// Code and name joined, in the order of the firm's goods fields.
QString goodsTitle(const QString &code, const QString &name);
// A text whose "┋" span stands out.
QLabel *markedText(const QString &text, const QString &name, int size);
QString footerQty(double qty);
QString footerTotal(double total, bool masked);
QString sideWarehouse(const BM &bill, bool expand);
// A tappable row; its hover button and context menu stand for the slide action.
QWidget *newPickRow(std::function<void()> onTap);
void setRowMenu(QWidget *row, std::function<void(QContextMenuEvent *)> onMenu, QPushButton *hover);
// The rows' column of a scrolling pick list, from the top; `more` runs when the scroll reaches
// the bottom and `wants` says more may come.
QVBoxLayout *endlessList(QScrollArea *scroll, std::function<bool()> wants, std::function<void()> more);
// Waits for `op`, then runs `after` while the page the ticket is of still lives.
QCoro::Task<void> thenIfAlive(QCoro::Task<void> op, ScreenWork::Ticket guard, std::function<void()> after);
} // namespace billpickui
