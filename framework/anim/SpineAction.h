#pragma once

#include "engine/action/ActionInstant.h"

#include <string>

namespace tessera {

/// Starts an animation on a SpineAnimation target when it runs (its only step); other targets are left
/// alone.
class SpineAction : public engine::ActionInstant {
public:
    static SpineAction* create(int32_t track, const std::string& name, bool loop);
    /// Always succeeds.
    bool init(int32_t track, const std::string& name, bool loop);

    [[nodiscard]] SpineAction* clone() const override;
    [[nodiscard]] SpineAction* reverse() const override;
    void update(float t) override;
    void execute() override;

protected:
    SpineAction() = default;

private:
    int32_t m_track = 0;
    std::string m_name;
    bool m_loop = false;
};

} // namespace tessera
