#pragma once
// The compact layout's statistics page: today's totals for an administrator, the three warning
// counters for everyone, and the report modules by area, each with the question it answers.
#include "entity/home/desktop_total_entity.h"
#include "entity/report/desktop_warn_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QColor>
#include <QWidget>
#include <optional>

class QVBoxLayout;
class QLabel;

class HomeReportPage : public QWidget {
    Q_OBJECT
public:
    explicit HomeReportPage(QWidget *parent = nullptr);
    QColor backColor() const { return m_backColor; }
    // The amount cards (administrators only) and the warning cards, in order; each tappable.
    QList<QWidget *> amountCards() const;
    QList<QWidget *> warnCards() const;
    // The module ids of the report rows, in order (modules the firm lacks are left out).
    QList<qint64> moduleIds() const;
    // A row of a text and an amount in the firm's amount digits.
    static QWidget *homeLabel(const QString &text, std::optional<double> amount);

Q_SIGNALS:
    void loaded();

private:
    // Both figures side by side; loaded() once both have answered. A later call drops the
    // answers of an earlier one.
    QCoro::Task<void> _loadFigures();
    QCoro::Task<void> _loadDesktopTotal();
    QCoro::Task<void> _loadDesktopWarn();
    void rebuild();
    QWidget *amountColumns();
    QWidget *warnCard(const QString &title, const QString &subtitle, const QString &picture, const QString &first,
                      const QString &second, const std::function<void()> &open);

    QColor m_backColor;
    std::optional<DesktopTotalData> m_total;
    std::optional<DesktopWarnData> m_warn;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
