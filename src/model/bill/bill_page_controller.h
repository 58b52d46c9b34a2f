#pragma once
// What the bill page does with its bill model, without its widgets: loading a new or saved
// bill, the unsaved-bill cache and its 10-s timer, stepping to a neighbouring bill, editing
// the code, and the question on leaving. The page draws and closes; this decides.
#include "entity/bill/bill_type.h"
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_list_item.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_rules.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QTimer;

struct BillPageArgs {
    BillType typeId = BillType::Opening;
    std::optional<qint64> id;
    std::optional<qint64> status;
    std::optional<qint64> tpId;
    std::optional<qint64> tpAddrId;
    std::optional<WhseData> whse;
    std::optional<OwnerData> owner;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::function<QCoro::Task<void>(BM *)> onInit;
    std::function<void(const EffectBillData &)> onChanged;
    std::function<void()> onRemoved;
    QList<BillListItem> nextBillList;
};

class BillPageController : public QObject {
    Q_OBJECT
public:
    explicit BillPageController(BillPageArgs args, QObject *parent = nullptr);
    ~BillPageController() override;

    const BillPageArgs &args() const { return m_args; }
    BM *bm;
    BillHeadProvider *head;
    BillBodyProvider *body;
    BillFooterProvider *footer;
    // The unsaved-bill timer's period; tests shorten it.
    static inline int lostCacheIntervalMs = 10000;

    // The page closes itself (back); the page installs it.
    std::function<void()> closePage;
    // A rebuild of the whole page (after the cache was read or taken up).
    std::function<void()> rebuildPage;

    QCoro::Task<void> loadData(std::optional<qint64> id, BillType typeId);
    // Opens a neighbour in place (same model and notifiers); nothing without an id.
    QCoro::Task<void> openNextBill(std::optional<qint64> id, BillType typeId);
    QCoro::Task<void> stepPrevious();
    QCoro::Task<void> stepNext();
    bool stepShown() const { return !m_args.nextBillList.isEmpty(); }

    // The title's code: asks for a new one; a saved bill stores it at once and, when the
    // service refuses, gets the old code back. True when the shown code changed.
    QCoro::Task<bool> editCode();

    // The unsaved-bill button and its question: "加载" takes up the cache, "放弃" empties
    // it, a dismissed question keeps it.
    bool lostBillShown() const;
    QCoro::Task<void> offerLostBill();

    // The leaving check; true when the page may close now.
    QCoro::Task<bool> leave();
    bool changed() const;
    bool lostTimerActive() const;
    bool loaded() const { return m_loaded; }
    // Leaving the page: the bill model is emptied and the unsaved-bill timer stops, so nothing
    // of this bill is written to the cache afterwards. Runs once; the destructor calls it.
    void dispose();
    bool disposed() const { return m_disposed; }

private:
    void startLostCache();
    BillPageArgs m_args;
    QTimer *m_lostTimer = nullptr;
    BM::Json m_snapshot = BM::Json::object();
    int m_loadedImages = 0;
    bool m_loaded = false;
    bool m_disposed = false;
    ScreenWork m_work; // the bill asked for last is the one shown
};
