#pragma once
// The shop settings: opening, visitors and their prices, the order style, the stock behind
// the shop, the minimum order, payment, freight and the staff message switches.
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <QWidget>

class MallConfigState;
class QTabBar;

class MallConfigPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kModule = 705;
    explicit MallConfigPage(QWidget *parent = nullptr);

    MallConfigState *state() const { return m_state; }
    QCoro::Task<void> openVisitors();
    QCoro::Task<void> openSkuStyle();
    QCoro::Task<void> openWarehouse();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    QWidget *controlSection();
    QWidget *tradeSection();
    QWidget *messageSection();
    MallConfigState *m_state;
};

// The order style picker: three tabs with their previews; closes with the chosen index.
class SelectSkuStylePage : public QWidget {
    Q_OBJECT
public:
    explicit SelectSkuStylePage(int style, QWidget *parent = nullptr);
    QTabBar *tabs() const { return m_tabs; }
    void choose();
    void giveUp();

private:
    void showPreview(int index);
    QTabBar *m_tabs;
    class QLabel *m_preview;
};
