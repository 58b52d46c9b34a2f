#pragma once
// Serial numbers of one SKU: typed, pasted or read by a scanner gun that types into the
// field and ends with Enter; with the stock check only serial numbers in stock are toggled.
// The page edits the caller's list in place.
#include "model/bill/cart_sheet_model.h"
#include "util/screen_work.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;

class CartSnInputPage : public QWidget {
    Q_OBJECT
public:
    CartSnInputPage(QStringList *snList, QStringList stockSnList, bool checkStock, bool editable,
                    QWidget *parent = nullptr);
    CartSnInputState state;
    QLineEdit *field() const { return m_field; }
    // Submits the field's text; a serial added shows at the end of the list.
    void submit();
    // One code read with the camera and added ("扫码"; there only where a camera exists).
    QCoro::Task<void> scan();
    // Every button made anew; an entry or a tap only updates the buttons that changed.
    void rebuild();
    void refreshButtons();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close();
    void saveAndClose();
    // The list after an entry; a serial added is scrolled into view.
    void entered(qsizetype before);
    QPushButton *makeButton(const CartSnInputState::Button &b);
    // A tap on a serial's button: a serial of the stock list only changes its own mark.
    void tapped(const QString &sn);
    // Every button at the width of a third of the list (or of the widest text) and its own
    // height: a button of a fixed size that changes its mark asks the grid of thousands for
    // no new layout.
    void fitButtons();
    // One button made or changed: to the others' size, or all fitted anew when it needs more.
    void fitButton(QPushButton *button);
    QLineEdit *m_field;
    QScrollArea *m_scroll = nullptr;
    bool m_toEnd = false; // scroll to the end once the grown list is laid out
    QWidget *m_list;
    QGridLayout *m_grid;
    QPushButton *m_ok;
    QList<CartSnInputState::Button> m_shown;
    QHash<QString, QPushButton *> m_buttonOf;
    int m_buttonWidth = 0; // 0 until the list has its width: the grid sizes the buttons

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
