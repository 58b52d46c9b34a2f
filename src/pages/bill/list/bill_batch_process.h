#pragma once
// The batch dialog of the bill list: how many bills are ticked and the two actions, placing
// them as orders or shipping them, which the caller gives.
#include <QWidget>
#include <functional>

class BillBatchProcess : public QWidget {
    Q_OBJECT
public:
    BillBatchProcess(int count, std::function<void()> onOrder, std::function<void()> onShip, QWidget *parent = nullptr);
    // The question as shown (markers removed).
    QString questionText() const;
    // The question with its markers: above 100 bills it warns that processing is slow.
    static QString question(int count);

private:
    class SuperRichText *m_question;
};
