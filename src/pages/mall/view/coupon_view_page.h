#pragma once
// The editor of the coupon element: its colour style and whether the shop shows all coupons
// or only those still usable; closes with true once saved.
#include "entity/mall/mall_coupon_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <optional>

class CouponViewPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr QRgb kSwatches[3] = {0xFFFC5B7A, 0xFFC4EFCD, 0xFFFFE9B7};
    static constexpr QRgb kSwatchBorders[3] = {0xFFFFFFFF, 0xFF4CAC5A, 0xFFF39343};
    CouponViewPage(MallCouponEntity *record, std::optional<MallHomeData> home, QWidget *parent = nullptr);
    int swatch() const { return m_swatch; }
    // Swatch n (0..2) highlighted; the style becomes n + 1.
    void chooseSwatch(int n);
    QCoro::Task<void> onSaveInfo() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;

private:
    MallCouponEntity *m_record;
    std::optional<MallHomeData> m_home;
    int m_swatch = 0;
};
