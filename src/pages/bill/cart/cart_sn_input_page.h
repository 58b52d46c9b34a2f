#pragma once
// Serial numbers of one SKU: typed, pasted or read by a scanner gun that types into the
// field and ends with Enter; with the stock check only serial numbers in stock are toggled.
// The page edits the caller's list in place.
#include "model/cart_sheet_model.h"

#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;

class CartSnInputPage : public QWidget {
    Q_OBJECT
public:
    CartSnInputPage(QStringList *snList, QStringList stockSnList, bool checkStock, bool editable,
                    QWidget *parent = nullptr);
    CartSnInputState state;
    QLineEdit *field() const { return m_field; }
    void submit();
    void rebuild();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void close();
    QLineEdit *m_field;
    QWidget *m_list;
    QGridLayout *m_grid;
    QPushButton *m_ok;
};
