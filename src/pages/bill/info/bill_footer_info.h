#pragma once
// The information block at the end of a goods bill on the bill page: the shop (picked from the
// service's first 40 on a draft), the state, the maker and create time, the people and times
// of the two actions, the summary, the print count and the link to the bill type's settings.
// Rebuilt on the footer notifier; its texts are model/bill_footer_rules.h's.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QFrame>
#include <QStringList>

class BM;
class BillFooterProvider;
class QPushButton;
class QVBoxLayout;
class DateTimeEditor;

class BillFooterInfo : public QFrame {
    Q_OBJECT
public:
    BillFooterInfo(BM *bill, BillFooterProvider *footer, QWidget *parent = nullptr);
    void rebuild();
    QPushButton *shopButton() const { return m_shop; }
    QPushButton *configLink() const { return m_config; }
    DateTimeEditor *createTimeEditor() const { return m_createTime; }
    // The text lines shown, top to bottom (the shop button's and the create time's label first).
    QStringList lines() const;

    QCoro::Task<void> pickShop();
    QCoro::Task<void> openConfig();

private:
    BM *m_bill;
    BillFooterProvider *m_footer;
    QVBoxLayout *m_lay;
    QWidget *m_content = nullptr;
    QPushButton *m_shop = nullptr;
    QPushButton *m_config = nullptr;
    DateTimeEditor *m_createTime = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
