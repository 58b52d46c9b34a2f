#pragma once
// The record page of one money account, income or expense subject; its result is the saved
// SubjectItem. Money accounts also carry an opening balance per shop.
#include "entity/base/whse_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <optional>

class TextEditingController;

class SubjectInfoPage : public InfoPageState {
    Q_OBJECT
public:
    SubjectInfoPage(std::optional<SubjectAccountData> record, QString parCode, bool keepOpen = false,
                    QWidget *parent = nullptr);
    ~SubjectInfoPage() override;
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *sortCtrl() const { return m_sort; }
    const QList<ShopInitAcntData> &balances() const { return m_balances; }
    bool balancesLoaded() const { return m_balancesLoaded; }
    // The compact amount row's tap: the subject's ledger when the amount is not zero (the page
    // opened, or null).
    QWidget *openLedger();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    bool isAccount() const { return m_parCode == QLatin1String("10"); }

    std::optional<SubjectAccountData> m_record;
    QString m_parCode;
    bool m_keepOpen = false;
    QString m_kindName;
    TextEditingController *m_name = nullptr;
    TextEditingController *m_sort = nullptr;
    QList<ShopInitAcntData> m_balances;
    bool m_balancesLoaded = false;
};
