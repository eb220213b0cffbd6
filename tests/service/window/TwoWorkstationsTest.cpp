// Two workstations, each its own program with the service request window on
// one database of the test server, saving new requests with the same number
// at the same moment, round after round.
#include <gtest/gtest.h>

#include "support/FirmDatabase.h"
#include "support/TwoWorkstations.h"

TEST(TwoWorkstations, NewRequestsSavedAtTheSameMomentEachGetTheirOwnNumber) {
    dx::test::RunTwoWorkstations({
        .fixture = {"INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
                    "INSERT INTO N_AGENTS (ISN, GNOS, ISNODALA) VALUES (2, 'Anna', 2)",
                    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
                    "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, "
                    "NEED_SEND_MAIL_IZPILDITAJAM) VALUES (3, 'Remonts', 'F', 'F')",
                    "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS, LIGLIDZ) VALUES (10, "
                    "'SIA Alfa', 'T', 3, '31.12.2099')",
                    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, "
                    "ISIZPILDITAJS, KONS_VEIDS, DATUMS) VALUES (101, '              1', 10, 2, "
                    "3, 3, 'TODAY')"},
        .program = DX_SAVE_REQUESTS,
        .table = "O_SERVIS_PIET",
        .thirdUserInsert = "INSERT INTO O_SERVIS_PIET (NUMURS, ISKLIENT, ISPIETEICEJS, "
                           "ISIZPILDITAJS, KONS_VEIDS, DATUMS) VALUES (:N, 10, 2, 3, 3, 'TODAY')",
    });
}

// The firm's database, prepared: no unique index on the numbers (two older
// requests share one), a key generator the warehouse program's MAX(ISN)+1
// keys leave behind, and the third user is such a program.
TEST(TwoWorkstations, OnTheFirmsPreparedDatabaseNewRequestsEachGetTheirOwnNumber) {
    dx::test::RunTwoWorkstations({
        .fixture = {"INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS, LIGLIDZ) VALUES (10, "
                    "'SIA Alfa', 'T', 3, '31.12.2099')"},
        .program = DX_SAVE_REQUESTS,
        .table = "O_SERVIS_PIET",
        .thirdUserInsert = "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, "
                           "ISIZPILDITAJS, KONS_VEIDS, DATUMS) VALUES ((SELECT MAX(ISN) + 1 FROM "
                           "O_SERVIS_PIET), :N, 10, 2, 3, 3, 'TODAY')",
        .source = dx::test::preparedFirmDatabasePath(),
    });
}
