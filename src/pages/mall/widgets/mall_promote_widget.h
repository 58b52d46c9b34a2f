#pragma once
// The preview of a promotion element: its name with the countdown (or its state) over a grid
// of its goods, or of placeholder cells in an editor.
#include "model/mall/mall_preview_rules.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

class CountdownFormatted;
class CountdownTicker;
class FlexGrid;
class QLabel;

struct MallPromoteParams {
    QString beginDate;
    QString endDate;
    qint64 status = 1;
    QString name;
    QList<nlohmann::ordered_json> goodsList; // "name", "photo", "def_price"
    int goodsCols = 2;
    int goodsRows = 1;
    double width = 400;
    bool placeholder = false;
    QString dayBeginTime = QStringLiteral("00:00:00");
    QString dayEndTime = QStringLiteral("23:59:59");
    std::function<QDateTime()> now;          // none: the system clock
    CountdownTicker *ticker = nullptr;       // tests drive the countdown; taken over
};

class MallPromoteWidget : public QWidget {
    Q_OBJECT
public:
    explicit MallPromoteWidget(MallPromoteParams params, QWidget *parent = nullptr);
    const MallPreviewRules::PromoteState &state() const { return m_state; }
    CountdownFormatted *countdown() const { return m_countdown; } // null when not counting
    QLabel *nameLabel() const { return m_name; }
    QLabel *stateLabel() const { return m_label; } // null while counting
    FlexGrid *grid() const { return m_grid; }
    // The countdown line as shown now.
    QString countdownText() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    MallPreviewRules::PromoteState m_state;
    QLabel *m_name = nullptr;
    QLabel *m_label = nullptr;
    CountdownFormatted *m_countdown = nullptr;
    FlexGrid *m_grid = nullptr;
    QWidget *m_header = nullptr;
};
