#pragma once

#include "test_env.h"

#include <QVariant>
#include <QWebEnginePage>

#include <memory>
#include <optional>

namespace testenv {

// Runs `script` in `page` and waits for its value. The callback owns what it
// writes, so an answer that comes late (after the time-out, or when the page
// goes away) never writes into a test that has moved on.
inline QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = 5000) {
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant &value) { *result = value; });
    waitUntil([&] { return result->has_value(); }, timeoutMs);
    return result->value_or(QVariant());
}

} // namespace testenv
