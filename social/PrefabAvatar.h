#pragma once

#include "framework/widgets/TableViewCell.h"

#include <string>

class Avatar;

/// One default avatar of the profile editor's grid, 108 x 108 with its portrait centred; its tag is the
/// index of the default avatar it shows.
class PrefabAvatar : public tessera::TableViewCell {
public:
    using tessera::TableViewCell::init;
    bool init() override;

    void bindAvatar(int tag, std::string avatar);
    [[nodiscard]] std::string getAvatar() const;

private:
    // A child, owned by the tree.
    Avatar* m_avatar = nullptr;
};
