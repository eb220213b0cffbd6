// Two workstations, each its own program with the sales window on one
// database of the test server, saving new sales requests with the same
// number at the same moment, round after round.
#include <gtest/gtest.h>

#include "support/TwoWorkstations.h"

TEST(SalesTwoWorkstations, NewRequestsSavedAtTheSameMomentEachGetTheirOwnNumber) {
    dx::test::RunTwoWorkstations({
        .fixture = {"INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Tirdzniecība')",
                    "INSERT INTO N_AGENTS (ISN, GNOS, ISNODALA) VALUES (3, 'Jānis', 2)",
                    "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS) VALUES (10, "
                    "'SIA Alfa', 'T', 3)",
                    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, "
                    "ISIZPILDITAJS, ISNODALA, DATUMS) VALUES (101, '              1', 10, 3, 3, "
                    "2, 'TODAY')"},
        .program = DX_SAVE_SALES_REQUESTS,
        .table = "O_REALIZ_PIET",
        .thirdUserInsert = "INSERT INTO O_REALIZ_PIET (NUMURS, ISKLIENT, ISPIETEICEJS, "
                           "ISIZPILDITAJS, ISNODALA, DATUMS) VALUES (:N, 10, 3, 3, 2, 'TODAY')",
    });
}
