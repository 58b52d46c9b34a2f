#pragma once
// A web address under a title bar. This build has no embedded web view, so the page shows
// the address as a link and hands it to the system browser when it opens.
#include <QString>
#include <QWidget>

class WebPage : public QWidget {
    Q_OBJECT
public:
    WebPage(QString url, QString title, QWidget *parent = nullptr);
    QString url() const { return m_url; }
    QString title() const { return m_title; }
    // Asks the system browser to show a web address; false when it could not.
    static bool openInBrowser(const QString &url);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString m_url;
    QString m_title;
    bool m_opened = false;
};
