-- Dorvinex database definition.
-- Firebird 3.0, SQL dialect 1; the database is created with
-- DEFAULT CHARACTER SET WIN1257 before this script runs.
-- Date columns are declared TIMESTAMP: in dialect 1 that is the same type
-- as DATE (a date with a time of day), only without the isql warning.
-- The file is plain ASCII on purpose: Latvian texts of the required rows are
-- spelled with ASCII_CHAR and the windows-1257 byte of each letter, so the
-- script gives the same rows whatever character set the loading tool assumes.
--
-- Key convention: every table has ISN INTEGER NOT NULL PRIMARY KEY and a
-- generator named after the table with the suffix GEN. The BEFORE INSERT
-- trigger <TABLE>_BI takes a key from the generator when the insert sends
-- none or a placeholder (NULL or 0 or less); a key above 0 is kept, and the
-- generator is moved up to it so that later generated keys do not collide.
-- Tables whose key always comes from the database (service and sales
-- requests, sales sheets, goods lines, documents, projects, outgoing
-- invoices, customer orders and calendar days) also treat the key 1 as a
-- placeholder once the generator has passed 1, because the program sends 1
-- there as a dummy. After an insert with no key or a placeholder the
-- generator current value equals the new row key, which is what the program
-- reads back with SELECT GEN_ID(<generator>,0) ISN FROM N_ISI.
-- N_VEIDI keeps the key 0 (reserved kind); only NULL or a negative key is
-- replaced there.


-- ===========================================================================
-- Tables: service requests and execution sheets
-- ===========================================================================

-- Service requests.
CREATE TABLE O_SERVIS_PIET (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  NUMURS               VARCHAR(15),
  ISKLIENT             INTEGER NOT NULL,
  ISPIETEICEJS         INTEGER NOT NULL,
  ISIZPILDITAJS        INTEGER,
  ISNODALA             INTEGER,
  KONS_VEIDS           INTEGER,
  DATUMS               TIMESTAMP,
  LAIKS                VARCHAR(10),
  ADRESE               VARCHAR(60),
  TELEFONS             VARCHAR(30),
  PERSONA              VARCHAR(30),
  PIEZIMES             BLOB SUB_TYPE 1,
  PIEZIME              VARCHAR(200),
  DETPROGNOZE          VARCHAR(250),
  PLAN_DAT             TIMESTAMP,
  PLAN_LAIKS           VARCHAR(10),
  PLAN_ILGUMS          DOUBLE PRECISION,
  PLAN_ILGUMS_TEXT     VARCHAR(5),
  PUNKTS_1             VARCHAR(50),
  PUNKTS_2             VARCHAR(50),
  PUNKTS_3             VARCHAR(50),
  PLAN_ILGUMS_1_TEXT   VARCHAR(5),
  PLAN_ILGUMS_2_TEXT   VARCHAR(5),
  PLAN_ILGUMS_3_TEXT   VARCHAR(5),
  PLAN_DAT_LAST        TIMESTAMP,
  PLAN_LAIKS_LAST      VARCHAR(10),
  PLAN_DAT_NEXT        TIMESTAMP,
  PLAN_LAIKS_NEXT      VARCHAR(10),
  PLANDATCHANGED       VARCHAR(1),
  TODO_DATE            TIMESTAMP,
  TODO_TIME            VARCHAR(5),
  STATUSS              VARCHAR(60),
  NOR_STATUS           VARCHAR(1),
  APST                 SMALLINT,
  AIZSUT_DATUMS        TIMESTAMP,
  APST_DATUMS          TIMESTAMP,
  APST_PERSONA         VARCHAR(60),
  INF_DATUMS           TIMESTAMP,
  INF_PERSONA          VARCHAR(30),
  OBLIG_KONT           SMALLINT,
  NEP_INSTAL           SMALLINT,
  NEP_UPGR             SMALLINT,
  PAP_APRIK            SMALLINT,
  GREVO                SMALLINT,
  TALMOR               SMALLINT,
  VESKO                SMALLINT,
  BRUDIN               SMALLINT,
  DORVINEX             SMALLINT,
  KASVIO               SMALLINT,
  PRIOR                INTEGER,
  ATT_FILE             VARCHAR(100),
  SCANNED              BLOB SUB_TYPE 0,
  PIEV_DOK             BLOB SUB_TYPE 1,
  ISPARENT             INTEGER,
  ISPARENT_FLAG        VARCHAR(3)
);

-- Service execution sheets; rows with DATU_VEIDS 0, 1 or 2 are the agents
-- day marks of presence, absence and leave.
CREATE TABLE O_SERVIS_IZP (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISPARENT             INTEGER,
  ISPARENT_FLAG        VARCHAR(3),
  ISAGENTS             INTEGER,
  ISKLIENT             INTEGER,
  ISNODALA             INTEGER,
  DATUMS               TIMESTAMP,
  DATU_VEIDS           SMALLINT,
  TIME_START           VARCHAR(10),
  TIME_END             VARCHAR(10),
  TIME_START_CELA      VARCHAR(10),
  TIME_END_CELA        VARCHAR(10),
  TIME_START_VIRS      VARCHAR(10),
  TIME_END_VIRS        VARCHAR(10),
  TIME_START_CELA_VIRS VARCHAR(10),
  TIME_END_CELA_VIRS   VARCHAR(10),
  KM                   SMALLINT,
  PIEZIMES             BLOB SUB_TYPE 1,
  NEATB_JAUT           BLOB SUB_TYPE 1,
  NAV_IZPILD           SMALLINT,
  PASUT_NR             VARCHAR(20),
  PASUT_DAT            TIMESTAMP,
  PASUT_PUNKTS         VARCHAR(20),
  REK_DARBS            SMALLINT,
  REK_TRANSP           SMALLINT,
  TRANS_PROC           DOUBLE PRECISION,
  PARB_D1              TIMESTAMP,
  PARB_TEXT1           VARCHAR(30),
  PARB_OK1             SMALLINT,
  PARB_D2              TIMESTAMP,
  PARB_TEXT2           VARCHAR(30),
  PARB_OK2             SMALLINT,
  MARS_LAPAS_NUM       INTEGER,
  LIG_VEIDS            VARCHAR(3),
  IZMGREVO             SMALLINT,
  IZMTALMOR            SMALLINT,
  IZMVESKO             SMALLINT,
  IZMBRUDIN            SMALLINT,
  IZMDORVINEX          SMALLINT,
  IZMKASVIO            SMALLINT,
  IR_VEIDOTS_PAS       SMALLINT,
  IR_VEIDOTS_IZR       SMALLINT,
  SKAITITAJS           INTEGER,
  ADRESE               VARCHAR(60),
  TELEFONS             VARCHAR(30),
  PERSONA              VARCHAR(30),
  NOR_STATUS           VARCHAR(1)
);


-- ===========================================================================
-- Tables: sales requests and contact sheets
-- ===========================================================================

-- Sales requests.
CREATE TABLE O_REALIZ_PIET (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  NUMURS               VARCHAR(15) NOT NULL,
  ISKLIENT             INTEGER NOT NULL,
  ISPIETEICEJS         INTEGER NOT NULL,
  ISIZPILDITAJS        INTEGER NOT NULL,
  ISNODALA             INTEGER NOT NULL,
  DATUMS               TIMESTAMP,
  LAIKS                VARCHAR(10),
  PLAN_DAT             TIMESTAMP,
  PLAN_LAIKS           VARCHAR(10),
  TODO_DATE            TIMESTAMP,
  TODO_TIME            VARCHAR(5),
  ADRESE               VARCHAR(60),
  TELEFONS             VARCHAR(30),
  PERSONA              VARCHAR(30),
  KONT_VEIDS           VARCHAR(60),
  SOURCE               VARCHAR(60),
  STATUSS              VARCHAR(60),
  PIEZIMES             BLOB SUB_TYPE 1,
  DETPROGNOZE          VARCHAR(250),
  OTHER                VARCHAR(30),
  SCANNED              BLOB SUB_TYPE 0,
  PIEV_DOK             BLOB SUB_TYPE 1,
  NOR_STATUS           VARCHAR(1),
  ISPARENT             INTEGER,
  ISPARENT_FLAG        VARCHAR(3)
);

-- Sales execution (contact) sheets, with the texts printed on an offer.
CREATE TABLE O_REALIZ_IZP (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  NUMURS               VARCHAR(15),
  ISPARENT             INTEGER,
  ISPARENT_FLAG        VARCHAR(3),
  ISKLIENT             INTEGER NOT NULL,
  ISIZPILDITAJS        INTEGER,
  ISNODALA             INTEGER NOT NULL,
  DATUMS               TIMESTAMP,
  LAIKS_NO             VARCHAR(30),
  LAIKS_LIDZ           VARCHAR(30),
  KM                   SMALLINT,
  KONT_VEIDS           VARCHAR(60),
  KONT_PERSONA         VARCHAR(100),
  KONT_TALR            VARCHAR(30),
  STATUSS              VARCHAR(60),
  NEXT_ACTION          VARCHAR(150),
  NEXT_ACT_DATE        TIMESTAMP,
  NEXT_ACT_TIME        VARCHAR(5),
  PED_DATUMS           TIMESTAMP,
  PED_PERSONA          VARCHAR(30),
  PED_PIEZIMES         BLOB SUB_TYPE 1,
  KL_INTERESES         BLOB SUB_TYPE 1,
  PIEZIMES             BLOB SUB_TYPE 1,
  HEADER_1             BLOB SUB_TYPE 1,
  HEADER_2             BLOB SUB_TYPE 1,
  HEADER_3             BLOB SUB_TYPE 1,
  HEADER_4             BLOB SUB_TYPE 1,
  HEADER_5             BLOB SUB_TYPE 1,
  FOOTER_1             BLOB SUB_TYPE 1,
  FOOTER_2             BLOB SUB_TYPE 1,
  FOOTER_3             BLOB SUB_TYPE 1,
  FOOTER_4             BLOB SUB_TYPE 1,
  FOOTER_5             BLOB SUB_TYPE 1,
  HEADER_1_IZCELT      VARCHAR(1),
  HEADER_2_IZCELT      VARCHAR(1),
  HEADER_3_IZCELT      VARCHAR(1),
  HEADER_4_IZCELT      VARCHAR(1),
  HEADER_5_IZCELT      VARCHAR(1),
  FOOTER_1_IZCELT      VARCHAR(1),
  FOOTER_2_IZCELT      VARCHAR(1),
  FOOTER_3_IZCELT      VARCHAR(1),
  FOOTER_4_IZCELT      VARCHAR(1),
  FOOTER_5_IZCELT      VARCHAR(1),
  NOR_STATUS           VARCHAR(1)
);

-- Goods lines of service requests (ISSPIET), service sheets (ISSIZP parts,
-- ISSIZP_REMONTS repaired devices), sales requests (ISRPIET) and sales
-- sheets (ISRIZP); one owner column is set per line.
CREATE TABLE O_DETALAS (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISSPIET              INTEGER,
  ISSIZP               INTEGER,
  ISSIZP_REMONTS       INTEGER,
  ISRPIET              INTEGER,
  ISRIZP               INTEGER,
  ISPRECE              INTEGER,
  ISSN                 INTEGER,
  TEXT                 VARCHAR(60),
  CENA                 DOUBLE PRECISION,
  SKAITS               DOUBLE PRECISION,
  IZCELT               VARCHAR(1)
);


-- ===========================================================================
-- Tables: serial-numbered items
-- ===========================================================================

CREATE TABLE O_SN (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISPRECE              INTEGER NOT NULL,
  IEN_SN               VARCHAR(30),
  IEN_DAT              TIMESTAMP,
  IZEJ_SN              VARCHAR(30),
  IZEJ_DAT             TIMESTAMP,
  ISKLIENT             INTEGER,
  ISPIRCEJS            INTEGER,
  ISNODALA             INTEGER,
  ISAGENTS             INTEGER,
  ADRESE               VARCHAR(60),
  ISPAVADZ             INTEGER,
  ISPAVOUT             INTEGER,
  ISLAPA               INTEGER,
  GAR_SAK              TIMESTAMP,
  GAR_TERM             INTEGER,
  LIGUMS               SMALLINT,
  LIG_TIPS             VARCHAR(100),
  LIG_PERIODS          SMALLINT,
  LIG_TERM             TIMESTAMP,
  LIG_SUM              DOUBLE PRECISION,
  LIG_NUMURS           VARCHAR(30),
  SKAITITAJS           INTEGER,
  -- Repair tracking of the warehouse product, carried through unchanged.
  IR_REMONTA           SMALLINT,
  IR_IZSNIEGTA_UZ_REM  SMALLINT,
  IR_SANEMTA_NO_REM    SMALLINT,
  IR_SANEMTA_UZ_REM    SMALLINT,
  IR_IZSNIEGTA_NO_REM  SMALLINT,
  ISSERVISA_FIRMA      INTEGER,
  O_SN_GRUPPA          INTEGER
);


-- ===========================================================================
-- Tables: classifiers
-- ===========================================================================

-- Clients; ISN 1 is the placeholder client that stands for no choice.
CREATE TABLE N_KLIENT (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60) NOT NULL,
  IDKODS               VARCHAR(30),
  ISNDOS               VARCHAR(4),
  ISKLGRUPA            INTEGER,
  ISKLAGENTS           INTEGER,
  ISAGENTS             INTEGER,
  ISAGENTS2            INTEGER,
  ISBANKA              INTEGER,
  BANKNR               SMALLINT,
  ISLICENC             INTEGER,
  ADRESE               VARCHAR(60),
  ADRESE2              VARCHAR(60),
  PASTINDEKS           VARCHAR(10),
  VALSTS               VARCHAR(40),
  REGNR                VARCHAR(15),
  PVNKODS              VARCHAR(15),
  MAKSATAJS            VARCHAR(60),
  KONTS                VARCHAR(30),
  KORKONTS             VARCHAR(15),
  TELEFONS             VARCHAR(30),
  MOBTELEFONS          VARCHAR(200),
  FAKSS                VARCHAR(200),
  E_MAIL               VARCHAR(100),
  PINKODS              VARCHAR(30),
  KATEGORIJA           VARCHAR(100),
  SANEMPERSONA         VARCHAR(60),
  UZGLVIETA            VARCHAR(60),
  PIRCEJS              VARCHAR(1),
  PIEGADAT             VARCHAR(1),
  LIGUMS               VARCHAR(150),
  LIGNR                VARCHAR(30),
  LIGNO                TIMESTAMP,
  LIGLIDZ              TIMESTAMP,
  LIGDAUDZ             DOUBLE PRECISION,
  APKLIGNO             TIMESTAMP,
  APKLIGLIDZ           TIMESTAMP,
  UZTURLIGNO           TIMESTAMP,
  UZTURLIGLIDZ         TIMESTAMP,
  LIG_APK_DAT          INTEGER,
  LIG_APK_KASES        INTEGER,
  LIG_APK_PROG         INTEGER,
  LIG_UZT_DAT          INTEGER,
  LIG_UZT_KASES        INTEGER,
  LIG_UZT_PROG         INTEGER,
  LIG_SPEC             INTEGER,
  ATLAUTIEAGENTI       BLOB SUB_TYPE 1,
  KLKOMENT             VARCHAR(100),
  KLKOMENTFREE         BLOB SUB_TYPE 1,
  ATLAIDE              DOUBLE PRECISION,
  ATLGRUPA             SMALLINT,
  ATLAIDE_PAP          DOUBLE PRECISION,
  ATLAIDE_NO           TIMESTAMP,
  ATLAIDE_LIDZ         TIMESTAMP,
  SODPROC              DOUBLE PRECISION,
  MAXPARADS            DOUBLE PRECISION,
  MAXPAVSUM            DOUBLE PRECISION,
  NEAPMPAVSK           DOUBLE PRECISION,
  MAXKAVETDIENAS       SMALLINT,
  KONSIGN              SMALLINT,
  TRANSPIZM            DOUBLE PRECISION,
  FASESIZM             DOUBLE PRECISION,
  TARAKG               DOUBLE PRECISION,
  PILNPASUT            VARCHAR(1),
  NELAUT_IZRAKSTIT     VARCHAR(1),
  APMAKSVEID           SMALLINT,
  KLMAINCEN            SMALLINT,
  CENUGRUPA            SMALLINT,
  IETEICCENNR          INTEGER,
  SPECPVNLIKME         INTEGER,
  PIECPROC1            DOUBLE PRECISION,
  PIECPROC2            DOUBLE PRECISION,
  LSPROC1              SMALLINT,
  LSPROC2              SMALLINT,
  SAKATLSUM            DOUBLE PRECISION,
  SAKATLAPM            DOUBLE PRECISION,
  SAKATLDAT            TIMESTAMP,
  FREELICENC           VARCHAR(60),
  KLSPECPZIZSKATS      VARCHAR(1),
  NAVAPGRNOD2          VARCHAR(1)
);

-- Structural units of clients, each with up to five contact persons kept
-- side by side in the numbered columns.
CREATE TABLE N_KL_STRV (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISKLIENT             INTEGER,
  ISPARENT             INTEGER,
  GNOS                 VARCHAR(60),
  ADRESE               VARCHAR(200),
  NOZARE               VARCHAR(200),
  ISSERVISS            INTEGER,
  ISPROJVADITAJS       INTEGER,
  APGROZDAT1           TIMESTAMP,
  APGROZDAT2           TIMESTAMP,
  APGROZDAT3           TIMESTAMP,
  APGROZIJUMS1         DOUBLE PRECISION,
  APGROZIJUMS2         DOUBLE PRECISION,
  APGROZIJUMS3         DOUBLE PRECISION,
  PELNADAT1            TIMESTAMP,
  PELNADAT2            TIMESTAMP,
  PELNADAT3            TIMESTAMP,
  PELNA1               DOUBLE PRECISION,
  PELNA2               DOUBLE PRECISION,
  PELNA3               DOUBLE PRECISION,
  DARBINIEKUSKAITS     INTEGER,
  ATBILDPERSONA1       VARCHAR(100),
  ATBILDPERSONA2       VARCHAR(100),
  ATBILDPERSONA3       VARCHAR(100),
  ATBILDPERSONA4       VARCHAR(100),
  ATBILDPERSONA5       VARCHAR(100),
  TELEFONS1            VARCHAR(30),
  TELEFONS2            VARCHAR(30),
  TELEFONS3            VARCHAR(30),
  TELEFONS4            VARCHAR(30),
  TELEFONS5            VARCHAR(30),
  FAX1                 VARCHAR(30),
  FAX2                 VARCHAR(30),
  FAX3                 VARCHAR(30),
  FAX4                 VARCHAR(30),
  FAX5                 VARCHAR(30),
  IENEM_AMATS1         VARCHAR(100),
  IENEM_AMATS2         VARCHAR(100),
  IENEM_AMATS3         VARCHAR(100),
  IENEM_AMATS4         VARCHAR(100),
  IENEM_AMATS5         VARCHAR(100),
  PIEZIMES1            BLOB SUB_TYPE 1,
  PIEZIMES2            BLOB SUB_TYPE 1,
  PIEZIMES3            BLOB SUB_TYPE 1,
  PIEZIMES4            BLOB SUB_TYPE 1,
  PIEZIMES5            BLOB SUB_TYPE 1,
  DZIMS_DIENA1         TIMESTAMP,
  DZIMS_DIENA2         TIMESTAMP,
  DZIMS_DIENA3         TIMESTAMP,
  DZIMS_DIENA4         TIMESTAMP,
  DZIMS_DIENA5         TIMESTAMP,
  E_MAIL1              VARCHAR(100),
  E_MAIL2              VARCHAR(100),
  E_MAIL3              VARCHAR(100),
  E_MAIL4              VARCHAR(100),
  E_MAIL5              VARCHAR(100),
  LEMTSPEJA1           VARCHAR(100),
  LEMTSPEJA2           VARCHAR(100),
  LEMTSPEJA3           VARCHAR(100),
  LEMTSPEJA4           VARCHAR(100),
  LEMTSPEJA5           VARCHAR(100),
  HOBIJS1              VARCHAR(200),
  HOBIJS2              VARCHAR(200),
  HOBIJS3              VARCHAR(200),
  HOBIJS4              VARCHAR(200),
  HOBIJS5              VARCHAR(200)
);

-- Agents (employees); ISN 1 is the placeholder agent.
CREATE TABLE N_AGENTS (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60) NOT NULL,
  KODS                 VARCHAR(30),
  MAIL                 VARCHAR(30),
  TELEFONS             VARCHAR(30),
  ISNODALA             INTEGER,
  ISPARENT             INTEGER,
  BLOKETS              VARCHAR(1),
  IEVKODS              VARCHAR(8),
  IEVDAT               TIMESTAMP,
  IEVLAIKS             VARCHAR(10)
);

-- Departments; ISN 1 is the placeholder department.
CREATE TABLE N_DEPART (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60) NOT NULL
);

-- Kinds of service requests and of execution work (consultation types).
-- Keys 0, 1 and 2 are the reserved day-mark kinds.
CREATE TABLE N_VEIDI (
  ISN                         INTEGER NOT NULL PRIMARY KEY,
  GNOS                        VARCHAR(50),
  NEED_SEND_MAIL_KLIENTAM     VARCHAR(1),
  NEED_SEND_MAIL_IZPILDITAJAM VARCHAR(1),
  NEED_SEND_MAIL_AGENTIEM     VARCHAR(1),
  NEED_SEND_MAIL_PIETEICEJAM  VARCHAR(1)
);

-- Client groups (a tree).
CREATE TABLE N_KLGRUP (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60) NOT NULL,
  ISPARENT             INTEGER
);

-- Three additional goods groupings.
CREATE TABLE N_PAPILDGRUP1 (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60)
);

CREATE TABLE N_PAPILDGRUP2 (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60)
);

CREATE TABLE N_PAPILDGRUP3 (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60)
);

-- Banks.
CREATE TABLE N_BANKA (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60)
);

-- Drivers and vehicles.
CREATE TABLE N_MASINA (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60)
);

-- Goods groups of the warehouse product (a tree).
CREATE TABLE N_PRGRUP (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60) NOT NULL,
  ISPARENT             INTEGER
);

-- Goods catalogue of the warehouse product.
CREATE TABLE N_KLPREC (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(60) NOT NULL,
  ISPRGRUPA            INTEGER,
  ARTIKULS             VARCHAR(16),
  ARTIKULS2            VARCHAR(16),
  ARTIKULS3            VARCHAR(16),
  ARTIKULS4            VARCHAR(16),
  ARTIKULS5            VARCHAR(16),
  ARTIKULS6            VARCHAR(16),
  PARDCENA1            DOUBLE PRECISION,
  PARDCENA2            DOUBLE PRECISION,
  PARDCENA3            DOUBLE PRECISION,
  PARDCENA4            DOUBLE PRECISION,
  PARDCENA5            DOUBLE PRECISION,
  PARDCENA6            DOUBLE PRECISION,
  PARDCENA7            DOUBLE PRECISION,
  PARDCENA8            DOUBLE PRECISION,
  PARDCENA9            DOUBLE PRECISION,
  PARDCENA10           DOUBLE PRECISION,
  PARDCENA11           DOUBLE PRECISION,
  PARDCENA12           DOUBLE PRECISION,
  PARDCENA13           DOUBLE PRECISION,
  GARANTTALONS         VARCHAR(1),
  ISPRKLIENT           INTEGER,
  ISPAPILDGRUP1        INTEGER,
  ISPAPILDGRUP2        INTEGER,
  ISPAPILDGRUP3        INTEGER
);


-- ===========================================================================
-- Tables: users, settings and calendar
-- ===========================================================================

-- Program users. GNOS holds the coded user name, PASWORD a salted
-- password hash, DX_IESPEJAS the rights string.
CREATE TABLE O_USERS (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  GNOS                 VARCHAR(100),
  PASWORD              VARCHAR(200),
  DX_IESPEJAS          BLOB SUB_TYPE 1,
  ISAGENTS             INTEGER,
  ISAGENTI             BLOB SUB_TYPE 1,
  AIZLIEGTCENAS        VARCHAR(200),
  SHOWDISABLED         VARCHAR(1)
);

-- Organisation details (one row).
CREATE TABLE N_ISI (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISIORGNOS            VARCHAR(60),
  ISIORGADR            VARCHAR(60),
  ISIORGTIRADR         VARCHAR(60),
  ISIORGVALSTS         VARCHAR(60),
  ISIORGTEL            VARCHAR(60),
  ISIORGFAKSS          VARCHAR(200),
  ISIHOST_MY           VARCHAR(60),
  ISIUSER_MAIL         VARCHAR(60),
  ISIFROM_ADRESS       VARCHAR(60),
  ISICENA1NOS          VARCHAR(30),
  ISICENA2NOS          VARCHAR(30),
  ISICENA3NOS          VARCHAR(30),
  ISICENA4NOS          VARCHAR(30),
  ISICENA5NOS          VARCHAR(30),
  ISICENA6NOS          VARCHAR(30),
  ISICENA7NOS          VARCHAR(30),
  ISICENA8NOS          VARCHAR(30),
  ISICENA9NOS          VARCHAR(30),
  ISICENA10NOS         VARCHAR(30),
  ISICENA11NOS         VARCHAR(30),
  ISICENA12NOS         VARCHAR(30),
  ISICENA13NOS         VARCHAR(30),
  ISILOGO              BLOB SUB_TYPE 0
);

-- Settings of this program (one row).
CREATE TABLE N_ISI2 (
  ISN                       INTEGER NOT NULL PRIMARY KEY,
  DX_HEADER_1               BLOB SUB_TYPE 1,
  DX_HEADER_2               BLOB SUB_TYPE 1,
  DX_HEADER_3               BLOB SUB_TYPE 1,
  DX_HEADER_4               BLOB SUB_TYPE 1,
  DX_HEADER_5               BLOB SUB_TYPE 1,
  DX_FOOTER_1               BLOB SUB_TYPE 1,
  DX_FOOTER_2               BLOB SUB_TYPE 1,
  DX_FOOTER_3               BLOB SUB_TYPE 1,
  DX_FOOTER_4               BLOB SUB_TYPE 1,
  DX_FOOTER_5               BLOB SUB_TYPE 1,
  DX_HEADER_1_IZCELT        VARCHAR(1),
  DX_HEADER_2_IZCELT        VARCHAR(1),
  DX_HEADER_3_IZCELT        VARCHAR(1),
  DX_HEADER_4_IZCELT        VARCHAR(1),
  DX_HEADER_5_IZCELT        VARCHAR(1),
  DX_FOOTER_1_IZCELT        VARCHAR(1),
  DX_FOOTER_2_IZCELT        VARCHAR(1),
  DX_FOOTER_3_IZCELT        VARCHAR(1),
  DX_FOOTER_4_IZCELT        VARCHAR(1),
  DX_FOOTER_5_IZCELT        VARCHAR(1),
  MAIL_TEXT_APKALP_KLIENTAM BLOB SUB_TYPE 1,
  MAIL_TEXT_UZTUR_KLIENTAM  BLOB SUB_TYPE 1,
  ISIBLOKDIENAS_DX          INTEGER,
  SERVIS_MAIL               VARCHAR(100)
);

-- Calendar of locked days: one row per day, FLAG T = locked.
CREATE TABLE O_DIENAS_DX (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  DATUMS               TIMESTAMP,
  FLAG                 VARCHAR(1)
);


-- ===========================================================================
-- Tables: document register and projects
-- ===========================================================================

-- Registered documents (incoming, outgoing, internal).
CREATE TABLE O_DOKREG_HEAD (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  INTER_NR             VARCHAR(15),
  ISAGENTS             INTEGER,
  DAT_SANEM            TIMESTAMP,
  INOUT                SMALLINT,
  ISKLIENT             INTEGER,
  ADRESE               VARCHAR(60),
  TELEFONS             VARCHAR(30),
  KAMJAATBILD          VARCHAR(100),
  KAMJAATBILDMAIL      VARCHAR(100),
  DOK_DATUMS           TIMESTAMP,
  NUMURS               VARCHAR(15),
  DOK_TIPS             VARCHAR(100),
  KASPARAKSTIJA        VARCHAR(100),
  TERMINS              TIMESTAMP,
  SATURS               BLOB SUB_TYPE 1,
  SCANNED              BLOB SUB_TYPE 0,
  KANOSUTITS           VARCHAR(50),
  ISNODALA             INTEGER,
  ISIZPILDITAJS        INTEGER,
  NOR_STATUS           VARCHAR(1),
  IEVKODS              VARCHAR(8),
  IEVDAT               TIMESTAMP,
  REGKODS              VARCHAR(8),
  REGDAT               TIMESTAMP,
  ATT_FILE             VARCHAR(100),
  ISPARENT             INTEGER,
  ISPARENT_FLAG        VARCHAR(3)
);

-- Projects; requests link to a project with ISPARENT and ISPARENT_FLAG PR.
CREATE TABLE O_PROJEKTI (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  NOSAUKUMS            VARCHAR(50),
  ISKLIENT             INTEGER NOT NULL,
  ISPIETEICEJS         INTEGER NOT NULL,
  ISIZPILDITAJS        INTEGER,
  DATUMS               TIMESTAMP,
  LAIKS                VARCHAR(10),
  STATUSS              VARCHAR(60),
  PIEZIMES             BLOB SUB_TYPE 1,
  SCANNED              BLOB SUB_TYPE 0,
  ATT_FILE             VARCHAR(100),
  ISPARENT             INTEGER,
  ISPARENT_FLAG        VARCHAR(3)
);


-- ===========================================================================
-- Tables of the warehouse product (only the columns this program uses)
-- ===========================================================================

-- Current stock per goods item, department and unofficial flag.
CREATE TABLE O_TEKATLIK (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISPRECE              INTEGER,
  ISNODALA             INTEGER,
  NELEGALIZ            VARCHAR(1),
  ATLIKUMS             DOUBLE PRECISION
);

-- Receipt invoices.
CREATE TABLE O_PAVADZ (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  NR_PAVADZ            VARCHAR(15),
  DAT_SANEM            TIMESTAMP,
  ISKLIENT             INTEGER,
  ISNODALA             INTEGER
);

-- Goods lines of receipt invoices.
CREATE TABLE O_PRECE (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISPAVADZ             INTEGER,
  ISPRECE              INTEGER,
  DAUDZUMS             DOUBLE PRECISION
);

-- Outgoing invoices.
CREATE TABLE O_PAVOUT (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  NR_PAVADZ            VARCHAR(15),
  DATUMS               TIMESTAMP,
  ISKLIENT             INTEGER,
  ISNODALA             INTEGER,
  ISAGENTS             INTEGER,
  ISMASINA             INTEGER,
  APMAKSVEID           SMALLINT,
  APM_LIDZ             TIMESTAMP,
  APMAKS_SUM           DOUBLE PRECISION,
  KOPSUMMA             DOUBLE PRECISION,
  PIECENOJ             DOUBLE PRECISION,
  ADRESEFREE           VARCHAR(100),
  DAT_ATKR             TIMESTAMP,
  IEVKODS              VARCHAR(8),
  IEVDAT               TIMESTAMP,
  IEVLAIKS             VARCHAR(10)
);

-- Goods lines of outgoing invoices.
CREATE TABLE O_PRCOUT (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISPAVOUT             INTEGER,
  ISPAVOUT_PARENT      INTEGER,
  ISPRECE              INTEGER,
  ISPRECAGENTS         INTEGER,
  DAUDZUMS             DOUBLE PRECISION,
  CENA                 DOUBLE PRECISION,
  NODOKLIS             DOUBLE PRECISION,
  PIECENOJ             DOUBLE PRECISION
);

-- Customer orders.
CREATE TABLE O_PASPAV (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  NR_PAVADZ            VARCHAR(15),
  DATUMS               TIMESTAMP,
  ISKLIENT             INTEGER,
  ISNODALA             INTEGER,
  ISAGENTS             INTEGER,
  PIEGADPIRCEJS        SMALLINT
);

-- Goods lines of customer orders.
CREATE TABLE O_PASPRC (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISPASPAV             INTEGER,
  ISPRECE              INTEGER,
  DAUDZUMS             DOUBLE PRECISION,
  APSTIPRIN_DAUDZ      DOUBLE PRECISION,
  CENA                 DOUBLE PRECISION,
  ATLAIDE              DOUBLE PRECISION,
  NODOKLIS             DOUBLE PRECISION,
  VALUTA               VARCHAR(10),
  VAL_KURSS            DOUBLE PRECISION
);

-- Special prices of clients: FLAG 1 price, 2 discount %, 3 sale price.
CREATE TABLE O_SPECCENAS (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISKLIENT             INTEGER,
  ISPRECE              INTEGER,
  FLAG                 INTEGER,
  CENA_1               DOUBLE PRECISION,
  ATLAIDE              DOUBLE PRECISION,
  DAT_NO               TIMESTAMP,
  DAT_LIDZ             TIMESTAMP
);

-- Payments; only the agent column is named by the report selections.
CREATE TABLE O_APMAKS (
  ISN                  INTEGER NOT NULL PRIMARY KEY,
  ISAGENTS             INTEGER
);


-- ===========================================================================
-- Generators (one per table, named <TABLE>GEN)
-- ===========================================================================

CREATE GENERATOR O_SERVIS_PIETGEN;
CREATE GENERATOR O_SERVIS_IZPGEN;
CREATE GENERATOR O_REALIZ_PIETGEN;
CREATE GENERATOR O_REALIZ_IZPGEN;
CREATE GENERATOR O_DETALASGEN;
CREATE GENERATOR O_SNGEN;
CREATE GENERATOR N_KLIENTGEN;
CREATE GENERATOR N_KL_STRVGEN;
CREATE GENERATOR N_AGENTSGEN;
CREATE GENERATOR N_DEPARTGEN;
CREATE GENERATOR N_VEIDIGEN;
CREATE GENERATOR N_KLGRUPGEN;
CREATE GENERATOR N_PAPILDGRUP1GEN;
CREATE GENERATOR N_PAPILDGRUP2GEN;
CREATE GENERATOR N_PAPILDGRUP3GEN;
CREATE GENERATOR N_BANKAGEN;
CREATE GENERATOR N_MASINAGEN;
CREATE GENERATOR N_PRGRUPGEN;
CREATE GENERATOR N_KLPRECGEN;
CREATE GENERATOR O_USERSGEN;
CREATE GENERATOR N_ISIGEN;
CREATE GENERATOR N_ISI2GEN;
CREATE GENERATOR O_DIENAS_DXGEN;
CREATE GENERATOR O_DOKREG_HEADGEN;
CREATE GENERATOR O_PROJEKTIGEN;
CREATE GENERATOR O_TEKATLIKGEN;
CREATE GENERATOR O_PAVADZGEN;
CREATE GENERATOR O_PRECEGEN;
CREATE GENERATOR O_PAVOUTGEN;
CREATE GENERATOR O_PRCOUTGEN;
CREATE GENERATOR O_PASPAVGEN;
CREATE GENERATOR O_PASPRCGEN;
CREATE GENERATOR O_SPECCENASGEN;
CREATE GENERATOR O_APMAKSGEN;

SET TERM ^ ;

-- ===========================================================================
-- Key triggers
-- ===========================================================================

-- Tables whose key always comes from the database: NULL, 0 or less, and the
-- dummy key 1 (once the generator has passed it) take the next generator
-- value; a real key above 0 is kept and moves the generator up to it.

CREATE TRIGGER O_SERVIS_PIET_BI FOR O_SERVIS_PIET
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0
      OR (NEW.ISN = 1 AND GEN_ID(O_SERVIS_PIETGEN, 0) >= 1)) THEN
    NEW.ISN = GEN_ID(O_SERVIS_PIETGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_SERVIS_PIETGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_SERVIS_PIETGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_REALIZ_PIET_BI FOR O_REALIZ_PIET
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0
      OR (NEW.ISN = 1 AND GEN_ID(O_REALIZ_PIETGEN, 0) >= 1)) THEN
    NEW.ISN = GEN_ID(O_REALIZ_PIETGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_REALIZ_PIETGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_REALIZ_PIETGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_REALIZ_IZP_BI FOR O_REALIZ_IZP
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0
      OR (NEW.ISN = 1 AND GEN_ID(O_REALIZ_IZPGEN, 0) >= 1)) THEN
    NEW.ISN = GEN_ID(O_REALIZ_IZPGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_REALIZ_IZPGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_REALIZ_IZPGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_DETALAS_BI FOR O_DETALAS
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0
      OR (NEW.ISN = 1 AND GEN_ID(O_DETALASGEN, 0) >= 1)) THEN
    NEW.ISN = GEN_ID(O_DETALASGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_DETALASGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_DETALASGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_DOKREG_HEAD_BI FOR O_DOKREG_HEAD
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0
      OR (NEW.ISN = 1 AND GEN_ID(O_DOKREG_HEADGEN, 0) >= 1)) THEN
    NEW.ISN = GEN_ID(O_DOKREG_HEADGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_DOKREG_HEADGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_DOKREG_HEADGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_PROJEKTI_BI FOR O_PROJEKTI
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0
      OR (NEW.ISN = 1 AND GEN_ID(O_PROJEKTIGEN, 0) >= 1)) THEN
    NEW.ISN = GEN_ID(O_PROJEKTIGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_PROJEKTIGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_PROJEKTIGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_PAVOUT_BI FOR O_PAVOUT
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0
      OR (NEW.ISN = 1 AND GEN_ID(O_PAVOUTGEN, 0) >= 1)) THEN
    NEW.ISN = GEN_ID(O_PAVOUTGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_PAVOUTGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_PAVOUTGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_PASPAV_BI FOR O_PASPAV
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0
      OR (NEW.ISN = 1 AND GEN_ID(O_PASPAVGEN, 0) >= 1)) THEN
    NEW.ISN = GEN_ID(O_PASPAVGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_PASPAVGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_PASPAVGEN, NEW.ISN - CUR);
  END
END^

-- The calendar window inserts every new day with the key 1.
CREATE TRIGGER O_DIENAS_DX_BI FOR O_DIENAS_DX
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0
      OR (NEW.ISN = 1 AND GEN_ID(O_DIENAS_DXGEN, 0) >= 1)) THEN
    NEW.ISN = GEN_ID(O_DIENAS_DXGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_DIENAS_DXGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_DIENAS_DXGEN, NEW.ISN - CUR);
  END
END^

-- Kinds: 0 is a real (reserved) key, so only NULL or a negative key is
-- replaced.
CREATE TRIGGER N_VEIDI_BI FOR N_VEIDI
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN < 0) THEN
    NEW.ISN = GEN_ID(N_VEIDIGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_VEIDIGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_VEIDIGEN, NEW.ISN - CUR);
  END
END^

-- All other tables: NULL or 0 or less takes the next generator value; a
-- key above 0 is kept (service sheets and serial items get MAX(ISN)+1 from
-- the program) and moves the generator up to it.

CREATE TRIGGER O_SERVIS_IZP_BI FOR O_SERVIS_IZP
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_SERVIS_IZPGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_SERVIS_IZPGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_SERVIS_IZPGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_SN_BI FOR O_SN
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_SNGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_SNGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_SNGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_KLIENT_BI FOR N_KLIENT
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_KLIENTGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_KLIENTGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_KLIENTGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_KL_STRV_BI FOR N_KL_STRV
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_KL_STRVGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_KL_STRVGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_KL_STRVGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_AGENTS_BI FOR N_AGENTS
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_AGENTSGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_AGENTSGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_AGENTSGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_DEPART_BI FOR N_DEPART
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_DEPARTGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_DEPARTGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_DEPARTGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_KLGRUP_BI FOR N_KLGRUP
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_KLGRUPGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_KLGRUPGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_KLGRUPGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_PAPILDGRUP1_BI FOR N_PAPILDGRUP1
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_PAPILDGRUP1GEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_PAPILDGRUP1GEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_PAPILDGRUP1GEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_PAPILDGRUP2_BI FOR N_PAPILDGRUP2
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_PAPILDGRUP2GEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_PAPILDGRUP2GEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_PAPILDGRUP2GEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_PAPILDGRUP3_BI FOR N_PAPILDGRUP3
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_PAPILDGRUP3GEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_PAPILDGRUP3GEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_PAPILDGRUP3GEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_BANKA_BI FOR N_BANKA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_BANKAGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_BANKAGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_BANKAGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_MASINA_BI FOR N_MASINA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_MASINAGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_MASINAGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_MASINAGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_PRGRUP_BI FOR N_PRGRUP
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_PRGRUPGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_PRGRUPGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_PRGRUPGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_KLPREC_BI FOR N_KLPREC
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_KLPRECGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_KLPRECGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_KLPRECGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_USERS_BI FOR O_USERS
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_USERSGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_USERSGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_USERSGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_ISI_BI FOR N_ISI
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_ISIGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_ISIGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_ISIGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER N_ISI2_BI FOR N_ISI2
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(N_ISI2GEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(N_ISI2GEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(N_ISI2GEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_TEKATLIK_BI FOR O_TEKATLIK
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_TEKATLIKGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_TEKATLIKGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_TEKATLIKGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_PAVADZ_BI FOR O_PAVADZ
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_PAVADZGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_PAVADZGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_PAVADZGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_PRECE_BI FOR O_PRECE
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_PRECEGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_PRECEGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_PRECEGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_PRCOUT_BI FOR O_PRCOUT
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_PRCOUTGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_PRCOUTGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_PRCOUTGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_PASPRC_BI FOR O_PASPRC
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_PASPRCGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_PASPRCGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_PASPRCGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_SPECCENAS_BI FOR O_SPECCENAS
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_SPECCENASGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_SPECCENASGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_SPECCENASGEN, NEW.ISN - CUR);
  END
END^

CREATE TRIGGER O_APMAKS_BI FOR O_APMAKS
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE CUR INTEGER;
BEGIN
  IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN
    NEW.ISN = GEN_ID(O_APMAKSGEN, 1);
  ELSE
  BEGIN
    CUR = GEN_ID(O_APMAKSGEN, 0);
    IF (NEW.ISN > CUR) THEN
      CUR = GEN_ID(O_APMAKSGEN, NEW.ISN - CUR);
  END
END^

SET TERM ; ^


-- ===========================================================================
-- Indexes
-- ===========================================================================

-- Service requests.
CREATE INDEX IX_O_SERVIS_PIET_DATUMS ON O_SERVIS_PIET (DATUMS);
CREATE INDEX IX_O_SERVIS_PIET_PLAN_DAT ON O_SERVIS_PIET (PLAN_DAT);
-- A request number is one request's: two users saving at the same moment
-- cannot both store it.
CREATE UNIQUE INDEX IX_O_SERVIS_PIET_NUMURS_UQ ON O_SERVIS_PIET (NUMURS);
CREATE INDEX IX_O_SERVIS_PIET_ISKLIENT ON O_SERVIS_PIET (ISKLIENT);
CREATE INDEX IX_O_SERVIS_PIET_ISIZPILD ON O_SERVIS_PIET (ISIZPILDITAJS);
CREATE INDEX IX_O_SERVIS_PIET_ISPIET ON O_SERVIS_PIET (ISPIETEICEJS);
CREATE INDEX IX_O_SERVIS_PIET_PARENT ON O_SERVIS_PIET (ISPARENT, ISPARENT_FLAG);
-- One for each order the request list offers, in its direction, so that the
-- list's first rows come by walking the index instead of sorting the table.
CREATE INDEX IX_O_SERVIS_PIET_KLIENT_DAT ON O_SERVIS_PIET (ISKLIENT, DATUMS, ISN);
CREATE INDEX IX_O_SERVIS_PIET_IZPILD_DAT ON O_SERVIS_PIET (ISIZPILDITAJS, DATUMS, ISN);
CREATE DESCENDING INDEX IX_O_SERVIS_PIET_DATUMS_DESC ON O_SERVIS_PIET (DATUMS, ISN);
CREATE INDEX IX_O_SERVIS_PIET_NUMURS_DAT ON O_SERVIS_PIET (NUMURS, DATUMS, ISN);
CREATE INDEX IX_O_SERVIS_PIET_PLAN_DAT_ISN ON O_SERVIS_PIET (PLAN_DAT, ISN);
-- Data management's list walks each of its tables in its title's order,
-- either way: the descending ones its other indexes lack.
CREATE DESCENDING INDEX IX_O_SERVIS_PIET_NUMURS_DESC ON O_SERVIS_PIET (NUMURS);
CREATE DESCENDING INDEX IX_O_SERVIS_PIET_PLAN_DAT_DESC ON O_SERVIS_PIET (PLAN_DAT);
CREATE INDEX IX_O_SERVIS_PIET_APST_DATUMS ON O_SERVIS_PIET (APST_DATUMS);

-- Service execution sheets and day marks.
CREATE INDEX IX_O_SERVIS_IZP_DATUMS ON O_SERVIS_IZP (DATUMS);
CREATE INDEX IX_O_SERVIS_IZP_AGENTS_DAT ON O_SERVIS_IZP (ISAGENTS, DATUMS);
CREATE INDEX IX_O_SERVIS_IZP_ISKLIENT ON O_SERVIS_IZP (ISKLIENT);
CREATE INDEX IX_O_SERVIS_IZP_PARENT ON O_SERVIS_IZP (ISPARENT, ISPARENT_FLAG);
CREATE INDEX IX_O_SERVIS_IZP_PASUT_NR ON O_SERVIS_IZP (PASUT_NR);
CREATE INDEX IX_O_SERVIS_IZP_MARS_LAPAS ON O_SERVIS_IZP (MARS_LAPAS_NUM);
-- One for each order the sheet list offers, as for the requests.
CREATE INDEX IX_O_SERVIS_IZP_KLIENT_DAT ON O_SERVIS_IZP (ISKLIENT, DATUMS, ISN);
CREATE INDEX IX_O_SERVIS_IZP_AGENTS_DAT_ISN ON O_SERVIS_IZP (ISAGENTS, DATUMS, ISN);
CREATE DESCENDING INDEX IX_O_SERVIS_IZP_DATUMS_DESC ON O_SERVIS_IZP (DATUMS, ISN);
CREATE INDEX IX_O_SERVIS_IZP_PASUT_NR_DAT ON O_SERVIS_IZP (PASUT_NR, DATUMS, ISN);
CREATE INDEX IX_O_SERVIS_IZP_PASUT_DAT ON O_SERVIS_IZP (PASUT_DAT, DATUMS, ISN);
-- A request's newest sheet first, for the request list's execution date.
CREATE DESCENDING INDEX IX_O_SERVIS_IZP_PARENT_NEWEST ON O_SERVIS_IZP (ISPARENT, ISPARENT_FLAG, DATUMS, ISN);

-- Sales requests and sheets.
CREATE INDEX IX_O_REALIZ_PIET_DATUMS ON O_REALIZ_PIET (DATUMS);
CREATE INDEX IX_O_REALIZ_PIET_PLAN_DAT ON O_REALIZ_PIET (PLAN_DAT);
-- A sales request number is one request's, as for the service requests.
CREATE UNIQUE INDEX IX_O_REALIZ_PIET_NUMURS_UQ ON O_REALIZ_PIET (NUMURS);
CREATE INDEX IX_O_REALIZ_PIET_ISKLIENT ON O_REALIZ_PIET (ISKLIENT);
CREATE INDEX IX_O_REALIZ_PIET_ISIZPILD ON O_REALIZ_PIET (ISIZPILDITAJS);
CREATE INDEX IX_O_REALIZ_PIET_ISPIET ON O_REALIZ_PIET (ISPIETEICEJS);
CREATE INDEX IX_O_REALIZ_PIET_PARENT ON O_REALIZ_PIET (ISPARENT, ISPARENT_FLAG);
CREATE INDEX IX_O_REALIZ_IZP_DATUMS ON O_REALIZ_IZP (DATUMS);
CREATE INDEX IX_O_REALIZ_IZP_NUMURS ON O_REALIZ_IZP (NUMURS);
CREATE INDEX IX_O_REALIZ_IZP_ISKLIENT ON O_REALIZ_IZP (ISKLIENT, DATUMS);
CREATE INDEX IX_O_REALIZ_IZP_ISIZPILD ON O_REALIZ_IZP (ISIZPILDITAJS);
CREATE INDEX IX_O_REALIZ_IZP_PARENT ON O_REALIZ_IZP (ISPARENT, ISPARENT_FLAG);
-- One for each order the two lists offer, as for the service requests.
CREATE INDEX IX_O_REALIZ_PIET_KLIENT_DAT ON O_REALIZ_PIET (ISKLIENT, DATUMS, ISN);
CREATE INDEX IX_O_REALIZ_PIET_IZPILD_DAT ON O_REALIZ_PIET (ISIZPILDITAJS, DATUMS, ISN);
CREATE DESCENDING INDEX IX_O_REALIZ_PIET_DATUMS_DESC ON O_REALIZ_PIET (DATUMS, ISN);
CREATE INDEX IX_O_REALIZ_PIET_NUMURS_DAT ON O_REALIZ_PIET (NUMURS, DATUMS, ISN);
CREATE INDEX IX_O_REALIZ_PIET_PLAN_DAT_ISN ON O_REALIZ_PIET (PLAN_DAT, ISN);
CREATE INDEX IX_O_REALIZ_IZP_KLIENT_DAT ON O_REALIZ_IZP (ISKLIENT, DATUMS, ISN);
CREATE INDEX IX_O_REALIZ_IZP_IZPILD_DAT ON O_REALIZ_IZP (ISIZPILDITAJS, DATUMS, ISN);
CREATE DESCENDING INDEX IX_O_REALIZ_IZP_DATUMS_DESC ON O_REALIZ_IZP (DATUMS, ISN);
CREATE INDEX IX_O_REALIZ_IZP_NUMURS_DAT ON O_REALIZ_IZP (NUMURS, DATUMS, ISN);
CREATE INDEX IX_O_REALIZ_IZP_PED_DATUMS ON O_REALIZ_IZP (PED_DATUMS, ISN);
-- Data management's list walks these either way too (the dates' descending
-- ones above serve it).
CREATE DESCENDING INDEX IX_O_REALIZ_PIET_NUMURS_DESC ON O_REALIZ_PIET (NUMURS);
CREATE DESCENDING INDEX IX_O_REALIZ_PIET_PLAN_DAT_DESC ON O_REALIZ_PIET (PLAN_DAT);
CREATE DESCENDING INDEX IX_O_REALIZ_IZP_NUMURS_DESC ON O_REALIZ_IZP (NUMURS);

-- Goods lines, by owner.
CREATE INDEX IX_O_DETALAS_ISSPIET ON O_DETALAS (ISSPIET);
CREATE INDEX IX_O_DETALAS_ISSIZP ON O_DETALAS (ISSIZP);
CREATE INDEX IX_O_DETALAS_ISSIZP_REM ON O_DETALAS (ISSIZP_REMONTS);
CREATE INDEX IX_O_DETALAS_ISRPIET ON O_DETALAS (ISRPIET);
CREATE INDEX IX_O_DETALAS_ISRIZP ON O_DETALAS (ISRIZP);
CREATE INDEX IX_O_DETALAS_ISPRECE ON O_DETALAS (ISPRECE);
CREATE INDEX IX_O_DETALAS_ISSN ON O_DETALAS (ISSN);

-- Serial items.
CREATE INDEX IX_O_SN_IEN_SN ON O_SN (IEN_SN);
CREATE INDEX IX_O_SN_ISPRECE ON O_SN (ISPRECE);
CREATE INDEX IX_O_SN_ISPIRCEJS ON O_SN (ISPIRCEJS);
CREATE INDEX IX_O_SN_ISKLIENT ON O_SN (ISKLIENT);
CREATE INDEX IX_O_SN_ISPAVOUT ON O_SN (ISPAVOUT);
CREATE INDEX IX_O_SN_ISPAVADZ ON O_SN (ISPAVADZ);
CREATE INDEX IX_O_SN_LIG_TERM ON O_SN (LIG_TERM);

-- Classifiers.
CREATE INDEX IX_N_KLIENT_GNOS ON N_KLIENT (GNOS);
CREATE INDEX IX_N_KLIENT_REGNR ON N_KLIENT (REGNR);
CREATE INDEX IX_N_KLIENT_ISAGENTS ON N_KLIENT (ISAGENTS);
CREATE INDEX IX_N_KLIENT_ISKLGRUPA ON N_KLIENT (ISKLGRUPA);
CREATE INDEX IX_N_KL_STRV_ISKLIENT ON N_KL_STRV (ISKLIENT);
CREATE INDEX IX_N_AGENTS_GNOS ON N_AGENTS (GNOS);
CREATE INDEX IX_N_VEIDI_GNOS ON N_VEIDI (GNOS);
CREATE INDEX IX_N_KLPREC_ISPRGRUPA ON N_KLPREC (ISPRGRUPA);
CREATE INDEX IX_N_KLPREC_GNOS ON N_KLPREC (GNOS);
CREATE INDEX IX_N_KLPREC_ARTIKULS ON N_KLPREC (ARTIKULS);
CREATE INDEX IX_N_PRGRUP_ISPARENT ON N_PRGRUP (ISPARENT);
CREATE INDEX IX_N_KLGRUP_ISPARENT ON N_KLGRUP (ISPARENT);

-- Users and calendar; one calendar row per day.
CREATE INDEX IX_O_USERS_GNOS ON O_USERS (GNOS);
CREATE UNIQUE INDEX UX_O_DIENAS_DX_DATUMS ON O_DIENAS_DX (DATUMS);

-- Document register and projects.
CREATE INDEX IX_O_DOKREG_HEAD_DOK_DAT ON O_DOKREG_HEAD (DOK_DATUMS);
CREATE INDEX IX_O_DOKREG_HEAD_DAT_SANEM ON O_DOKREG_HEAD (DAT_SANEM);
CREATE INDEX IX_O_DOKREG_HEAD_INTER_NR ON O_DOKREG_HEAD (INTER_NR);
CREATE INDEX IX_O_DOKREG_HEAD_ISKLIENT ON O_DOKREG_HEAD (ISKLIENT);
-- The documents of each agent they are handed to, in the agents' order.
CREATE INDEX IX_O_DOKREG_HEAD_ISIZPILD ON O_DOKREG_HEAD (ISIZPILDITAJS);
CREATE INDEX IX_O_DOKREG_HEAD_DOK_TIPS ON O_DOKREG_HEAD (DOK_TIPS);
CREATE INDEX IX_O_DOKREG_HEAD_PARENT ON O_DOKREG_HEAD (ISPARENT, ISPARENT_FLAG);
-- The register's title clicks sort either way by these columns.
CREATE INDEX IX_O_DOKREG_HEAD_TERMINS ON O_DOKREG_HEAD (TERMINS);
CREATE DESCENDING INDEX IX_O_DOKREG_HEAD_TERMINS_DESC ON O_DOKREG_HEAD (TERMINS);
CREATE DESCENDING INDEX IX_O_DOKREG_HEAD_DOK_DAT_DESC ON O_DOKREG_HEAD (DOK_DATUMS);
CREATE DESCENDING INDEX IX_O_DOKREG_HEAD_INTER_NR_DESC ON O_DOKREG_HEAD (INTER_NR);
CREATE DESCENDING INDEX IX_O_DOKREG_HEAD_DOK_TIPS_DESC ON O_DOKREG_HEAD (DOK_TIPS);
CREATE INDEX IX_O_PROJEKTI_DATUMS ON O_PROJEKTI (DATUMS);
CREATE INDEX IX_O_PROJEKTI_ISKLIENT ON O_PROJEKTI (ISKLIENT);
CREATE INDEX IX_O_PROJEKTI_PARENT ON O_PROJEKTI (ISPARENT, ISPARENT_FLAG);
CREATE DESCENDING INDEX IX_O_PROJEKTI_DATUMS_DESC ON O_PROJEKTI (DATUMS);
-- Data management's list walks a person's documents in the names' order
-- (the executor's by IX_O_DOKREG_HEAD_ISIZPILD above).
CREATE INDEX IX_O_DOKREG_HEAD_ISAGENTS ON O_DOKREG_HEAD (ISAGENTS);

-- Warehouse tables.
CREATE INDEX IX_O_TEKATLIK_PRECE_NOD ON O_TEKATLIK (ISPRECE, ISNODALA);
CREATE INDEX IX_O_PAVADZ_DAT_SANEM ON O_PAVADZ (DAT_SANEM);
CREATE INDEX IX_O_PRECE_ISPAVADZ ON O_PRECE (ISPAVADZ);
CREATE INDEX IX_O_PAVOUT_NR_PAVADZ ON O_PAVOUT (NR_PAVADZ);
CREATE INDEX IX_O_PAVOUT_DATUMS ON O_PAVOUT (DATUMS);
CREATE INDEX IX_O_PAVOUT_ISKLIENT ON O_PAVOUT (ISKLIENT);
CREATE INDEX IX_O_PRCOUT_ISPAVOUT ON O_PRCOUT (ISPAVOUT);
CREATE INDEX IX_O_PRCOUT_PARENT ON O_PRCOUT (ISPAVOUT_PARENT);
CREATE INDEX IX_O_PRCOUT_ISPRECE ON O_PRCOUT (ISPRECE);
CREATE INDEX IX_O_PASPRC_ISPASPAV ON O_PASPRC (ISPASPAV);
CREATE INDEX IX_O_SPECCENAS_KL_PRECE ON O_SPECCENAS (ISKLIENT, ISPRECE);


-- ===========================================================================
-- Foreign keys
-- ===========================================================================

-- A kind that a request or a sheet still names cannot be deleted; the
-- consultation types window recognises the FOREIGN KEY error text.
ALTER TABLE O_SERVIS_PIET ADD CONSTRAINT FK_O_SERVIS_PIET_KONS_VEIDS
  FOREIGN KEY (KONS_VEIDS) REFERENCES N_VEIDI (ISN);
ALTER TABLE O_SERVIS_IZP ADD CONSTRAINT FK_O_SERVIS_IZP_DATU_VEIDS
  FOREIGN KEY (DATU_VEIDS) REFERENCES N_VEIDI (ISN);


-- ===========================================================================
-- Views
-- ===========================================================================

-- One row per service or sales request linked to a project (ISPARENT_FLAG
-- PR) and per execution sheet of that request, or one row with an empty
-- execution date when the request has no sheet; ISN is the project key.
CREATE VIEW V_SERV_REAL_PROJ (ISN, PIETISN, DEP, NUMURS, PIETDATUMS,
  IZPVARDS, IZPDAT, PIET_PIEZ) AS
SELECT O_PROJEKTI.ISN, O_SERVIS_PIET.ISN, CAST('S' AS VARCHAR(1)),
       O_SERVIS_PIET.NUMURS, O_SERVIS_PIET.DATUMS, N_AGENTS.GNOS,
       O_SERVIS_IZP.DATUMS, O_SERVIS_PIET.PIEZIMES
  FROM O_PROJEKTI
  INNER JOIN O_SERVIS_PIET ON (O_SERVIS_PIET.ISPARENT = O_PROJEKTI.ISN
                               AND O_SERVIS_PIET.ISPARENT_FLAG = 'PR')
  LEFT OUTER JOIN O_SERVIS_IZP ON (O_SERVIS_IZP.ISPARENT = O_SERVIS_PIET.ISN
                                   AND O_SERVIS_IZP.ISPARENT_FLAG = 'SP')
  LEFT OUTER JOIN N_AGENTS ON (N_AGENTS.ISN = O_SERVIS_PIET.ISIZPILDITAJS)
UNION ALL
SELECT O_PROJEKTI.ISN, O_REALIZ_PIET.ISN, CAST('R' AS VARCHAR(1)),
       O_REALIZ_PIET.NUMURS, O_REALIZ_PIET.DATUMS, N_AGENTS.GNOS,
       O_REALIZ_IZP.DATUMS, O_REALIZ_PIET.PIEZIMES
  FROM O_PROJEKTI
  INNER JOIN O_REALIZ_PIET ON (O_REALIZ_PIET.ISPARENT = O_PROJEKTI.ISN
                               AND O_REALIZ_PIET.ISPARENT_FLAG = 'PR')
  LEFT OUTER JOIN O_REALIZ_IZP ON (O_REALIZ_IZP.ISPARENT = O_REALIZ_PIET.ISN
                                   AND O_REALIZ_IZP.ISPARENT_FLAG = 'RP')
  LEFT OUTER JOIN N_AGENTS ON (N_AGENTS.ISN = O_REALIZ_PIET.ISIZPILDITAJS);

-- One row per service execution sheet (DEP S) and per sales contact sheet
-- (DEP R) that belongs to a request, with the request number, date and time
-- and the sheet client, date, period, agent and notes; day marks have no
-- request and never appear.
CREATE VIEW V_SERVREALIZ (ISKLIENT, DATUMS, NUMURS, LAIKS, DEP, IZPDAT,
  SAK, BEIG, IZPILDITAJS, IZPVARDS, PIEZIMES, PIETISN, IZPISN) AS
SELECT O_SERVIS_IZP.ISKLIENT, O_SERVIS_PIET.DATUMS, O_SERVIS_PIET.NUMURS,
       O_SERVIS_PIET.LAIKS, CAST('S' AS VARCHAR(1)), O_SERVIS_IZP.DATUMS,
       O_SERVIS_IZP.TIME_START, O_SERVIS_IZP.TIME_END, O_SERVIS_IZP.ISAGENTS,
       N_AGENTS.GNOS, O_SERVIS_IZP.PIEZIMES, O_SERVIS_PIET.ISN,
       O_SERVIS_IZP.ISN
  FROM O_SERVIS_IZP
  INNER JOIN O_SERVIS_PIET ON (O_SERVIS_PIET.ISN = O_SERVIS_IZP.ISPARENT
                               AND O_SERVIS_IZP.ISPARENT_FLAG = 'SP')
  LEFT OUTER JOIN N_AGENTS ON (N_AGENTS.ISN = O_SERVIS_IZP.ISAGENTS)
UNION ALL
SELECT O_REALIZ_IZP.ISKLIENT, O_REALIZ_PIET.DATUMS, O_REALIZ_PIET.NUMURS,
       O_REALIZ_PIET.LAIKS, CAST('R' AS VARCHAR(1)), O_REALIZ_IZP.DATUMS,
       O_REALIZ_IZP.LAIKS_NO, O_REALIZ_IZP.LAIKS_LIDZ,
       O_REALIZ_IZP.ISIZPILDITAJS, N_AGENTS.GNOS, O_REALIZ_IZP.PIEZIMES,
       O_REALIZ_PIET.ISN, O_REALIZ_IZP.ISN
  FROM O_REALIZ_IZP
  INNER JOIN O_REALIZ_PIET ON (O_REALIZ_PIET.ISN = O_REALIZ_IZP.ISPARENT
                               AND O_REALIZ_IZP.ISPARENT_FLAG = 'RP')
  LEFT OUTER JOIN N_AGENTS ON (N_AGENTS.ISN = O_REALIZ_IZP.ISIZPILDITAJS);

SET TERM ^ ;

-- ===========================================================================
-- String functions used in queries (positions are 1-based)
-- ===========================================================================

-- substr(s, m, n): the characters of s from position m to position n
-- inclusive, cut at the end of s. NULL when an argument is NULL; an empty
-- text when s is empty, m or n is below 1, m is greater than n or m lies
-- beyond the end of s.
CREATE FUNCTION SUBSTR (S VARCHAR(8191), M INTEGER, N INTEGER)
RETURNS VARCHAR(8191)
AS
DECLARE VARIABLE L INTEGER;
DECLARE VARIABLE LAST_POS INTEGER;
BEGIN
  IF (S IS NULL OR M IS NULL OR N IS NULL) THEN
    RETURN NULL;
  L = CHAR_LENGTH(S);
  IF (M < 1 OR N < 1 OR M > N OR M > L) THEN
    RETURN '';
  LAST_POS = N;
  IF (LAST_POS > L) THEN
    LAST_POS = L;
  RETURN SUBSTRING(S FROM M FOR LAST_POS - M + 1);
END^

-- strlen(s): the number of characters of s, trailing blanks included.
CREATE FUNCTION STRLEN (S VARCHAR(8191))
RETURNS INTEGER
AS
BEGIN
  IF (S IS NULL) THEN
    RETURN NULL;
  RETURN CHAR_LENGTH(S);
END^

SET TERM ; ^


-- ===========================================================================
-- Rows every database holds
-- ===========================================================================

-- Placeholders for no client, no agent and no department.
INSERT INTO N_KLIENT (ISN, GNOS) VALUES (1, '-');
INSERT INTO N_AGENTS (ISN, GNOS) VALUES (1, '-');
INSERT INTO N_DEPART (ISN, GNOS) VALUES (1, '-');

-- Reserved kinds of the day marks: 0 present (Ir uz vietas), 1 away
-- (Prombutne, u with macron), 2 on leave (Atvalinajums, l with cedilla and
-- a with macron). Windows-1257 codes: 226 a-macron, 239 l-cedilla,
-- 251 u-macron.
INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM,
  NEED_SEND_MAIL_IZPILDITAJAM, NEED_SEND_MAIL_AGENTIEM,
  NEED_SEND_MAIL_PIETEICEJAM)
  VALUES (0, 'Ir uz vietas', 'F', 'F', 'F', 'F');
INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM,
  NEED_SEND_MAIL_IZPILDITAJAM, NEED_SEND_MAIL_AGENTIEM,
  NEED_SEND_MAIL_PIETEICEJAM)
  VALUES (1, 'Promb' || ASCII_CHAR(251) || 'tne', 'F', 'F', 'F', 'F');
INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM,
  NEED_SEND_MAIL_IZPILDITAJAM, NEED_SEND_MAIL_AGENTIEM,
  NEED_SEND_MAIL_PIETEICEJAM)
  VALUES (2, 'Atva' || ASCII_CHAR(239) || 'in' || ASCII_CHAR(226) || 'jums',
          'F', 'F', 'F', 'F');

-- Organisation details: names of the thirteen sale price lists; the mail
-- host stays empty until it is set, so no notice is sent before that.
INSERT INTO N_ISI (ISN, ISIORGNOS, ISICENA1NOS, ISICENA2NOS, ISICENA3NOS,
  ISICENA4NOS, ISICENA5NOS, ISICENA6NOS, ISICENA7NOS, ISICENA8NOS,
  ISICENA9NOS, ISICENA10NOS, ISICENA11NOS, ISICENA12NOS, ISICENA13NOS)
  VALUES (1, '', 'Cena 1', 'Cena 2', 'Cena 3', 'Cena 4', 'Cena 5', 'Cena 6',
          'Cena 7', 'Cena 8', 'Cena 9', 'Cena 10', 'Cena 11', 'Cena 12',
          'Cena 13');

-- Program settings: automatic locking of old days off, offer lines plain.
INSERT INTO N_ISI2 (ISN, ISIBLOKDIENAS_DX,
  DX_HEADER_1_IZCELT, DX_HEADER_2_IZCELT, DX_HEADER_3_IZCELT,
  DX_HEADER_4_IZCELT, DX_HEADER_5_IZCELT,
  DX_FOOTER_1_IZCELT, DX_FOOTER_2_IZCELT, DX_FOOTER_3_IZCELT,
  DX_FOOTER_4_IZCELT, DX_FOOTER_5_IZCELT)
  VALUES (1, 0, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0');
