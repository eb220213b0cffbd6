/*
 * Holds the logged-in user's state and turns the rights matrix into named checks, each a fixed
 * group and flag pair passed to RightsMatrix. The organisation tests and MayAdminister are the
 * only checks that read anything besides the matrix.
 */
#pragma once

#include <QString>

#include "core/Rights.h"

namespace dx::core {

/// Who is logged in, with which agent, rights and organisation. Filled once
/// by the login; read by every window.
struct Session {
    QString UserName;
    // -1 means no agent; presence::Run answers NoAgent for it.
    int AgentIsn = -1;
    bool IsAdmin = false;
    bool ShowDisabled = true;
    QString AllowedAgents;
    QString ForbiddenPrices;
    QString OrgName;
    Rights RightsMatrix;

    // A pair outside 10 groups × 4 flags gives false through Rights::Right.
    bool Right(int group, int flag) const { return RightsMatrix.Right(group, flag); }

    /// The organisation tests: a "contains" test on the upper-case name.
    bool IsPelnaksOrg() const { return OrgName.toUpper().contains("PELNAKS"); }
    // Both tests match the word anywhere in the upper-cased name, so case and any surrounding text
    // do not matter.
    bool IsMorvelaOrg() const { return OrgName.toUpper().contains("MORVELA"); }

    // The named rights.
    bool RtServissSkatit() const { return Right(0, 0); }
    bool RtServissLabot() const { return Right(0, 1); }
    bool RtServissJauns() const { return Right(0, 2); }
    bool RtServissDzest() const { return Right(0, 3); }
    // Groups 0–2 and 4–8 share one flag order (…Skatit 0, …Labot 1, …Jauns 2, …Dzest 3). Group 9
    // has no named check but is still parsed and built by Rights.
    bool RtRealizSkatit() const { return Right(1, 0); }
    bool RtRealizLabot() const { return Right(1, 1); }
    bool RtRealizJauns() const { return Right(1, 2); }
    bool RtRealizDzest() const { return Right(1, 3); }
    bool RtSerNrSkatit() const { return Right(2, 0); }
    bool RtSerNrLabot() const { return Right(2, 1); }
    bool RtSerNrJauns() const { return Right(2, 2); }
    bool RtSerNrDzest() const { return Right(2, 3); }
    // Group 3 holds four separate rights rather than that order. Its flag 1 also opens
    // MayAdminister.
    bool RtAtskaites() const { return Right(3, 0); }
    bool RtIestadijumi() const { return Right(3, 1); }
    bool RtAgentuMaina() const { return Right(3, 2); }
    bool RtPreces() const { return Right(3, 3); }
    bool RtKlientiSkatit() const { return Right(4, 0); }
    bool RtKlientiLabot() const { return Right(4, 1); }
    bool RtKlientiJauns() const { return Right(4, 2); }
    bool RtKlientiDzest() const { return Right(4, 3); }
    bool RtAgentiSkatit() const { return Right(5, 0); }
    bool RtAgentiLabot() const { return Right(5, 1); }
    bool RtAgentiJauns() const { return Right(5, 2); }
    bool RtAgentiDzest() const { return Right(5, 3); }
    bool RtDokumentiSkatit() const { return Right(6, 0); }
    bool RtDokumentiLabot() const { return Right(6, 1); }
    bool RtDokumentiJauns() const { return Right(6, 2); }
    bool RtDokumentiDzest() const { return Right(6, 3); }
    bool RtProjektiSkatit() const { return Right(7, 0); }
    bool RtProjektiLabot() const { return Right(7, 1); }
    bool RtProjektiJauns() const { return Right(7, 2); }
    bool RtProjektiDzest() const { return Right(7, 3); }
    bool RtKonsVeidiSkatit() const { return Right(8, 0); }
    bool RtKonsVeidiLabot() const { return Right(8, 1); }
    bool RtKonsVeidiJauns() const { return Right(8, 2); }
    bool RtKonsVeidiDzest() const { return Right(8, 3); }

    /// The administrator's work (users, system settings, closing periods,
    /// renaming document types): the administrator or the settings right.
    bool MayAdminister() const { return IsAdmin || RtIestadijumi(); }
};

}  // namespace dx::core
