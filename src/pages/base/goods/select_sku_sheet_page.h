#pragma once
// The colour and size picker: the firm's groups of the type and, for some trades, the
// standard library; marks, new entries and groups. It closes with the new selection (as the
// JSON text of its list) or with nothing.
#include "entity/base/sku_group_entity.h"
#include "util/pub_item.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

class GoodsInfoModel;
class QVBoxLayout;
class SelectSkuSheetState;

class SelectSkuSheetPage : public QWidget {
    Q_OBJECT
public:
    SelectSkuSheetPage(SkuType type, QList<SkuGroupDataSkuList> current, GoodsInfoModel *model, QWidget *parent = nullptr);
    ~SelectSkuSheetPage() override;

    SelectSkuSheetState &state() { return *m_state; }
    void rebuild();
    static std::optional<QList<SkuGroupDataSkuList>> listFromResult(const QVariant &result);

    QCoro::Task<void> loadSkuGroupList();
    QCoro::Task<void> loadStdSku();
    QCoro::Task<void> _addSkuGroup(int group);
    QCoro::Task<void> addGroup();
    QCoro::Task<void> confirm();

private:
    QWidget *buildGroupItemWidget(int group, bool standard);

    std::unique_ptr<SelectSkuSheetState> m_state;
    QVBoxLayout *m_head;
    QVBoxLayout *m_body;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
