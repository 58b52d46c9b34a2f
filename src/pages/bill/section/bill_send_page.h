#pragma once
// The panel over the bill page for saving a bill on: its delivery block and its comment block
// to complete, and at the foot the print action and the type's save actions. It closes with
// the state the bill was saved in (0 or 2), or with nothing.
#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class NormalComment;
class NormalSend;
class QPushButton;

class BillSendPage : public QWidget {
    Q_OBJECT
public:
    explicit BillSendPage(BM *bill, QWidget *parent = nullptr);

    // Types 1 to 6 have the foot bar.
    static bool hasFoot(BillType typeId);
    NormalSend *sendBlock() const { return m_send; }
    NormalComment *commentBlock() const { return m_comment; }
    // Null when not shown.
    QPushButton *printButton() const { return m_print; }
    QPushButton *firstButton() const { return m_first; }
    QPushButton *secondButton() const { return m_second; }

    QCoro::Task<void> print();
    QCoro::Task<void> saveFirst();
    QCoro::Task<void> saveSecond();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void fitButtons();
    BM *m_bill;
    BillHeadProvider m_head;
    BillBodyProvider m_body;
    NormalSend *m_send = nullptr;
    NormalComment *m_comment = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_second = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
