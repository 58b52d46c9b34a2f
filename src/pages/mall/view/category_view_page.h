#pragma once
// The category element's editor (which category, its name, the grid's columns and rows with a
// preview) and its picker over goods classes, system classes and attribute values.
#include "entity/mall/mall_category_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "model/mall/mall_category_edit.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <optional>

class QTabBar;

class CategoryViewPage : public InfoPageState {
    Q_OBJECT
public:
    CategoryViewPage(MallCategoryEntity record, std::optional<MallHomeData> home, QWidget *parent = nullptr);
    const MallCategoryEntity &record() const { return m_record; }
    int goodsCols() const { return m_goodsCols; }
    int goodsRows() const { return m_goodsRows; }
    void setCounts(qint64 cols, qint64 rows);
    QCoro::Task<void> rename();
    QCoro::Task<void> chooseCategory();
    QCoro::Task<void> onSaveInfo() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;

private:
    MallCategoryEntity m_record;
    bool m_isNew;
    std::optional<MallHomeData> m_home;
    int m_goodsCols;
    int m_goodsRows;
};

class SelectCateGoryPage : public InfoPageState {
    Q_OBJECT
public:
    explicit SelectCateGoryPage(MallCategoryEntity *record, QWidget *parent = nullptr);
    MallCategoryEdit::CategoryPicker &picker() { return m_picker; }
    QCoro::Task<void> switchTab(int index);
    QCoro::Task<void> selectRow(int index);
    QCoro::Task<void> onSaveInfo() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    MallCategoryEdit::CategoryPicker m_picker;
};
