#pragma once

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/point_at_control.h"

#include <QRandomGenerator>

#include <functional>

class QWidget;

// The like image's prompt before a playback or a preview: one time in two,
// while the image has never been clicked, the pointer moves onto it. Tests
// replace the coin and the move.
struct LikePrompt {
    std::function<bool()> coin = [] { return QRandomGenerator::global()->bounded(2) == 1; };
    std::function<void(QWidget *)> pointAt = [](QWidget *control) { PointAtControl(control); };

    void offer(const ConfigStore &config, QWidget *likeImage) const {
        if (coin() && !config.ReadBoolean(ConfigKeys::FacebookClick, false))
            pointAt(likeImage);
    }
};
