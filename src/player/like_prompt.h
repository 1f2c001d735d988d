#pragma once

#include "core/config_keys.h"
#include "core/config_store.h"

#include <QRandomGenerator>

#include <functional>

class QWidget;

// The like image's prompt before a playback or a preview: one time in two,
// while the image has never been clicked, its hint shows at the image (the
// pointer stays where the user has it). Tests replace the coin and the hint.
struct LikePrompt {
    std::function<bool()> coin = [] { return QRandomGenerator::global()->bounded(2) == 1; };
    std::function<void(QWidget *)> hint;

    void offer(const ConfigStore &config, QWidget *likeImage) const {
        if (coin() && !config.ReadBoolean(ConfigKeys::FacebookClick, false) && hint)
            hint(likeImage);
    }
};
