#pragma once
// The about page (product, version, the maker's contacts and legal links) and the compact
// multi-device page (what the desktop version offers and how to install it).
#include <QString>
#include <QWidget>

class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget *parent = nullptr);
    // The version shown: the package's, empty when unknown.
    static QString version();
};

class MultiDeviceDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit MultiDeviceDetailPage(QWidget *parent = nullptr);
};
