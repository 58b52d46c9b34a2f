#pragma once
// The footer items of the desktop bill forms that show and edit bill-level data (deal amount
// with its rounding button, whole-bill discount, history, attachments), the state badge of a
// saved bill and the panel shown after a save. Each reads the bill when it is built; the form
// rebuilds its footer when its footer notifier notifies.
#include "entity/bill/bill_type.h"
#include <QVariantMap>
#include <QWidget>
#include <functional>

class BM;
class ExIconButton;
class QLabel;

// A flat button that takes the focus and opens on Enter or Space.
ExIconButton *billFooterButton(const QString &text, std::function<void()> onPressed, bool enabled = true);
// The grey "add" icon of an empty value, as a focusable button.
ExIconButton *billFooterAddButton(std::function<void()> onPressed, bool enabled = true);
inline constexpr int kBillFooterAddIcon = 59049;

// The rounding buttons of the sales and the purchase side, each by its side's rules; they hand
// on the totals-changed callback after a press.
class BillRoundWidget : public QWidget {
    Q_OBJECT
public:
    ExIconButton *button() const { return m_button; } // null when none is offered

protected:
    BillRoundWidget(BM *bill, bool sales, std::function<void()> onChanged, QWidget *parent);

private:
    ExIconButton *m_button = nullptr;
};

class SaleRoundWidget : public BillRoundWidget {
    Q_OBJECT
public:
    SaleRoundWidget(BM *bill, std::function<void()> onChanged, QWidget *parent = nullptr);
};

class PurchaseRoundWidget : public BillRoundWidget {
    Q_OBJECT
public:
    PurchaseRoundWidget(BM *bill, std::function<void()> onChanged, QWidget *parent = nullptr);
};

// "成交金额：" and the final total (or "***"), with the rounding button of a draft.
class BillTotalWidget : public QWidget {
    Q_OBJECT
public:
    BillTotalWidget(BM *bill, std::function<void()> onChanged, QWidget *parent = nullptr);
    QLabel *amountLabel() const { return m_amount; }

private:
    QLabel *m_amount = nullptr;
};

// "打折优惠：" and the discount text; the dialog's values go to the callback.
class BillDiscountWidget : public QWidget {
    Q_OBJECT
public:
    BillDiscountWidget(BM *bill, std::function<void(const QVariantMap &)> onApplied, QWidget *parent = nullptr);
    ExIconButton *button() const { return m_button; }

private:
    ExIconButton *m_button = nullptr;
};

// Maker, creation time, posting and shipping, print count.
class BillOtherInfoWidget : public QWidget {
    Q_OBJECT
public:
    explicit BillOtherInfoWidget(BM *bill, QWidget *parent = nullptr);
    QStringList texts() const;
};

// "单据附件：" and up to six images.
class BillAttachWidget : public QWidget {
    Q_OBJECT
public:
    explicit BillAttachWidget(BM *bill, QWidget *parent = nullptr);
};

// The rounded state badge of a saved bill.
class BillStateWidget : public QWidget {
    Q_OBJECT
public:
    BillStateWidget(qint64 status, qint64 source, BillType typeId, QWidget *parent = nullptr);
    QString text() const;
    QColor color() const { return m_color; }

private:
    QLabel *m_label = nullptr;
    QColor m_color;
};

// The content of the after-save dialog: closes it with 1 view, 2 print, 3 next bill, 4 bill
// centre, 5 leave.
class BillSaveOkWidget : public QWidget {
    Q_OBJECT
public:
    explicit BillSaveOkWidget(BM *bill, QWidget *parent = nullptr);
    QList<ExIconButton *> buttons() const { return m_buttons; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QList<ExIconButton *> m_buttons;
};
