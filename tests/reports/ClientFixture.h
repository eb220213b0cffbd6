#pragma once

// The report fixture with what the client, request and contract reports
// read: contact persons of the clients' units, sales entries and attached
// agents, requests with their sheets, and serial items with contracts.
#include "ReportFixture.h"

namespace dx::reports::test {

inline const char* const kClientFixture[] = {
    // Persons: 15 March in two units of SIA Ābols (equal rows), 25 December,
    // 5 January with quotes in the name and the hobby, 15 March 2000.
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, GNOS, ATBILDPERSONA1, DZIMS_DIENA1, HOBIJS1,"
    " TELEFONS1, ATBILDPERSONA3, DZIMS_DIENA3, HOBIJS3) VALUES (1, 10, 'Birojs', 'Ilze Liepa',"
    " '15.03.1980', 'Makšķerēšana', '29110000', 'Pēteris Ozols', '25.12.1975', 'Šahs')",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, GNOS, ATBILDPERSONA2, DZIMS_DIENA2, HOBIJS2,"
    " TELEFONS2) VALUES (2, 10, 'Noliktava', 'Ilze Liepa', '15.03.1980', 'Makšķerēšana',"
    " '29110000')",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, GNOS, ATBILDPERSONA5, DZIMS_DIENA5, HOBIJS5)"
    " VALUES (3, 11, 'Skola', 'Anna O''Neil', '05.01.1990', 'O''Brien klubs')",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, GNOS, ATBILDPERSONA4, DZIMS_DIENA4, HOBIJS4)"
    " VALUES (4, 12, 'Cits', 'Aivars Jauns', '15.03.2000', 'Šahs')",
    // Attached agents and agents, contracts and buyers.
    "UPDATE N_KLIENT SET ATLAUTIEAGENTI = '2,3,', ISAGENTS = 2, ISAGENTS2 = 3 WHERE ISN = 10",
    "UPDATE N_KLIENT SET ATLAUTIEAGENTI = '3,', ISAGENTS = 3, LIG_APK_DAT = 1 WHERE ISN = 11",
    "UPDATE N_KLIENT SET ATLAUTIEAGENTI = '13,', PIRCEJS = 'T' WHERE ISN = 12",
    // Sales entries: SIA Ābols by Anna in the window, Bērziņa skola's rejected,
    // Cits klients' before the window.
    "INSERT INTO O_REALIZ_IZP (ISN, ISKLIENT, ISIZPILDITAJS, ISNODALA, DATUMS, LAIKS_NO,"
    " LAIKS_LIDZ) VALUES (1, 10, 2, 1, '01.03.2024 10:00', '10:00', '11:00')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISKLIENT, ISIZPILDITAJS, ISNODALA, DATUMS, NOR_STATUS)"
    " VALUES (2, 11, 3, 1, '05.03.2024', 'T')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISKLIENT, ISIZPILDITAJS, ISNODALA, DATUMS)"
    " VALUES (3, 12, 3, 1, '01.01.2024')",
    // Service requests: a padded number with two sheets (and a rejected
    // one), a rejected request, one without an executor, one stored "1".
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, KONS_VEIDS,"
    " DATUMS, LAIKS, PLAN_DAT, STATUSS, PIEZIMES) VALUES (100, '             12', 10, 3, 2, 5,"
    " '15.01.2024', '09:15', '20.01.2024', 'Ir izpildīts.', 'Kase nedarbojas')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " NOR_STATUS) VALUES (101, '             13', 11, 3, 3, '16.01.2024', 'T')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, DATUMS)"
    " VALUES (102, '             14', 11, 3, '17.01.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " STATUSS) VALUES (103, '             15', 12, 2, 3, '18.01.2024', '1')",
    "UPDATE O_SERVIS_IZP SET ISPARENT = 100, ISPARENT_FLAG = 'SP' WHERE ISN IN (1, 2)",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " ISPARENT, ISPARENT_FLAG, NOR_STATUS) VALUES (40, 10, 2, '20.01.2024', 5, '08:00', '09:00',"
    " 100, 'SP', 'T')",
    // A sales request of SIA Ābols with its contact sheet.
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, STATUSS) VALUES (200, '              5', 10, 2, 2, 1, '22.01.2024', 'Ir izpildīts.')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, STATUSS) VALUES (201, '              6', 11, 2, 3, 1, '23.01.2024', '1')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISKLIENT, ISIZPILDITAJS, ISNODALA, DATUMS, LAIKS_NO,"
    " LAIKS_LIDZ, ISPARENT, ISPARENT_FLAG, PIEZIMES) VALUES (4, 10, 2, 1, '25.01.2024', '13:00',"
    " '14:00', 200, 'RP', 'Piedāvājums')",
    // Goods in groups and serial items with contracts ending around February.
    "INSERT INTO N_PRGRUP (ISN, GNOS) VALUES (7, 'Kases')",
    "INSERT INTO N_PRGRUP (ISN, GNOS) VALUES (8, 'Svari')",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA) VALUES (50, 'Kases aparāts', 7)",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA) VALUES (51, 'Autosvari', 8)",
    "INSERT INTO O_SN (ISN, ISPRECE, ISPIRCEJS, IEN_SN, LIG_TERM, LIG_NUMURS)"
    " VALUES (300, 50, 10, 'K-1', '01.02.2024', 'L-1')",
    "INSERT INTO O_SN (ISN, ISPRECE, ISPIRCEJS, IEN_SN, LIG_TERM, LIG_NUMURS)"
    " VALUES (301, 51, 11, 'S-1', '29.02.2024 15:00', 'L-2')",
    "INSERT INTO O_SN (ISN, ISPRECE, ISPIRCEJS, IEN_SN, LIG_TERM, LIG_NUMURS)"
    " VALUES (302, 50, 12, 'K-2', '10.02.2024', 'L-3')",
    "INSERT INTO O_SN (ISN, ISPRECE, ISPIRCEJS, IEN_SN, LIG_TERM) VALUES (303, 50, 10, 'K-3',"
    " '01.03.2024')",
    "INSERT INTO O_SN (ISN, ISPRECE, ISPIRCEJS, IEN_SN, LIG_TERM) VALUES (304, 50, 10, 'K-4',"
    " '31.01.2024 23:00')",
    "INSERT INTO O_SN (ISN, ISPRECE, ISPIRCEJS, IEN_SN, LIG_TERM) VALUES (305, 50, 999, 'K-5',"
    " '05.02.2024')",
};

class ClientFixture : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        for (const char* sql : kClientFixture) run(QString::fromUtf8(sql));
    }
};

}  // namespace dx::reports::test
