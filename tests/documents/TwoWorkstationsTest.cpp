// Two workstations, each its own program with the document register on one
// database of the test server, saving new documents with the same internal
// number at the same moment, round after round.
#include <gtest/gtest.h>

#include "support/TwoWorkstations.h"

TEST(DocumentTwoWorkstations, NewDocumentsSavedAtTheSameMomentEachGetTheirOwnInternalNumber) {
    dx::test::RunTwoWorkstations({
        .fixture = {"INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Birojs')",
                    "INSERT INTO N_AGENTS (ISN, GNOS, ISNODALA) VALUES (3, 'Jānis', 2)",
                    "INSERT INTO N_KLIENT (ISN, GNOS) VALUES (10, 'SIA Alfa')",
                    "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR, ISAGENTS, ISKLIENT, "
                    "ISIZPILDITAJS, ISNODALA, DOK_DATUMS) VALUES (101, '              1', 3, 10, "
                    "3, 2, 'TODAY')"},
        .program = DX_SAVE_DOCUMENTS,
        .table = "O_DOKREG_HEAD",
        .column = "INTER_NR",
        .thirdUserInsert = "INSERT INTO O_DOKREG_HEAD (INTER_NR, ISAGENTS, ISKLIENT, "
                           "ISIZPILDITAJS, ISNODALA, DOK_DATUMS) VALUES (:N, 3, 10, 3, 2, 'TODAY')",
    });
}
