#pragma once
// The editor of one shop promotion ("满额促销"): loads it by id (none: a new one), keeps the
// edits in memory and closes its window with the saved record.
#include "pages/mall/promote/promote_editor_page.h"

class ReachInfoPage : public PromoteEditorPage<ReachEdit> {
    Q_OBJECT
public:
    explicit ReachInfoPage(std::optional<qint64> id, QWidget *parent = nullptr);
    ~ReachInfoPage() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

public:
    QCoro::Task<void> removeStep(int index);
};
