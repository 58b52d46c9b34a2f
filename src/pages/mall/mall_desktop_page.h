#pragma once
// The shop's dashboard (the compact layout's tab "商城"): the shop's name and picture, today's
// orders and customers, new goods with a shelving shortcut, the shop's module tiles and the
// shop share.
#include "entity/mall/mall_desktop_entity.h"
#include "entity/mall/mall_shop_entity.h"
#include "util/img_data.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QScrollArea;
class QVBoxLayout;

class MallDesktopPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kModule = 701;
    explicit MallDesktopPage(QWidget *parent = nullptr);

    const std::optional<MallDesktopData> &figures() const { return m_figures; }
    const ImgData &shopImage() const { return m_shopImg; }

    QCoro::Task<void> loadData();
    QCoro::Task<void> loadShopInfo();
    QCoro::Task<void> startShelving();
    QCoro::Task<void> openShare();
    QCoro::Task<void> shareMiniProg();
    void shareWebMall();
    QCoro::Task<void> openShopInfo();

Q_SIGNALS:
    void rebuilt();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_started = false;
    void rebuild();
    QWidget *titleBar();
    QWidget *ordersCard();
    QWidget *customersRow();
    QWidget *goodsRow();
    QWidget *moduleRows(const QString &heading, const QList<QList<qint64>> &rows);
    QWidget *orderButton(const QString &picture, std::function<void()> action, const QString &label,
                         std::optional<qint64> dotCount = std::nullopt);

    std::optional<MallDesktopData> m_figures;
    std::optional<MallShopData> m_shop;
    ImgData m_shopImg;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
