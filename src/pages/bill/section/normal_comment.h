#pragma once
// The end of a bill's body: the comment, the attached images (stored with the bill) and the
// invoice state (sent at once for a saved bill). An optional row of the caller's goes on top.
#include "pages/bill/section/section_parts.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class BM;

class NormalComment : public billsection::Block {
    Q_OBJECT
public:
    // The block takes the leading row, when given, and keeps it across rebuilds.
    explicit NormalComment(BM *bill, QWidget *leading = nullptr, QWidget *parent = nullptr);

    // The types that keep an invoice state, and only with "show_pay".
    static bool invoiceShown(const BM &bill);
    static bool attachShown(const BM &bill);
    void rebuild();

    QCoro::Task<void> editComment();
    // Nothing for the state already chosen; false when the service refused the change.
    QCoro::Task<bool> chooseInvoice(int state);
};
