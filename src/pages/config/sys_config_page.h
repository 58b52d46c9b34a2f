#pragma once
// The system settings page: five cards of settings over the working copy, drawn at the
// working text scale; the save button (and Alt+S) sends them.
#include "model/config/sys_config_model.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <QStringList>

class SysConfigPage : public InfoPageState {
    Q_OBJECT
public:
    explicit SysConfigPage(QWidget *parent = nullptr);
    ~SysConfigPage() override;

    SysConfigWork &work() { return m_work; }
    const QStringList &styleList() const { return m_styleList; }

    // What the rows' pickers do, also for keyboard and tests.
    QCoro::Task<void> pickCustomer();
    QCoro::Task<void> pickSupplier();
    QCoro::Task<void> pickWarehouse();
    QCoro::Task<void> pickUnit();
    QCoro::Task<void> pickTimeZone();
    QCoro::Task<void> pickCurrency();
    QCoro::Task<void> pickGoodsClass();
    // Immediate effects.
    void chooseThemeMode(int index);
    void chooseThemeColor(int index);
    void setUserSysFont(bool on);
    QCoro::Task<void> chooseLanguage(int index);
    void choosePriceLevel(int index);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    void redraw();
    // The body after its first card comes in parts, one a turn, so opening never stalls.
    static constexpr int kBodyParts = 5;
    QList<QWidget *> bodyPart(int part);
    // A row built again in place of the one named, in its place in the Tab order.
    void replaceRow(const char *name, QWidget *fresh);
    QWidget *currencyStyleRow();
    QWidget *displayCard();
    QWidget *skuBlock();
    QWidget *internationalCard();
    QWidget *decimalCard();
    QWidget *salesCard();
    QWidget *cashAccountRow();
    QWidget *defaultsCard();
    QCoro::Task<std::optional<nlohmann::ordered_json>> pick(const char *title, const char *path,
                                                            std::optional<nlohmann::ordered_json> params, int pageSize,
                                                            const char *recentKey, const char *first,
                                                            const char *second);

    SysConfigWork m_work;
    QStringList m_styleList;
    bool m_userSysFont = false;
    bool m_redrawQueued = false;
};
