#pragma once
// The money panels of the desktop bill footers: the bill's expenses and income, its payment
// or receipt, the service fee of a production bill and the reduction of a receipt or payment.
// Each reads the bill when it is built (the footer rebuilds them) and changes it only through
// the bill model; each is one focusable button that acts on Enter or Space.
#include "model/bill/bill_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class ExIconButton;
class QLabel;

// The money dialogs the panels open; tests put scripted ones in their place.
struct BillMoneyDialogs {
    // The payment accounts of the bill: true when saved.
    std::function<QCoro::Task<bool>(BM *)> cashList;
    // The expenses editor: calls onSaved with the edited groups; true when saved.
    std::function<QCoro::Task<bool>(BM *, BillSubject expenses, BillSubject income,
                                    std::function<void(BillSubject *, BillSubject *)> onSaved)>
        expenses;
    // The account picked for the service fee, none when the sheet was closed.
    std::function<QCoro::Task<std::optional<int>>(BM *)> pickServiceCash;
    static BillMoneyDialogs real();
};

class BillMoneyPanel : public QWidget {
    Q_OBJECT
public:
    explicit BillMoneyPanel(BM *bill, QWidget *parent = nullptr);
    static inline BillMoneyDialogs dialogs = BillMoneyDialogs::real();
    QString caption() const;
    QString valueText() const;
    // The value button (or the edit icon), null when the panel shows nothing.
    ExIconButton *button() const { return m_button; }
    bool shownEditIcon() const { return m_editIcon; }

protected:
    // Fills the panel: caption, value (an empty value with editIcon shows the icon).
    void fill(const QString &caption, const QString &value, bool editIcon, bool enabled);
    virtual void press() = 0;
    QPointer<BM> m_bill;

private:
    QLabel *m_caption = nullptr;
    ExIconButton *m_button = nullptr;
    QString m_value;
    bool m_editIcon = false;

protected:
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// "收支费用：" and the expense tips; opens the expenses editor.
class BillExpenseWidget : public BillMoneyPanel {
    Q_OBJECT
public:
    BillExpenseWidget(BM *bill, std::function<void()> onChanged, QWidget *parent = nullptr);
    QCoro::Task<void> open();
    void press() override { open(); }

private:
    void rebuild();
    std::function<void()> m_onChanged;
    BillSubject _expense;
    BillSubject _income;
};

// The payment or receipt with deposit, write-off and debt; opens the payment accounts.
class BillCashWidget : public BillMoneyPanel {
    Q_OBJECT
public:
    explicit BillCashWidget(BM *bill, QWidget *parent = nullptr);
    QCoro::Task<void> open();
    void press() override { open(); }

private:
    void rebuild();
};

// The service fee of a production bill on one money account.
class BillServiceCashWidget : public BillMoneyPanel {
    Q_OBJECT
public:
    explicit BillServiceCashWidget(BM *bill, QWidget *parent = nullptr);
    QCoro::Task<void> open();
    void press() override { open(); }
    BillSubject::Item chosen() const { return m_chosen; }

private:
    void rebuild();
    BillSubject::Item m_chosen;
};

// "优惠金额：" of a receipt or payment.
class BillPreferentialWidget : public BillMoneyPanel {
    Q_OBJECT
public:
    explicit BillPreferentialWidget(BM *bill, QWidget *parent = nullptr);
    QCoro::Task<void> open();
    void press() override { open(); }

private:
    void rebuild();
};
