#pragma once
// The shop's home page designer: every element under its header with the status menu, the add
// menu of element kinds, the editors of each kind, and the shop's shares.
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_shop_entity.h"
#include "util/img_data.h"
#include "util/screen_work.h"
#include "widgets/state_page/list_page_state.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

class MenuButton;

// The header of one element over its preview; the preview is hidden while the status is 0.
class TitleSwitchWidget : public QWidget {
    Q_OBJECT
public:
    TitleSwitchWidget(const QString &title, qint64 status, QWidget *preview, std::function<void()> onEdit,
                      std::function<void(int)> onStatus, QWidget *parent = nullptr);
    qint64 status() const { return m_status; }
    void setStatus(qint64 status);
    QWidget *preview() const { return m_preview; }
    MenuButton *menu() const { return m_menu; }
    // A menu entry chosen: "删除" asks first, "修改" edits, the others go to the status action.
    QCoro::Task<void> choose(int code);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    qint64 m_status;
    QWidget *m_preview;
    std::function<void()> m_onEdit;
    std::function<void(int)> m_onStatus;
    MenuButton *m_menu = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class MallHomeDesignPage : public ListPageState<MallHomeData> {
    Q_OBJECT
public:
    static constexpr qint64 kModule = 707;
    explicit MallHomeDesignPage(QWidget *parent = nullptr);

    // The header of the element with the home row id (null when not drawn).
    TitleSwitchWidget *header(qint64 id) const { return m_headers.value(id); }
    // Adds an element of a kind (no item) or edits the item's; reloads when that succeeded.
    QCoro::Task<void> goToViewPage(qint64 kind, std::optional<MallHomeData> item = std::nullopt);
    // Sends a status code for the element with the home row id.
    QCoro::Task<void> updateWidgetShow(qint64 id, int code);
    QCoro::Task<void> addMoreWidget();
    QCoro::Task<void> share();
    QCoro::Task<void> shareMiniProgram();
    void shareWebMall();
    const std::optional<MallShopData> &shop() const { return m_shop; }

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<MallHomeData>>> loadPageData(int page) override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListItem(int index, const MallHomeData &row) override;
    QWidget *buildListLastWidget() override;
    void onBeforeRebuild() override;

private:
    QWidget *buildPreview(const MallHomeData &row);
    QCoro::Task<bool> openEditor(qint64 kind, std::optional<MallHomeData> item);
    void openShelving();
    std::optional<MallShopData> m_shop;
    ImgData m_shopImg;
    QHash<qint64, QPointer<TitleSwitchWidget>> m_headers;
};
