#pragma once
// The editor of one shop promotion ("限时折扣"): loads it by id (none: a new one), keeps the
// edits in memory and closes its window with the saved record.
#include "pages/mall/promote/promote_editor_page.h"

class LimitInfoPage : public PromoteEditorPage<LimitEdit> {
    Q_OBJECT
public:
    explicit LimitInfoPage(std::optional<qint64> id, QWidget *parent = nullptr);
    ~LimitInfoPage() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;
};
