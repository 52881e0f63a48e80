#pragma once

#include "engine/action/ActionInterval.h"

namespace tessera {

/// Moves along a cubic bezier from the node's position at the start (absolute control points and end, in
/// the parent's space) and turns the node along the line of the path. Where the path has no direction
/// (a zero tangent) the node keeps its last rotation. Has no reverse.
class BezierToWithRotation : public engine::ActionInterval {
public:
    /// Null when the duration is not a number.
    static BezierToWithRotation* create(float duration, const engine::BezierConfig& config);

    [[nodiscard]] BezierToWithRotation* clone() const override;
    [[nodiscard]] BezierToWithRotation* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    virtual bool initWithDuration(float duration, const engine::BezierConfig& config);

protected:
    BezierToWithRotation() = default;

private:
    engine::BezierConfig m_config;
    engine::Vec2 m_start;
};

} // namespace tessera
