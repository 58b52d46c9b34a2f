#pragma once
// The start-up steps that belong to other units. Each unit installs its own step; the
// defaults keep a bare build starting. Tests replace them to watch the order.
#include <QCoroTask>
#include <QString>
#include <functional>

class QWidget;

struct StartupHooks {
    std::function<void()> initServerArea;              // current region from "serverAreaKey"
    std::function<void()> createCos;                   // the cloud-storage client
    std::function<void()> loadSystemFont;              // built-in font, when "userSysFont"
    std::function<QCoro::Task<void>()> initLanguage;   // language list, current language, table
    std::function<void()> initPrintFonts;              // desktop print fonts
    std::function<void()> loadTradeList;               // "sys/login/trade"
    std::function<void()> installRoutes;               // named route table for the navigator
    std::function<QWidget *(QWidget *parent)> firstScreen; // the sign-in form
    std::function<QString()> languageCode;             // code of the current language
    std::function<void(QWidget *frame)> applyTheme;    // theme mode, colours, font family
    std::function<void()> reapplyLanguage;             // after a restart of the frame
};

StartupHooks &startupHooks();
