#pragma once
// The desktop list of one subject family (money accounts, income or expenses) with each
// subject's balance or total, per shop or for all shops; opens, adds, deletes subjects and
// opens a subject's ledger.
#include "entity/base/whse_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <nlohmann/json.hpp>

class FormGrid;
class FormGridController;
class MenuButton;
class SearchEditor;
class QHBoxLayout;

class SubjectListForm : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kPageSize = 1000;

    explicit SubjectListForm(QString parCode, QWidget *parent = nullptr);
    ~SubjectListForm() override;

    const QString &parCode() const { return m_parCode; }
    FormGrid *grid() const { return m_grid; }
    FormGridController *controller() const { return m_controller; }
    MenuButton *shopMenu() const { return m_shopMenu; }
    QStringList shopNames() const;
    int shopIndex() const { return m_shopIndex; }

    // What the top bar and the grid do, also for keyboard and tests.
    void chooseShop(int index);
    void search(const QString &text);
    QCoro::Task<void> addSubject();
    QCoro::Task<void> deleteRow(Json row);
    // A double-click on the row in the column of that field (or "改").
    QCoro::Task<void> openRow(Json row, QString field);

private:
    QCoro::Task<void> loadShops();
    void rebuildShopMenu();
    void reload();

    QString m_parCode;
    QList<ShopListData> m_shops; // first the pseudo-shop of all shops
    int m_shopIndex = 0;
    QString m_search;
    FormGridController *m_controller = nullptr;
    FormGrid *m_grid = nullptr;
    MenuButton *m_shopMenu = nullptr;
    QHBoxLayout *m_bar = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
