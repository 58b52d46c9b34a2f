#pragma once
// The class picker: goods classes as a tree, system classes and goods attributes under their
// types, in three tabs; several or one choice. Answers the chosen entries in their order.
#include "model/goods/selection_class_tree.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <memory>

class TextTabBar;

class SelectionClassPage : public InfoPageState {
    Q_OBJECT
public:
    SelectionClassPage(QList<MallSelectionDataL> entries, bool multi, int kind,
                       SelectionClassTree::Loaders loaders = SelectionClassTree::serviceLoaders(), QWidget *parent = nullptr);
    SelectionClassTree &tree() { return m_tree; }
    QCoro::Task<void> pressRow(int row);
    QCoro::Task<void> checkRow(int row);
    QCoro::Task<void> showTab(int kind);
    QCoro::Task<void> clearAll();
    QCoro::Task<void> onSaveInfo() override;

    // Opens the picker in single choice on a tab; the chosen entries (empty: none).
    static QCoro::Task<QList<MallSelectionDataL>> pickOne(MallSelectionDataL current, int tab);
    // Reads the picker's answer.
    static std::optional<QList<MallSelectionDataL>> resultOf(const QVariant &answer);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> loadData() override;

private:
    SelectionClassTree m_tree;
};
Q_DECLARE_METATYPE(QList<MallSelectionDataL>)
