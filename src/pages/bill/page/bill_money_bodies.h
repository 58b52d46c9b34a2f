#pragma once
// The bill page's bodies of the bills without goods: expenses and other income (15, 16) and
// account adjustments and transfers (17, 18), with the account page that chooses the accounts.
// Their decisions are model/bill_page_rules.h; these widgets draw, ask and save.
#include "entity/base/whse_entity.h"
#include "model/bill/bill_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;

// What both bodies are given by the page.
struct BillBodyArgs {
    BM *bill = nullptr;
    BillHeadProvider *head = nullptr;
    BillBodyProvider *body = nullptr;
    BillFooterProvider *footer = nullptr;
    std::function<void(const EffectBillData &)> onChanged;
    std::function<void()> onRemoved;
};

// The common frame: scrolling parts above an action bar.
class BillMoneyBodyBase : public QWidget {
    Q_OBJECT
public:
    explicit BillMoneyBodyBase(BillBodyArgs args, QWidget *parent = nullptr);
    void rebuild();
    // Built again a turn later, once for all the changes told before it.
    void rebuildSoon();
    QWidget *actionBar() const { return m_bar; }

protected:
    virtual void buildParts(QVBoxLayout *column) = 0;
    virtual bool barShown() const = 0;
    virtual void buildBar(QHBoxLayout *bar) = 0;
    // The head card (shop, staff member, date).
    QWidget *headCard();
    // "制单人", "制单时间" and the action's person and time.
    void peopleLines(QVBoxLayout *column, const QString &action);
    QCoro::Task<void> deleteBill();
    QCoro::Task<void> rollback();
    QCoro::Task<void> saveDraft();
    QCoro::Task<void> printBill();
    void changedAfterSave();
    bool draft() const { return m_args.bill->status == 0; }
    // The bar's buttons both bodies show: "删除" on a stored draft, "改为草稿", "打印", and the
    // type's draft and post actions (the post is the body's own).
    void addDeleteButton(QHBoxLayout *bar);
    void addRollbackButton(QHBoxLayout *bar);
    void addPrintButton(QHBoxLayout *bar);
    void addSaveButtons(QHBoxLayout *bar, std::function<void()> post);
    // A money line of the card: a tap edits it (on a draft), its cross takes it off; each while
    // the body is there.
    QWidget *moneyLine(QWidget *card, int index, const QString &name, const QString &under, const QString &amount,
                       const QString &colour, std::function<void(int)> edit, std::function<void(int)> remove);
    BillBodyArgs m_args;

private:
    QVBoxLayout *m_column = nullptr;
    QWidget *m_inner = nullptr;
    QWidget *m_bar = nullptr;
    QHBoxLayout *m_barLay = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class BillExpenseInfo : public BillMoneyBodyBase {
    Q_OBJECT
public:
    explicit BillExpenseInfo(BillBodyArgs args, QWidget *parent = nullptr);
    QCoro::Task<void> post();
    QCoro::Task<void> editLine(int index);
    void deleteLine(int index);
    QCoro::Task<void> choosePartner();
    void clearPartner();

protected:
    void buildParts(QVBoxLayout *column) override;
    bool barShown() const override;
    void buildBar(QHBoxLayout *bar) override;

private:
    QCoro::Task<void> openItems();
    void linesChanged();
};

class BillAccountInfo : public BillMoneyBodyBase {
    Q_OBJECT
public:
    explicit BillAccountInfo(BillBodyArgs args, QWidget *parent = nullptr);
    QCoro::Task<void> loadData();
    QCoro::Task<void> chooseAccounts();
    QCoro::Task<void> editLine(int index);
    void deleteLine(int index);
    QCoro::Task<void> post();

protected:
    void buildParts(QVBoxLayout *column) override;
    bool barShown() const override;
    void buildBar(QHBoxLayout *bar) override;

private:
    QList<ShopListData> m_shops;
};

// The accounts of every shop with their balances; the user types the new balance
// (adjustment) or the amount moved (transfer). The tick closes the page with true and leaves
// the list in `result`.
class AccountInfoPage : public QWidget {
    Q_OBJECT
public:
    struct Result {
        QList<SubjectAccountData> accounts;
        QList<int> typedZero;
    };
    AccountInfoPage(BM *bill, std::shared_ptr<Result> result, QWidget *parent = nullptr);
    QCoro::Task<void> loadSubjectList();
    const QList<SubjectAccountData> &accounts() const { return m_accounts; }
    QLineEdit *field(int index) const { return m_fields.value(index); }
    void confirm();

private:
    void rebuild();
    BM *m_bill;
    std::shared_ptr<Result> m_result;
    QList<SubjectAccountData> m_accounts;
    QList<ShopListData> m_shops;
    QList<int> m_typedZero;
    QList<QLineEdit *> m_fields;
    QVBoxLayout *m_list = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
