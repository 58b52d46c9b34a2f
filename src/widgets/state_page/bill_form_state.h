#pragma once
// The frame of every desktop bill form: it owns the bill, stacks the head band (the head bar
// and the form's head controls), the body and the foot band (footer items above the buttons),
// loads or prepares the bill, steps through the list the bill was opened from, offers a lost
// bill back and leads on after a save. The form supplies its head controls, body, footer items
// and buttons.
#include "entity/bill/bill_type.h"
#include "util/screen_work.h"
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_list_item.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_model.h"
#include "widgets/editor/date_selector.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ExIconButton;
class FormGridController;
class QVBoxLayout;

// The presets of a new bill (a saved bill ignores them).
struct LoadBillOptions {
    std::optional<qint64> tpId;
    std::optional<qint64> tpAddrId;
    std::optional<WhseData> whse;
    std::optional<OwnerData> owner;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::optional<QString> comment;
    // Adds lines to the new bill before its grids are built.
    std::function<QCoro::Task<void>(BM *)> importGoods;
};

class BillFormState : public QWidget {
    Q_OBJECT
public:
    // The work this screen starts (closed: its continuations do nothing).
    ScreenWork &work() { return m_work; }
    const ScreenWork &work() const { return m_work; }
    explicit BillFormState(BillFormArgs args, QWidget *parent = nullptr);
    ~BillFormState() override;

    BM *bm = nullptr;
    QList<BillListItem> nextBillList;
    FormGridController *firstGridCtrl = nullptr;
    FormGridController *secondGridCtrl = nullptr;
    BillHeadProvider *headProvider = nullptr;
    BillFooterProvider *footerProvider = nullptr;

    const BillFormArgs &formArgs() const { return m_args; }
    // The button of the bill's main save (the post): Alt+S and Ctrl+S press it, and its caption
    // shows the key (kSaveKeyHint).
    static constexpr const char *kSaveKeyProperty = "billSaveKey";
    static QString saveKeyHint() { return QStringLiteral("【Alt+S】"); }
    static void markSaveKeyButton(QWidget *button);
    // Builds the bands and runs initData, once (also queued by the constructor).
    void start();
    bool started() const { return m_started; }

    // Loads a saved bill into bm or prepares a new one; false (after the toast, with the tab
    // closed) when the saved bill cannot be loaded.
    virtual QCoro::Task<bool> loadBillData(std::optional<qint64> billId, BillType typeId, LoadBillOptions options = {});
    // Writes the grid's calculated columns into the SKUs and hands the columns to printing.
    void fillCalcPrintData(FormGridController *ctrl);
    // After a save, a rollback (isSaved) or a deletion (isDeleted).
    QCoro::Task<void> saveBillOkProcess(std::optional<qint64> billId,
                                        std::function<void(std::optional<qint64>)> onSavedBill);
    // Closes this tab and opens the bill with the same list; nothing without an id.
    void openNextBill(std::optional<qint64> billId, BillType typeId);

    // The head bar's actions.
    QCoro::Task<void> editBillCode();
    QCoro::Task<void> openBillSettings();
    void moveToNextBill();
    void moveToPreviousBill();
    QCoro::Task<void> reloadLostBill();
    void openBillHistory();

    // The bands as drawn now.
    QWidget *headBar() const { return m_headBar; }
    QWidget *headerRow() const { return m_headerRow; }
    QWidget *footerRow() const { return m_footerRow; }
    QWidget *buttonRow() const { return m_buttonRow; }
    QWidget *body() const { return m_body; }
    DateSelector *dateSelector() const { return m_date; }
    // Redraws head and foot (what a whole-form rebuild does).
    void redraw();

protected:
    // Puts the handed list in place and loads the bill (the goods form adds its presets).
    virtual QCoro::Task<void> initData();
    virtual QList<QWidget *> billHeaders() = 0;
    virtual QWidget *billBody(QSize available) = 0;
    virtual QList<QWidget *> billFooter() = 0;
    virtual QList<QWidget *> billButton() = 0;
    // Reloads a grid's rows (the form's grid loader builds them from the bill).
    virtual QCoro::Task<void> rebuildGrid(FormGridController *ctrl);
    // A partner picked in the head: once the head's rebuild settled, `focus` puts the keyboard
    // where the user types next, unless the user left the partner field meanwhile.
    void focusAfterHeadPick(std::function<void()> focus);
    // A new bill was started in this form after a save ("继续开单"), before it is redrawn.
    virtual void newBillStarted() {}
    // A save went through (off) or "继续开单" began a new bill (on): a form that keeps a
    // lost-bill record stops or starts writing it.
    virtual void lostCacheWriting(bool /*on*/) {}
    // A bill in draft: its lines and head may change.
    bool editable() const { return bm->status == 0; }
    // The bill's type: the loaded bill's, else the one the form was opened for.
    BillType type() const { return bm->typeId != BillType::Opening ? bm->typeId : formArgs().typeId; }

private:
    ScreenWork m_work;
    void rebuildHead();
    void rebuildFooter();
    // Tab and Shift+Tab in reading order through the bands as built now.
    void orderTabChain();
    QWidget *buildHeadBar();
    QCoro::Task<void> runInitData();
    QCoro::Task<void> viewSavedBill(qint64 billId, BillType typeId);
    // Second grid first (for the two-grid types), then the first, each with its print columns;
    // false when the form went meanwhile.
    QCoro::Task<bool> rebuildGrids(BillType typeId);

    BillFormArgs m_args;
    bool m_started = false;
    bool m_building = false;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_head;
    QPointer<QWidget> m_headBar;
    QPointer<QWidget> m_headerRow;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_foot;
    QPointer<QWidget> m_footerRow;
    QPointer<QWidget> m_buttonRow;
    QPointer<DateSelector> m_date;
};
