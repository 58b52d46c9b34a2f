#pragma once
// The specification picker without its screen: which specs of the goods' unit the goods
// carries, and new specs added to the unit. It works on the model's unit directly.
#include "json/json_value.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class GoodsInfoModel;

class SelectSpecState {
public:
    enum class Tap { Nothing, Rebuild, Close };

    explicit SelectSpecState(GoodsInfoModel &model);

    // The name of the unit's default spec when the picker opened ("" when there is none).
    QString defaultSpecName;

    QCoro::Task<Tap> tapSpec(int specIndex);
    // The spec input dialog's answer: the spec is stored in the unit on the service, then
    // chosen (appended when new). True when the picker rebuilds.
    QCoro::Task<bool> addSpec(std::optional<Json> answer);
    // True when "保存" may close the picker.
    bool save() const;

    GoodsInfoModel &model() { return m_model; }

private:
    GoodsInfoModel &m_model;
    ScreenWork m_work;
};
