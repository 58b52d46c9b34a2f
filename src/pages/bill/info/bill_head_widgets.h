#pragma once
// The fields of a bill's head on the bill page: a labelled value picked from a bottom list
// (warehouse, staff member, shop), the type-ahead partner field with its full picker, the
// customer head with its candidate list and trade line, and the bill date. All of them are
// views over the bill model; read-only once the bill is no longer a draft.
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"
#include "json/json_value.h"
#include "model/bill/bill_info_body.h"
#include "util/language.h"
#include "util/screen_work.h"
#include "widgets/list/bottom_data_sheet.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class BM;
class BillBodyProvider;
class BillHeadProvider;
class DateSelector;
class BillFooterProvider;
class QScrollArea;
class QVBoxLayout;
class SelectEditor;
class TextEditingController;

// Label over the value's name ("请选择" in grey when there is none); a tap on a draft opens the
// bottom list titled "请选择 " + label.
class BillHeadBottomSelector : public QWidget {
    Q_OBJECT
public:
    BillHeadBottomSelector(const QString &label, const QString &valueName, BM *bill, std::function<void()> open,
                           QWidget *parent = nullptr);

    template <class T>
    static BillHeadBottomSelector *create(std::optional<T> value, const QString &label,
                                          std::function<void(const T &)> onSelected,
                                          std::function<QCoro::Task<QList<T>>()> onAdd,
                                          std::function<QCoro::Task<T>(const T &)> onEdit, BM *bill,
                                          std::function<QCoro::Task<QList<T>>(int, int, QString)> loader,
                                          QWidget *parent = nullptr)
    {
        QString name;
        if (value)
            name = datasheet::opt(value->name).value_or(QString());
        const QString title = tt(QStringLiteral("请选择")) + QLatin1Char(' ') + label;
        auto open = [loader, onSelected, onAdd, onEdit, value, title] {
            selectBottomList<T>(loader, onSelected, value && !datasheet::opt(value->name).value_or(QString()).isEmpty()
                                                        ? value
                                                        : std::nullopt,
                                title, {.isAdd = true, .isEdit = true}, onAdd, onEdit);
        };
        return new BillHeadBottomSelector(label, name, bill, open, parent);
    }

    QString label() const { return m_label; }
    QString valueText() const; // what the value line shows
    bool readOnly() const;
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString m_label;
    QString m_name;
    BM *m_bill;
    std::function<void()> m_open;
};

struct BillHeadListSelectorParams {
    QString label;
    QString hint;
    TextEditingController *controller = nullptr;
    std::function<void(const Json &row)> onSelected; // a partner row; the callback closes the picker
    std::function<void(const QString &text)> onChanged;
    std::function<void()> onTap;
    Json query = Json::object(); // extra query of the picker's requests
    bool enabled = true;
};

// A labelled type-ahead field; the list icon opens the full partner picker.
class BillHeadListSelector : public QWidget {
    Q_OBJECT
public:
    explicit BillHeadListSelector(BillHeadListSelectorParams params, QWidget *parent = nullptr);
    SelectEditor *editor() const { return m_editor; }
    // The full picker (as a page); its add action opens the customer page for the search text.
    QCoro::Task<void> openPicker();

private:
    BillHeadListSelectorParams m_p;
    SelectEditor *m_editor = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// The customer of a sales-side bill or receipt: the type-ahead field, its candidate list while
// open, and the partner's trade line under it while closed.
class BillHeadCustomer : public QWidget {
    Q_OBJECT
public:
    // The body and footer notifiers are told when "调单" imported lines.
    BillHeadCustomer(BillBodyProvider *body, BM *bill, QWidget *parent = nullptr, BillFooterProvider *footer = nullptr);
    ~BillHeadCustomer() override;

    // The page rebuilt: the text follows the partner unless the field is being typed in.
    void refresh();
    // A bill that takes no input (posted, or loaded so) has no open candidate list; the bodies
    // ask before they lay out the rows the list hides.
    static void closeListUnlessDraft(BM &bill);
    TpCandidateList &candidates() { return m_list; }
    QWidget *candidateList() const { return m_listBox; }
    TextEditingController *controller() const { return m_ctrl; }
    BillHeadListSelector *field() const { return m_field; }

    QCoro::Task<void> tapField();
    QCoro::Task<void> typed(QString text);
    QCoro::Task<void> pickRow(int index);
    QCoro::Task<void> pinRow(int index);
    QCoro::Task<void> unpinRow(int index);
    QCoro::Task<void> loadMore(); // the list scrolled to its end
    void expandListTp(bool open);
    QCoro::Task<void> openRecord(); // the partner's record page
    void openStatement();
    QString historyText() const;
    QString captionText() const; // "客户", with "（查看详情）" once a partner is set

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildBelow();
    void buildField(); // the field as the bill's state lets it take input
    void notifyBody();
    void dropSearch(); // a pick ends the search of the text typed before it
    BillBodyProvider *m_body;
    BillFooterProvider *m_footer;
    BM *m_bill;
    TpCandidateList m_list;
    TextEditingController *m_ctrl;
    BillHeadListSelector *m_field = nullptr;
    bool m_fieldDraft = false; // the state the field was built for
    QLabel *m_caption = nullptr;
    QVBoxLayout *m_below = nullptr;
    QWidget *m_listBox = nullptr;
    QScrollArea *m_listScroll = nullptr;
    ScreenWork m_work; // a pick that creates a partner runs once
};

// A warehouse of the head (the second one with `second`).
class BillHeadWarehouse : public QWidget {
    Q_OBJECT
public:
    BillHeadWarehouse(bool second, BM *bill, BillHeadProvider *head = nullptr, BillBodyProvider *body = nullptr,
                      QWidget *parent = nullptr);
    BillHeadBottomSelector *selector() const { return m_sel; }
    QCoro::Task<void> picked(WhseData whse);

private:
    bool m_second;
    BM *m_bill;
    QPointer<BillHeadProvider> m_head;
    QPointer<BillBodyProvider> m_body;
    BillHeadBottomSelector *m_sel;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// The staff member of the bill (label "业务员" unless given).
class BillHeadOwner : public QWidget {
    Q_OBJECT
public:
    BillHeadOwner(BM *bill, const QString &label = {}, QWidget *parent = nullptr);
    BillHeadBottomSelector *selector() const { return m_sel; }
    void picked(const OwnerData &owner);

private:
    void build();
    BM *m_bill;
    QString m_label;
    BillHeadBottomSelector *m_sel = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// The shop ("所属机构"); a new one is named in a dialog and taken at once.
class BillHeadShop : public QWidget {
    Q_OBJECT
public:
    explicit BillHeadShop(BM *bill, QWidget *parent = nullptr);
    BillHeadBottomSelector *selector() const { return m_sel; }
    void picked(const ShopListData &shop);
    QCoro::Task<QList<ShopListData>> addShop();

private:
    void build();
    BM *m_bill;
    BillHeadBottomSelector *m_sel = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// The bill date ("交货日期" on orders); read-only once posted.
class BillHeadDate : public QWidget {
    Q_OBJECT
public:
    explicit BillHeadDate(BM *bill, QWidget *parent = nullptr);
    DateSelector *selector() const { return m_sel; }

private:
    DateSelector *m_sel;
};

// The supplier of a purchase-side bill or payment: the picker line, the trade history and the
// re-buy or pay button.
class BillHeadSupplier : public QWidget {
    Q_OBJECT
public:
    BillHeadSupplier(BillHeadProvider *head, BM *bill, QWidget *parent = nullptr, BillBodyProvider *body = nullptr,
                     BillFooterProvider *footer = nullptr);
    QLabel *nameLabel() const { return m_name; }
    QString historyText() const;
    QCoro::Task<void> openPicker(); // drafts only
    QCoro::Task<void> picked(Json row);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPointer<BillHeadProvider> m_head;
    BM *m_bill;
    QLabel *m_name;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// "调单": lines of the partner's earlier bills into a draft of 4, 5, 1, 2.
class RebuyButton : public QWidget {
    Q_OBJECT
public:
    RebuyButton(BM *bill, BillHeadProvider *head, BillBodyProvider *body = nullptr,
                BillFooterProvider *footer = nullptr, QWidget *parent = nullptr);
    void rebuild();
    QCoro::Task<void> tap();

private:
    BM *m_bill;
    QPointer<BillBodyProvider> m_body;
    QPointer<BillFooterProvider> m_footer;
    class QPushButton *m_button;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// "去收款" / "去付款": a new receipt or payment for the bill's partner on the bill page.
class CashOrPayButton : public QWidget {
    Q_OBJECT
public:
    explicit CashOrPayButton(BM *bill, QWidget *parent = nullptr);
    class QPushButton *button() const { return m_button; }
    QCoro::Task<void> tap();

private:
    BM *m_bill;
    class QPushButton *m_button = nullptr;
};

// The same for the desktop bill forms: the money bill form in a tab.
class CashOrPayDeskTopButton : public QWidget {
    Q_OBJECT
public:
    explicit CashOrPayDeskTopButton(BM *bill, QWidget *parent = nullptr);
    class QPushButton *button() const { return m_button; }
    void tap();

private:
    BM *m_bill;
    class QPushButton *m_button = nullptr;
};

// The state ribbon over the head card's top edge.
class BillHeadStateWidget : public QLabel {
    Q_OBJECT
public:
    BillHeadStateWidget(BM *bill, BillHeadProvider *head, int right, QWidget *parent = nullptr);
    void rebuild();
    int rightOffset() const { return m_right; }

private:
    BM *m_bill;
    int m_right;
};
