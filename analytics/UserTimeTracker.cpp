#include "analytics/UserTimeTracker.h"

#include "analytics/UserTimeTrackerImpl.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Created by the first launch and kept for the whole run, like the other trackers.
std::unique_ptr<UserTimeTrackerImpl>& impl() {
    static std::unique_ptr<UserTimeTrackerImpl> tracker;
    return tracker;
}

/// The leading digits of text[begin, end) as a number, saturated at the int range; 0 without digits.
int64_t readPart(const std::string& text, size_t begin, size_t end) {
    int64_t value = 0;
    for (size_t i = begin; i < end && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
    }
    return value;
}

int64_t versionWeight(const std::string& version) {
    // Weights 1e6, 1e4, 100, 1, then hundredths: the running sum is truncated after each part, so from the
    // fifth part on a weight is 1/100^k and only parts of 100^k and more count.
    int64_t sum = 0;
    int64_t weight = 1000000;
    int64_t divisor = 1;
    size_t begin = 0;
    for (;;) {
        const size_t dot = std::min(version.find('.', begin), version.size());
        const int64_t part = readPart(version, begin, dot);
        if (divisor == 1) {
            sum += part * weight;
        } else {
            sum += part / divisor;
        }
        if (weight > 1) {
            weight /= 100;
        } else if (divisor < std::numeric_limits<int64_t>::max() / 100) {
            divisor *= 100;
        } else {
            break;
        }
        if (dot >= version.size()) {
            break;
        }
        begin = dot + 1;
    }
    return sum;
}

} // namespace

void UserTimeTracker::onAppLaunch() {
    if (!impl()) {
        impl() = std::make_unique<UserTimeTrackerImpl>();
    }
    impl()->onAppLaunch();
}

void UserTimeTracker::onAppEnterBackground() {
    if (impl()) {
        impl()->onAppEnterBackground();
    }
}

void UserTimeTracker::onAppEnterForeground() {
    if (impl()) {
        impl()->onAppEnterForeground();
    }
}

int UserTimeTracker::getLastLaunchTime() {
    return Settings::getInt(Settings::kLastLaunchTime, 0);
}

int compileVersion(const std::string& a, const std::string& b) {
    const int64_t left = versionWeight(a);
    const int64_t right = versionWeight(b);
    return left == right ? 0 : (left > right ? 1 : -1);
}
