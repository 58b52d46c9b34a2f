#pragma once
// The base of tests that show controls in a host widget of the application frame.
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"

#include <QVBoxLayout>

namespace widgettest {

// The base of tests that show controls one under the other in a fresh host widget of the frame;
// what a test leaves open on the dialog routes is closed after it.
class HostedTest : public QObject {
protected:
    std::unique_ptr<Frame> frame;
    QWidget *host = nullptr;
    QVBoxLayout *layout = nullptr;

    template <class W> W *add(W *w, Qt::Alignment alignment = {}) {
        layout->addWidget(w, 0, alignment);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    void openHost(const QRect &geometry, bool margins = true) {
        host = new QWidget(frame->app.get());
        layout = new QVBoxLayout(host);
        if (!margins)
            layout->setContentsMargins(0, 0, 0, 0);
        host->setGeometry(geometry);
        host->show();
    }
    void closeHost() {
        for (auto *r : DialogRoute::stack())
            r->pop();
        delete host;
        host = nullptr;
        layout = nullptr;
        QTest::qWait(10);
    }
};

} // namespace widgettest
