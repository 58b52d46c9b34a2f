#include "forms/home/home_figures.h"

#include "util/state_notify.h"

HomeFigures::HomeFigures(QWidget *parent) : QWidget(parent) {
    StateNotify::inst().listen(QStringLiteral("refreshHomePage"), this, [this](const QVariant &) { rebuild(); });
}

HomeFigures::~HomeFigures() { StateNotify::inst().cancel(QStringLiteral("refreshHomePage"), this); }

#include "moc_home_figures.cpp"
