#pragma once

namespace maple::detail {

/// The GL view's scale factors (device pixels per design point) that the bridge divides pixel answers by.
float viewScaleX();
float viewScaleY();

} // namespace maple::detail
