#include "widgets/chart/chart_kit.h"

#include "util/language.h"
#include "util/loaded_module.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cstring>

namespace {
ChartKit *loadChartKit(const char *module) {
    const auto get = LoadedModule::function<ChartModule::Get>(module, ChartModule::kKit);
    return get ? get() : nullptr;
}
} // namespace

ChartKit *ChartModule::kit(const char *module) {
    if (std::strcmp(module, kModule) != 0)
        return loadChartKit(module);
    static ChartKit *const loaded = loadChartKit(kModule);
    return loaded;
}

QWidget *ChartModule::missingChart(QWidget *parent) {
    auto *reason = new QLabel(tt(QStringLiteral("图表组件缺失，无法显示图表")), parent);
    reason->setObjectName(QStringLiteral("chartMissing"));
    reason->setAlignment(Qt::AlignCenter);
    reason->setWordWrap(true);
    return reason;
}

QWidget *ChartModule::screen(const QString &route, const char *module) {
    ChartKit *k = kit(module);
    if (QWidget *w = k ? k->screen(route) : nullptr)
        return w;
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("chartMissingPage"));
    auto *lay = new QVBoxLayout(page);
    lay->addWidget(missingChart(page));
    return page;
}
