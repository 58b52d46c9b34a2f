#pragma once
// A row of a report page that reports a click: a left release inside it runs the action.
#include <QWidget>
#include <functional>

class QMouseEvent;

class ReportTapRow : public QWidget {
  public:
    explicit ReportTapRow(std::function<void()> onTap, QWidget *parent = nullptr);

  protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

  private:
    std::function<void()> m_onTap;
};
