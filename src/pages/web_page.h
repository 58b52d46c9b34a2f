#pragma once
// A web address under a title bar, shown in an embedded web view. A build without one, and a
// run as root, shows the address and hands it to the system browser when the page opens.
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
    // Whether pages are shown in an embedded web view: a build with one, not run as root.
    static bool embedded();
    // Only web addresses are shown, in the view or the browser.
    static bool isWebAddress(const QString &url);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString m_url;
    QString m_title;
    bool m_opened = false;
};
