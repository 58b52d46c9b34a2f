#pragma once
// The bill page: one bill of any type, new or saved, with its title bar (type, code, the
// unsaved-bill button, previous and next, the bill list) over the body of its type group.
// What it loads, caches and asks on leaving is BillPageController's.
#include "nav/form_routes.h"
#include "model/bill/bill_page_controller.h"
#include "util/screen_work.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

class BillInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit BillInfoPage(BillPageArgs args, QWidget *parent = nullptr);
    // {"typeId", "id" or "billId", "status", "tpId", "tpAddrId", "shopId", "shopName",
    //  "nextBillList": [{"id", "typeId"}]}; nullptr without a type.
    static QWidget *fromRoute(const RouteArgs &arguments);
    // Opens a bill through the navigator (a window on the desktop, after the right to the
    // bill type's module): a saved bill under the loading notice, which the page takes away
    // once the bill is loaded. Completes when the page has closed.
    static QCoro::Task<void> open(BillPageArgs args);

    BillPageController *controller() const { return m_ctrl; }
    QWidget *body() const { return m_body; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *codeButton() const { return m_code; }
    QPushButton *lostButton() const { return m_lost; }
    QPushButton *previousButton() const { return m_prev; }
    QPushButton *nextButton() const { return m_next; }
    // The system's back request (Escape, a back gesture): the leaving check first.
    QCoro::Task<void> requestLeave();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void rebuildTitle();
    void rebuildBody();
    void guardRoute();
    BillPageController *m_ctrl;
    QLabel *m_title;
    QPushButton *m_code;
    QPushButton *m_lost;
    QPushButton *m_prev;
    QPushButton *m_next;
    QVBoxLayout *m_bodyBox;
    QWidget *m_body = nullptr;
    std::optional<BillType> m_bodyType;
    bool m_guarded = false;
    bool m_leaving = false;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
