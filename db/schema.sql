-- Starter database of 青禾仓库管理.
-- Columns stand in their physical order: several readers take result columns by position.
-- Text compares ignoring case, as every lookup of the program expects.
-- {{INITIAL_PWD_HASH}} is replaced by the installer with the hashed initial password.

PRAGMA journal_mode = DELETE;

-- Users; the smallest key is the superuser.
CREATE TABLE bduser (
    xulie INTEGER PRIMARY KEY AUTOINCREMENT,
    usbm  TEXT COLLATE NOCASE,
    usmc  TEXT COLLATE NOCASE,
    bz    TEXT COLLATE NOCASE,
    pwd   TEXT DEFAULT '{{INITIAL_PWD_HASH}}',
    yesno BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX bduser_usbm ON bduser(usbm);

-- Per-user rights: one row per user and node of the rights tree.
CREATE TABLE bdpw (
    userbm   TEXT COLLATE NOCASE,
    sonmc    TEXT COLLATE NOCASE,
    sonstr   TEXT COLLATE NOCASE,
    xulie    INTEGER PRIMARY KEY AUTOINCREMENT,
    soncheck INTEGER,
    sonindex INTEGER
);
CREATE INDEX bdpw_user ON bdpw(userbm, soncheck);

-- Operation log; the time stamp is the database's local time.
CREATE TABLE bdusjl (
    dddate TEXT DEFAULT (datetime('now', 'localtime')),
    bsus   TEXT COLLATE NOCASE,
    dowhy  TEXT COLLATE NOCASE,
    ipus   TEXT COLLATE NOCASE
);
CREATE INDEX bdusjl_dddate ON bdusjl(dddate);

-- Parameters, lookup lists and remembered free texts.
CREATE TABLE bdcombo (
    bsbm  TEXT COLLATE NOCASE,
    bsmc  TEXT COLLATE NOCASE,
    bsbz  TEXT COLLATE NOCASE,
    xulie INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX bdcombo_kind_name ON bdcombo(bsbm, bsmc);

-- Saved grid column widths per layout code and user.
CREATE TABLE bdxs (
    djmc TEXT COLLATE NOCASE,
    usbm TEXT COLLATE NOCASE,
    xs1 INTEGER, xs2 INTEGER, xs3 INTEGER, xs4 INTEGER, xs5 INTEGER,
    xs6 INTEGER, xs7 INTEGER, xs8 INTEGER, xs9 INTEGER, xs10 INTEGER,
    xs11 INTEGER, xs12 INTEGER, xs13 INTEGER, xs14 INTEGER, xs15 INTEGER,
    xs16 INTEGER, xs17 INTEGER, xs18 INTEGER, xs19 INTEGER, xs20 INTEGER
);
CREATE INDEX bdxs_code_user ON bdxs(djmc, usbm);

-- Goods.
CREATE TABLE bdfoods (
    xulie   INTEGER PRIMARY KEY AUTOINCREMENT,
    spmc    TEXT COLLATE NOCASE,
    spbm    TEXT COLLATE NOCASE,
    spgg    TEXT COLLATE NOCASE,
    bbprice REAL,
    upp     REAL,
    downp   REAL,
    bz      TEXT COLLATE NOCASE,
    bz1     TEXT COLLATE NOCASE,
    bz2     TEXT COLLATE NOCASE,
    bz3     TEXT COLLATE NOCASE,
    jldw    TEXT COLLATE NOCASE,
    splx    INTEGER,
    lx1     TEXT COLLATE NOCASE,
    lx2     TEXT COLLATE NOCASE,
    lx3     TEXT COLLATE NOCASE,
    yesno   BOOLEAN NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX bdfoods_spbm ON bdfoods(spbm COLLATE NOCASE);
CREATE INDEX bdfoods_spmc ON bdfoods(spmc);

-- Customers and suppliers.
CREATE TABLE bdcust (
    xulie INTEGER PRIMARY KEY AUTOINCREMENT,
    csmc  TEXT COLLATE NOCASE,
    csbm  TEXT COLLATE NOCASE,
    bz    TEXT COLLATE NOCASE,
    bz1   TEXT COLLATE NOCASE,
    bz2   TEXT COLLATE NOCASE,
    bz3   TEXT COLLATE NOCASE,
    kslx  INTEGER,
    lx1   TEXT COLLATE NOCASE,
    lx2   TEXT COLLATE NOCASE,
    lx3   TEXT COLLATE NOCASE,
    yesno BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX bdcust_csmc ON bdcust(csmc);
CREATE INDEX bdcust_csbm ON bdcust(csbm);

-- Warehouses.
CREATE TABLE bdck (
    xulie   INTEGER PRIMARY KEY AUTOINCREMENT,
    ckmc    TEXT COLLATE NOCASE,
    yesno   BOOLEAN NOT NULL DEFAULT 0,
    jsyesno BOOLEAN NOT NULL DEFAULT 0,
    bz      TEXT COLLATE NOCASE
);
CREATE INDEX bdck_ckmc ON bdck(ckmc);

-- Receipts.
CREATE TABLE rkzz (
    xulie  INTEGER PRIMARY KEY AUTOINCREMENT,
    rkdjbm TEXT COLLATE NOCASE,
    rkbz1  TEXT COLLATE NOCASE,
    rkbz2  TEXT COLLATE NOCASE,
    rkbz   TEXT COLLATE NOCASE,
    rkdate TEXT,
    custbm INTEGER,
    rklx   INTEGER,
    rklx1  TEXT COLLATE NOCASE,
    rklx2  TEXT COLLATE NOCASE,
    ckmc   INTEGER,
    jine   REAL,
    usbm   TEXT COLLATE NOCASE,
    djzt   TEXT COLLATE NOCASE DEFAULT '正常'
);
CREATE INDEX rkzz_date ON rkzz(rkdate);
CREATE INDEX rkzz_number ON rkzz(rkdjbm);
CREATE INDEX rkzz_cust ON rkzz(custbm);
CREATE INDEX rkzz_ck ON rkzz(ckmc);

CREATE TABLE rkmx (
    rkxulie INTEGER,
    xuhao   INTEGER,
    spbm    INTEGER,
    jldw    TEXT COLLATE NOCASE,
    rkshu   REAL,
    rkprice REAL,
    djzt    TEXT COLLATE NOCASE DEFAULT '正常',
    rkdate  TEXT,
    hxshu   REAL DEFAULT 0
);
CREATE INDEX rkmx_header ON rkmx(rkxulie, xuhao);
-- Stock on hand reads a goods item's lines from this index alone.
CREATE INDEX rkmx_goods ON rkmx(spbm, djzt, rkxulie, rkshu);

-- Issues.
CREATE TABLE ckzz (
    xulie  INTEGER PRIMARY KEY AUTOINCREMENT,
    ckdjbm TEXT COLLATE NOCASE,
    ckbz1  TEXT COLLATE NOCASE,
    ckbz2  TEXT COLLATE NOCASE,
    ckbz   TEXT COLLATE NOCASE,
    ckdate TEXT,
    custbm INTEGER,
    cklx   INTEGER,
    cklx1  TEXT COLLATE NOCASE,
    cklx2  TEXT COLLATE NOCASE,
    ckmc   INTEGER,
    jine   REAL,
    usbm   TEXT COLLATE NOCASE,
    djzt   TEXT COLLATE NOCASE DEFAULT '正常'
);
CREATE INDEX ckzz_date ON ckzz(ckdate);
CREATE INDEX ckzz_number ON ckzz(ckdjbm);
CREATE INDEX ckzz_cust ON ckzz(custbm);
CREATE INDEX ckzz_ck ON ckzz(ckmc);

CREATE TABLE ckmx (
    ckxulie INTEGER,
    xuhao   INTEGER,
    spbm    INTEGER,
    jldw    TEXT COLLATE NOCASE,
    ckshu   REAL,
    ckprice REAL,
    djzt    TEXT COLLATE NOCASE DEFAULT '正常',
    ckdate  TEXT,
    hxshu   REAL DEFAULT 0
);
CREATE INDEX ckmx_header ON ckmx(ckxulie, xuhao);
-- Stock on hand reads a goods item's lines from this index alone.
CREATE INDEX ckmx_goods ON ckmx(spbm, djzt, ckxulie, ckshu);

-- Transfers.
CREATE TABLE dbzz (
    xulie  INTEGER PRIMARY KEY AUTOINCREMENT,
    dbdjbm TEXT COLLATE NOCASE,
    dbbz1  TEXT COLLATE NOCASE,
    dbbz2  TEXT COLLATE NOCASE,
    dbbz   TEXT COLLATE NOCASE,
    dbdate TEXT,
    rkmc   INTEGER,
    dblx   INTEGER,
    dblx1  TEXT COLLATE NOCASE,
    dblx2  TEXT COLLATE NOCASE,
    ckmc   INTEGER,
    jine   REAL,
    usbm   TEXT COLLATE NOCASE,
    djzt   TEXT COLLATE NOCASE DEFAULT '正常'
);
CREATE INDEX dbzz_date ON dbzz(dbdate);
CREATE INDEX dbzz_number ON dbzz(dbdjbm);
CREATE INDEX dbzz_rk ON dbzz(rkmc);
CREATE INDEX dbzz_ck ON dbzz(ckmc);

CREATE TABLE dbmx (
    dbxulie INTEGER,
    xuhao   INTEGER,
    spbm    INTEGER,
    jldw    TEXT COLLATE NOCASE,
    dbshu   REAL,
    dbprice REAL,
    djzt    TEXT COLLATE NOCASE DEFAULT '正常',
    dbdate  TEXT
);
CREATE INDEX dbmx_header ON dbmx(dbxulie, xuhao);
-- Stock on hand reads a goods item's lines from this index alone.
CREATE INDEX dbmx_goods ON dbmx(spbm, djzt, dbxulie, dbshu);

-- Keys of the core tables count up from 10001.
INSERT INTO sqlite_sequence(name, seq) VALUES
    ('bdck', 10000), ('bdcombo', 10000), ('bdcust', 10000), ('bdfoods', 10000),
    ('ckzz', 10000), ('rkzz', 10000), ('dbzz', 10000);

-- Write-off of lent goods: one row per issue line matched with a receipt line.
CREATE TABLE hxzz (
    hxdate TEXT,
    hxdh   TEXT COLLATE NOCASE,
    hxren  INTEGER,
    ckxl   INTEGER,
    ckxh   INTEGER,
    rkxl   INTEGER,
    rkxh   INTEGER,
    hxshu  REAL
);
CREATE INDEX hxzz_hxdh ON hxzz(hxdh);
CREATE INDEX hxzz_hxdate ON hxzz(hxdate);

-- Red-blue offsets: two lines of one kind; ckxl/ckxh the larger line, rkxl/rkxh the smaller.
CREATE TABLE hxzf (
    hxdate TEXT,
    hxdh   TEXT COLLATE NOCASE,
    hxren  INTEGER,
    ckxl   INTEGER,
    ckxh   INTEGER,
    rkxl   INTEGER,
    rkxh   INTEGER,
    hxshu  REAL,
    djmc   TEXT COLLATE NOCASE,
    csmc   TEXT COLLATE NOCASE,
    ckbm   TEXT COLLATE NOCASE,
    rkbm   TEXT COLLATE NOCASE
);
CREATE INDEX hxzf_hxdh ON hxzf(hxdh);
CREATE INDEX hxzf_hxdate ON hxzf(hxdate);
