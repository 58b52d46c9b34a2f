#pragma once
// The shop settings without their screen: the working copy of the shop configuration, the
// rules of online payment, order payment, freight and the staff message switches, the loads
// and the save.
#include "entity/base/owner_entity.h"
#include "entity/base/price_level_entity.h"
#include "entity/home/firm_data_config.h"
#include "util/decimal.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The fourteen keys the settings edit and send, with their values before loading.
struct MallConfigDraft {
    bool open = true;
    qint64 newCustIn = 0;
    std::optional<qint64> visitorPriceLevel;
    std::optional<qint64> newCustPriceLevel;
    std::optional<qint64> newCustUserId;
    qint64 selectSkuStyle = 0;
    std::optional<qint64> onlineWhseId;
    qint64 insufficient = 0;
    Decimal onlineBillLowTotal;
    qint64 billDebt = 0;
    qint64 onlinePay = 0;
    qint64 onlineBillFlow = 0;
    qint64 freightType = 0;
    Decimal freight;

    static MallConfigDraft fromConfig(const FirmDataMallConfig &config);
    // The save body in the service's order; an id that is not set is null.
    nlohmann::ordered_json saveBody() const;
};

class MallConfigState : public QObject {
    Q_OBJECT
public:
    explicit MallConfigState(QObject *parent = nullptr);

    MallConfigDraft draft;
    QList<PriceLevelData> offeredLevels; // the firm's levels but purchase-side ones
    QList<UserData> users;
    QString whseName; // "" while no warehouse is set

    // Opens the merchant payment application and answers whether it was submitted.
    std::function<QCoro::Task<bool>()> openLicense;

    // The staff, then the configuration reload, then the warehouse the reloaded
    // configuration names.
    // False when the shop configuration did not load (a save would post what the draft holds).
    QCoro::Task<bool> load();

    bool showVisitorLevel() const;
    bool showNewCustLevel() const;
    QString levelName(std::optional<qint64> id) const;
    static QString skuStyleText(qint64 style);
    static QStringList skuStyleNames();
    QString onlinePayText() const;

    void setWarehouse(std::optional<qint64> id, const QString &name);
    QCoro::Task<void> switchOnlinePay(bool on);
    QCoro::Task<void> chooseBillDebt(int choice);
    QCoro::Task<void> askLowTotal();
    QCoro::Task<void> checkUniformFreight(bool checked);
    void checkFreeShipping(bool checked);
    // The member's switch shows the new value at once and goes back when the service refuses.
    QCoro::Task<void> setPushMsg(qsizetype index, bool on);
    // POST "other/config/mall"; true after the reload of the saved configuration.
    QCoro::Task<bool> save();

    static QString applyQuestion();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> applyForPayment();
    ScreenWork m_work;
};
