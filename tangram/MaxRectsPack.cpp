/*
 * Packs rectangles into a fixed bin by keeping a list of free rectangles, which may overlap.
 * Insertion repeatedly scores the remaining sizes against that list, places the one that wastes
 * the least area, then cuts the placed area out of the free space. The free list lives as long as
 * the object, so a further insertion fills what earlier ones left.
 */
#include "tangram/MaxRectsPack.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Scores are stored as 32-bit integers, truncated toward zero.
int truncateScore(double score) {
    // Written as a negated comparison so that NaN also ends up as INT_MAX, the worst score.
    if (!(score < static_cast<double>(INT_MAX))) {
        return INT_MAX;
    }
    if (score < static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(score);
}

bool isContainedIn(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() >= b.getMinX() && a.getMinY() >= b.getMinY() && a.getMaxX() <= b.getMaxX() &&
           a.getMaxY() <= b.getMaxY();
}

} // namespace

MaxRectsPack::MaxRectsPack(float width, float height) : m_binWidth(width), m_binHeight(height) {
    m_free.emplace_back(0.f, 0.f, width, height);
}

// Placed sizes are removed from `sizes`, and `out` lists rectangles in order of placement, not of
// input. On false, `out` holds what was placed and `sizes` what was not.
bool MaxRectsPack::insert(std::vector<engine::Size>& sizes, std::vector<engine::Rect>& out) {
    out.clear();
    while (!sizes.empty()) {
        int bestArea = INT_MAX;
        int bestShort = INT_MAX;
        size_t bestIndex = sizes.size();
        engine::Rect bestRect;
        for (size_t i = 0; i < sizes.size(); ++i) {
            int area = 0;
            int shortSide = 0;
            engine::Rect r = scoreRect(sizes[i].width, sizes[i].height, area, shortSide);
            // Height 0 marks "no fit", so a size of height 0 is not placed either.
            if (r.size.height == 0) {
                continue;
            }
            // The index test accepts the first fitting size whatever its score.
            if (bestIndex == sizes.size() || area < bestArea || (area == bestArea && shortSide < bestShort)) {
                bestArea = area;
                bestShort = shortSide;
                bestIndex = i;
                bestRect = r;
            }
        }
        if (bestIndex == sizes.size()) {
            return false;
        }
        placeRect(bestRect);
        out.push_back(bestRect);
        sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(bestIndex));
    }
    return true;
}

engine::Rect MaxRectsPack::findPositionForNewNodeBestAreaFit(float width, float height, int& areaScore,
                                                             int& shortScore) const {
    engine::Rect best;
    areaScore = INT_MAX;
    shortScore = INT_MAX;
    for (const engine::Rect& f : m_free) {
        const double W = f.size.width;
        const double H = f.size.height;
        if (W < width || H < height) {
            continue;
        }
        // A 30x40 size in a 50x40 gap wastes 2000 - 1200 = 800, with a short side of min(20, 0) =
        // 0. Sizes are not rotated.
        const double area = W * H - static_cast<double>(width) * height;
        const double shortSide = std::min(std::fabs(W - width), std::fabs(H - height));
        // Exact values are compared with truncated ones: after a waste of 10.7, stored as 10, a
        // later 10.2 does not win.
        if (area < areaScore || (area == areaScore && shortSide < shortScore)) {
            best = engine::Rect(f.origin.x, f.origin.y, width, height);
            areaScore = truncateScore(area);
            shortScore = truncateScore(shortSide);
        }
    }
    return best;
}

engine::Rect MaxRectsPack::scoreRect(float width, float height, int& areaScore, int& shortScore) const {
    engine::Rect r = findPositionForNewNodeBestAreaFit(width, height, areaScore, shortScore);
    if (r.size.height == 0) {
        areaScore = INT_MAX;
        shortScore = INT_MAX;
    }
    return r;
}

void MaxRectsPack::placeRect(const engine::Rect& rect) {
    // Only the rectangles that existed before this placement are split.
    size_t count = m_free.size();
    // Split pieces are appended behind the old entries; lowering count with each erase keeps the
    // loop from reaching them.
    for (size_t i = 0; i < count;) {
        if (splitFreeNode(m_free[i], rect)) {
            m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(i));
            --count;
        } else {
            ++i;
        }
    }
    pruneFreeList();
    m_used.push_back(rect);
}

// Returns false for a rectangle that is apart from `used` or merely touches it. Otherwise it
// appends up to four full-width or full-height leftovers, and the caller erases the original.
// Placing 30x20 at the corner of a free 100x100 leaves 100x80 above and 70x100 to the right, which
// overlap.
bool MaxRectsPack::splitFreeNode(const engine::Rect& freeNode, const engine::Rect& used) {
    // Copies: appending may move the vector that `freeNode` lives in.
    const float fx = freeNode.origin.x;
    const float fy = freeNode.origin.y;
    const float fw = freeNode.size.width;
    const float fh = freeNode.size.height;
    const float ux = used.origin.x;
    const float uy = used.origin.y;
    const float uw = used.size.width;
    const float uh = used.size.height;
    if (ux >= fx + fw || ux + uw <= fx || uy >= fy + fh || uy + uh <= fy) {
        return false;
    }
    if (uy > fy && uy < fy + fh) {
        m_free.emplace_back(fx, fy, fw, uy - fy);
    }
    if (uy + uh < fy + fh) {
        m_free.emplace_back(fx, uy + uh, fw, fy + fh - uy - uh);
    }
    if (ux > fx && ux < fx + fw) {
        m_free.emplace_back(fx, fy, ux - fx, fh);
    }
    if (ux + uw < fx + fw) {
        m_free.emplace_back(ux + uw, fy, fx + fw - ux - uw, fh);
    }
    return true;
}

// Drops free rectangles lying inside another one; of two equal ones the earlier goes.
void MaxRectsPack::pruneFreeList() {
    for (size_t i = 0; i < m_free.size(); ++i) {
        for (size_t j = i + 1; j < m_free.size();) {
            if (isContainedIn(m_free[i], m_free[j])) {
                m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(i));
                // At index 0 this wraps around, and the loop's increment brings it back to 0, so
                // the entry that moved into the gap is examined next.
                --i;
                break;
            }
            if (isContainedIn(m_free[j], m_free[i])) {
                m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    }
}
