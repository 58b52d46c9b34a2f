#pragma once
// The system template picker: the service's ready-made templates as cards (a click copies
// one into the firm's templates) and "添加", which starts the template editor on a blank
// 80 mm template. It closes with the id of the new firm template.
#include "entity/bill/bill_type.h"
#include "entity/other/template_list_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <optional>

class QGridLayout;

class PrintSelectTemplatePage : public InfoPageState {
    Q_OBJECT
public:
    explicit PrintSelectTemplatePage(BillType billTypeId, QWidget *parent = nullptr);

    const QList<TemplateListData> &templates() const { return m_list; }
    std::optional<int> hovered() const { return m_hovered; }
    bool loaded() const { return m_loaded; }
    QList<QWidget *> cards() const;

    // The user's actions.
    QCoro::Task<void> chooseCard(int index);
    QCoro::Task<void> addBlank();
    void hoverCard(int index);
    QCoro::Task<std::optional<qint64>> postSysTemplate(qint64 templateId, BillType billTypeId);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> initData() override;
    QList<QWidget *> buildHeaderActions() override;

private:
    BillType m_billTypeId;
    QList<TemplateListData> m_list;
    std::optional<int> m_hovered;
    bool m_loaded = false;
};
