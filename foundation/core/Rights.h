#pragma once

#include <QString>
#include <array>

namespace dx::core {

/// The user's rights: ten groups of four flags, read from and written to the
/// rights string of O_USERS.DX_IESPEJAS (ten chunks "NN_ABCD": group number,
/// a separator, and flags 0..3 where "F" withholds and anything else grants).
class Rights {
public:
    static constexpr int kGroups = 10;
    static constexpr int kFlags = 4;

    /// Fills the matrix from a rights string. With `isAdmin` every flag is
    /// granted and the text is not read. Characters after the last whole
    /// chunk are ignored; a later chunk of a group replaces an earlier one; a
    /// chunk whose group is not 00..09 is ignored.
    void ParseRights(const QString& text, bool isAdmin);
    /// The rights string: groups 0..9 in order, 70 characters, "T"/"F".
    QString BuildRights() const;

    bool Right(int group, int flag) const;
    void setRight(int group, int flag, bool granted);
    void clear() { m_flags = {}; }

private:
    std::array<std::array<bool, kFlags>, kGroups> m_flags{};
};

}  // namespace dx::core
