#pragma once
// A step the stock detail tests share (the compact page and the desktop form): while the first
// cost adjustment is still being posted, a second press on a price asks nothing and posts nothing.
#include "scripted_dialogs.h"
#include "standin_server.h"
#include "test_env.h"

#include <QScopeGuard>
#include <QtTest>
#include <functional>

namespace testenv {

// `press` opens the price of the same row each time; the input is answered "5" (then "6").
inline void secondAdjustWhilePosting(standin::Server &server, ScriptedDialogs &dialogs,
                                     const std::function<QCoro::Task<void>()> &press) {
    const QString path = QStringLiteral("bill/adjust_cost");
    server.addFault({.kind = standin::Fault::Kind::Stall, .path = path, .delayMs = 300});
    const auto cleared = qScopeGuard([&server] { server.clearFaults(); });
    dialogs.inputAnswers = {QStringLiteral("5"), QStringLiteral("6")};
    const auto asked = dialogs.inputRequests.size();
    auto first = press();
    QTRY_COMPARE(server.requestsTo(path).size(), qsizetype(1));
    wait(press());
    QCOMPARE(dialogs.inputRequests.size(), asked + 1);
    wait(std::move(first));
    QCOMPARE(server.requestsTo(path).size(), qsizetype(1));
}

} // namespace testenv
