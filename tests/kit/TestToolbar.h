/*
 * Gives the kit tests one toolbar of eight commands, each with the object name, caption and hint
 * the tests look up, such as "tbEdit" and "Labot ierakstu", from which the tooltips with their
 * keys are built.
 */
#pragma once

#include <vector>

#include "kit/RegisterWindow.h"

namespace dx::kit::test {

/// The toolbar of the kit tests' small register windows.
inline std::vector<CommandButton> TestToolbar() {
    return {{Command::New, "tbNew", "&Jauns", "Izveidot ierakstu"},
            {Command::Edit, "tbEdit", "&Labot", "Labot ierakstu"},
            {Command::Save, "tbSave", "&Saglabāt", "Saglabāt ierakstu"},
            {Command::Cancel, "tbCancel", "&Atcelt", "Atcelt izmaiņas"},
            {Command::Reject, "tbReject", "&Noraidīt", "Noraidīt"},
            {Command::Print, "tbPrint", "Dr&ukāt", "Izdrukāt"},
            {Command::Filter, "tbFilter", "At&lasīt", "Atlasīt ierakstus", true},
            {Command::Refresh, "tbRefresh", "Atj&aunot", "Atjaunot sarakstu"}};
}

}  // namespace dx::kit::test
