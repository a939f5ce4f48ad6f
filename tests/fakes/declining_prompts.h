#pragma once

#include "host_prompts.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace halvenrow::testing {

// A host that declines every question, so that a storm reaching a construction window never
// waits on a box.
class DecliningPrompts : public HostPrompts {
public:
    bool answerYesNo(const QString&, const QString&) override { return false; }
    std::optional<int32_t> chooseColour() override { return std::nullopt; }
    void acknowledge(const QString&, const QString&) override {}
    std::optional<QString> editText(const QString&) override { return std::nullopt; }
};

} // namespace halvenrow::testing
