#pragma once

namespace tessera {

/// Told by a GoodPageView when its current page changes.
class PageViewListener {
public:
    virtual ~PageViewListener() = default;
    virtual void onPageChanged() = 0;
};

} // namespace tessera
